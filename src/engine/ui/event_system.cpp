/*
 * Turns each frame's input into pointer events on UI objects. BeginFrame refits the canvases, then
 * feeds the touches or the mouse through Press, Move and Release, which keep one Pointer record
 * per id. A press or release raycasts the canvases from the top down, climbs from the hit to the
 * nearest object with a suitable handler, and calls it through Execute. Handlers may destroy
 * objects in the middle of this, so what a pointer remembers between calls is held as Ref.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// Destroyed and disabled components are passed over, which lets the search in FindHandler go on to
// a parent.
bool Handles(const Component* c) { return c->alive() && c->isActiveAndEnabled(); }

// The handler interfaces are unrelated to Component, so a handler is recognised by a dynamic_cast
// across to the interface.
template <typename I>
bool HasHandler(const GameObject* o) {
  for (const auto& c : o->components()) {
    if (Handles(c.get()) && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

// The object itself or its nearest parent with an enabled handler of the kind.
template <typename I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    if (HasHandler<I>(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

// Calls every enabled handler of the kind on the object. A handler may destroy or deactivate
// anything; each call checks its target first.
template <typename I, typename F>
void Execute(GameObject* o, F&& call) {
  // Null is normal here: nothing was hit, no parent handles the event, or the object has been
  // destroyed since.
  if (!o) return;
  // The targets are gathered before the first call, because a handler that adds or removes
  // components would upset a loop running over components() itself.
  std::vector<Ref<Component>> targets;
  for (const auto& c : o->components()) {
    if (Handles(c.get()) && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& ref : targets) {
    Component* c = ref;
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
  }
}

}  // namespace

EventSystem::EventSystem() {
  // Input must be made first so that its BeginFrame runs before ours.
  Engine::Get().System<InputSystem>();
}

EventSystem* EventSystem::current() { return &Engine::Get().System<EventSystem>(); }

// ---------------------------------------------------------------------------------------------
// Queries

const EventSystem::Pointer* EventSystem::FindPointer(int pointerId) const {
  // While the mouse stands in for touch 0, a query for pointer 0 reads the record stored under -1.
  if (pointerId == 0 && mouseIsTouchZero_) pointerId = kMousePointerId;
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return pointerOverObject(pointerId) != nullptr;
}

GameObject* EventSystem::pointerOverObject(int pointerId) const {
  const Pointer* p = FindPointer(pointerId);
  if (!p) return nullptr;
  // Move only marks a hover as out of date. The first query raycasts and stores the result, so
  // further queries before the next move cost nothing; the fields are mutable for this.
  if (p->overPending) {
    p->over = RaycastTop(p->position);
    p->overPending = false;
  }
  return p->over.get();
}

GameObject* EventSystem::pressedObject(int pointerId) const {
  const Pointer* p = FindPointer(pointerId);
  // Also null when the press found neither a down nor a click handler, or when a drag has taken
  // the press over.
  return p && p->pressed ? p->press.get() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
  // A canvas registered twice keeps its first place, which matters because that place settles ties
  // in the draw order.
  for (auto& c : canvases_) {
    if (c.get() == canvas) return;
  }
  canvases_.emplace_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> EventSystem::RootCanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref;
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // The sort must be stable to keep the enabling order among equals: orders 5, 0, 5 become 0, the
  // first 5, the second 5.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Graphic*> all;
  for (Canvas* c : RootCanvasesInDrawOrder()) c->CollectGraphics(all);
  std::vector<Graphic*> hits;
  // Canvases were collected bottom first into one list, so walking it backwards meets the topmost
  // graphic first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->raycastTarget() && (*it)->Raycast(screenPoint)) hits.push_back(*it);
  }
  return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) const {
  std::vector<Graphic*> all;
  for (Canvas* c : RootCanvasesInDrawOrder()) c->CollectGraphics(all);
  // Same order as RaycastAll, but the first hit ends the search.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->raycastTarget() && (*it)->Raycast(screenPoint)) return (*it)->gameObject();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame

void EventSystem::BeginFrame() {
  const InputSystem& input = Engine::Get().System<InputSystem>();
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // Fitting comes before the pointers are processed, since their raycasts test against the fitted
  // rectangles.
  FitCanvases(input);
  if (input.touchSupported()) {
    mouseIsTouchZero_ = false;
    ProcessTouches(input);
  } else {
    mouseIsTouchZero_ = input.touchCount() > 0;
    ProcessMouse(input);
  }
}

void EventSystem::FitCanvases(const InputSystem& input) {
  Vector2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
  for (const auto& ref : canvases_) {
    Canvas* c = ref;
    // Only root canvases last fitted to another screen size need work; a nested one scales with
    // its root.
    if (c && c->fittedScreen_ != screen && c->isRootCanvas()) c->FitToScreen();
  }
}

void EventSystem::ProcessMouse(const InputSystem& input) {
  Pointer& p = pointers_[kMousePointerId];
  p.id = kMousePointerId;
  bool raycastAtMouse = false;
  // Transitions are replayed in order, each at its own position, so a press and release within one
  // frame still make a click.
  for (const auto& t : input.buttonTransitions()) {
    if (t.button != 0) continue;
    if (t.down) {
      Press(p, t.position);
    } else {
      Release(p, t.position, true);
    }
    // Press and Release raycast where they happen. If the last one was at the final mouse
    // position, Move would only repeat that; if the mouse went on from there, Move handles the
    // rest of the way.
    raycastAtMouse = t.position == input.mousePosition();
  }
  if (!raycastAtMouse) Move(p, input.mousePosition());
}

void EventSystem::ProcessTouches(const InputSystem& input) {
  std::vector<int> live;
  for (int i = 0; i < input.touchCount(); ++i) {
    Touch t = input.touch(i);
    Pointer& p = pointers_[t.fingerId];
    p.id = t.fingerId;
    switch (t.phase) {
      case TouchPhase::Began:
        Press(p, t.position);
        live.push_back(t.fingerId);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (!p.pressed) Press(p, t.position);  // a touch we missed the start of
        Move(p, t.position);
        live.push_back(t.fingerId);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // A cancelled touch gets its Up but no click. Neither phase adds the finger to the live
        // list, so its record is erased below.
        if (p.pressed) Release(p, t.position, t.phase == TouchPhase::Ended);
        break;
    }
  }
  // A touch that is over is no longer a pointer.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // A finger that vanished without an end phase may still be pressed, so it is released without
    // a click before its record goes. A mouse record left from a frame without touch support is
    // dropped the same way.
    bool keep = std::find(live.begin(), live.end(), it->first) != live.end();
    if (!keep && it->second.pressed) Release(it->second, it->second.position, false);
    it = keep ? std::next(it) : pointers_.erase(it);
  }
}

namespace {
// Takes the values one by one because Release has already cleared the pointer when it builds its
// event.
PointerEventData EventData(int id, Vector2 position, Vector2 delta, Vector2 pressPosition,
                           GameObject* over, GameObject* press, bool dragging) {
  PointerEventData e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = pressPosition;
  e.pointerCurrentRaycast = over;
  e.pointerPress = press;
  e.dragging = dragging;
  return e;
}
}  // namespace

void EventSystem::Press(Pointer& p, Vector2 position) {
  if (p.pressed) Release(p, p.position, false);  // a press never seen to end
  p.delta = position - p.position;
  p.position = position;
  p.pressPosition = position;
  GameObject* hit = RaycastTop(position);
  p.over = hit;
  p.overPending = false;

  // Pressing elsewhere than the selected control drops the selection.
  GameObject* selectable = FindHandler<Selectable>(hit);
  // This runs before the down handlers, so a control that selects itself in OnPointerDown keeps
  // the selection.
  if (selected_.get() != selectable) selected_ = nullptr;

  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Without a down handler the click handler's object takes the press, so Release has something to
  // compare its hit with.
  p.press = down ? down : click;
  p.drag = FindHandler<IDragHandler>(hit);
  p.pressed = true;
  p.eligibleForClick = true;
  p.dragging = false;
  auto e = EventData(p.id, p.position, Vector2(0.f), p.pressPosition, hit, p.press, false);
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });

  // A handler that wants no threshold drags from the first frame.
  Ref<GameObject> drag = p.drag;
  // The drag target is read after the down handlers ran, so one they destroyed is seen as null.
  if (drag && !p.dragging) {
    // With several drag handlers on the object, a single one that declines the threshold is enough
    // to start at once.
    bool threshold = true;
    Execute<IDragHandler>(drag,
                          [&](IDragHandler& h) { threshold = threshold && h.UsesDragThreshold(); });
    if (!threshold) {
      p.dragging = true;
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
  }
}

void EventSystem::Move(Pointer& p, Vector2 position) {
  p.delta = position - p.position;
  p.position = position;
  // Only a drag needs the element under the pointer now; hovering finds it when asked.
  Ref<GameObject> drag = p.drag;
  if (!p.pressed || !drag) {
    p.overPending = true;
    return;
  }
  GameObject* hit = RaycastTop(position);
  p.over = hit;
  p.overPending = false;
  auto e = EventData(p.id, p.position, p.delta, p.pressPosition, hit, p.press, p.dragging);
  // The distance is the straight line from the press, not the path travelled. With a threshold of
  // 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag; (106, 107) is about
  // 9.2 and does not.
  if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold_) {
    p.dragging = true;
    e.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // The drag takes the pointer: a different pressed element lets go without a click.
    Ref<GameObject> press = p.press;
    // A button inside a scroll list is let go here once the list starts to drag. When one object
    // holds both roles it keeps the press and can still be clicked.
    if (press && press.get() != drag.get()) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      p.press = nullptr;
      p.eligibleForClick = false;
      e.pointerPress = nullptr;
    }
  }
  // A resting pointer sends no OnDrag. The frame that starts a drag after the threshold comes
  // through here too, so its movement is not lost.
  if (p.dragging && p.delta != Vector2(0.f)) {
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::Release(Pointer& p, Vector2 position, bool allowClick) {
  p.delta = position - p.position;
  p.position = position;
  GameObject* hit = RaycastTop(position);
  p.over = hit;
  p.overPending = false;
  // Copied out because the fields are cleared before the handlers that need them are called.
  Ref<GameObject> press = p.press;
  Ref<GameObject> drag = p.drag;
  bool dragging = p.dragging;
  // The hit is resolved to its click handler before comparing, so pressing a button's label and
  // releasing on its icon still counts as a click on the button.
  bool click = allowClick && p.eligibleForClick && press &&
               press.get() == FindHandler<IPointerClickHandler>(hit);
  // The pointer's state is final before any handler runs: a handler may press again.
  p.pressed = false;
  p.press = nullptr;
  p.drag = nullptr;
  p.dragging = false;
  p.eligibleForClick = false;

  auto e = EventData(p.id, p.position, p.delta, p.pressPosition, hit, press, dragging);
  // The order is Up, Click, EndDrag, and Up goes to the pressed object wherever the pointer now
  // is.
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (click) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace engine
