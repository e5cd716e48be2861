#pragma once
// RunInOrder's contract on a oneTBB pipeline: tasks handed out in order, worked on in
// parallel, results taken in order.

#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

namespace mirelune::cli {

// As RunInOrder.
template <typename Task, typename Result, typename Next, typename Work, typename Take>
void RunInPipeline(unsigned threads, std::size_t depth, Next next, Work work, Take take) {
  struct Done {
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::mutex turn;  // the input and output stages may run at once on two threads
  bool stopped = false;
  tbb::task_arena arena(static_cast<int>(threads < 1 ? 1 : threads));
  arena.execute([&] {
    tbb::parallel_pipeline(
        depth < 1 ? 1 : depth,
        tbb::make_filter<void, Task>(tbb::filter_mode::serial_in_order, [&](tbb::flow_control& control) {
          Task task;
          const std::lock_guard lock(turn);
          if (stopped || !next(task)) control.stop();
          return task;
        }) & tbb::make_filter<Task, Done>(tbb::filter_mode::parallel, [&](Task task) {
          Done done;
          try {
            done.result.emplace(work(std::move(task)));
          } catch (...) {
            done.failure = std::current_exception();
          }
          return done;
        }) & tbb::make_filter<Done, void>(tbb::filter_mode::serial_in_order, [&](Done done) {
          const std::lock_guard lock(turn);
          if (stopped) return;
          if (done.failure) std::rethrow_exception(done.failure);
          if (!take(std::move(*done.result))) stopped = true;
        }));
  });
}

}  // namespace mirelune::cli
