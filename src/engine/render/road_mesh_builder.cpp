#include "engine/render/road_mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.h"
#include "engine/spline/bezier_spline_geometry.h"

namespace engine {
namespace {

const Vector3 kUp(0.f, 1.f, 0.f);

float PolylineLength(const std::vector<Vector3>& p, bool closed) {
  float len = 0.f;
  for (size_t i = 0; i + 1 < p.size(); ++i) len += Distance(p[i], p[i + 1]);
  if (closed && p.size() > 1) len += Distance(p.back(), p.front());
  return len;
}

// Unit horizontal right-hand side of the path at each point (right = up x forward in this
// left-handed frame). The direction is taken across `reach` samples each way, so a sharp
// corner of a polyline turns the ribbon over a few samples instead of folding its inner edge.
std::vector<Vector3> Sides(const std::vector<Vector3>& p, bool closed, int reach) {
  const int n = static_cast<int>(p.size());
  std::vector<Vector3> sides(static_cast<size_t>(n));
  auto at = [&](int i) {
    if (closed) return p[static_cast<size_t>(((i % n) + n) % n)];
    return p[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  };
  for (int i = 0; i < n; ++i) {
    Vector3 d = at(i + reach) - at(i - reach);
    d.y = 0.f;
    if (glm::dot(d, d) < 1e-12f) d = at(i + 1) - at(i - 1);
    sides[static_cast<size_t>(i)] = Normalized(glm::cross(kUp, Normalized(d)));
  }
  return sides;
}

}  // namespace

std::vector<Vector3> RoadMeshBuilder::Resample(const std::vector<Vector3>& points, bool closed,
                                               float spacing) {
  std::vector<Vector3> out;
  if (points.size() < 2 || spacing <= 0.f) return points;
  const float total = PolylineLength(points, closed);
  // However long the line, the road gets at most kMaxSamples points (the spacing grows instead).
  const float wanted = std::round(total / spacing);
  int count = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 2.f, float(kMaxSamples)))
                                    : 2;
  if (closed && count % 2) ++count;  // an even count keeps the kerb stripes alternating at the seam
  const float step = total / count;
  const size_t n = points.size();
  const size_t segments = closed ? n : n - 1;
  size_t seg = 0;
  float segStart = 0.f;
  float segLen = Distance(points[0], points[1 % n]);
  const int emit = closed ? count : count + 1;
  out.reserve(static_cast<size_t>(emit));
  for (int k = 0; k < emit; ++k) {
    float s = std::min(k * step, total);
    while (seg + 1 < segments && s > segStart + segLen) {
      segStart += segLen;
      ++seg;
      segLen = Distance(points[seg], points[(seg + 1) % n]);
    }
    float t = segLen > 1e-6f ? std::clamp((s - segStart) / segLen, 0.f, 1.f) : 0.f;
    out.push_back(glm::mix(points[seg], points[(seg + 1) % n], t));
  }
  return out;
}

std::vector<Vector3> RoadMeshBuilder::Sample(const BezierSplineGeometry& spline, float spacing,
                                             const glm::mat4& localToWorld) {
  std::vector<Vector3> out;
  if (spline.segmentCount() == 0) return out;
  // Fine sampling by curve parameter; the resampling below makes it even by arc length.
  for (int i = 0; i < spline.segmentCount(); ++i) {
    const BezierSegment& s = spline.segment(i);
    const float fine = spline.segmentLength(i) / (spacing * 0.5f);
    const int steps =
        std::isfinite(fine) ? static_cast<int>(std::clamp(fine, 4.f, float(kMaxSamplesPerSegment))) : 4;
    for (int k = 0; k < steps; ++k) {
      out.push_back(Vector3(localToWorld * glm::vec4(s.Point(static_cast<float>(k) / steps), 1.f)));
    }
  }
  if (!spline.looping()) {
    const BezierSegment& last = spline.segment(spline.segmentCount() - 1);
    out.push_back(Vector3(localToWorld * glm::vec4(last.Point(1.f), 1.f)));
  }
  return Resample(out, spline.looping(), spacing);
}

MeshPtr RoadMeshBuilder::Build(const BezierSplineGeometry& spline, const RoadStyle& style,
                               const glm::mat4& localToWorld, float spacing) {
  return Build(Sample(spline, spacing, localToWorld), spline.looping(), style);
}

