#pragma once
// One character (player car) as a shop would show it: drawn dark while locked, and turning on
// its stand, faster for a moment after SpeedUp().

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class MeshRenderer;
class Shader;
}  // namespace engine

class Character : public engine::Component {
 public:
  static constexpr const char* kNormalShader = "Legacy Shaders/Diffuse";

  std::string id = "001";
  std::string playerName = "Character";
  bool isLock = false;
  std::string priceFormat;
  int coinPrice = 15;
  int starLevel = 1;
  int speedNum = 50;
  int brakeNum = 50;
  int agilityNum = 50;
  bool IsAdsSell = false;
  int AdsPrice = 5;
  engine::MeshPtr charMesh;
  engine::MaterialPtr charMeshShader;
  std::vector<engine::Ref<engine::MeshRenderer>> charMeshes;
  engine::Shader* shaderBlack = nullptr;
  engine::Shader* shaderNormal = nullptr;
  float rotateSpeed = 1.f;

  void UpdateCharacter();
  void SpeedUp() { rotateSpeed = 10.f; }

  void Awake() override;
  void Update() override;
};
