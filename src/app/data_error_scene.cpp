#include "app/data_error_scene.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "economy/config_mgr.h"
#include "engine/core/file_safety.h"
#include "engine/core/game_object.h"
#include "engine/core/preload.h"
#include "engine/resources/assets.h"
#include "engine/resources/json_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "app/render_sandbox_scene.h"
#include "app/ui_sandbox_scene.h"
#include "engine/ui/ui_layout.h"
#include "hub/hub_scene.h"
#include "hub_ui/guide_hint.h"
#include "hub_ui/hud_layout.h"
#include "hub_ui/popup_layout.h"
#include "minigames/ballrace/ball_race_scene.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game_registry.h"
#include "minigames/drift/dirft_race_scene.h"
#include "minigames/match3d/match3d_scene.h"
#include "minigames/pickup/pickup_scene.h"
#include "minigames/wheelscale/wheel_scale_scene.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr size_t kLineChars = 40;
constexpr size_t kMaxLines = 14;

// Breaks the message into lines of at most kLineChars, at spaces where it can; labels draw one
// line each.
std::vector<std::string> Wrap(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size() && lines.size() < kMaxLines) {
    size_t end = std::min(text.size(), at + kLineChars);
    const size_t newline = text.find('\n', at);
    if (newline != std::string::npos && newline < end) {
      end = newline;
    } else if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
  }
  if (at < text.size() && !lines.empty()) lines.back() += " ...";
  return lines;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, float y, int size,
                    const std::string& text, engine::Vector4 colour) {
  GameObject* o = GameObject::Create<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(o->transform());
  rt->SetAnchors(Vector2(0.f), Vector2(0.f));
  rt->SetSizeDelta({1000.f, static_cast<float>(size) * 1.4f});
  rt->SetAnchoredPosition({540.f, y});
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(colour);
  return label;
}

}  // namespace

void DataErrorScene::Build(engine::SceneBuild&) {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  engine::Transform* root = canvas->transform();
  GameObject* background = GameObject::Create<RectTransform>("Background", root);
  auto* bgRect = static_cast<RectTransform*>(background->transform());
  bgRect->SetAnchors(Vector2(0.f), Vector2(1.f));
  bgRect->SetSizeDelta(Vector2(0.f));
  background->AddComponent<engine::Image>()->SetColor(engine::Color::Rgba255(28, 30, 40));

  Label("Title", root, 1500.f, 72, "Rovanta cannot start", engine::Color::White());
  Label("Tips", root, 1380.f, 44, "The game's data is damaged:", engine::Color::Rgba255(255, 200, 90));
  Label("Mend", root, 1320.f, 44, "reinstalling the game mends it.",
        engine::Color::Rgba255(255, 200, 90));
  Label("Saved", root, 1240.f, 40, "Your saved progress is untouched.",
        engine::Color::Rgba255(200, 200, 210));
  const std::vector<std::string> lines = Wrap(message);
  for (size_t i = 0; i < lines.size(); ++i) {
    Label("Message" + std::to_string(i), root, 1100.f - 60.f * static_cast<float>(i), 40, lines[i],
          engine::Color::Rgba255(200, 200, 210));
  }
}

namespace {

// Every layout a scene builds from: one missing, empty or out of bounds would leave a hub with
// no HUD or shop, or a mini-game with no panel.
constexpr const char* kLayoutFiles[] = {
    Rovanta::HudLayout::kHudFile,         Rovanta::HudLayout::kUpgradePanelFile,
    Rovanta::HudLayout::kShopPanelFile,   Rovanta::PopupLayout::kResultLayout,
    Rovanta::PopupLayout::kOfflineLayout, Rovanta::PopupLayout::kRouletteLayout,
    Rovanta::GuideHint::kLayout,          minigames::LevelLoadFailure::kLayoutFile,
    PickMeUp::PickMeUpScene::kPanelLayout, gameDirft::DirftRaceScene::kPanelLayout,
    WheelScale::WheelScaleScene::kPanelLayout, Match3D::Match3DScene::kPanelLayout,
    GameBallRace::BallRaceScene::kPanelLayout, UiSandboxScene::kLayoutFile,
    RenderSandboxScene::kLayoutFile,
};

}  // namespace

std::string CheckLayouts() {
  std::string error;
  for (const char* file : kLayoutFiles) {
    if (engine::KindOfFile(engine::AssetPath(file)) != engine::FileKind::Regular) {
      return std::string(file) + ": missing, or not a file";
    }
    const std::optional<nlohmann::json> layout = engine::LoadJson(engine::AssetPath(file), &error);
    if (!layout) return error;
    if (!engine::UiLayout::Check(*layout, file, &error)) return error;
  }
  return {};
}

namespace {

// The layout and level files and the hub track; empty when all are sound, else the first fault.
// Needs no table, so a launch runs it on the preload worker while the window opens.
std::string CheckJsonFiles() {
  std::string error = CheckLayouts();
  if (!error.empty()) return error;
  std::error_code ec;
  for (const char* folder : {"layouts", "levels"}) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPath(folder), ec)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      if (!engine::LoadJson(file, &error)) return error;
    }
  }
  if (!Rovanta::HubScene::CheckTrack(&error)) return error.empty() ? "the hub track is broken" : error;
  // Each mini-game's level file as its game reads it.
  return minigames::MiniGameRegistry::CheckLevels();
}

engine::Preload<std::string>& JsonCheck() {
  static engine::Preload<std::string> check;
  return check;
}

}  // namespace

void CheckShippedDataInBackground() {
  if (!JsonCheck().pending()) JsonCheck().Start(CheckJsonFiles);
}

bool CheckShippedData(std::string* error) {
  // The tables are loaded once for the whole run: this takes the preload, and the app driver
  // keeps the set it finds. Their fault is named first, as the files are read in that order.
  std::string tableError;
  const bool tablesOk = Rovanta::ConfigMgr::Init(&tableError);
  std::optional<std::string> jsonError = JsonCheck().Take();
  if (!tablesOk) {
    if (error) *error = tableError;
    return false;
  }
  if (!jsonError) jsonError = CheckJsonFiles();
  if (jsonError->empty()) return true;
  if (error) *error = *jsonError;
  return false;
}

}  // namespace app
