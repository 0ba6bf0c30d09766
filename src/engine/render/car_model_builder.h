#pragma once
// Low-poly car models by body type: a painted body with glass, lights and bumpers, four wheel
// objects ("WheelFL", "WheelFR", "WheelRL", "WheelRR") and a blob shadow. The model faces +Z
// with its wheels on y = 0.

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class GameObject;

enum class CarBodyType { Sedan = 1, SUV = 2, MPV = 3, Roadster = 4 };

class CarModelBuilder {
 public:
  struct Dimensions {
    float length, width, height;
    float wheelRadius, wheelWidth;
    float axleZ;   // front axle at +axleZ, rear at -axleZ
    float wheelX;  // wheel centres at +-wheelX
  };
  static Dimensions Of(CarBodyType type);

  // Meshes are cached: one body per (type, paint), one wheel per type.
  static MeshPtr Body(CarBodyType type, const Vector4& paint);
  static MeshPtr Wheel(CarBodyType type);
  // The lit vertex-colour material every car part shares (one batch for all cars).
  static MaterialPtr SharedMaterial();

  // Adds the model's parts under `root`.
  static void Build(GameObject& root, CarBodyType type, const Vector4& paint);

  // A bright paint colour per model number (1-based); 20 distinct ones, repeating after.
  static Vector4 PaintColor(int modelNumber);
};

}  // namespace engine
