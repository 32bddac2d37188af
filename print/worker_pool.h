// A fixed set of threads that run tasks in the order they are given.
// Each task learns the index of the thread running it (0 to size - 1),
// so it can use that thread's own state.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tabulon::print {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  // Waits for the queued tasks, then ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int size() const { return static_cast<int>(threads_.size()); }
  // The pool whose thread runs the caller, else null.
  static WorkerPool* current();
  // Queues a task whose end nobody waits for.
  void post(std::function<void(int worker)> task) { push(std::move(task)); }
  // Queues a task; the future holds its result (or its exception).
  template <class Result>
  std::future<Result> submit(std::function<Result(int worker)> task) {
    auto packaged = std::make_shared<std::packaged_task<Result(int)>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    push([packaged](int worker) { (*packaged)(worker); });
    return result;
  }

 private:
  void push(std::function<void(int)> task);
  void run(int worker);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(int)>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The number of drawing threads for `requested` (0: as many as the
// machine has).
int workerCount(int requested);

}  // namespace tabulon::print
