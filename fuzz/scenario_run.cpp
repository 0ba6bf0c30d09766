// Scenario execution on any text: a script that parses runs against a small UI world (a label
// and a button on a canvas) with real stores, input, pauses and clock moves, without fault.
// Scripts that would run for long (many frames, long waits or drags) are skipped: their cost,
// not their meaning, is what grows.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// No `wait`, `frames` or `drag` line asks for more than a few frames.
bool Short(std::string_view text) {
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word != "wait" && word != "frames" && word != "drag") continue;
    for (std::string n; words >> n;) {
      char* end = nullptr;
      const double v = std::strtod(n.c_str(), &end);
      if (end != n.c_str() && !(std::abs(v) <= (word == "frames" ? 120 : 2))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::TestWorld* world = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return new engine::TestWorld();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!Short(text)) return 0;
  app::ScriptRunner runner;
  // Bad lines are reported on stderr: scripts/fuzz runs this with -close_fd_mask=2.
  if (!runner.Parse(text, "fuzz.scn")) return 0;
  engine::GameObject* root = nullptr;
  runner.Run(
      7,
      [&](int) {
        engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
        root = canvas->gameObject();
        engine::GameObject* label =
            engine::GameObject::Create<engine::RectTransform>("Label", canvas->transform());
        label->AddComponent<engine::Text>()->SetText("Gold 0");
        engine::GameObject* button =
            engine::GameObject::Create<engine::RectTransform>("Btn", canvas->transform());
        static_cast<engine::RectTransform*>(button->transform())->SetSizeDelta({400.f, 200.f});
        button->AddComponent<engine::Button>();
        return true;
      },
      [&] { world->Frame(); });
  if (root) engine::DestroyImmediate(root);
  world->engine().SetApplicationPaused(false);
  world->Frame();
  engine::Clock::ResetOffset();
  engine::Stores::DeleteAll(engine::StoreKind::Prefs);
  engine::Stores::DeleteAll(engine::StoreKind::Save);
  return 0;
}
