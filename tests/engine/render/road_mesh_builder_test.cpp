// Road ribbons: the asphalt keeps its width along the path and through bends, faces up, and
// the kerbs alternate red and white in equal blocks on both sides.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/road_mesh_builder.h"
#include "engine/spline/bezier_spline.h"

using engine::RoadMeshBuilder;
using engine::RoadStyle;
using engine::Vector3;

namespace {

std::vector<Vector3> Circle(float r, int n) {
  std::vector<Vector3> p;
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * i / n;
    p.push_back({r * std::cos(a), 0.f, r * std::sin(a)});
  }
  return p;
}

}  // namespace

TEST(RoadMeshBuilder, ResamplesEvenlyAndKeepsClosedLoopsEven) {
  const auto pts = RoadMeshBuilder::Resample(Circle(10.f, 50), true, 0.7f);
  ASSERT_GT(pts.size(), 10u);
  EXPECT_EQ(pts.size() % 2, 0u);
  double sum = 0;
  for (size_t i = 0; i < pts.size(); ++i) sum += engine::Distance(pts[i], pts[(i + 1) % pts.size()]);
  const double mean = sum / pts.size();
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(engine::Distance(pts[i], pts[(i + 1) % pts.size()]), mean, mean * 0.05) << i;
  }
  const auto open = RoadMeshBuilder::Resample({{0, 0, 0}, {0, 0, 10}}, false, 1.f);
  ASSERT_EQ(open.size(), 11u);
  EXPECT_NEAR(open.back().z, 10.f, 1e-4f);
}

TEST(RoadMeshBuilder, AsphaltKeepsItsWidthAndKerbsAlternate) {
  struct Case {
    const char* name;
    std::vector<Vector3> path;
    bool closed;
  };
  const Case cases[] = {
      {"straight", {{0, 0, 0}, {0, 0, 30}}, false},
      {"circle", Circle(12.f, 64), true},
      {"bend", {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}}, false},
  };
  RoadStyle style;
  style.width = 6.f;
  style.kerbWidth = 0.7f;
  style.centreLine = false;
  const engine::Rgba8 asphalt = engine::Rgba8::FromFloat(style.asphalt);
  const engine::Rgba8 red = engine::Rgba8::FromFloat(style.kerbA), white = engine::Rgba8::FromFloat(style.kerbB);
  for (const Case& c : cases) {
    auto mesh = RoadMeshBuilder::Build(c.path, c.closed, style);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_FALSE(idx.empty()) << c.name;
    // Every triangle faces up (seen from above it winds clockwise).
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Vector3 n = glm::cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
      ASSERT_GT(n.y, 0.f) << c.name << " triangle " << i / 3;
    }
    // Asphalt edge vertices come in left/right pairs `width` apart (within the mitre of bends).
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      if (!(v[i].color.r == asphalt.r && v[i].color.g == asphalt.g && v[i].color.b == asphalt.b)) break;
      const float w = engine::Distance(v[i].position, v[i + 1].position);
      EXPECT_GE(w, style.width - 1e-3f) << c.name << " pair " << i / 2;
      EXPECT_LE(w, style.width * 1.45f) << c.name << " pair " << i / 2;
      EXPECT_NEAR(v[i].position.y, style.lift, 1e-5f);
    }
    int reds = 0, whites = 0;
    for (const auto& x : v) {
      reds += x.color.g == red.g && x.color.r == red.r;
      whites += x.color.g == white.g && x.color.r == white.r && x.color.b == white.b;
    }
    EXPECT_GT(reds, 0) << c.name;
    EXPECT_NEAR(reds, whites, 16) << c.name;
  }
}

TEST(RoadMeshBuilder, StartLineIsAChequerAcrossTheRoad) {
  auto mesh = RoadMeshBuilder::StartLine({5, 0, 0}, {0, 0, 1}, 6.f, 6, 2);
  EXPECT_EQ(mesh->vertices().size(), 6u * 2u * 4u);
  EXPECT_NEAR(mesh->boundsMax().x - mesh->boundsMin().x, 6.f, 1e-4f);  // across the road (x)
  EXPECT_NEAR(mesh->boundsMax().z - mesh->boundsMin().z, 2.f, 1e-4f);  // two rows of 1-unit squares
  std::map<int, int> colours;
  for (const auto& v : mesh->vertices()) colours[v.color.r]++;
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours.begin()->second, colours.rbegin()->second);
}

TEST(RoadMeshBuilder, AnyLengthOfPathGivesARoadOfBoundedSize) {
  // A track scaled up a hundred thousand times: sampled every half unit it would want some
  // 10^8 points.
  std::vector<Vector3> points;
  for (const Vector3& p : Circle(1e7f, 12)) {
    points.push_back(p);
    points.push_back(p * 1.001f);
    points.push_back(p * 0.999f);
  }
  points.push_back(points.front());
  const engine::BezierSpline spline = engine::BezierSpline::FromPoints(points, true);
  const auto samples = RoadMeshBuilder::Sample(*spline.geometry(), 0.5f, glm::mat4(1.f));
  EXPECT_LE(samples.size(), static_cast<size_t>(RoadMeshBuilder::kMaxSamples));
  EXPECT_GT(samples.size(), 1000u);
  // Lengths that are no number at all give a minimal line, never a huge one.
  const auto broken = RoadMeshBuilder::Resample({{0, 0, 0}, {std::nanf(""), 0, 0}}, false, 0.25f);
  EXPECT_LE(broken.size(), 3u);
}
