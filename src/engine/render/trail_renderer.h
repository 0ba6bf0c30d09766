#pragma once
// A ribbon left behind a moving object (skid marks, streaks): points dropped as the object
// moves, each fading out over `time` seconds. Points dropped while `alpha` is 0 or emitting is
// off leave a gap, so separate skids are never joined.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  enum class Alignment { View, Ground };

  struct Point {
    Vector3 position{0.f};
    float birth = 0.f;
    float alpha = 1.f;
    bool startsStrip = false;  // not joined to the point before it
  };

  float time = 2.f;
  float startWidth = 0.3f;
  float endWidth = 0.3f;
  Vector4 startColor{0.12f, 0.12f, 0.13f, 0.55f};
  Vector4 endColor{0.12f, 0.12f, 0.13f, 0.f};
  float minVertexDistance = 0.2f;
  bool emitting = true;
  // Opacity of new points (a skid's intensity); 0 drops no points.
  float alpha = 1.f;
  // Ground: flat on the horizontal plane (skid marks); View: facing the camera.
  Alignment alignment = Alignment::View;
  bool useUnscaledTime = false;
  // Points kept at most; the oldest go first.
  int maxPoints = 256;
  MaterialPtr material;

  void Clear();
  int positionCount() const { return count_; }
  // Oldest first; i in [0, positionCount()).
  const Point& point(int i) const { return points_[(head_ + i) % points_.size()]; }
  // Seconds on the trail's own clock (the one point births use).
  float clock() const { return clock_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Push(const Point& p);
  std::vector<Point> points_;  // ring buffer of maxPoints
  int head_ = 0, count_ = 0;
  float clock_ = 0.f;
  bool broken_ = true;  // the next point starts a strip
  Vector3 lastDrop_{0.f};
  bool dropped_ = false;
};

}  // namespace engine
