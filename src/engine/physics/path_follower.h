#pragma once
// Moves its object along a FollowPath at a speed, facing the way it goes. Position is the share
// of the path's length covered (0 at the start, 1 at the end). It plays from creation.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class FollowPath;

class PathFollower : public Component {
 public:
  // Listeners of the end-reached event.
  class Event {
   public:
    using Listener = std::function<void()>;
    // The id removes the listener again.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke();

   private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
  };

  // Raised once each time the follower arrives at the end moving forward; it stays playing,
  // held at the end, until Position is moved back or the path changes.
  Event onEndReached;

  // nullptr leaves the object where it is and stops it moving. A new path keeps the Position
  // share and puts the object there.
  void SetPath(FollowPath* path);
  FollowPath* path() const { return path_; }
  float pathLength() const;

  float position() const { return position_; }
  // Clamped to 0 … 1; moves the object there at once.
  void SetPosition(float share);
  // World units per second along the path; negative runs it backwards (to the start, no event).
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Like Pause: Position is kept, so a stopped object can be put back where it was, or
  // anywhere else by writing Position.
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  void Update() override;

 private:
  void Place();

  Ref<FollowPath> path_;
  float position_ = 0.f;
  float speed_ = 0.f;
  bool playing_ = true;
  bool atEnd_ = false;
};

}  // namespace engine
