/*
 * Worker threads share one queue and a stop flag, both guarded by mutex_: push wakes one thread
 * per task, and a run loop ends only once stopping_ is set and the queue is empty.
 */
#include "print/worker_pool.h"

#include <algorithm>

namespace tabulon::print {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this, i] { run(i); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so no worker can miss the change between its test and its sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::push(std::function<void(int)> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

namespace {
thread_local WorkerPool* runningPool = nullptr;
}  // namespace

WorkerPool* WorkerPool::current() { return runningPool; }

void WorkerPool::run(int worker) {
  runningPool = this;
  for (;;) {
    std::function<void(int)> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping, and nothing left to do
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs with the lock released, so tasks can overlap and may queue more.
    task(worker);
  }
}

int workerCount(int requested) {
  if (requested > 0) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace tabulon::print
