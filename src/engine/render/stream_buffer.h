#pragma once
// A vertex buffer refilled every frame (particles, trails, shadows, UI) with a shared quad
// index buffer: four vertices per quad, drawn as two clockwise triangles.

#include <cstddef>
#include <cstdint>

namespace engine {

class StreamBuffer {
 public:
  using LayoutFn = void (*)();

  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // `layout` sets the vertex attributes on the bound array buffer.
  void Create(size_t maxQuads, LayoutFn layout);
  // Replaces the contents (the old storage is orphaned so the GPU never waits on it).
  void Upload(const void* data, size_t bytes);
  void Bind();
  // Draws quads [first, first + count) of what was uploaded.
  void DrawQuads(int first, int count);
  size_t maxQuads() const { return maxQuads_; }

 private:
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint64_t generation_ = 0;
  size_t maxQuads_ = 0;
  size_t capacityBytes_ = 0;
};

}  // namespace engine
