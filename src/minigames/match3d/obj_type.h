#pragma once
// The kind of a match object: two objects match when their kinds are equal. Car_NNN has the
// value NNN; Null is no kind (an empty slot).

namespace Match3D {

enum class ObjType {
  Null = 0,
  Car_001 = 1,
  Car_002 = 2,
  Car_003 = 3,
  Car_004 = 4,
  Car_005 = 5,
  Car_006 = 6,
  Car_007 = 7,
  Car_008 = 8,
  Car_009 = 9,
  Car_010 = 10,
  Car_011 = 11,
  Car_012 = 12,
  Car_013 = 13,
  Car_014 = 14,
  Car_015 = 15,
  Car_016 = 16,
  Car_017 = 17,
  Car_018 = 18,
  Car_019 = 19,
  Car_020 = 20,
  Car_021 = 21,
  Car_022 = 22,
  Car_023 = 23,
  Car_024 = 24,
  Car_025 = 25,
};

}  // namespace Match3D
