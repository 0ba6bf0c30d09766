/*
 * Builds vertex and index data for simple solids in code. The fresh-mesh factories, apart from the
 * plane and its unit quad, scale a unit shape through the matching Add function, which fills a
 * temporary mesh and appends it to the target under a matrix. Faces end up in PutQuad or
 * PutTriangle when flat shaded, while smooth surfaces and round caps write shared vertices and
 * index them directly. Triangle indices are offset by the vertex count at the start, so shapes can
 * follow one another in one mesh.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {


// Front faces wind clockwise seen from outside; in this left-handed frame that means
// cross(b - a, c - a) points along the outward normal.
void PutQuad(Mesh& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Rgba8 color, Vector2 uv0,
          Vector2 uv1, const Vector3* hint) {
  // The normal comes from the winding of a, b, c. A hint that disagrees with it swaps b and d,
  // which reverses the winding, so negating n gives the same result as a new cross product. The
  // texture corners belong to the slots: a keeps uv0 and c keeps uv1, but after a swap the old d
  // takes b's coordinates.
  Vector3 n = Normalized(glm::cross(b - a, c - a));
  if (hint && glm::dot(n, *hint) < 0.f) {
    std::swap(b, d);
    n = -n;
  }
  uint32_t base = static_cast<uint32_t>(out.vertices().size());
  out.AddVertex({a, n, {uv0.x, uv0.y}, color});
  out.AddVertex({b, n, {uv0.x, uv1.y}, color});
  out.AddVertex({c, n, {uv1.x, uv1.y}, color});
  out.AddVertex({d, n, {uv1.x, uv0.y}, color});
  out.AddTriangle(base, base + 1, base + 2);
  out.AddTriangle(base, base + 2, base + 3);
}

void PutTriangle(Mesh& out, Vector3 a, Vector3 b, Vector3 c, Rgba8 color, const Vector3* hint) {
  // Same winding rule as PutQuad; here swapping b and c is enough to turn the triangle round. Its
  // three vertices are its own, so neighbouring triangles keep hard edges.
  Vector3 n = Normalized(glm::cross(b - a, c - a));
  if (hint && glm::dot(n, *hint) < 0.f) {
    std::swap(b, c);
    n = -n;
  }
  uint32_t base = static_cast<uint32_t>(out.vertices().size());
  out.AddVertex({a, n, {0.f, 0.f}, color});
  out.AddVertex({b, n, {0.5f, 1.f}, color});
  out.AddVertex({c, n, {1.f, 0.f}, color});
  out.AddTriangle(base, base + 1, base + 2);
}

// Point on a horizontal circle: theta runs from +X towards +Z, and the windings below depend on
// that direction.
Vector3 Ring(float theta, float y, float r) { return {r * std::cos(theta), y, r * std::sin(theta)}; }

void UnitBox(Mesh& m, Rgba8 col) {
  // For each face: normal n, screen-up v, screen-right u = cross(n, v).
  const Vector3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  const Vector3 ups[6] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  for (int f = 0; f < 6; ++f) {
    // For the top face n = (0,1,0) and v = (0,0,1) give u = (1,0,0), so the corners run (-0.5,
    // 0.5, -0.5), (-0.5, 0.5, 0.5), (0.5, 0.5, 0.5), (0.5, 0.5, -0.5). Six faces with four
    // vertices each make 24 vertices, because corners cannot share a normal.
    Vector3 n = normals[f], v = ups[f], u = glm::cross(n, v);
    Vector3 c = n * 0.5f;
    u *= 0.5f;
    v *= 0.5f;
    PutQuad(m, c - u - v, c - u + v, c + u + v, c + u - v, col, {0, 0}, {1, 1}, &n);
  }
}

void UnitCylinder(Mesh& m, Rgba8 col, int segments) {
  // Fewer than three segments would enclose no volume, so smaller, zero and negative counts become
  // three.
  segments = std::max(segments, 3);
  const uint32_t base = static_cast<uint32_t>(m.vertices().size());
  // Side: smooth normals, one column of two vertices per step (closing column duplicated for uv).
  for (int i = 0; i <= segments; ++i) {
    // The loop includes i == segments: that column lies where column 0 does but has u = 1 instead
    // of 0, so the last strip does not run the texture backwards. With 20 segments the side has 42
    // vertices.
    float t = 2.f * kPi * i / segments;
    Vector3 n(std::cos(t), 0.f, std::sin(t));
    float u = static_cast<float>(i) / segments;
    m.AddVertex({Ring(t, -0.5f, 0.5f), n, {u, 0.f}, col});
    m.AddVertex({Ring(t, 0.5f, 0.5f), n, {u, 1.f}, col});
  }
  for (int i = 0; i < segments; ++i) {
    // Column i holds its bottom vertex at base + 2i and its top one at the next index, so a and b
    // are this column and d and c the next. The order a, b, c turns the strip outwards.
    uint32_t a = base + 2 * i, b = a + 1, c = a + 3, d = a + 2;
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
  }
  // Caps.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? 0.5f : -0.5f;
    Vector3 n(0.f, cap == 0 ? 1.f : -1.f, 0.f);
    // Caps need vertices of their own because their normals point along the axis, unlike those of
    // the side at the same positions.
    uint32_t center = m.AddVertex({{0.f, y, 0.f}, n, {0.5f, 0.5f}, col});
    uint32_t first = static_cast<uint32_t>(m.vertices().size());
    for (int i = 0; i < segments; ++i) {
      float t = 2.f * kPi * i / segments;
      m.AddVertex({Ring(t, y, 0.5f), n, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}, col});
    }
    for (int i = 0; i < segments; ++i) {
      // The modulo joins the last rim vertex to the first; no duplicate is needed, as the cap's uv
      // is a disc with no seam. Seen from outside, the two caps run round in opposite directions,
      // hence the swapped p0 and p1.
      uint32_t p0 = first + i, p1 = first + (i + 1) % segments;
      if (cap == 0) {
        m.AddTriangle(center, p1, p0);
      } else {
        m.AddTriangle(center, p0, p1);
      }
    }
  }
}

void UnitSphere(Mesh& m, Rgba8 col, int rings, int segments, bool flat) {
  // With a single ring both edges of the band would be poles and no triangle would have any area,
  // so two is the least.
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto point = [&](int i, int j) {
    float theta = 2.f * kPi * i / segments;
    // Latitude runs from the south pole at j = 0 to the north pole at j = rings; with 10 rings
    // each step is 18 degrees.
    float phi = -0.5f * kPi + kPi * j / rings;
    return Vector3(0.5f * std::cos(phi) * std::cos(theta), 0.5f * std::sin(phi),
                   0.5f * std::cos(phi) * std::sin(theta));
  };
  if (flat) {
    for (int j = 0; j < rings; ++j) {
      for (int i = 0; i < segments; ++i) {
        Vector3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
        // The sphere is centred on the origin, so the midpoint of two opposite corners already
        // points outwards and can serve as the hint.
        Vector3 hint = (a + c) * 0.5f;
        // In the lowest band a and d meet at the pole, in the highest b and c do. One triangle
        // covers such a cell, and a quad there would include one without area.
        if (j == 0) {
          PutTriangle(m, a, b, c, col, &hint);
        } else if (j == rings - 1) {
          PutTriangle(m, a, b, d, col, &hint);
        } else {
          PutQuad(m, a, b, c, d, col, {0, 0}, {1, 1}, &hint);
        }
      }
    }
    return;
  }
  const uint32_t base = static_cast<uint32_t>(m.vertices().size());
  for (int j = 0; j <= rings; ++j) {
    for (int i = 0; i <= segments; ++i) {
      Vector3 p = point(i, j);
      m.AddVertex({p, Normalized(p),
                   {static_cast<float>(i) / segments, static_cast<float>(j) / rings}, col});
    }
  }
  // A row has one vertex more than there are segments, for the texture seam. With 10 rings and 20
  // segments that is 11 rows of 21, or 231 vertices, and 360 triangles once the pole halves are
  // left out.
  const uint32_t row = segments + 1;
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      uint32_t a = base + j * row + i, b = a + row, c = b + 1, d = a + 1;
      // The bottom ring's d and the top ring's b/c sit on a pole: skip the degenerate halves.
      if (j != rings - 1) m.AddTriangle(a, b, c);
      if (j != 0) m.AddTriangle(a, c, d);
    }
  }
}

void UnitCone(Mesh& m, Rgba8 col, int segments) {
  segments = std::max(segments, 3);
  const Vector3 apex(0.f, 0.5f, 0.f);
  for (int i = 0; i < segments; ++i) {
    float t0 = 2.f * kPi * i / segments, t1 = 2.f * kPi * (i + 1) / segments;
    Vector3 a = Ring(t0, -0.5f, 0.5f), d = Ring(t1, -0.5f, 0.5f);
    // The midpoint of the base edge lies in the side's plane and the origin lies inside the cone,
    // so its dot product with the outward normal is positive even though the point sits below the
    // centre.
    Vector3 hint = (a + d) * 0.5f;
    PutTriangle(m, a, apex, d, col, &hint);
  }
  Vector3 down(0.f, -1.f, 0.f);
  uint32_t center = m.AddVertex({{0.f, -0.5f, 0.f}, down, {0.5f, 0.5f}, col});
  uint32_t first = static_cast<uint32_t>(m.vertices().size());
  for (int i = 0; i < segments; ++i) {
    m.AddVertex({Ring(2.f * kPi * i / segments, -0.5f, 0.5f), down, {0.f, 0.f}, col});
  }
  for (int i = 0; i < segments; ++i) m.AddTriangle(center, first + i, first + (i + 1) % segments);
}

// Marks the mesh changed once its geometry is complete. The Add functions do not make this call
// themselves.
MeshPtr Finish(std::shared_ptr<Mesh> m) {
  m->MarkChanged();
  return m;
}

}  // namespace

glm::mat4 MeshBuilder::Placement(const Vector3& position, const Vector3& scale,
                                 const Vector3& eulerDegrees) {
  // Reads from right to left: scale, then rotate, then move. With scale 2, no rotation and
  // position (0,1,0), the point (0,0.5,0) goes to (0,1,0) and ends at (0,2,0).
  return glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(Euler(eulerDegrees)) *
         glm::scale(glm::mat4(1.f), scale);
}

MeshPtr MeshBuilder::Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  AddBox(*m, glm::scale(glm::mat4(1.f), size), Vector4(1.f));
  return Finish(m);
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  // The unit shape has radius 0.5, so the scale is the diameter: radius 2 gives a factor of 4, and
  // 0.5 * 4 = 2.
  AddCylinder(*m, glm::scale(glm::mat4(1.f), Vector3(2.f * radius, height, 2.f * radius)),
              Vector4(1.f), segments);
  return Finish(m);
}

MeshPtr MeshBuilder::Sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  AddSphere(*m, glm::scale(glm::mat4(1.f), Vector3(2.f * radius)), Vector4(1.f), rings, segments);
  return Finish(m);
}

MeshPtr MeshBuilder::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  AddCone(*m, glm::scale(glm::mat4(1.f), Vector3(2.f * radius, height, 2.f * radius)),
          Vector4(1.f), segments);
  return Finish(m);
}

MeshPtr MeshBuilder::Plane(float width, float depth, float uvTiles) {
  auto m = std::make_shared<Mesh>();
  float hx = width * 0.5f, hz = depth * 0.5f;
  // This corner order makes the cross product point to +Y. With uvTiles = 4 the coordinates run
  // from 0 to 4.
  AddQuad(*m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, Vector4(1.f), Vector2(0.f),
          Vector2(uvTiles));
  return Finish(m);
}

MeshPtr MeshBuilder::Quad() { return Plane(1.f, 1.f, 1.f); }

void MeshBuilder::AddBox(Mesh& out, const glm::mat4& m, const Vector4& color) {
  // The shape is built apart so that the matrix acts on its vertices alone, not on what the target
  // already holds.
  Mesh local;
  UnitBox(local, Rgba8::FromFloat(color));
  out.Append(local, m);
}

void MeshBuilder::AddCylinder(Mesh& out, const glm::mat4& m, const Vector4& color, int segments) {
  Mesh local;
  UnitCylinder(local, Rgba8::FromFloat(color), segments);
  out.Append(local, m);
}

void MeshBuilder::AddSphere(Mesh& out, const glm::mat4& m, const Vector4& color, int rings,
                            int segments, bool flat) {
  Mesh local;
  UnitSphere(local, Rgba8::FromFloat(color), rings, segments, flat);
  out.Append(local, m);
}

void MeshBuilder::AddCone(Mesh& out, const glm::mat4& m, const Vector4& color, int segments) {
  Mesh local;
  UnitCone(local, Rgba8::FromFloat(color), segments);
  out.Append(local, m);
}

void MeshBuilder::AddExtrudedProfile(Mesh& out, const glm::mat4& m,
                                     const std::vector<Vector2>& profile, float halfWidth,
                                     const Vector4& color) {
  // Fewer than three points enclose no area, so the target is left as it was.
  if (profile.size() < 3) return;
  Mesh local;
  Rgba8 col = Rgba8::FromFloat(color);
  Vector2 centroid(0.f);
  for (const Vector2& p : profile) centroid += p;
  // The mean of the points lies inside a convex profile, which is what makes the direction from it
  // to an edge's midpoint point outwards. A concave profile could break both this and the cap
  // fans.
  centroid /= static_cast<float>(profile.size());
  // A profile point stores z in its x and height in its y, so the two change places here.
  auto at = [&](const Vector2& p, float x) { return Vector3(x, p.y, p.x); };
  const size_t n = profile.size();
  // Sides: one flat quad per profile edge, facing away from the centroid.
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p0 = profile[i];
    const Vector2& p1 = profile[(i + 1) % n];
    Vector2 mid = (p0 + p1) * 0.5f - centroid;
    Vector3 hint(0.f, mid.y, mid.x);
    PutQuad(local, at(p0, -halfWidth), at(p1, -halfWidth), at(p1, halfWidth), at(p0, halfWidth), col,
         {0, 0}, {1, 1}, &hint);
  }
  // Caps: fans over the convex profile.
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? halfWidth : -halfWidth;
    Vector3 hint(side == 0 ? 1.f : -1.f, 0.f, 0.f);
    // Fans out from point 0 with n - 2 triangles per cap. A six-point profile gives 4 on each cap
    // and 6 side quads, 20 triangles in all.
    for (size_t i = 1; i + 1 < n; ++i) {
      PutTriangle(local, at(profile[0], x), at(profile[i], x), at(profile[i + 1], x), col, &hint);
    }
  }
  out.Append(local, m);
}

void MeshBuilder::AddQuad(Mesh& out, const Vector3& a, const Vector3& b, const Vector3& c,
                          const Vector3& d, const Vector4& color, const Vector2& uv0,
                          const Vector2& uv1) {
  // Without a hint the caller's corner order alone decides which way the quad faces. It goes
  // straight into the target, with no matrix applied.
  PutQuad(out, a, b, c, d, Rgba8::FromFloat(color), uv0, uv1, nullptr);
}

}  // namespace engine
