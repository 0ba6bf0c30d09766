// Walking along a spline by arc length: whole segments are skipped by their lengths, and inside
// a segment the table is walked from the last known step, never searched from the start.

#include "engine/spline/bezier_spline_iterator.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Clamps the segment first, since the distance is then clamped to that segment's length. On an
// empty geometry the position fields keep their defaults, which read as detached and at the end.
BezierSplineIterator::BezierSplineIterator(std::shared_ptr<const BezierSplineGeometry> geometry,
                                           int segment, double distanceInSegment,
                                           LocalToWorldFn localToWorld)
    : geometry_(std::move(geometry)), localToWorld_(std::move(localToWorld)) {
  if (!valid()) return;
  segment_ = std::clamp(segment, 0, geometry_->segmentCount() - 1);
  distance_ = std::clamp(distanceInSegment, 0.0, geometry_->segmentLength(segment_));
  const bool lastSegment = segment_ == geometry_->segmentCount() - 1;
  atEnd_ = !geometry_->looping() && lastSegment && distance_ >= geometry_->segmentLength(segment_);
  step_ = 0;
  UpdateParameter();
}

float BezierSplineIterator::distanceFromStart() const {
  if (!valid()) return 0.f;
  return static_cast<float>(geometry_->segmentStart(segment_) + distance_);
}

// Zero, NaN and infinite distances leave the iterator untouched. Otherwise segment_ and distance_
// are moved first, and t_ is derived from them once at the end.
float BezierSplineIterator::AdvanceBy(float distance) {
  if (!valid() || !(distance != 0.f) || !std::isfinite(distance)) return 0.f;
  const BezierSplineGeometry& g = *geometry_;
  const double total = g.length();
  // Protects the division by total below.
  if (total <= 0.0) return 0.f;
  const int last = g.segmentCount() - 1;
  const bool forward = distance > 0.f;
  double remaining = std::fabs(static_cast<double>(distance));
  double moved = remaining;

  // Whole laps of a looping spline change nothing but the lap count.
  if (g.looping() && remaining >= total) {
    // On a lap of 10, a move of 25 takes off 2 laps and leaves 5 to walk. moved was set before
    // this, so the result still reports 25.
    const double laps = std::floor(remaining / total);
    remaining -= laps * total;
    wraps_ += static_cast<int>(forward ? laps : -laps);
  }

  if (forward) {
    while (remaining > 0.0) {
      const double room = g.segmentLength(segment_) - distance_;
      // Strictly less, so landing exactly on a segment's end carries on to the start of the next
      // one: with lengths 4 and 6, moving 3 from distance 1 ends in segment 1 at distance 0. On a
      // looping spline's last segment this counts as a wrap.
      if (remaining < room) {
        distance_ += remaining;
        break;
      }
      remaining -= room;
      if (segment_ == last) {
        if (!g.looping()) {
          distance_ = g.segmentLength(segment_);
          // Takes off the part that did not fit: asking for 5 with 2 left before the end returns
          // 2.
          moved -= remaining;
          atEnd_ = true;
          break;
        }
        segment_ = 0;
        ++wraps_;
      } else {
        ++segment_;
      }
      // step_ indexes the table of the current segment, so it starts over along with the distance.
      distance_ = 0.0;
      step_ = 0;
    }
  } else {
    atEnd_ = false;
    while (remaining > 0.0) {
      if (remaining < distance_) {
        distance_ -= remaining;
        break;
      }
      if (remaining == distance_) {
        // Exactly on a segment start: stay in this segment.
        distance_ = 0.0;
        atEnd_ = segment_ == 0 && !g.looping();
        break;
      }
      remaining -= distance_;
      if (segment_ == 0) {
        if (!g.looping()) {
          distance_ = 0.0;
          moved -= remaining;
          atEnd_ = true;
          break;
        }
        segment_ = last;
        --wraps_;
      } else {
        --segment_;
      }
      // Moving backwards enters a segment at its far end, so the table walk starts from its last
      // step instead of crossing the whole table from step 0.
      distance_ = g.segmentLength(segment_);
      step_ = g.tableSteps(segment_) - 1;
    }
  }
  UpdateParameter();
  return static_cast<float>(forward ? moved : -moved);
}

// Has to follow every change of segment_ or distance_, because positions and tangents are read
// from t_ alone. ParameterAt also moves step_ to the step it found, ready for the next call.
void BezierSplineIterator::UpdateParameter() {
  t_ = geometry_->ParameterAt(segment_, distance_, step_);
}

Vector3 BezierSplineIterator::LocalPosition() const {
  if (!valid()) return Vector3(0.f);
  return geometry_->segment(segment_).Point(t_);
}

Vector3 BezierSplineIterator::LocalTangent() const {
  if (!valid()) return Vector3(0.f, 0.f, 1.f);
  return geometry_->Tangent(segment_, t_);
}

// Asks the provider anew on each call. To get position and tangent from one and the same matrix,
// use the overloads that take it.
glm::mat4 BezierSplineIterator::CurrentLocalToWorld() const {
  return localToWorld_ ? localToWorld_() : glm::mat4(1.f);
}

Vector3 BezierSplineIterator::WorldPosition() const { return WorldPosition(CurrentLocalToWorld()); }

Vector3 BezierSplineIterator::WorldTangent() const { return WorldTangent(CurrentLocalToWorld()); }

Vector3 BezierSplineIterator::WorldPosition(const glm::mat4& localToWorld) const {
  return Vector3(localToWorld * glm::vec4(LocalPosition(), 1.f));
}

Vector3 BezierSplineIterator::WorldTangent(const glm::mat4& localToWorld) const {
  // A tangent is a direction: it takes the matrix without its translation.
  const Vector3 world = Vector3(localToWorld * glm::vec4(LocalTangent(), 0.f));
  // Scale in the matrix changes the length: a uniform scale of 2 gives 2, divided out here. A
  // matrix that flattens the tangent to zero leaves the local one as the answer.
  const float len = Magnitude(world);
  return len > 0.f ? world / len : LocalTangent();
}

}  // namespace engine
