#include "app/game_app.h"

#include "app/build_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace app {

int RunGame(const Options& options) {
  engine::Engine engine;
  RegisterBuildList();
  if (!options.headless) {
    engine::Log("no renderer in this build yet: running headless");
  }
  if (!engine::SceneManager::LoadSceneImmediate(options.scene)) return 2;

  // Headless runs step a fixed 1/60 s per frame as fast as the CPU allows.
  constexpr float kFrame = 1.f / 60.f;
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
