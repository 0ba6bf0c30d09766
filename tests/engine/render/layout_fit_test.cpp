// Every panel of every layout file under assets/layouts/, laid out on screens of the shapes the
// game is played on, with the real font: each label's text (and every text its code writes
// there, listed as "samples" in the layout) must fit its box at the size it is drawn at, and
// keep clear of the icons beside it.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/resources/assets.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

// Canvas units of slack: half a unit of rounding is no overflow.
constexpr float kSlack = 0.5f;

struct ScreenShape {
  const char* name;
  int width, height;
};

// The reference phone, the narrowest shape (a tall 9 : 21 phone) and the widest (a 3 : 4
// tablet). The window letterboxes to 9 : 16 today; the canvas fits any of these, and a panel
// must read the same on each.
constexpr std::array<ScreenShape, 3> kScreens{{
    {"1080x1920", 1080, 1920},
    {"narrowest 9:21", 1080, 2520},
    {"widest 3:4", 1536, 2048},
}};

// A world rectangle (screen pixels) from local corners of `rt`.
Rect WorldRect(const RectTransform& rt, const Rect& local) {
  const glm::mat4 m = rt.localToWorldMatrix();
  Vector2 lo(1e30f), hi(-1e30f);
  for (Vector2 c : {local.min(), local.max(), Vector2(local.xMin(), local.yMax()),
                    Vector2(local.xMax(), local.yMin())}) {
    const Vector2 w(m * glm::vec4(c, 0.f, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > slack &&
         std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > slack;
}

std::string Path(const engine::GameObject& o) {
  std::string path = o.name();
  for (engine::Transform* t = o.transform()->parent(); t && t->parent(); t = t->parent()) {
    path = t->gameObject()->name() + "/" + path;
  }
  return path;
}

class LayoutAudit {
 public:
  LayoutAudit(engine::FontAtlas& font, std::string where) : font_(font), where_(std::move(where)) {}

  // The element built from `node`, its children from the node's children, in build order.
  void Walk(engine::GameObject& object, const json& node) {
    if (auto* text = object.GetComponent<engine::Text>()) CheckText(*text, node);
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    const auto& kids = object.transform()->children();
    for (size_t i = 0; i < children->size() && i < kids.size(); ++i) {
      Walk(*kids[i]->gameObject(), (*children)[i]);
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void CheckText(engine::Text& text, const json& node) {
    std::vector<std::string> texts;
    if (!text.text().empty()) texts.push_back(text.text());
    const json desc = engine::UiLayout::ReadObject(node, "text");
    if (auto samples = desc.find("samples"); samples != desc.end() && samples->is_array()) {
      for (const json& s : *samples) {
        if (s.is_string()) texts.push_back(s.get<std::string>());
      }
    }
    const std::string original = text.text();
    for (const std::string& value : texts) {
      text.SetText(value);
      Check(text, value);
    }
    text.SetText(original);
  }

  void Check(engine::Text& text, const std::string& value) {
    auto* rt = text.rectTransform();
    const Rect box = rt->rect();
    const float size = engine::TextLayout::FittedSize(font_, text, box.size());
    const Rect laid = engine::TextLayout::Bounds(font_, value, size, text.alignment(), box);
    const std::string who = where_ + " " + Path(*text.gameObject()) + " \"" + value + "\"";
    if (!Inside(laid, box, kSlack)) {
      faults_.push_back(who + " at size " + std::to_string(int(size)) + " needs " +
                        std::to_string(int(laid.width + 0.5f)) + "x" +
                        std::to_string(int(laid.height + 0.5f)) + " in a box of " +
                        std::to_string(int(box.width)) + "x" + std::to_string(int(box.height)));
    }
    // Icons beside the label: sibling images of an "Icons/" sprite that do not hold the label.
    const Rect inkWorld = WorldRect(*rt, laid);
    const Rect boxWorld = WorldRect(*rt, box);
    engine::Transform* parent = rt->parent();
    if (!parent) return;
    for (engine::Transform* sibling : parent->children()) {
      if (sibling == rt) continue;
      auto* image = sibling->gameObject()->GetComponent<engine::Image>();
      auto* srt = dynamic_cast<RectTransform*>(sibling);
      if (!image || !srt || image->sprite().rfind("Icons/", 0) != 0) continue;
      const Rect iconWorld = WorldRect(*srt, srt->rect());
      if (Inside(boxWorld, iconWorld, kSlack)) continue;
      if (Overlap(inkWorld, iconWorld, kSlack)) {
        faults_.push_back(who + " overlaps the icon " + sibling->gameObject()->name());
      }
    }
  }

  engine::FontAtlas& font_;
  std::string where_;
  std::vector<std::string> faults_;
};

std::vector<std::filesystem::path> LayoutFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPath("layouts"))) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The panels of a layout file: the file itself when it is an element tree, else each member
// that is one (a panel and its list row, say).
std::vector<std::pair<std::string, const json*>> Panels(const json& layout) {
  std::vector<std::pair<std::string, const json*>> panels;
  if (layout.contains("children")) {
    panels.emplace_back("", &layout);
    return panels;
  }
  for (const auto& [key, value] : layout.items()) {
    if (value.is_object() && value.contains("children")) panels.emplace_back("#" + key, &value);
  }
  return panels;
}

TEST(LayoutFit, EveryLabelOfEveryLayoutFitsItsBoxAndKeepsClearOfItsIcons) {
  engine::FontAtlas* font = engine::FontAtlas::Default();
  ASSERT_NE(font, nullptr) << "the game's font " << engine::FontAtlas::DefaultFontPath();
  const std::vector<std::filesystem::path> files = LayoutFiles();
  ASSERT_FALSE(files.empty()) << "no layouts under " << engine::AssetPath("layouts");

  std::vector<std::string> faults;
  int labels = 0;
  for (const ScreenShape& screen : kScreens) {
    for (const std::filesystem::path& file : files) {
      const std::string relative = "layouts/" + file.filename().string();
      std::string error;
      std::optional<json> layout = engine::UiLayout::Load(relative, &error);
      ASSERT_TRUE(layout) << error;
      for (const auto& [name, panel] : Panels(*layout)) {
        engine::TestWorld world;
        engine::InputSystem::Get().SetScreenSize(screen.width, screen.height);
        engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
        // Every panel's root covers its canvas, as the panels' builders place them.
        auto* root = engine::GameObject::Create<RectTransform>("Root", canvas->transform());
        engine::UiLayout::Fill(*root, *panel, {});
        auto* rect = static_cast<RectTransform*>(root->transform());
        rect->SetAnchors(Vector2(0.f), Vector2(1.f));
        rect->SetSizeDelta(Vector2(0.f));
        rect->SetAnchoredPosition(Vector2(0.f));

        LayoutAudit audit(*font, file.filename().string() + name + " @" + screen.name + ":");
        audit.Walk(*root, *panel);
        labels += static_cast<int>(root->GetComponentsInChildren<engine::Text>(true).size());
        faults.insert(faults.end(), audit.faults().begin(), audit.faults().end());
      }
    }
  }
  EXPECT_GT(labels, 0);
  std::string list;
  for (const std::string& f : faults) list += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:\n" << list;
}

}  // namespace
