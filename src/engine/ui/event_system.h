#pragma once
// The engine's UI event system. Each frame, right after the input state is rebuilt, it finds
// the topmost UI element under each pointer (canvases by sortingOrder, then hierarchy order:
// later is on top) and sends presses, releases, clicks and drags to the elements' pointer
// handlers. It answers whether a pointer is over the UI and holds the selected object.
//
// Pointers: the mouse is pointer -1; on a touch screen each touch is the pointer of its fingerId.
// Where the mouse stands in for touch 0, pointer 0 is the mouse while that touch lasts.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class InputSystem;

class EventSystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;

  EventSystem();
  // The current engine's event system (made on first use).
  static EventSystem* current();

  // The mouse pointer is over an element that takes hits.
  bool IsPointerOverGameObject() const { return IsPointerOverGameObject(kMousePointerId); }
  bool IsPointerOverGameObject(int pointerId) const;
  // The topmost element under the pointer where the frame's input left it, or nullptr. A pointer
  // that only hovers is looked up when first asked after it moved, not every frame.
  GameObject* pointerOverObject(int pointerId) const;
  // The element a pointer's press went to while it is held, or nullptr.
  GameObject* pressedObject(int pointerId) const;

  // Called with the button after the listeners of every click of an interactable button (the
  // game's click sound). One hook per engine; a scene sets it, the next scene's replaces it.
  std::function<void(GameObject& button)> onButtonClick;

  GameObject* currentSelectedGameObject() const { return selected_; }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

  // How far (pixels) a held pointer moves before it counts as a drag. Default 10.
  float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // Graphics hit at a screen point, the topmost first (vetoed ones left out).
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
  // The object of the topmost graphic hit, or nullptr.
  GameObject* RaycastTop(Vector2 screenPoint) const;

  // Canvases report themselves while enabled.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  std::vector<Canvas*> RootCanvasesInDrawOrder() const;
  // Every canvas enabled now, in the order it was enabled (one destroyed this frame may linger
  // as a null reference until the next frame starts).
  const std::vector<Ref<Canvas>>& enabledCanvases() const { return canvases_; }

  void BeginFrame() override;

 private:
  struct Pointer {
    int id = kMousePointerId;
    Vector2 position{0.f};
    Vector2 delta{0.f};
    Vector2 pressPosition{0.f};
    mutable Ref<GameObject> over;
    mutable bool overPending = false;  // moved since `over` was found
    Ref<GameObject> press;  // receives Up, and Click if released over it
    Ref<GameObject> drag;   // the drag handler found at the press
    bool pressed = false;
    bool eligibleForClick = false;
    bool dragging = false;
  };

  void FitCanvases(const InputSystem& input);
  void ProcessMouse(const InputSystem& input);
  void ProcessTouches(const InputSystem& input);
  void Press(Pointer& p, Vector2 position);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, Vector2 position, bool allowClick);
  const Pointer* FindPointer(int pointerId) const;

  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  float dragThreshold_ = 10.f;
  bool mouseIsTouchZero_ = false;  // the mouse stands in for touch 0 this frame
};

}  // namespace engine
