// The game-facing math helpers on top of glm. Rotations use glm's formulas unchanged: in our
// left-handed reading (Y up, Z forward, X right) they turn +Z towards +X for a positive yaw and
// towards -Y for a positive pitch, which is the frame the design numbers are written in.

#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr double kRadToDeg = 57.29577951308232;
constexpr float kMinSmoothTime = 0.0001f;

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  // A value just below 360 may round up to 360 as a float.
  if (result >= 360.f) result = 0.f;
  return result;
}

Quaternion SafeNormalize(const Quaternion& q) {
  float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (len < 1e-12f) return QuaternionIdentity();
  return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

float QuatDot(const Quaternion& a, const Quaternion& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// Shortest-arc rotation taking unit vector `from` to unit vector `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  float d = glm::dot(from, to);
  if (d < -0.999999f) {
    // Opposite: turn half a circle about any axis perpendicular to `from`.
    Vector3 axis = glm::cross(Vector3(1, 0, 0), from);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), from);
    axis = glm::normalize(axis);
    return Quaternion(0.f, axis.x, axis.y, axis.z);
  }
  Vector3 c = glm::cross(from, to);
  return SafeNormalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

}  // namespace

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, const Vector3& t) {
  return Vector3(Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y), Lerp(a.z, b.z, t.z));
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.f;
  return Clamp01((v - a) / (b - a));
}

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

int Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
  if (length == 0.f) return 0.f;
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // A frame without time moves nothing (and the overshoot guard would divide by zero).
  if (!(deltaTime > 0.f)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // Cheap, accurate approximation of exp(-x) for the step.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

  float change = current - target;
  const float originalTarget = target;
  if (maxSpeed >= 0.f) {
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
  }
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Never step past the real target.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.f)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - targetIn;
  const Vector3 originalTarget = targetIn;
  if (maxSpeed >= 0.f) {
    const float maxChange = maxSpeed * smoothTime;
    const float sq = glm::dot(change, change);
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  }
  const Vector3 target = current - change;

  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;

  if (glm::dot(originalTarget - current, output - originalTarget) > 0.f) {
    output = originalTarget;
    velocity = Vector3(0.f);
  }
  return output;
}

Vector2 Normalized(const Vector2& v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > kNormalizeEpsilon) return v / len;
  return Vector2(0.f);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Euler(float x, float y, float z) {
  // Half angles in double so that whole-degree inputs give the cleanest floats.
  auto axisQuat = [](double deg, int axis) {
    double half = deg * (3.14159265358979323846 / 360.0);
    float s = static_cast<float>(std::sin(half));
    float c = static_cast<float>(std::cos(half));
    return Quaternion(c, axis == 0 ? s : 0.f, axis == 1 ? s : 0.f, axis == 2 ? s : 0.f);
  };
  const Quaternion qx = axisQuat(x, 0);
  const Quaternion qy = axisQuat(y, 1);
  const Quaternion qz = axisQuat(z, 2);
  // Roll first, then pitch, then yaw.
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& qIn) {
  // Rotation matrix of R = Ry * Rx * Rz, worked in double:
  //   m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z),
  //   m11 = cos(x)cos(z).
  double w = qIn.w, x = qIn.x, y = qIn.y, z = qIn.z;
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (n < 1e-12) return Vector3(0.f);
  w /= n;
  x /= n;
  y /= n;
  z /= n;
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);

  const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  double pitch = std::atan2(-m12, cosPitch);
  double yaw;
  double roll;
  // Looking straight up or down, yaw and roll turn about the same axis: the whole turn goes
  // into yaw so that a read-back is stable.
  constexpr double kGimbalEpsilon = 1e-5;
  if (cosPitch > kGimbalEpsilon) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    yaw = std::atan2(-m20, m00);
    roll = 0.0;
  }
  return Vector3(WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg),
                 WrapDegrees(roll * kRadToDeg));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (n == Vector3(0.f)) return QuaternionIdentity();
  return glm::angleAxis(degrees * kDegToRad, n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  if (f == Vector3(0.f)) return QuaternionIdentity();
  Vector3 right = glm::cross(up, f);
  const float rightLen = Magnitude(right);
  if (rightLen < 1e-6f) {
    // Up is parallel to forward (or zero): only the facing is defined.
    return FromToRotation(Vector3(0, 0, 1), f);
  }
  right /= rightLen;
  const Vector3 trueUp = glm::cross(f, right);
  // Columns are where +X, +Y and +Z end up.
  const glm::mat3 basis(right, trueUp, f);
  return SafeNormalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  // glm::slerp follows the shorter arc.
  return SafeNormalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  const float sign = QuatDot(a, b) < 0.f ? -1.f : 1.f;
  const float s = 1.f - t;
  const float u = t * sign;
  return SafeNormalize(
      Quaternion(a.w * s + b.w * u, a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion na = SafeNormalize(a);
  const Quaternion nb = SafeNormalize(b);
  double d = std::fabs(static_cast<double>(na.w) * nb.w + static_cast<double>(na.x) * nb.x +
                       static_cast<double>(na.y) * nb.y + static_cast<double>(na.z) * nb.z);
  d = std::min(d, 1.0);
  // Below float resolution the two count as equal.
  if (d > 1.0 - 1e-7) return 0.f;
  return static_cast<float>(2.0 * std::acos(d) * kRadToDeg);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return SafeNormalize(to);
  const float t = std::min(1.f, maxDegrees / angle);
  if (t <= 0.f) return SafeNormalize(from);
  return SafeNormalize(glm::slerp(from, to, t));
}

}  // namespace engine
