// Every panel of every layout file under assets/layouts/, laid out in a real (offscreen) game
// window of each shape the game fills — 9:16, 9:19.5, 9:21 and 3:4 — the window resized between
// them the way a player resizes it, so the screen size comes through the platform and the canvas
// refits as in the game. On each shape, with the real font, each label's text (and every text
// its code writes there, listed as "samples" in the layout) must fit its box at the size it is
// drawn at and keep clear of the icons beside it; and the anchors must carry every element to
// the edges it sits at on the reference shape (see AnchorAudit).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/resources/assets.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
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

struct WindowShape {
  const char* name;
  int width, height;  // window pixels
};

// The reference phone, a common tall phone, the tallest phone filled and the widest tablet.
constexpr std::array<WindowShape, 4> kShapes{{
    {"9:16", 540, 960},
    {"9:19.5", 540, 1170},
    {"9:21", 540, 1260},
    {"3:4", 720, 960},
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

// An element's rectangle in canvas units, origin at the canvas's lower-left corner.
Rect CanvasRect(const RectTransform& rt, float scale) {
  const auto corners = rt.worldCorners();
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector3& c : corners) {
    lo = glm::min(lo, Vector2(c) / scale);
    hi = glm::max(hi, Vector2(c) / scale);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Every element of a built panel with its rectangle, in build order (the same order on every
// shape), and the element it is laid out against (-1: the canvas).
struct Placed {
  std::string path;
  Rect rect;
  int parent = -1;
};

std::vector<Placed> PlaceAll(RectTransform& root, float scale) {
  std::vector<Placed> out;
  auto walk = [&](auto&& self, RectTransform& rt, int parent) -> void {
    const int index = static_cast<int>(out.size());
    out.push_back({Path(*rt.gameObject()), CanvasRect(rt, scale), parent});
    for (engine::Transform* child : rt.children()) {
      if (auto* crt = dynamic_cast<RectTransform*>(child)) self(self, *crt, index);
    }
  };
  walk(walk, root, -1);
  return out;
}

// How a layout must carry its elements from the reference shape (9:16) to another. Each element
// is measured against its container: the smallest earlier sibling that holds it (a button on
// its card), else its parent.
// - An element within kHug of one edge of its container keeps its distance to that edge (the
//   HUD's bars, a return button in a corner) or its share of the container's size (a row of
//   buttons spread over the width).
// - One within kHug of two opposite edges keeps both distances (stretched), its place from the
//   container's centre (a centred card) or its share.
// - One that covers the whole canvas (backgrounds, popup dimmers) covers it on every shape.
// - One inside the canvas stays inside it (nothing is cut).
// With safe-area insets, every element inside the canvas and close to its top or bottom that
// does not cover its height (the edge groups) keeps inside the safe area.
class AnchorAudit {
 public:
  static constexpr float kHug = 120.f;
  static constexpr float kTolerance = 1.f;  // canvas units of rounding

  AnchorAudit(std::vector<Placed> reference, Vector2 referenceCanvas)
      : reference_(std::move(reference)), refCanvas_(referenceCanvas) {
    for (size_t i = 0; i < reference_.size(); ++i) {
      int best = reference_[i].parent;
      float bestArea = 1e30f;
      for (size_t j = 0; j < i; ++j) {
        const Rect& r = reference_[j].rect;
        if (reference_[j].parent != reference_[i].parent || r.width * r.height >= bestArea) continue;
        if (!Inside(reference_[i].rect, r, kTolerance)) continue;
        best = static_cast<int>(j);
        bestArea = r.width * r.height;
      }
      container_.push_back(best);
    }
  }

  void Check(const std::vector<Placed>& now, Vector2 canvas, engine::Canvas::SafeInsets insets,
             const std::string& where) {
    if (now.size() != reference_.size()) {
      faults_.push_back(where + " built " + std::to_string(now.size()) + " elements, not " +
                        std::to_string(reference_.size()));
      return;
    }
    const Rect whole{0.f, 0.f, canvas.x, canvas.y};
    const Rect refWhole{0.f, 0.f, refCanvas_.x, refCanvas_.y};
    const bool withInsets = insets.top > 0 || insets.bottom > 0;
    for (size_t i = 0; i < now.size(); ++i) {
      const Rect& r = reference_[i].rect;
      const Rect& n = now[i].rect;
      const std::string who = where + " " + now[i].path;
      const bool inside = Inside(r, refWhole, kTolerance);
      if (withInsets) {
        const bool edge = r.yMin() <= kHug || refWhole.yMax() - r.yMax() <= kHug;
        if (inside && edge && r.height < refWhole.height - kTolerance &&
            (n.yMax() > whole.yMax() - insets.top + kTolerance || n.yMin() < insets.bottom - kTolerance)) {
          faults_.push_back(who + " lies under the safe-area insets (top " + std::to_string(int(insets.top)) +
                            ", bottom " + std::to_string(int(insets.bottom)) + "): " + Describe(n) +
                            " on a canvas of " + Describe(whole));
        }
        continue;
      }
      const int c = container_[i];
      const Rect& rc = c < 0 ? refWhole : reference_[c].rect;
      const Rect& nc = c < 0 ? whole : now[c].rect;
      CheckAxis({r.xMin() - rc.xMin(), rc.xMax() - r.xMax(), r.center().x - rc.center().x, rc.width},
                {n.xMin() - nc.xMin(), nc.xMax() - n.xMax(), n.center().x - nc.center().x, nc.width},
                who, "left", "right");
      CheckAxis({r.yMin() - rc.yMin(), rc.yMax() - r.yMax(), r.center().y - rc.center().y, rc.height},
                {n.yMin() - nc.yMin(), nc.yMax() - n.yMax(), n.center().y - nc.center().y, nc.height},
                who, "bottom", "top");
      const bool covers = Inside(refWhole, r, kTolerance);
      if (covers && !Inside(whole, n, kTolerance)) {
        faults_.push_back(who + " covers the screen at 9:16 but not here: " + Describe(n) +
                          " on a canvas of " + Describe(whole));
      }
      if (!covers && inside && !Inside(n, whole, kTolerance)) {
        faults_.push_back(who + " is cut by the screen's edge: " + Describe(n) + " on a canvas of " +
                          Describe(whole));
      }
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }

 private:
  // An element's place along one axis of its container.
  struct Span {
    float lo, hi;   // distances to the container's lower and upper edges
    float centre;   // from the container's centre
    float size;     // the container's size
    float share() const { return (lo + 0.5f * (size - lo - hi)) / std::max(size, 1e-3f); }
  };

  static std::string Describe(const Rect& r) {
    auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "[" + i(r.xMin()) + ", " + i(r.yMin()) + "]-[" + i(r.xMax()) + ", " + i(r.yMax()) + "]";
  }

  void CheckAxis(const Span& ref, const Span& now, const std::string& who, const char* loName,
                 const char* hiName) {
    const bool hugLo = ref.lo <= kHug, hugHi = ref.hi <= kHug;
    if (!hugLo && !hugHi) return;
    auto same = [](float a, float b) { return std::abs(a - b) <= kTolerance; };
    const bool shared = std::abs(now.share() - ref.share()) * now.size <= kTolerance;
    const bool ok = hugLo && hugHi
                        ? (same(now.lo, ref.lo) && same(now.hi, ref.hi)) || same(now.centre, ref.centre) || shared
                        : (hugLo ? same(now.lo, ref.lo) : same(now.hi, ref.hi)) || shared;
    if (ok) return;
    auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    const std::string gaps = std::string(loName) + " " + i(now.lo) + " (was " + i(ref.lo) + "), " + hiName +
                             " " + i(now.hi) + " (was " + i(ref.hi) + ")";
    if (hugLo && hugHi) {
      faults_.push_back(who + " spans its container from " + loName + " to " + hiName +
                        " but neither stretches nor keeps its place: " + gaps);
    } else {
      faults_.push_back(who + " sits at its container's " + (hugLo ? loName : hiName) +
                        " edge but does not follow it: " + gaps);
    }
  }

  std::vector<Placed> reference_;
  std::vector<int> container_;
  Vector2 refCanvas_;
  std::vector<std::string> faults_;
};

// One engine with a real game window for the whole test, resized from shape to shape.
class LayoutShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GlWindow::Options o;
    o.width = kShapes[0].width;
    o.height = kShapes[0].height;
    o.hidden = true;
    std::string error;
    ASSERT_TRUE(platform_.Open(o, &error)) << error;
  }
  void TearDown() override {
    engine::Canvas::SetSafeInsets({});
    platform_.Close();
  }

  // The player drags the window to this shape: SDL resizes it and reports the change.
  void Resize(const WindowShape& shape) {
    SDL_SetWindowSize(platform_.window().sdlWindow(), shape.width, shape.height);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = shape.width;
    e.window.data2 = shape.height;
    platform_.Handle(e);
    world_.Frame();
    ASSERT_EQ(engine::InputSystem::Get().screenWidth(), shape.width) << shape.name;
    ASSERT_EQ(engine::InputSystem::Get().screenHeight(), shape.height) << shape.name;
  }

  // Builds a panel under a fresh root canvas as the panels' builders place them (its root covers
  // the canvas), lets `look` see it, then removes it.
  template <typename F>
  void WithPanel(const json& panel, F&& look) {
    engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
    auto* root = engine::GameObject::Create<RectTransform>("Root", canvas->transform());
    engine::UiLayout::Fill(*root, panel, {});
    auto* rect = static_cast<RectTransform*>(root->transform());
    rect->SetAnchors(Vector2(0.f), Vector2(1.f));
    rect->SetSizeDelta(Vector2(0.f));
    rect->SetAnchoredPosition(Vector2(0.f));
    look(*canvas, *rect);
    engine::DestroyImmediate(canvas->gameObject());
  }

  // The anchor faults of one panel over every shape, with `insets` on the tall phones.
  std::vector<std::string> AnchorFaults(const json& panel, const std::string& name,
                                        engine::Canvas::SafeInsets insets) {
    std::optional<AnchorAudit> audit;
    for (const WindowShape& shape : kShapes) {
      Resize(shape);
      if (::testing::Test::HasFatalFailure()) return {};
      for (bool withInsets : {false, true}) {
        if (withInsets && (shape.height * 9 <= shape.width * 16 || (insets.top == 0 && insets.bottom == 0))) continue;
        engine::Canvas::SetSafeInsets(withInsets ? insets : engine::Canvas::SafeInsets{});
        WithPanel(panel, [&](engine::Canvas& canvas, RectTransform& root) {
          const Vector2 size = canvas.size();
          std::vector<Placed> placed = PlaceAll(root, canvas.scaleFactor());
          if (!audit) {
            audit.emplace(std::move(placed), size);
          } else {
            audit->Check(placed, size, engine::Canvas::safeInsets(),
                         name + " @" + shape.name + (withInsets ? " with insets:" : ":"));
          }
        });
      }
      engine::Canvas::SetSafeInsets({});
    }
    return audit ? audit->faults() : std::vector<std::string>{};
  }

  engine::TestWorld world_;
  engine::Platform platform_;
};

std::string List(const std::vector<std::string>& faults) {
  std::string list;
  for (const std::string& f : faults) list += "  " + f + "\n";
  return list;
}

// A notch and a home bar, in canvas units.
constexpr engine::Canvas::SafeInsets kInsets{110.f, 70.f};

TEST_F(LayoutShapes, EveryLabelOfEveryLayoutFitsItsBoxAndKeepsClearOfItsIcons) {
  engine::FontAtlas* font = engine::FontAtlas::Default();
  ASSERT_NE(font, nullptr) << "the game's font " << engine::FontAtlas::DefaultFontPath();
  const std::vector<std::filesystem::path> files = LayoutFiles();
  ASSERT_FALSE(files.empty()) << "no layouts under " << engine::AssetPath("layouts");

  std::vector<std::string> faults;
  int labels = 0;
  for (const WindowShape& shape : kShapes) {
    Resize(shape);
    ASSERT_FALSE(HasFatalFailure());
    for (const std::filesystem::path& file : files) {
      const std::string relative = "layouts/" + file.filename().string();
      std::string error;
      std::optional<json> layout = engine::UiLayout::Load(relative, &error);
      ASSERT_TRUE(layout) << error;
      for (const auto& [name, panel] : Panels(*layout)) {
        WithPanel(*panel, [&](engine::Canvas&, RectTransform& root) {
          LayoutAudit audit(*font, file.filename().string() + name + " @" + shape.name + ":");
          audit.Walk(*root.gameObject(), *panel);
          labels += static_cast<int>(root.gameObject()->GetComponentsInChildren<engine::Text>(true).size());
          faults.insert(faults.end(), audit.faults().begin(), audit.faults().end());
        });
      }
    }
  }
  EXPECT_GT(labels, 0);
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:\n" << List(faults);
}

TEST_F(LayoutShapes, EveryLayoutFollowsTheRealEdgesOnEveryShapeAndKeepsItsEdgeGroupsInTheSafeArea) {
  std::vector<std::string> faults;
  for (const std::filesystem::path& file : LayoutFiles()) {
    std::optional<json> layout = engine::UiLayout::Load("layouts/" + file.filename().string());
    ASSERT_TRUE(layout) << file;
    for (const auto& [name, panel] : Panels(*layout)) {
      // A list row is laid out inside its list, never against the screen.
      if (name == "#row") continue;
      std::vector<std::string> more = AnchorFaults(*panel, file.filename().string() + name, kInsets);
      ASSERT_FALSE(HasFatalFailure());
      faults.insert(faults.end(), more.begin(), more.end());
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " elements lose their place:\n" << List(faults);
}

// The audit itself: a layout broken on purpose is caught on the shape where the break shows,
// and the same layout unbroken passes.
TEST_F(LayoutShapes, AnAnchorBrokenOnPurposeIsCaughtAtNineByTwentyOne) {
  struct Case {
    const char* file;
    std::vector<std::string> path;  // child names from the panel's root
    json breakage;                  // members that replace the element's own
    const char* fault;              // what the fault names
  };
  const Case cases[] = {
      // The return button pinned to the middle: at 9:16 it is where it was, at 9:21 it floats
      // 300 units below the top.
      {"drift_panel.json", {"GameAnchor", "ButtonReturn"},
       {{"anchor", {0.5, 0.5}}, {"pos", {-430, 840}}, {"safeArea", false}},
       "ButtonReturn sits at its container's top edge but does not follow it"},
      // The popup's dimmer as a fixed 1080 x 1920 box: it leaves the tall screen's ends uncovered.
      {"result_popup.json", {"Mask"},
       {{"stretch", nullptr}, {"anchor", {0.5, 0.5}}, {"size", {1080, 1920}}},
       "Mask covers the screen at 9:16 but not here"},
  };
  for (const Case& c : cases) {
    std::optional<json> layout = engine::UiLayout::Load(std::string("layouts/") + c.file);
    ASSERT_TRUE(layout) << c.file;
    EXPECT_TRUE(AnchorFaults(*layout, c.file, {}).empty()) << c.file << " as shipped";
    json* node = &*layout;
    for (const std::string& name : c.path) {
      json* found = nullptr;
      for (json& child : (*node)["children"]) {
        if (child.value("name", "") == name) found = &child;
      }
      ASSERT_NE(found, nullptr) << c.file << ": no " << name;
      node = found;
    }
    for (const auto& [key, value] : c.breakage.items()) {
      if (value.is_null()) {
        node->erase(key);
      } else {
        (*node)[key] = value;
      }
    }
    const std::vector<std::string> faults = AnchorFaults(*layout, c.file, {});
    ASSERT_FALSE(HasFatalFailure());
    bool at921 = false, at916 = false;
    for (const std::string& f : faults) {
      if (f.find(c.fault) == std::string::npos) continue;
      at921 = at921 || f.find("@9:21:") != std::string::npos;
      at916 = at916 || f.find("@9:16:") != std::string::npos;
    }
    EXPECT_TRUE(at921) << c.file << ": the break is not reported at 9:21:\n" << List(faults);
    EXPECT_FALSE(at916) << c.file << ": the reference shape itself is the yardstick";
  }
}

// The edge groups move in from the unsafe edges by exactly the insets, and back when they go.
TEST_F(LayoutShapes, SafeAreaInsetsMoveTheEdgeGroupsAndGiveThemBack) {
  Resize(kShapes[2]);
  ASSERT_FALSE(HasFatalFailure());
  std::optional<json> layout = engine::UiLayout::Load("layouts/hud.json");
  ASSERT_TRUE(layout);
  WithPanel(*layout, [&](engine::Canvas& canvas, RectTransform& root) {
    auto rectOf = [&](const char* path) {
      return CanvasRect(*RectTransform::Of(root.transform()->Find(path)), canvas.scaleFactor());
    };
    const float height = canvas.size().y;
    const Rect top = rectOf("PanShow/PanTop"), bottom = rectOf("PanShow/PanBottom");
    EXPECT_NEAR(top.yMax(), height, kSlack);
    EXPECT_NEAR(bottom.yMin(), 0.f, kSlack);
    engine::Canvas::SetSafeInsets(kInsets);
    EXPECT_NEAR(rectOf("PanShow/PanTop").yMax(), height - kInsets.top, kSlack);
    EXPECT_NEAR(rectOf("PanShow/PanBottom").yMin(), kInsets.bottom, kSlack);
    engine::Canvas::SetSafeInsets({});
    EXPECT_NEAR(rectOf("PanShow/PanTop").yMax(), height, kSlack);
    EXPECT_NEAR(rectOf("PanShow/PanBottom").yMin(), 0.f, kSlack);
  });
}

}  // namespace
