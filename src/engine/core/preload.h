#pragma once
// A value made on a worker thread while the main thread gets on with something else (at launch:
// opening the window and its GL context), taken where it is first needed. Taking waits for the
// worker if it is still busy. Nothing started, or already taken, gives nullopt: the caller then
// makes the value itself, as it would without a preload.
//
// Every preload runs on the one worker, in the order started: beside the main thread that keeps
// two cores busy without crowding a two-core phone. A build without threads (the browser) runs
// them on the main thread instead: one between two frames (RunOnePreload), and the rest of the
// ones before a value at the moment it is taken.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

namespace preload_detail {
// Runs job on the worker thread after the jobs posted before it.
void Post(std::function<void()> job);
// Without threads: runs the oldest job not yet run; false if none was left.
bool RunOne();
}  // namespace preload_detail

// Keeps the worker from starting jobs until ReleasePreloads. A launch with a window holds it
// while the GL driver loads: any second busy thread of the process slows that load (the driver
// maps much memory, and every mapping interrupts the process's other running threads) by more
// than the worker's jobs take once the load is done. A Take or WaitForPreloads releases it, so
// nothing ever waits on a held worker.
void HoldPreloads();
void ReleasePreloads();

// Runs the oldest waiting preload on this thread, if the build has no worker thread; the frame
// loop calls it between frames. False when nothing was waiting (or a worker runs them).
bool RunOnePreload();

// Waits until every preload started so far has run, taken or not. Call it before leaving main:
// a job still running at exit would use statics that the exit is destroying.
void WaitForPreloads();

template <class T>
class Preload {
 public:
  // make must touch nothing the main thread uses meanwhile.
  template <class Make>
  void Start(Make make) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(make));
    future_ = task->get_future();
    preload_detail::Post([task] { (*task)(); });
  }
  bool pending() const { return future_.valid(); }
  std::optional<T> Take() {
    if (!future_.valid()) return std::nullopt;
    ReleasePreloads();
#ifdef __EMSCRIPTEN__
    while (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           preload_detail::RunOne()) {
    }
#endif
    return future_.get();
  }

 private:
  std::future<T> future_;
};

}  // namespace engine
