#include "hub/bezier_spline_ctrl.h"

#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "hub/car_ctrl.h"

namespace Rovanta {

void BezierSplineCtrl::InitCarAndSpline(CarCtrl* carCtrl, const BezierPathClass& bezierPathClass) {
  curBezierPathClass = bezierPathClass;
  m_spline = bezierPathClass.splineCom;
  IdleIndex = bezierPathClass.oilIndex;
  m_iter = m_spline ? m_spline->Begin() : engine::BezierSpline::Iterator();
  curCarCtrl = carCtrl;
  isMoving = true;
  IsPlayer = true;
  // On the start of the path at once: a car just taken from its template would otherwise show
  // where the template left it until its first move.
  if (m_spline && m_iter.valid()) Place(m_spline->transform()->localToWorldMatrix());
}

void BezierSplineCtrl::Place(const glm::mat4& pathToWorld) {
  transform()->SetPositionAndRotation(m_iter.WorldPosition(pathToWorld),
                                      engine::LookRotation(m_iter.WorldTangent(pathToWorld), m_up));
}

void BezierSplineCtrl::Update() {
  if (!isMoving) return;

  // Arrivals are seen on the frame after the iterator entered the segment, before this
  // frame's move; a start-line pass may replace the path (and this iterator) on the spot.
  if (IsPlayer) {
    const int segment = m_iter.segmentIndex();
    if (curBezierPathClass.type == BezierPathClass::kRefuelType && lastSegidx != IdleIndex &&
        segment == IdleIndex && curCarCtrl) {
      curCarCtrl->ArrivedIdlePosition();
    }
    if (lastSegidx != startIndex && segment == startIndex && curCarCtrl) {
      curCarCtrl->ArrivedStartPosition();
    }
  }
  lastSegidx = m_iter.segmentIndex();

  // A path whose spline is gone (the scene is being torn down) has nothing to follow.
  if (!m_spline || !m_iter.valid()) return;
  const float dt = engine::Time::deltaTime();
  const float moved = m_iter.AdvanceBy(m_speed * dt);

  Place(m_spline->transform()->localToWorldMatrix());
  m_curspeed = dt > 0 ? moved / dt : 0;
}

}  // namespace Rovanta
