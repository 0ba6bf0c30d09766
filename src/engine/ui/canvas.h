#pragma once
// The root of a UI tree drawn over the screen. It scales its tree from the reference resolution
// to the screen, so element positions in world units are screen pixels, and sets the tree's
// place in the draw order (sortingOrder; higher is drawn later, on top).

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
  // 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend. The
  // default 0.5 keeps a portrait layout whole on tall phones and on tablets alike.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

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

  // The scale a canvas of the default settings has on a screen of this size.
  static float ScaleFactorFor(Vector2 screen,
                              Vector2 reference = {kReferenceWidth, kReferenceHeight},
                              float match = 0.5f);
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
  float match_ = 0.5f;
  float scaleFactor_ = 1.f;
  Vector2 fittedScreen_{0.f};  // the screen size of the last fit
  mutable std::vector<Graphic*> graphics_;
  mutable uint64_t graphicsVersion_ = 0;  // the structure version graphics_ was gathered at
  friend class EventSystem;
};

}  // namespace engine
