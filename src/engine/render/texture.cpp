/*
 * Keeps an image's pixels on the CPU, halves them into mipmaps and records which rows the GPU copy
 * still needs. version_ links these: a mip chain counts as current only while its stamp equals the
 * image's version. Editing pixels does not raise the version, so the caller has to mark the change
 * afterwards.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/render/gpu_garbage.h"

namespace engine {

Texture::Texture(int width, int height, Format format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * channels(), 0);
}

Texture::~Texture() { GpuGarbage::Release(GpuGarbage::Kind::Texture, gpu_.name, gpu_.generation); }

// Built at 1x1 and resized afterwards, so no full-size pixel buffer is allocated. Pixel access has
// to check gpuOnly_, since width and height no longer describe pixels_.
std::shared_ptr<Texture> Texture::GpuOnly(int width, int height) {
  auto t = std::make_shared<Texture>(1, 1);
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  t->pixels_.clear();
  t->gpuOnly_ = true;
  return t;
}

void Texture::SetPixel(int x, int y, const Vector4& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || gpuOnly_) return;
  // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  size_t i = (static_cast<size_t>(y) * width_ + x) * channels();
  // A single-channel image stores only alpha; GetPixel returns it with white.
  if (format_ == Format::R8) {
    pixels_[i] = q(c.w);
    return;
  }
  pixels_[i] = q(c.x);
  pixels_[i + 1] = q(c.y);
  pixels_[i + 2] = q(c.z);
  pixels_[i + 3] = q(c.w);
}

Vector4 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || gpuOnly_) return Vector4(0.f);
  size_t i = (static_cast<size_t>(y) * width_ + x) * channels();
  if (format_ == Format::R8) return Vector4(1.f, 1.f, 1.f, pixels_[i] / 255.f);
  return Vector4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.f;
}

const std::vector<std::vector<uint8_t>>& Texture::MipChain() {
  if (mipChainVersion_ == version_) return mipChain_;
  mipChain_.clear();
  // Stamped before the early return, so an empty result is remembered too.
  mipChainVersion_ = version_;
  if (gpuOnly_ || !powerOfTwo()) return mipChain_;
  const int ch = channels();
  const std::vector<uint8_t>* from = &pixels_;
  int w = width_, h = height_;
  while (w > 1 || h > 1) {
    // A side that reaches 1 stays there while the other halves: 8x128 goes 4x64, 2x32, 1x16 and on
    // to 1x1.
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    std::vector<uint8_t> to(static_cast<size_t>(nw) * nh * ch);
    for (int y = 0; y < nh; ++y) {
      const uint8_t* row0 = from->data() + static_cast<size_t>(h > 1 ? 2 * y : 0) * w * ch;
      const uint8_t* row1 = from->data() + static_cast<size_t>(h > 1 ? 2 * y + 1 : 0) * w * ch;
      uint8_t* out = to.data() + static_cast<size_t>(y) * nw * ch;
      for (int x = 0; x < nw; ++x) {
        const int x0 = (w > 1 ? 2 * x : 0) * ch, x1 = (w > 1 ? 2 * x + 1 : 0) * ch;
        for (int c = 0; c < ch; ++c) {
          // Rounding up at both steps matters: 0, 1 over 0, 0 gives 1, where a single rounded mean
          // gives 0.
          const int top = (row0[x0 + c] + row0[x1 + c] + 1) >> 1;
          const int bottom = (row1[x0 + c] + row1[x1 + c] + 1) >> 1;
          out[x * ch + c] = static_cast<uint8_t>((top + bottom + 1) >> 1);
        }
      }
    }
    mipChain_.push_back(std::move(to));
    // Taken again after each push_back, which may move the vectors.
    from = &mipChain_.back();
    w = nw;
    h = nh;
  }
  return mipChain_;
}

void Texture::SetMipChain(std::vector<std::vector<uint8_t>> chain) {
  mipChain_ = std::move(chain);
  mipChainVersion_ = version_;
}

int Texture::ExpectedMipLevels() const {
  if (gpuOnly_ || !powerOfTwo()) return 0;
  int levels = 0;
  for (int w = width_, h = height_; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) ++levels;
  return levels;
}

void Texture::DropMipChain() {
  mipChain_ = {};
  // version_ starts at 1 and only grows, so 0 never matches.
  mipChainVersion_ = 0;
}

void Texture::MarkRowsChanged(int y0, int y1) {
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  if (y0 >= y1) return;
  mipChainVersion_ = 0;  // made from the old rows
  if (gpu_.dirtyY0 >= gpu_.dirtyY1) {
    gpu_.dirtyY0 = y0;
    gpu_.dirtyY1 = y1;
  } else {
    // Ranges merge into one span: [4, 8) and [20, 24) become [4, 24).
    gpu_.dirtyY0 = std::min(gpu_.dirtyY0, y0);
    gpu_.dirtyY1 = std::max(gpu_.dirtyY1, y1);
  }
}

}  // namespace engine
