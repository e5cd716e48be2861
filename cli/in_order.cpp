/*
 * Sizes the worker pool and starts and joins RunInOrder's helper threads.
 */
#include "cli/in_order.h"

#include <algorithm>

namespace mirelune::cli {

unsigned WorkerThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

HelperThreads::~HelperThreads() {
  {
    // The flag is set under the shared mutex, so no helper misses it between its check and its
    // wait.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void HelperThreads::Start(unsigned count, const std::function<void()>& body) {
  for (unsigned k = 0; k < count; ++k) {
    try {
      threads_.emplace_back(body);
    } catch (const std::exception&) {
      // Once one start fails, no more are tried; the caller's thread still works.
      return;
    }
  }
}

}  // namespace mirelune::cli
