#pragma once
// Renders prefab thumbnails (car icons) into sprite textures: the prefab is built under an
// inactive root (no component of it ever wakes), drawn from three-quarters front against a
// clear background, and destroyed again.

#include <cstdint>
#include <unordered_map>

namespace engine {

class ScenePass;
struct Sprite;
class Texture;

class ThumbnailRenderer {
 public:
  void Initialize(ScenePass& pass);
  ~ThumbnailRenderer();
  // Renders once per GL context; later calls for the same sprite return at once.
  void Render(const Sprite& sprite);
  int rendered() const { return rendered_; }

 private:
  ScenePass* pass_ = nullptr;
  uint32_t fbo_ = 0, depth_ = 0;
  int depthW_ = 0, depthH_ = 0;
  uint64_t generation_ = 0;
  std::unordered_map<const Texture*, uint64_t> done_;
  int rendered_ = 0;
};

}  // namespace engine
