#include "app/windowed_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/data_error_scene.h"
#include "app/game_app.h"
#include "engine/audio/audio_system.h"
#include "services/audio_clip_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's side (web/rovanta_library.js): the run's exit status for the page and its tests.
extern "C" void rovanta_exit(int status);
#endif

namespace app {
namespace {

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

WindowOptions& Stored() {
  static WindowOptions options;
  return options;
}

// Median and 95th percentile of frame work times, in milliseconds.
void PrintFrameStats(std::vector<double>& ms, const engine::Renderer& renderer) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  const engine::Renderer::Stats& last = renderer.lastFrame();
  std::printf("frame_ms median %.3f p95 %.3f frames %zu draw_calls %d triangles %d scene_draw_calls %d\n",
              at(0.5), at(0.95), ms.size(), last.drawCalls, last.triangles, last.sceneDrawCalls);
  std::fflush(stdout);
}

int Screenshot(engine::Engine& engine, engine::Platform& platform, const WindowOptions& w) {
  // Fixed 1/60 s steps, as headless runs take: the picture at --at is the same on every machine.
  constexpr float kFrame = 1.f / 60.f;
  engine::Renderer* renderer = platform.renderer();
  renderer->SetOffscreen(true);
  renderer->SetSuspended(true);  // the frames before the shot need no drawing
  while (engine::Time::unscaledTime() + kFrame * 0.5 < w.at) {
    platform.PumpEvents();
    engine.RunFrame(kFrame);
  }
  platform.PumpEvents();
  // Drawn whatever the window's state: a hidden window reports itself hidden.
  renderer->SetSuspended(false);
  engine.RunFrame(kFrame);
  std::string error;
  if (!renderer->SaveScreenshot(w.screenshot, &error)) {
    engine::LogError("screenshot: {}", error);
    return 4;
  }
  engine::Log("screenshot {} at {:.2f} s", w.screenshot.string(), engine::Time::unscaledTime());
  return 0;
}

// The player quit: once the stores are closed (each with its one sync) nothing of the run is
// left to keep, so the process ends here. A full teardown would wait some 80 ms on things the
// system reclaims at once anyway: the sound device's drain and a device still opening on its
// worker, the GL context, the window, a music loop being composed on the preload worker.
[[noreturn]] void QuickExit(int status) {
  engine::Stores::Close();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

void WindowedLoop::SetWindowOptions(const WindowOptions& options) { Stored() = options; }
const WindowOptions& WindowedLoop::windowOptions() { return Stored(); }

int WindowedLoop::RunScenarioScreenshot(engine::Engine& engine, const PlayScenario& play) {
  const WindowOptions& w = Stored();
  engine::Platform platform;
  engine::GlWindow::Options wo;
  wo.width = w.width;
  wo.height = w.height;
  wo.hidden = true;
  std::string error;
  if (!platform.Open(wo, &error)) {
    engine::LogError("cannot open the game window: {}", error);
    return 3;
  }
  struct Teardown {
    engine::Platform& platform;
    ~Teardown() { platform.Close(); }
  } teardown{platform};
  constexpr float kFrame = 1.f / 60.f;
  engine::Renderer* renderer = platform.renderer();
  renderer->SetOffscreen(true);
  renderer->SetSuspended(true);
  const int status = play([&] {
    platform.PumpEvents();
    engine.RunFrame(kFrame);
  });
  platform.PumpEvents();
  renderer->SetSuspended(false);
  engine.RunFrame(kFrame);
  if (!renderer->SaveScreenshot(w.screenshot, &error)) {
    engine::LogError("screenshot: {}", error);
    return 4;
  }
  engine::Log("screenshot {} after the scenario, at {:.2f} s", w.screenshot.string(),
              engine::Time::unscaledTime());
  return status;
}

namespace {

// The windowed run as three steps, so a host that owns the frame loop (the browser, which calls
// back once per display frame) can drive it as well as our own loop: Open, then Step until it
// says the run is over, then Finish.
class Loop {
 public:
  Loop(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {}
  ~Loop() {
    // The window goes first: closing the sound device waits out the device's buffer (some
    // 50 ms), which the player should not see as a window that lingers.
    platform_.Close();
    if (auto* audio = engine::Engine::Get().FindSystem<engine::AudioSystem>()) audio->CloseDevice();
  }

  // Opens the window and builds the first scene; a non-zero result is the run's exit status.
  int Open(const std::function<bool()>& dataChecked) {
    const WindowOptions& w = Stored();
    engine::GlWindow::Options wo;
    wo.width = w.width;
    wo.height = w.height;
    wo.hidden = !w.screenshot.empty();
    std::string error;
    if (!platform_.Open(wo, &error)) {
      engine::LogError("cannot open the game window: {}", error);
      return 3;
    }
    int scene = options_.scene;
    if (dataChecked && !dataChecked()) {
      status_ = kDataBroken;
      scene = DataErrorScene::kBuildIndex;
    }
    if (!StartFirstScene(scene)) return 2;
    if (w.frameStats) work_.reserve(4096);
    return 0;
  }

  // One frame; false once the run is over (quit, or the frame or time limit reached).
  bool Step() {
    const WindowOptions& w = Stored();
    if (engine_.quitRequested()) return false;
    platform_.PumpEvents();
    if (engine_.quitRequested()) return false;
    if (platform_.paused()) {
      pacer_.Reset();
      return true;
    }
    // Without a worker thread the launch's preloads run here, one between two frames.
    if (frame_ > 0) engine::RunOnePreload();
    const int target = engine::Time::targetFrameRate();
    pacer_.SetRate(target > 0 ? target : 60);
    const float dt = pacer_.Tick();
    const auto begin = std::chrono::steady_clock::now();
    engine_.RunFrame(dt > 0.f ? dt : 1.f / 60.f);
    if (!platform_.suspended()) platform_.window().Swap();
    // Benchmarks time each frame to the end of its GPU work, as the bare window they are
    // measured against does.
    if (w.frameStats && !platform_.suspended()) platform_.window().Finish();
    if (w.frameStats && frame_ == 0) {
      // The moment the first frame is shown, on the clock a launching benchmark reads too.
      std::printf("first_frame_clock_ms %.3f\n", MonotonicMs());
      std::fflush(stdout);
    }
    // Sound comes once the game shows: the device (and the mixer library) open beside the
    // next frames, and the music joins in when it is ready.
    if (frame_ == 0) {
      Rovanta::AudioClipCatalog::ComposeDeferredMusic();
      engine::AudioSystem::Get().OpenDeviceInBackground();
    }
    if (w.frameStats && engine::Time::unscaledTime() >= w.statsAfter) {
      work_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    ++frame_;
    if (options_.frames && frame_ >= *options_.frames) return false;
    if (options_.seconds && engine::Time::unscaledTime() + 1e-6 >= *options_.seconds) return false;
    return true;
  }

  // After the last Step: the figures asked for, the quit hooks. Returns the run's status.
  int Finish() {
    const WindowOptions& w = Stored();
    if (w.frameStats && platform_.renderer()) PrintFrameStats(work_, *platform_.renderer());
    if (w.frameStats) {
      // From here to the process's end is the exit a launching benchmark measures.
      std::printf("last_frame_clock_ms %.3f\n", MonotonicMs());
      std::fflush(stdout);
    }
    engine_.DispatchQuit();
    return status_;
  }

  engine::Platform& platform() { return platform_; }
  engine::FramePacer& pacer() { return pacer_; }
  int status() const { return status_; }

 private:
  engine::Engine& engine_;
  Options options_;
  engine::Platform platform_;
  engine::FramePacer pacer_{60};
  std::vector<double> work_;
  long frame_ = 0;
  int status_ = 0;
};

#ifdef __EMSCRIPTEN__
void StepInPage(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->Step()) return;
  emscripten_cancel_main_loop();
  const int status = loop->Finish();
  engine::Stores::Close();
  WindowedLoop::ReportExit(status);
}
#endif

}  // namespace

void WindowedLoop::ReportExit(int status) {
#ifdef __EMSCRIPTEN__
  rovanta_exit(status);
#else
  (void)status;
#endif
}

int WindowedLoop::Run(engine::Engine& engine, const Options& options,
                      const std::function<bool()>& dataChecked) {
  const WindowOptions& w = Stored();
#ifdef __EMSCRIPTEN__
  // The page calls the loop once per display frame; the run's objects live on until the page
  // ends, so the loop is made on the heap and never torn down.
  if (w.screenshot.empty()) {
    auto* loop = new Loop(engine, options);
    if (const int failed = loop->Open(dataChecked)) return failed;
    emscripten_set_main_loop_arg(&StepInPage, loop, 0, 0);
    return kRunningInPage;
  }
#endif
  Loop loop(engine, options);
  if (const int failed = loop.Open(dataChecked)) return failed;
  if (!w.screenshot.empty()) {
    const int shotStatus = Screenshot(engine, loop.platform(), w);
    engine.DispatchQuit();
    return shotStatus != 0 ? shotStatus : loop.status();
  }
  while (loop.Step()) {
    // In the background the loop sleeps on the event queue: no frames, no GL calls.
    if (loop.platform().paused()) {
      loop.platform().WaitForEvent(100);
      continue;
    }
    // Steady 60: vsync paces on a 60 Hz display; the pacer holds 60 on faster ones and on
    // drivers without vsync. Benchmarks measure unpaced.
    if (!w.frameStats) loop.pacer().WaitForNextFrame();
  }
  QuickExit(loop.Finish());
}

}  // namespace app
