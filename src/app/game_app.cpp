#include "app/game_app.h"

#include <cstdio>

#include "app/build_list.h"
#include "app/data_error_scene.h"
#include "app/render_sandbox_scene.h"
#include "app/script_runner.h"
#include "app/windowed_loop.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/math/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "engine/render/camera.h"
#include "engine/render/font_atlas.h"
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
  engine::Engine engine;
  // Every launch deals new tables and rolls; --seed repeats a run exactly. The log names the
  // seed, so a run seen once can be played again.
  const uint32_t seed = options.seed ? *options.seed : engine::Random::ClockSeed();
  engine::Random::InitState(seed);
  engine::Log("random seed {}", seed);
  RegisterBuildList();
  RenderSandboxScene::RegisterCarModels();
  Rovanta::HubScene::isClearTestData = options.clearTestData;
  // Only development runs show the HUD's test button and spin the roulette without a video.
  Rovanta::UIMgr::isDevRun = options.dev;
  Rovanta::GameMgr::IsGameDebug = options.dev;
  // The HUD places its oil-station badge and lap-income texts over the track as the main camera
  // sees it; without a camera they keep their layout places.
  Rovanta::UIMgr::worldToViewport =
      [](const engine::Vector3& world) -> std::optional<engine::Vector3> {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToViewportPoint(world);
  };
  // Opening the window and its GL context is most of a launch: the stores, the design tables,
  // the check of the shipped files and, for a window, the sprites and the font's glyphs are
  // made on a worker thread meanwhile, in the order the first frame needs them. Scenes read the
  // stores as they start: any use of them waits for the open.
  std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::Stores::DefaultDataDir() : options.dataDir;
  // However the run ends, no preload is left running into the exit (its statics die there).
  struct FinishPreloads {
    ~FinishPreloads() { engine::WaitForPreloads(); }
  } finishPreloads;
  engine::Stores::OpenInBackground(dataDir, [dataDir](bool ok) {
    if (!ok) engine::LogWarning("stores in '{}' could not be opened: playing with defaults", dataDir.string());
  });
  Rovanta::ConfigMgr::LoadInBackground();
  CheckShippedDataInBackground();
  if (!options.headless) {
    // Linked GL programs are kept beside the saves: later launches skip the shader compiler.
    if (!dataDir.empty()) engine::ShaderLibrary::binaryCacheDir = dataDir / "shader-cache";
    engine::SpriteRegistry::PaintAllInBackground();
    engine::FontAtlas::PrepareDefaultInBackground();
  }
  // After what the first frame draws: the music is first heard when the sound device opens,
  // after the first frame.
  Rovanta::AudioClipCatalog::PrepareMusicInBackground(StartSceneLoop(options.scene));
  struct CloseStores {
    ~CloseStores() { engine::Stores::Close(); }
  } closeStores;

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
  const bool scripted = options.scriptGiven || !options.script.empty();
  // A window opens first and takes the check's answer once it is open.
  if (!options.headless && !scripted) return WindowedLoop::Run(engine, options, dataChecked);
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
