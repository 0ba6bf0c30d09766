/*
 * Scales a UI tree to the screen and gathers the graphics it draws. Creation, Awake and changes to
 * the reference resolution, match or safe insets all lead to FitToScreen, which takes the scale
 * from ScaleFactorFor, writes the root rectangle and then has the safe areas lay themselves out
 * again. The insets are one value shared by all canvases, while each canvas keeps its own list of
 * graphics.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace engine {

Canvas* Canvas::CreateRoot(std::string name, int sortingOrder) {
  GameObject* root = GameObject::Create<RectTransform>(std::move(name));
  root->SetLayer(LayerMask::kUI);
  auto* canvas = root->AddComponent<Canvas>();
  if (!canvas) return nullptr;
  canvas->sortingOrder_ = sortingOrder;
  canvas->FitToScreen();
  return canvas;
}

void Canvas::SetReferenceResolution(Vector2 size) {
  if (size.x <= 0 || size.y <= 0) {
    LogWarning("canvas '{}': reference resolution {}x{} refused", name(), size.x, size.y);
    return;
  }
  referenceResolution_ = size;
  FitToScreen();
}

void Canvas::SetMatchWidthOrHeight(std::optional<float> match) {
  match_ = match ? std::optional<float>(Clamp01(*match)) : std::nullopt;
  FitToScreen();
}

// For a 2160 x 1920 screen and a 1080 x 1920 reference the ratios are 2 and 1: no match gives 1,
// match 0.5 gives 2^0.5, about 1.41. A size that is not positive gives 1, which keeps log2 and
// later divisions by the scale finite.
float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, std::optional<float> match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
  if (!match) return std::min(screen.x / reference.x, screen.y / reference.y);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(LerpUnclamped(logW, logH, Clamp01(*match)));
}

namespace {
Canvas::SafeInsets& StoredSafeInsets() {
  static Canvas::SafeInsets insets;
  return insets;
}
}  // namespace

Canvas::SafeInsets Canvas::safeInsets() { return StoredSafeInsets(); }

void Canvas::SetSafeInsets(SafeInsets insets) {
  insets.top = std::max(insets.top, 0.f);
  insets.bottom = std::max(insets.bottom, 0.f);
  // Compared after clamping, so going from 0 to -5 changes nothing and refits nothing.
  if (StoredSafeInsets() == insets) return;
  // Stored before the engine is looked up, so insets set while there is no engine are kept for
  // later fits.
  StoredSafeInsets() = insets;
  Engine* engine = Engine::TryGet();
  if (EventSystem* events = engine ? engine->FindSystem<EventSystem>() : nullptr) {
    for (Canvas* c : events->RootCanvasesInDrawOrder()) c->FitToScreen();
  }
}

// Uses the live screen size but the scale of the last fit, so after a screen change it is right
// only once FitToScreen has run.
Vector2 Canvas::size() const {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
         scaleFactor_;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::FitToScreen() {
  if (!gameObject() || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) {
    LogWarning("canvas '{}' is not on a UI object (made without a RectTransform)", name());
    return;
  }
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  fittedScreen_ = screen;
  scaleFactor_ = ScaleFactorFor(screen, referenceResolution_, match_);
  // An overlay canvas: its rectangle covers the screen and world units are screen pixels.
  rt->SetLocalRotation(QuaternionIdentity());
  rt->SetLocalScale(Vector3(scaleFactor_, scaleFactor_, 1.f));
  rt->SetPivot(Vector2(0.5f));
  // A 540 x 1200 screen with the default reference has scale 0.5: the size becomes 1080 x 2400
  // units and the centre pivot sits at pixel (270, 600).
  rt->SetSizeDelta(screen / scaleFactor_);
  rt->SetAnchoredPosition3D(Vector3(screen * 0.5f, 0.f));
  for (SafeArea* area : gameObject()->GetComponentsInChildren<SafeArea>(true)) area->Apply();
}

// The list is refilled in place, so don't hold the reference or its raw pointers across a
// structure change.
const std::vector<Graphic*>& Canvas::graphics() const {
  const uint64_t version = Engine::Get().structureVersion();
  if (graphicsVersion_ == version) return graphics_;
  graphics_.clear();
  auto visit = [&](auto&& self, const GameObject* o) -> void {
    // An inactive object cuts off its whole subtree, while a disabled component below drops only
    // itself. Nested canvases are walked like any other child.
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(g);
    }
    for (Transform* child : o->transform()->children()) self(self, child->gameObject());
  };
  visit(visit, gameObject());
  graphicsVersion_ = version;
  return graphics_;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  const std::vector<Graphic*>& mine = graphics();
  out.insert(out.end(), mine.begin(), mine.end());
}

Canvas* Canvas::RootCanvasOf(const GameObject* object) {
  Canvas* found = nullptr;
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    // No early exit: each canvas higher up replaces the last, so the outermost wins.
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  }
  return found;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  return EventSystem::current()->RootCanvasesInDrawOrder();
}

void Canvas::Awake() { FitToScreen(); }

void Canvas::OnEnable() { EventSystem::current()->RegisterCanvas(this); }

void Canvas::OnDisable() {
  // Unlike current(), which makes the event system on first use, this lookup can come back null,
  // and then there is nothing to unregister from.
  if (auto* es = Engine::Get().FindSystem<EventSystem>()) es->UnregisterCanvas(this);
}

}  // namespace engine
