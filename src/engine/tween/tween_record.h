#pragma once
// The state of one tween or tween sequence as the TweenSystem keeps it. Game code never sees
// it: it holds Tween and TweenSequence handles, which find their record by slot and id.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

// What a record drives. The vector kinds write all three coordinates, or one when `axis` >= 0.
enum class TweenKind : uint8_t {
  Position,
  LocalPosition,
  LocalScale,
  Rotation,          // world rotation, shortest path
  LocalRotation,     // local rotation, shortest path
  RelativeRotation,  // turns about a local axis by any angle
  Value,             // getter and setter, 1 to 4 coordinates
  Sequence,
};

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

// One timed step of a sequence: a child tween (or sequence), or a callback.
struct SequenceEntry {
  double at = 0;            // seconds from the start of the sequence
  uint32_t slot = kNoSlot;  // child record, or kNoSlot for a callback
  uint64_t id = 0;          // the child's id, so a reused slot is not mistaken for it
  std::function<void()> callback;
  bool done = false;
};

struct TweenRecord {
  enum class State : uint8_t { Free, Active, Dead };

  uint64_t id = 0;
  uint32_t slot = kNoSlot;
  State state = State::Free;
  TweenKind kind = TweenKind::Value;
  Ease ease = kDefaultEase;
  int8_t axis = -1;      // one coordinate only (0 x, 1 y, 2 z), or -1 for all
  uint8_t dims = 0;      // coordinates of a Value tween
  bool started = false;  // start values captured (after the delay)
  bool paused = false;
  bool unscaled = false;  // runs on real time, whatever the time scale
  bool hasTarget = false;
  bool hasLink = false;
  uint32_t parent = kNoSlot;  // owning sequence
  uint64_t createdFrame = 0;  // a record does not move in the frame it was made
  float delay = 0;
  double duration = 0;  // without the delay; a sequence's is its timeline's length
  double elapsed = 0;   // top-level records: time since creation, delay included

  Ref<Object> target;              // the tween dies with it
  Ref<Object> link;                // optional second lifetime (SetLink)
  Transform* transform = nullptr;  // valid while `target` is alive

  Vector4 from{0.f}, to{0.f};
  Quaternion qFrom = QuaternionIdentity(), qTo = QuaternionIdentity();
  Vector3 turnAxis{0.f, 0.f, 1.f};
  float turnDegrees = 0;
  std::function<Vector4()> get;
  std::function<void(const Vector4&)> set;

  std::function<void()> onComplete;

  // Sequences only: entries sorted by `at` (stable), where Join puts the next child.
  std::vector<SequenceEntry> entries;
  double lastInsertAt = 0;

  bool alive() const { return state == State::Active; }
};

}  // namespace engine
