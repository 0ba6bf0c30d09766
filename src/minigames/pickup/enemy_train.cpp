/*
 * Moves the train by its local position each frame, until a trigger contact with the station's end
 * destroys it.
 */
#include "minigames/pickup/enemy_train.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/time/time.h"

void EnemyTrain::RunLogic() {
  engine::Transform* t = transform();
  // At runSpeed 15 and a 0.02 s frame the train moves 0.3 units.
  t->SetLocalPosition(t->localPosition() +
                      engine::Vector3(1.f, 0.f, 0.f) * runSpeed * engine::Time::deltaTime());
}

void EnemyTrain::OnTriggerEnter(engine::Collider* other) {
  if (other && other->gameObject()->CompareTag(kStationEndTag)) engine::Destroy(gameObject());
}
