/*
 * Picks the shader of the character's meshes from its lock state, and lets rotateSpeed run down to
 * 1 while unlocked.
 */
#include "minigames/pickup/character.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

void Character::Awake() {
  shaderNormal = engine::Shader::Find(kNormalShader);
  UpdateCharacter();
}

// Must be called again after isLock changes, as Update does not refresh the shader.
void Character::UpdateCharacter() {
  if (charMeshes.empty()) return;
  for (engine::MeshRenderer* renderer : charMeshes) {
    if (renderer) renderer->material()->SetShader(isLock ? shaderBlack : shaderNormal);
  }
}

void Character::Update() {
  if (isLock) return;
  // From SpeedUp's 10 back to 1 over 180 frames.
  rotateSpeed = rotateSpeed > 1.f ? rotateSpeed - 0.05f : 1.f;
}