MeshPtr RoadMeshBuilder::Build(const std::vector<Vector3>& input, bool closed,
                               const RoadStyle& style) {
  auto mesh = std::make_shared<Mesh>();
  if (input.size() < 2) return mesh;
  // Two quads per kerb stripe gives the stripes hard, even edges.
  std::vector<Vector3> p = Resample(input, closed, style.kerbStripeLength * 0.5f);
  if (p.size() < 2) return mesh;
  const size_t n = p.size();
  const float spacing = style.kerbStripeLength * 0.5f;
  const int reach = std::max(1, static_cast<int>(std::ceil((style.width * 0.5f + style.kerbWidth) / spacing * 0.5f)));
  std::vector<Vector3> sides = Sides(p, closed, reach);
  const float half = style.width * 0.5f;
  const Vector3 lift(0.f, style.lift, 0.f);
  const Rgba8 asphalt = Rgba8::FromFloat(style.asphalt);

  // Asphalt: one strip of shared vertices.
  for (size_t i = 0; i < n; ++i) {
    float v = static_cast<float>(i);
    mesh->AddVertex({p[i] - sides[i] * half + lift, kUp, {0.f, v}, asphalt});
    mesh->AddVertex({p[i] + sides[i] * half + lift, kUp, {1.f, v}, asphalt});
  }
  const size_t quads = closed ? n : n - 1;
  for (size_t i = 0; i < quads; ++i) {
    uint32_t a = static_cast<uint32_t>(2 * i), b = static_cast<uint32_t>(2 * ((i + 1) % n));
    // Left edge a -> b along the road, right edge a+1 -> b+1: clockwise seen from above.
    mesh->AddTriangle(a, b, b + 1);
    mesh->AddTriangle(a, b + 1, a + 1);
  }

  // Kerbs: flat-coloured quads, alternating every two quads.
  auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  const Vector4& color) { MeshBuilder::AddQuad(*mesh, a, b, c, d, color); };
  for (size_t i = 0; i < quads; ++i) {
    size_t j = (i + 1) % n;
    const Vector4& color = (i / 2) % 2 == 0 ? style.kerbA : style.kerbB;
    // Left kerb: from the outer edge in to the asphalt edge.
    Vector3 lo0 = p[i] - sides[i] * (half + style.kerbWidth), lo1 = p[j] - sides[j] * (half + style.kerbWidth);
    Vector3 li0 = p[i] - sides[i] * half, li1 = p[j] - sides[j] * half;
    quad(lo0 + lift, lo1 + lift, li1 + lift, li0 + lift, color);
    Vector3 ri0 = p[i] + sides[i] * half, ri1 = p[j] + sides[j] * half;
    Vector3 ro0 = p[i] + sides[i] * (half + style.kerbWidth), ro1 = p[j] + sides[j] * (half + style.kerbWidth);
    quad(ri0 + lift, ri1 + lift, ro1 + lift, ro0 + lift, color);
  }

  // Dashed centre line, a hair above the asphalt.
  if (style.centreLine) {
    const Vector3 lineLift(0.f, style.lift + 0.008f, 0.f);
    const float period = style.dashLength + style.dashGap;
    float s = 0.f;
    const float hw = style.lineWidth * 0.5f;
    for (size_t i = 0; i < quads; ++i) {
      size_t j = (i + 1) % n;
      float len = Distance(p[i], p[j]);
      float phase = std::fmod(s + len * 0.5f, period);
      if (phase < style.dashLength) {
        quad(p[i] - sides[i] * hw + lineLift, p[j] - sides[j] * hw + lineLift,
             p[j] + sides[j] * hw + lineLift, p[i] + sides[i] * hw + lineLift, style.lineColor);
      }
      s += len;
    }
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr RoadMeshBuilder::StartLine(const Vector3& centre, const Vector3& forward, float width,
                                   int columns, int rows, float lift) {
  auto mesh = std::make_shared<Mesh>();
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  Vector3 f = forward;
  f.y = 0.f;
  f = Normalized(f);
  if (glm::dot(f, f) < 0.5f) f = Vector3(0.f, 0.f, 1.f);
  const Vector3 right = Normalized(glm::cross(kUp, f));
  const float cell = width / columns;
  const Vector3 origin = centre - right * (width * 0.5f) - f * (cell * rows * 0.5f) +
                         Vector3(0.f, lift, 0.f);
  const Vector4 dark(0.1f, 0.1f, 0.12f, 1.f), light(0.98f, 0.98f, 0.98f, 1.f);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Vector3 a = origin + right * (c * cell) + f * (r * cell);
      Vector3 b = a + f * cell, cc = b + right * cell, d = a + right * cell;
      MeshBuilder::AddQuad(*mesh, a, b, cc, d, (r + c) % 2 ? dark : light);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
