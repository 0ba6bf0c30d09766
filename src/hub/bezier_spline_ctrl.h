#pragma once
// Moves a track car along its current Bezier path at its speed, and tells the car when it
// reaches the oil station and when it crosses the start line.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/spline/bezier_spline.h"
#include "hub/bezier_path_class.h"

namespace Rovanta {

class CarCtrl;

class BezierSplineCtrl : public engine::Component {
 public:
  engine::Ref<SplinePath> m_spline;
  float m_speed = 1;     // distance units per second
  float m_curspeed = 0;  // distance moved last frame per second of it
  engine::Vector3 m_up{0.f, 1.f, 0.f};
  engine::BezierSpline::Iterator m_iter;
  int startIndex = 0;  // segment of the start line
  int lastSegidx = -1;
  bool isMoving = false;
  bool IsPlayer = false;  // report arrivals to curCarCtrl
  engine::Ref<CarCtrl> curCarCtrl;
  BezierPathClass curBezierPathClass;
  int IdleIndex = 2;  // segment of the oil station on the current path

  // Puts the follower at the start of the path, moving and reporting to the car. The car jumps
  // there on its next move.
  void InitCarAndSpline(CarCtrl* carCtrl, const BezierPathClass& bezierPathClass);
  void Move(bool tf) { isMoving = tf; }

  void Update() override;

 private:
  // Puts the object at the iterator, looking along the path.
  void Place(const glm::mat4& pathToWorld);
};

}  // namespace Rovanta
