#pragma once
// The mini-games' delayed action, DelayActoin, in one place: a component that schedules work
// derives from DelayedAction instead of engine::Component. The call waits `dtime` seconds of
// scaled game time (a time scale of 0 holds it), then runs `callback` once; destroying or
// deactivating the component drops it.

#include <functional>

#include "engine/core/component.h"

namespace minigames {

template <class Base = engine::Component>
class DelayedAction : public Base {
 public:
  engine::SequenceHandle DelayActoin(float dtime, std::function<void()> callback) {
    return this->DelayCall(dtime, std::move(callback));
  }
};

}  // namespace minigames
