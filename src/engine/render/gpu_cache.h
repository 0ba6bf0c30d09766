#pragma once
// Uploads meshes and textures to the GPU when first drawn or changed, and binds them. Only
// called by the render passes, with the renderer's context current.

#include <cstdint>

namespace engine {

class Mesh;
class Texture;

class GpuCache {
 public:
  // Binds the mesh's vertex array (uploading first if needed); returns its index count.
  static int32_t BindMesh(Mesh& mesh);
  // The GL texture name (uploading first if needed).
  static uint32_t TextureName(Texture& texture);
  // The vertex layout of MeshVertex on the bound vertex array and array buffer.
  static void SetMeshVertexLayout();
};

}  // namespace engine
