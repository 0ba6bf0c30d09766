#include "hub_ui/cam_shake.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/time.h"

void CamShake::Awake() { cs = this; }

void CamShake::Start() { myLocalPos = transform()->localPosition(); }

void CamShake::Shake(float v) {
  myTime = 1.f;
  spread = v;
}

void CamShake::Update() {
  if (myTime <= 0.f) return;
  const float strength = ac ? ac(myTime) : myTime;
  transform()->SetLocalPosition(myLocalPos + engine::Random::onUnitSphere() * strength * spread);
  myTime -= engine::Time::deltaTime() * m;
  // Back at rest once the shake is over, whatever the curve's last value.
  if (myTime <= 0.f) transform()->SetLocalPosition(myLocalPos);
}
