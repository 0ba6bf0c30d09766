#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "app/build_list.h"
#include "app/data_error_scene.h"
#include "app/render_sandbox_scene.h"
#include "app/script_runner.h"
#include "app/windowed_loop.h"
#include "economy/reward_pacer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/file_safety.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/math/random.h"
#include "engine/platform/os/platform_files.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/render/font_atlas.h"
#include "engine/render/painted_cache.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_registry.h"
#include "economy/config_mgr.h"
#include "hub/game_mgr.h"
#include "hub/hub_scene.h"
#include "hub_ui/ui_mgr.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/mini_game_registry.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"
#include "services/sdk_manager.h"

namespace app {

namespace {

// The loop a mini-game plays, for a run that starts at one; empty for any other scene.
std::string_view StartSceneLoop(int buildIndex) {
  const minigames::MiniGameRow* game = minigames::MiniGameRegistry::Find(buildIndex);
  return game ? game->music : std::string_view();
}

}  // namespace

bool StartFirstScene(int buildIndex) {
  Rovanta::AudioClipCatalog::InstallProvider();
  engine::AudioSystem::Get().SetMuted(!Rovanta::AudioMgr::GetIsAudio());
  if (!engine::SceneManager::LoadSceneImmediate(buildIndex)) return false;
  Rovanta::SDKManager::Instance();
  return true;
}

int RunGame(const Options& options) {
  // In the browser the page goes on calling the frame loop after this returns: the engine and
  // what the guards below would close then live on until the page ends.
  auto engineOwner = std::make_unique<engine::Engine>();
  engine::Engine& engine = *engineOwner;
  bool handedToPage = false;
  // Every launch deals new tables and rolls; --seed repeats a run exactly. The log names the
  // seed, so a run seen once can be played again.
  const uint32_t seed = options.seed ? *options.seed : engine::Random::ClockSeed();
  engine::Random::InitState(seed);
  engine::Log("random seed {}", seed);
  RegisterBuildList();
  RenderSandboxScene::RegisterCarModels();
  if (options.safeArea) engine::Canvas::SetSafeInsets({options.safeArea->first, options.safeArea->second});
  Rovanta::HubScene::isClearTestData = options.clearTestData;
  // Only development runs show the HUD's test button and spin the roulette without a video.
  Rovanta::UIMgr::isDevRun = options.dev;
  Rovanta::GameMgr::IsGameDebug = options.dev;
  Rovanta::RewardPacer::unlimited = options.dev;
  // The HUD places its oil-station badge and lap-income texts over the track as the main camera
  // sees it; without a camera they keep their layout places.
  Rovanta::UIMgr::worldToViewport =
      [](const engine::Vector3& world) -> std::optional<engine::Vector3> {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToViewportPoint(world);
  };
  // Opening the window and its GL context is most of a launch: the stores, the design tables,
  // the check of the shipped files and, for a window, the sprites and the font's glyphs (read
  // back from the data folder after the first launch) are made on a worker thread meanwhile,
  // once the GL driver is loaded, in the order the first frame needs them. Scenes read the
  // stores as they start: any use of them waits for the open.
  std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::Stores::DefaultDataDir() : options.dataDir;
  // However the run ends, no preload is left running into the exit (its statics die there).
  struct FinishPreloads {
    const bool& handedToPage;
    ~FinishPreloads() {
      if (!handedToPage) engine::WaitForPreloads();
    }
  } finishPreloads{handedToPage};
  // A window's GL driver loads first, undisturbed; the window releases the worker then.
  if (!options.headless) engine::HoldPreloads();
  // One copy of the game at a time owns a save folder (in the browser: one tab). A second one
  // plays with the defaults and writes nothing.
  std::string lockWhy;
  if (!dataDir.empty()) engine::MakeUserOnlyFolder(dataDir);
  std::unique_ptr<engine::PlatformFiles::Lock> dataLock =
      dataDir.empty() ? nullptr : engine::PlatformFiles::LockFolder(dataDir, lockWhy);
  if (dataLock) {
    engine::Stores::OpenInBackground(dataDir, [dataDir](bool ok) {
      if (!ok) engine::LogWarning("stores in '{}' could not be opened: playing with defaults", dataDir.string());
    });
  } else if (!dataDir.empty()) {
    engine::LogWarning("the save in '{}' is not opened ({}): playing with defaults, nothing is saved",
                       dataDir.string(), lockWhy);
  }
  Rovanta::ConfigMgr::LoadInBackground();
  CheckShippedDataInBackground();
  if (!options.headless) {
    // Linked GL programs are kept beside the saves: later launches skip the shader compiler.
    if (!dataDir.empty()) engine::ShaderLibrary::binaryCacheDir = dataDir / "shader-cache";
    // The painted sprites and the font's glyphs are kept there too: read back, not made again
    // (not in the browser, where no program file can key them).
#ifndef __EMSCRIPTEN__
    if (!dataDir.empty()) engine::PaintedCache::folder = dataDir / "painted-cache";
#endif
    engine::SpriteRegistry::PaintAllInBackground();
    engine::FontAtlas::PrepareDefaultInBackground();
  }
  // The music is first heard when the sound device opens, after the first frame: a window has
  // it composed from then on (beside the GL driver's load it would slow the load); other runs
  // compose it after what their start needs.
  const bool scripted = options.scriptGiven || !options.script.empty();
  if (!options.headless && !scripted && WindowedLoop::windowOptions().screenshot.empty()) {
    Rovanta::AudioClipCatalog::DeferMusic(StartSceneLoop(options.scene));
  } else {
    Rovanta::AudioClipCatalog::PrepareMusicInBackground(StartSceneLoop(options.scene));
  }
  struct CloseStores {
    const bool& handedToPage;
    ~CloseStores() {
      if (!handedToPage) engine::Stores::Close();
    }
  } closeStores{handedToPage};

  // Broken shipped data stops the start before any scene is built, so nothing of the save
  // changes: a window shows the message, a headless run prints it and fails.
  const auto dataChecked = [] {
    std::string error;
    if (CheckShippedData(&error)) return true;
    engine::LogError("the game's data is broken: {}", error);
    std::fprintf(stderr, "rovanta: the game's data is broken: %s\n", error.c_str());
    DataErrorScene::message = error;
    return false;
  };
  // A window opens first and takes the check's answer once it is open.
  if (!options.headless && !scripted) {
    const int status = WindowedLoop::Run(engine, options, dataChecked);
    if (status == WindowedLoop::kRunningInPage) {
      handedToPage = true;
      (void)engineOwner.release();
      (void)dataLock.release();
    }
    return status;
  }
  if (!dataChecked()) return kDataBroken;

  // Headless runs step a fixed 1/60 s per frame as fast as the CPU allows.
  constexpr float kFrame = 1.f / 60.f;
  if (options.scriptGiven || !options.script.empty()) {
    // The scenario decides when frames run and when the run ends.
    ScriptRunner runner;
    if (!runner.Load(options.script)) return ScriptRunner::kBadScript;
    auto startScene = [](int scene) { return StartFirstScene(scene); };
    int status = 0;
    if (!options.headless && !WindowedLoop::windowOptions().screenshot.empty()) {
      // A picture of where the scenario leaves the game.
      status = WindowedLoop::RunScenarioScreenshot(engine, [&](const std::function<void()>& frame) {
        return runner.Run(options.scene, startScene, frame);
      });
    } else {
      status = runner.Run(options.scene, startScene, [&] { engine.RunFrame(kFrame); });
    }
    if (!runner.quitDispatched()) engine.DispatchQuit();
    return status;
  }
  // A headless run attaches neither a renderer nor sound, and behaves the same as a windowed one.
  if (!StartFirstScene(options.scene)) return 2;
  long frame = 0;
  for (;;) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && engine::Time::unscaledTime() + 1e-6 >= *options.seconds) break;
    if (!options.frames && !options.seconds && options.headless) {
      engine::Log("a headless run needs --seconds or --frames to end");
      break;
    }
    engine.RunFrame(kFrame);
    ++frame;
    if (engine.quitRequested()) break;
  }
  engine.DispatchQuit();
  return 0;
}

}  // namespace app
