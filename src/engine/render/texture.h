#pragma once
// An RGBA8 or single-channel image with its GPU copy (uploaded on first use and after
// MarkChanged), or a GPU-only texture that a render pass draws into.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Texture {
 public:
  enum class Format { Rgba8, R8 };
  enum class Filter { Linear, Nearest };
  enum class Wrap { Clamp, Repeat };

  Texture(int width, int height, Format format = Format::Rgba8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int channels() const { return format_ == Format::Rgba8 ? 4 : 1; }
  // Rows bottom-up (GL order), tightly packed.
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, const Vector4& rgba);
  Vector4 GetPixel(int x, int y) const;

  Filter filter = Filter::Linear;
  Wrap wrap = Wrap::Clamp;
  bool mipmaps = false;

  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Rows [y0, y1) changed since the last upload; the upload sends only those (glyph atlases).
  void MarkRowsChanged(int y0, int y1);

  // Power-of-two images have their mipmaps made on the CPU (MipChain); others only by GL.
  bool powerOfTwo() const { return (width_ & (width_ - 1)) == 0 && (height_ & (height_ - 1)) == 0; }
  // Levels 1 and down of a power-of-two image (empty for other sizes), made on the CPU: each
  // texel is the rounded mean of the two rounded row means of the 2x2 texels above it, the
  // bytes llvmpipe's glGenerateMipmap gives. Kept until the image changes or DropMipChain, so a
  // worker thread can make it before the GL thread sends it.
  const std::vector<std::vector<uint8_t>>& MipChain();
  void DropMipChain();
  // Takes a chain made earlier from these same pixels (read back from a cache).
  void SetMipChain(std::vector<std::vector<uint8_t>> chain);
  // How many levels MipChain makes for this size (0 for other sizes than powers of two).
  int ExpectedMipLevels() const;

  // A texture whose pixels live on the GPU only (render targets); pixels() stays empty.
  static std::shared_ptr<Texture> GpuOnly(int width, int height);
  bool gpuOnly() const { return gpuOnly_; }

  struct Gpu {
    uint32_t name = 0;
    uint64_t generation = 0;
    uint64_t uploadedVersion = 0;
    int dirtyY0 = 0, dirtyY1 = 0;  // partial update range, empty when y0 >= y1
  };
  Gpu& gpu() { return gpu_; }

 private:
  int width_, height_;
  Format format_;
  bool gpuOnly_ = false;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  std::vector<std::vector<uint8_t>> mipChain_;
  uint64_t mipChainVersion_ = 0;  // the version mipChain_ was made from; 0: none
  Gpu gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
