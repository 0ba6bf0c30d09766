/*
 * Builds the sandbox screen from a layout file, then wires it to its behaviour: building the
 * canvas children fills a table of named nodes, and the panel's references are looked up there, so
 * the build has to come first.
 */
#include "app/ui_sandbox_scene.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "app/ui_sandbox_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace app {
void UiSandboxScene::Build(engine::SceneBuild& build) {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  engine::UiLayout::Binds binds;
  // A layout that fails to load skips just the children: the panel is still added, with binds left
  // empty.
  if (std::optional<nlohmann::json> layout = engine::UiLayout::Load(kLayoutFile)) {
    engine::UiLayout::BuildChildren(*layout, canvas->transform(), {}, &binds);
  }
  auto* panel = canvas->gameObject()->AddComponent<UiSandboxPanel>();
  panel->counterText = engine::UiLayout::BoundPart<engine::Text>(binds, "counter");
  panel->addButton = engine::UiLayout::BoundPart<engine::Button>(binds, "add");
  panel->resetButton = engine::UiLayout::BoundPart<engine::Button>(binds, "reset");
  panel->cover = engine::UiLayout::Bound(binds, "cover");
  (void)build;
}

}  // namespace app
