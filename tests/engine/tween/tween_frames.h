#pragma once
// What the tween tests share: frames per second of TestWorld's fixed step, and the default
// easing worked out by hand to check values against.

inline constexpr int kSecond = 60;  // frames of TestWorld::kFrame

inline float OutQuad(float t) { return 1.f - (1.f - t) * (1.f - t); }
