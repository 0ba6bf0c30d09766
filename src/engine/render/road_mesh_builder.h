#pragma once
// Road ribbons extruded along a path: grey asphalt with red-and-white kerbs on both edges and
// an optional dashed centre line, plus a chequered start line across the road.

#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class BezierSplineGeometry;

struct RoadStyle {
  float width = 6.f;             // asphalt, edge to edge
  float kerbWidth = 0.7f;        // each side, outside the asphalt
  float kerbStripeLength = 1.4f; // length of one red or one white block
  float lift = 0.02f;            // above the path, so the ground never shows through
  Vector4 asphalt{0.40f, 0.42f, 0.46f, 1.f};
  Vector4 kerbA{0.88f, 0.16f, 0.15f, 1.f};
  Vector4 kerbB{0.98f, 0.98f, 0.98f, 1.f};
  bool centreLine = true;
  float dashLength = 2.f;
  float dashGap = 2.2f;
  float lineWidth = 0.2f;
  Vector4 lineColor{0.96f, 0.96f, 0.92f, 1.f};
};

class RoadMeshBuilder {
 public:
  // Caps on the sampling, so a path of any length gives a road of bounded size.
  static constexpr int kMaxSamples = 100000;
  static constexpr int kMaxSamplesPerSegment = 4096;
  // `centre` is the road's middle line; a closed path joins its last point to its first.
  static MeshPtr Build(const std::vector<Vector3>& centre, bool closed, const RoadStyle& style);
  // Samples a spline by arc length (every `spacing` units) through `localToWorld`.
  static std::vector<Vector3> Sample(const BezierSplineGeometry& spline, float spacing,
                                     const glm::mat4& localToWorld = glm::mat4(1.f));
  static MeshPtr Build(const BezierSplineGeometry& spline, const RoadStyle& style,
                       const glm::mat4& localToWorld = glm::mat4(1.f), float spacing = 0.5f);
  // Evenly spaced points along a polyline (the last one on its end; a closed one wraps).
  static std::vector<Vector3> Resample(const std::vector<Vector3>& points, bool closed,
                                       float spacing);
  // A chequered band across the road at `centre`, squares `columns` across `width` and `rows`
  // along `forward`.
  static MeshPtr StartLine(const Vector3& centre, const Vector3& forward, float width, int columns,
                           int rows, float lift = 0.03f);
};

}  // namespace engine
