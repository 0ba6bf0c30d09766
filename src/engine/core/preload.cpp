#include "engine/core/preload.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::preload_detail {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: jobs wait in a queue for the main thread.
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> jobs;
  return jobs;
}
#else

// Started by the first job; the thread ends with the process (joined at exit).
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void SetHeld(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    if (!held) wake_.notify_one();
  }

  void WaitUntilIdle() {
    SetHeld(false);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || (!jobs_.empty() && !held_); });
      if (jobs_.empty()) return;  // stopping with nothing left
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      running_ = true;
      lock.unlock();
      job();
      job = nullptr;  // what the job held goes before anyone hears it is done
      lock.lock();
      running_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool held_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
void Post(std::function<void()> job) { Queue().push_back(std::move(job)); }

bool RunOne() {
  if (Queue().empty()) return false;
  std::function<void()> job = std::move(Queue().front());
  Queue().pop_front();
  job();
  return true;
}
#else
void Post(std::function<void()> job) { TheWorker().Post(std::move(job)); }

bool RunOne() { return false; }
#endif

}  // namespace engine::preload_detail

namespace engine {

#ifdef __EMSCRIPTEN__
void WaitForPreloads() {
  while (preload_detail::RunOne()) {
  }
}
#else
void WaitForPreloads() { preload_detail::TheWorker().WaitUntilIdle(); }
#endif

bool RunOnePreload() { return preload_detail::RunOne(); }

#ifdef __EMSCRIPTEN__
// Without a worker the jobs run between frames, after the first: nothing to hold.
void HoldPreloads() {}
void ReleasePreloads() {}
#else
void HoldPreloads() { preload_detail::TheWorker().SetHeld(true); }
void ReleasePreloads() { preload_detail::TheWorker().SetHeld(false); }
#endif

}  // namespace engine
