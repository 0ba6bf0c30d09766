#pragma once
// Draws a mesh with a material at its object's transform while enabled and active.

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}

  MeshPtr mesh;
  // Shared with every renderer that holds it; material() gives this renderer its own copy.
  MaterialPtr sharedMaterial;
  // This renderer's own material: a copy of the shared one made on first call.
  Material* material();

  void OnEnable() override;
  void OnDisable() override;

  // The 3D pass's own bookkeeping: the pose and mesh this renderer last drew with, and for how
  // many draws in a row they have held still (still meshes share batches it need not rewrite).
  struct DrawHistory {
    uint64_t changeCount = 0, meshVersion = 0;
    uint32_t stillDraws = 0;
  };
  DrawHistory drawHistory;

 private:
  bool ownsMaterial_ = false;
};

}  // namespace engine
