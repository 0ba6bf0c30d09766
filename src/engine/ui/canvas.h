#pragma once
// The root of a UI tree drawn over the screen. It scales its tree from the reference resolution
// to the screen, so element positions in world units are screen pixels, and sets the tree's
// place in the draw order (sortingOrder; higher is drawn later, on top).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.f;
  static constexpr float kReferenceHeight = 1920.f;

  // A root UI object (layer UI) with a canvas already fitted to the screen, so a builder can lay
  // out children against the real canvas size at once.
  static Canvas* CreateRoot(std::string name, int sortingOrder = 0);

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 size);
  // How the reference canvas scales to the screen. By default (no match set) it expands: the
  // smaller of the width and height ratios, so the whole 1080 x 1920 always fits and the canvas
  // grows only along the screen's longer side (taller on a 9 : 21 phone, wider on a 3 : 4
  // tablet); anchored elements then move out to the real edges. A match of 0 scales by the width
  // ratio, 1 by the height ratio, between them a geometric blend.
  std::optional<float> matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(std::optional<float> match);

  // Insets of the screen's safe area (notch, rounded corners, home bar) in canvas units, the
  // same for every root canvas: from the platform where it reports them, or set by tests and
  // --safe-area. Elements with a SafeArea component keep inside them.
  struct SafeInsets {
    float top = 0.f, bottom = 0.f;
    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
  };
  static SafeInsets safeInsets();
  // Refits every root canvas of the current engine when the insets change.
  static void SetSafeInsets(SafeInsets insets);

  // Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  // Canvas units (origin bottom-left of the canvas) and screen pixels (origin bottom-left).
  Vector2 ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / scaleFactor_; }
  Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * scaleFactor_; }
  // The canvas's size in canvas units: the screen divided by the scale factor.
  Vector2 size() const;

  // A canvas under another canvas is nested: it neither scales nor sorts on its own.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;
  // Fits the tree to the current screen size; the event system calls it when the screen changes.
  void FitToScreen();

  // Active, enabled graphics of this canvas's tree in draw order (depth first, parent before
  // children, earlier siblings first: later ones are drawn on top). Gathered again only after
  // the world's structure changed (Engine::structureVersion).
  void CollectGraphics(std::vector<Graphic*>& out) const;
  const std::vector<Graphic*>& graphics() const;

  // The scale a canvas has on a screen of this size (no match: the default expanding rule).
  static float ScaleFactorFor(Vector2 screen,
                              Vector2 reference = {kReferenceWidth, kReferenceHeight},
                              std::optional<float> match = std::nullopt);
  // The outermost canvas at or above the object; nullptr when there is none.
  static Canvas* RootCanvasOf(const GameObject* object);
  // Active root canvases of the current engine, by sortingOrder (ties: the order they were
  // enabled), the bottom one first.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  std::optional<float> match_;
  float scaleFactor_ = 1.f;
  Vector2 fittedScreen_{0.f};  // the screen size of the last fit
  mutable std::vector<Graphic*> graphics_;
  mutable uint64_t graphicsVersion_ = 0;  // the structure version graphics_ was gathered at
  friend class EventSystem;
};

}  // namespace engine
