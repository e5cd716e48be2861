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

// Hands out tasks with `next(Task&)` (false when none are left), runs `work(Task) -> Result`
// on each on up to `threads` threads, the caller's among them, and gives each result to
// `take(Result&&)` in the order the tasks were handed out; `take` returns false to stop
// early. `next` and `take` run on the caller's thread, one at a time and with no lock
// held, so they may share state, and a long `take` keeps no other thread waiting. At
// most `depth` tasks are handed out and not yet taken, the one being taken included. An
// exception from `work` is thrown again from here in its result's turn, one from `next`
// or `take` at once; every thread has ended by the time this returns or throws. A thread
// that cannot be started leaves its share of the work to the others.
template <typename Task, typename Result, typename Next, typename Work, typename Take>
void RunInOrder(unsigned threads, std::size_t depth, Next next, Work work, Take take) {
  struct Slot {
    std::optional<Task> task;  // until a thread starts on it
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Slot> waiting;  // the tasks handed out and not taken, in order, done or not
  std::size_t taken = 0;     // the tasks taken, so waiting.front() is task number `taken`
  std::size_t started = 0;   // the tasks a thread has started on
  bool stopping = false;
  const std::size_t mostWaiting = depth < 1 ? 1 : depth;

  // Under the lock: the next task no thread has started on, and its number.
  const auto claim = [&](Task& task, std::size_t& index) {
    if (started == taken + waiting.size()) return false;
    index = started++;
    task = std::move(*waiting[index - taken].task);
    waiting[index - taken].task.reset();
    return true;
  };
  // Runs `task` outside the lock and leaves its result in its slot, which stays until
  // it is done: slots are taken in order, and only when done.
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
      if (stopping) return;
      if (claim(task, index)) {
        run(task, index, lock);
      } else {
        changed.wait(lock);
      }
    }
  };

  // Declared before the lock below, so that the helpers are joined after it is let go.
  HelperThreads helpers(mutex, changed, stopping);
  helpers.Start(threads < 1 ? 0 : threads - 1, helper);

  bool tasksLeft = true;
  std::unique_lock lock(mutex);
  for (;;) {
    if (!waiting.empty() && waiting.front().done) {
      Slot slot = std::move(waiting.front());
      waiting.pop_front();
      ++taken;
      lock.unlock();
      if (slot.failure) std::rethrow_exception(slot.failure);
      if (!take(std::move(*slot.result))) return;
      lock.lock();
      continue;
    }
    if (tasksLeft && waiting.size() < mostWaiting) {
      lock.unlock();
      Task task;
      tasksLeft = next(task);
      lock.lock();
      if (tasksLeft) {
        waiting.emplace_back().task.emplace(std::move(task));
        changed.notify_one();
      }
      continue;
    }
    Task task;
    std::size_t index = 0;
    if (claim(task, index)) {
      run(task, index, lock);
    } else if (waiting.empty()) {
      return;
    } else {
      changed.wait(lock);
    }
  }
}

}  // namespace mirelune::cli
