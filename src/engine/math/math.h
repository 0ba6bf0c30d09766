#pragma once
// What games need on top of glm, with fixed semantics. The frame is left-handed: Y up, Z
// forward, X right. Angles are degrees. Euler angles apply Z, then X, then Y.

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Half and a whole turn in radians.
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.f * kPi;

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

// glm::quat's constructor takes (w, x, y, z); this is the identity rotation.
inline constexpr Quaternion QuaternionIdentity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

// Lerp with t clamped to [0, 1]; LerpUnclamped without the clamp.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Per coordinate, each factor clamped on its own.
Vector3 Lerp(const Vector3& a, const Vector3& b, const Vector3& t);
// Where v lies between a and b, clamped to [0, 1]; a == b gives 0.
float InverseLerp(float a, float b, float v);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);

// Critically damped spring towards target. smoothTime is clamped to a tiny minimum (never a
// division by zero); maxSpeed < 0 means unlimited. velocity is the caller's state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = -1.f);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed = -1.f);

// Vectors shorter than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Inline: every moving object takes a few of these a frame.
inline float Magnitude(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The zero vector normalises to zero.
inline Vector3 Normalized(const Vector3& v) {
  const float len = Magnitude(v);
  if (len > kNormalizeEpsilon) return v / len;
  return Vector3(0.f);
}
Vector2 Normalized(const Vector2& v);
// What moves normals the way `model` moves points: the inverse transpose of its 3x3 part.
inline glm::mat3 NormalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }
float Distance(const Vector3& a, const Vector3& b);

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Euler angles of q in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// +Z faces forward, +Y as close to up as possible. A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Spherical, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

}  // namespace engine
