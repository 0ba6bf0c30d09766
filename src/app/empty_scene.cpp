#include "app/empty_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace app {

void EmptyScene::Build(engine::SceneBuild&) {
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  // The bare window's colour, so the two yardsticks fill the same pixels.
  camera->AddComponent<engine::Camera>()->backgroundColor = engine::Vector4(0.5f, 0.75f, 0.9f, 1.f);
}

}  // namespace app
