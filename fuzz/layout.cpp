// Layout building on any text: a layout that passes the start-up check builds into a canvas and
// lays out for a frame without fault; anything else is refused by the check, naming the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/json_file.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::TestWorld* world = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return new engine::TestWorld();
  }();
  std::string error;
  const auto layout = engine::ParseJson(
      std::string_view(reinterpret_cast<const char*>(data), size), "layouts/fuzz.json", &error);
  if (!layout) return 0;
  if (!engine::UiLayout::Check(*layout, "layouts/fuzz.json", &error)) {
    if (error.rfind("layouts/fuzz.json: ", 0) != 0) {
      std::fprintf(stderr, "refused without naming the file: '%s'\n", error.c_str());
      abort();
    }
    return 0;
  }
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  int pressed = 0;
  const engine::UiLayout::Actions actions{{"Press", [&](int arg) { pressed += arg; }}};
  engine::UiLayout::Binds binds;
  engine::UiLayout::Build(*layout, canvas->transform(), actions, &binds);
  for (const auto& [name, objects] : binds) {
    if (objects.empty()) abort();
  }
  world->Frame();
  engine::DestroyImmediate(canvas->gameObject());
  world->Frame();
  return 0;
}
