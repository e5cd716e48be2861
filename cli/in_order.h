#pragma once
// Work on a run of tasks spread over several threads, with each result taken on the
// calling thread in the order the tasks were handed out.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace mirelune::cli {

// The threads worth running at once on this machine, from 1 to 8. More would only hold
// more pieces in memory at a time.
unsigned WorkerThreads();

// Threads that, when this goes, are told to stop (`stopping` set under `mutex`, and
// `changed` notified) and joined.
class HelperThreads {
 public:
  HelperThreads(std::mutex& mutex, std::condition_variable& changed, bool& stopping)
      : mutex_(mutex), changed_(changed), stopping_(stopping) {}
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;
  ~HelperThreads();

  // Starts up to `count` threads running `body`; fewer when the system gives no more.
  void Start(unsigned count, const std::function<void()>& body);

 private:
  std::mutex& mutex_;
  std::condition_variable& changed_;
  bool& stopping_;
  std::vector<std::thread> threads_;
};

// Hands out tasks with `next(Task&)` (false when none are left; it must not throw), runs
// `work(Task) -> Result` on each on up to `threads` threads, the caller's among them, and
// gives each result to `take(Result&&)` on the caller's thread in the order the tasks were
// handed out. `next` and `take` run one at a time under one lock, so they may share state;
// `take` returns false to stop early. At most twice `threads` results wait to be taken.
// An exception from `work` is thrown again from here in its result's turn, one from
// `take` at once; every thread has ended by the time this returns or throws. A thread
// that cannot be started leaves its share of the work to the others.
template <typename Task, typename Result, typename Next, typename Work, typename Take>
void RunInOrder(unsigned threads, Next next, Work work, Take take) {
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Slot> waiting;  // the results from the next one to take on, done or not
  std::size_t taken = 0;
  std::size_t handedOut = 0;
  bool tasksLeft = true;
  bool stopping = false;
  const std::size_t mostWaiting = 2 * std::size_t{threads < 1 ? 1 : threads};

  // Under the lock: the next task and its index, when one is due.
  const auto claim = [&](Task& task, std::size_t& index) {
    if (stopping || !tasksLeft || waiting.size() >= mostWaiting) return false;
    if (!next(task)) {
      tasksLeft = false;
      return false;
    }
    index = handedOut++;
    waiting.emplace_back();
    return true;
  };
  // Runs `task` outside the lock and leaves its result in its slot.
  const auto run = [&](Task& task, std::size_t index, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
      result.emplace(work(std::move(task)));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    Slot& slot = waiting[index - taken];
    slot.result = std::move(result);
    slot.failure = failure;
    slot.done = true;
    changed.notify_all();
  };
  const auto helper = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      Task task;
      std::size_t index = 0;
      if (claim(task, index)) {
        run(task, index, lock);
      } else if (stopping || !tasksLeft) {
        return;
      } else {
        changed.wait(lock);
      }
    }
  };

  // Declared before the lock below, so that the helpers are joined after it is let go.
  HelperThreads helpers(mutex, changed, stopping);
  helpers.Start(threads < 1 ? 0 : threads - 1, helper);

  std::unique_lock lock(mutex);
  for (;;) {
    if (!waiting.empty() && waiting.front().done) {
      Slot slot = std::move(waiting.front());
      waiting.pop_front();
      ++taken;
      changed.notify_all();
      if (slot.failure) std::rethrow_exception(slot.failure);
      if (!take(std::move(*slot.result))) return;
      continue;
    }
    Task task;
    std::size_t index = 0;
    if (claim(task, index)) {
      run(task, index, lock);
    } else if (waiting.empty() && !tasksLeft) {
      return;
    } else {
      changed.wait(lock);
    }
  }
}

}  // namespace mirelune::cli
