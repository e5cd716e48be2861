#include "cli/in_order.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using mirelune::cli::RunInOrder;

// The threads this process has now.
std::size_t ThreadsNow() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The threads this process has once those already joined are gone, or after five seconds
// the threads it has then: the kernel drops a joined thread's task a moment after the
// join returns, so one count straight after a join may still see it.
std::size_t ThreadsOnceJoinedAreGone(std::size_t expected) {
  for (int tries = 0; tries < 1000 && ThreadsNow() != expected; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ThreadsNow();
}

TEST(CliRunInOrder, TakesResultsInOrderAndStopsWhereItIsTold) {
  struct Row {
    const char* name;
    unsigned threads;
    std::size_t depth;
    int tasks;
    int failAt;  // the task whose work throws; -1 for none
    int stopAt;  // the result whose take returns false; -1 for none
  };
  const Row rows[] = {
      {"four threads", 4, 8, 200, -1, -1},
      {"a queue one deep", 4, 1, 40, -1, -1},
      {"no tasks", 3, 6, 0, -1, -1},
      {"one thread", 1, 2, 40, -1, -1},
      {"no thread asked for", 0, 2, 40, -1, -1},
      {"work fails", 4, 8, 200, 37, -1},
      {"work fails on the first task", 4, 8, 200, 0, -1},
      {"take stops", 4, 8, 200, -1, 37},
      {"take stops on one thread", 1, 2, 200, -1, 37},
  };
  const std::thread::id caller = std::this_thread::get_id();
  // A sanitizer starts a thread of its own beside the first thread a process starts:
  // start one first, and count from the threads it sees, less itself.
  std::size_t threadsWithOneMore = 0;
  std::thread([&threadsWithOneMore] { threadsWithOneMore = ThreadsNow(); }).join();
  const std::size_t threadsBefore = ThreadsOnceJoinedAreGone(threadsWithOneMore - 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int handedOut = 0;
    std::vector<int> taken;
    bool stopped = false;
    bool nextOnCaller = true;
    bool takeOnCaller = true;
    std::size_t mostAtOnce = 0;
    std::size_t mostThreadsInWork = 0;  // read only when one thread is asked for
    bool workOffCaller = false;

    const auto next = [&](int& task) {
      nextOnCaller = nextOnCaller && std::this_thread::get_id() == caller;
      EXPECT_FALSE(stopped) << "a task handed out after take stopped";
      if (handedOut == row.tasks) return false;
      task = handedOut++;
      mostAtOnce = std::max(mostAtOnce, static_cast<std::size_t>(handedOut) - taken.size());
      return true;
    };
    const auto work = [&](int task) {
      if (row.threads <= 1) {
        workOffCaller = workOffCaller || std::this_thread::get_id() != caller;
        mostThreadsInWork = std::max(mostThreadsInWork, ThreadsNow());
      }
      // Unequal work, so that later tasks often finish first.
      std::this_thread::sleep_for(std::chrono::microseconds(50 * ((task * 7) % 5)));
      if (task == row.failAt) throw std::runtime_error("task " + std::to_string(task));
      return task * 10;
    };
    const auto take = [&](int&& result) {
      takeOnCaller = takeOnCaller && std::this_thread::get_id() == caller;
      EXPECT_FALSE(stopped) << "a result taken after take stopped";
      taken.push_back(result / 10);
      stopped = result / 10 == row.stopAt;
      return !stopped;
    };

    std::string failure;
    try {
      RunInOrder<int, int>(row.threads, row.depth, next, work, take);
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }

    const int takenEnd = row.failAt >= 0 ? row.failAt : row.stopAt >= 0 ? row.stopAt + 1 : row.tasks;
    std::vector<int> inOrder;
    inOrder.reserve(static_cast<std::size_t>(takenEnd));
    for (int k = 0; k < takenEnd; ++k) inOrder.push_back(k);
    EXPECT_EQ(taken, inOrder);
    EXPECT_EQ(failure, row.failAt >= 0 ? "task " + std::to_string(row.failAt) : "");
    EXPECT_LE(mostAtOnce, row.depth);
    EXPECT_TRUE(nextOnCaller);
    EXPECT_TRUE(takeOnCaller);
    if (row.threads <= 1) {
      EXPECT_FALSE(workOffCaller);
      if (row.tasks > 0) {
        EXPECT_EQ(mostThreadsInWork, threadsBefore) << "a helper thread was started";
      }
    }
    EXPECT_EQ(ThreadsOnceJoinedAreGone(threadsBefore), threadsBefore) << "a thread still runs";
  }
}

}  // namespace
