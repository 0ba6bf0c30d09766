// Procedural meshes: every triangle faces outward (the 3D pass culls back faces, so a wrong
// winding makes a shape vanish), normals agree with the winding, and sizes are as asked.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/car_model_builder.h"
#include "engine/render/mesh_builder.h"

using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// Share of triangles whose clockwise-front normal points away from `centre`.
float OutwardShare(const Mesh& m, const Vector3& centre) {
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  int out = 0, total = 0;
  // The bound i + 2 < size keeps a leftover one or two indices at the end from being read as a
  // triangle.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // The order of the two edges sets the sign: a = (0,0,0), b = (0,0,1), c = (1,0,0) gives
    // (0,1,0), so that triangle faces up. Swapping the operands would turn every result in this
    // file round.
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;  // degenerate pole triangles
    ++total;
    Vector3 mid = (a + b + c) / 3.f;
    // Comparing the triangle's midpoint with one centre only suits shapes whose faces all look
    // away from that point, so a new case must be convex around the centre of its bounds.
    if (glm::dot(n, mid - centre) > 0.f) ++out;
  }
  // A mesh with no countable triangle scores 0, so it fails the checks for 1 instead of passing
  // with nothing measured.
  return total ? static_cast<float>(out) / total : 0.f;
}

// Share of vertices whose normal points the same way as their triangle's winding.
float NormalsAgree(const Mesh& m) {
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  int agree = 0, total = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    for (int k = 0; k < 3; ++k) {
      ++total;
      // The test is strict: a zero normal, or one at right angles to the face, counts as
      // disagreeing. Smooth normals still pass as long as they lean less than 90 degrees from the
      // face.
      if (glm::dot(v[idx[i + k]].normal, n) > 0.f) ++agree;
    }
  }
  return total ? static_cast<float>(agree) / total : 0.f;
}

}  // namespace

TEST(MeshBuilder, ClosedShapesFaceOutwardWithMatchingNormals) {
  struct Case {
    const char* name;
    std::function<engine::MeshPtr()> make;
    Vector3 size;
  };
  // The expected size is the full extent on x, y and z, so a radius of 0.5 gives 1. Twelve sides,
  // a multiple of four, let a ring have vertices at both ends of both axes; ten could not reach
  // the full diameter on both.
  const Case cases[] = {
      {"box", [] { return MeshBuilder::Box({2, 3, 4}); }, {2, 3, 4}},
      {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.f, 12); }, {1, 2, 1}},
      {"sphere", [] { return MeshBuilder::Sphere(1.f, 8, 12); }, {2, 2, 2}},
      {"cone", [] { return MeshBuilder::Cone(0.5f, 1.f, 12); }, {1, 1, 1}},
      {"extruded profile",
       [] {
         auto m = std::make_shared<Mesh>();
         // The profile's first coordinate runs along z and its second along y: z goes from -1 to
         // 1.4, which makes 2.4. The 0.5 is half the extrusion, so x measures 1.
         MeshBuilder::AddExtrudedProfile(*m, glm::mat4(1.f), {{-1, 0}, {-1, 1}, {1, 1}, {1.4f, 0.5f}, {1, 0}}, 0.5f,
                                         engine::Vector4(1.f));
         m->MarkChanged();
         return m;
       },
       {1, 1, 2.4f}},
      {"mirrored box",
       [] {
         auto m = std::make_shared<Mesh>();
         // A scale of -1 on one axis reverses the winding of each transformed triangle, so this
         // case passes only if the builder turns the index order back for mirroring matrices.
         MeshBuilder::AddBox(*m, glm::scale(glm::mat4(1.f), Vector3(-1.f, 1.f, 1.f)), engine::Vector4(1.f));
         m->MarkChanged();
         return m;
       },
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    engine::MeshPtr m = c.make();
    ASSERT_FALSE(m->indices().empty()) << c.name;
    const Vector3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
    // Exact equality is sound here: when the two counts match, the division gives exactly 1, and a
    // single wrong triangle gives less.
    EXPECT_EQ(OutwardShare(*m, centre), 1.f) << c.name;
    EXPECT_EQ(NormalsAgree(*m), 1.f) << c.name;
    const Vector3 size = m->boundsMax() - m->boundsMin();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
  }
}

TEST(MeshBuilder, PlaneFacesUpAndBoundsFollowTheVertices) {
  auto plane = MeshBuilder::Plane(10.f, 4.f);
  EXPECT_EQ(NormalsAgree(*plane), 1.f);
  const auto& v = plane->vertices();
  const auto& i = plane->indices();
  // A flat sheet has no inside to face away from, so the first triangle's own direction is checked
  // against +y.
  EXPECT_GT(glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position).y, 0.f);
  // The radius reaches from the middle to a corner: half of 10 and half of 4 give sqrt(25 + 4),
  // about 5.39.
  EXPECT_NEAR(plane->boundsRadius(), std::sqrt(25.f + 4.f), 1e-4f);
}

TEST(CarModelBuilder, EveryBodyTypeIsAClosedOutwardMeshInItsPaint) {
  for (int t = 1; t <= 4; ++t) {
    const auto type = static_cast<engine::CarBodyType>(t);
    const engine::Vector4 paint = engine::CarModelBuilder::PaintColor(t);
    engine::MeshPtr body = engine::CarModelBuilder::Body(type, paint);
    EXPECT_EQ(NormalsAgree(*body), 1.f) << "type " << t;
    // The paint is in the vertex colours (one shared material batches every car).
    const engine::Rgba8 want = engine::Rgba8::FromFloat(paint);
    int painted = 0;
    // Each comparison adds 0 or 1, so this counts the vertices whose three colour channels all
    // match; alpha is left out.
    for (const auto& v : body->vertices()) painted += v.color.r == want.r && v.color.g == want.g && v.color.b == want.b;
    EXPECT_GT(painted, 20) << "type " << t;
    const auto d = engine::CarModelBuilder::Of(type);
    EXPECT_NEAR(body->boundsMax().z - body->boundsMin().z, d.length, 0.35f) << "type " << t;
    EXPECT_LE(body->boundsMax().y, d.height + 0.1f) << "type " << t;
    // This compares the pointers and not the contents: a second request with the same type and
    // paint must return the same mesh object.
    EXPECT_EQ(body, engine::CarModelBuilder::Body(type, paint)) << "cached";
  }
  // Twenty distinct paints.
  for (int a = 1; a <= 20; ++a) {
    // Starting at a + 1 visits each pair once and never compares a paint with itself.
    for (int b = a + 1; b <= 20; ++b) {
      EXPECT_GT(glm::length(engine::CarModelBuilder::PaintColor(a) - engine::CarModelBuilder::PaintColor(b)), 0.1f)
          << a << " vs " << b;
    }
  }
}
