#pragma once
// Day or night for the level being played: cars show their headlights exactly at night. The
// level builder sets the type and the look of the scene from the level's data.

#include "engine/core/component.h"
#include "engine/math/math.h"

enum class FestivalType {
  Common = 0,
  Night = 1,
};

class FestivalManager : public engine::Component {
 public:
  static inline engine::Ref<FestivalManager> Instance;

  FestivalType festivalType = FestivalType::Common;
  engine::Vector4 commonAmbientColor{0.52f, 0.55f, 0.62f, 1.f};
  engine::Vector4 nightAmbientColor{0.16f, 0.18f, 0.34f, 1.f};
  float commonSceneLight = 1.f;
  float nightSceneLight = 0.35f;

  void Awake() override { Instance = this; }
};
