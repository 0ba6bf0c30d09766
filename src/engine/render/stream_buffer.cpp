/*
 * Streams quad geometry to OpenGL: each upload replaces the vertices, while the indices are
 * written once and stay. Create needs a current GL context and comes before the other calls.
 * Upload leaves the vertex array bound, so DrawQuads can follow directly; once another array has
 * been bound, call Bind first.
 */
#include "engine/render/stream_buffer.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/gpu_garbage.h"

namespace engine {

StreamBuffer::~StreamBuffer() {
  GpuGarbage::Release(GpuGarbage::Kind::VertexArray, vao_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, vbo_, generation_);
  GpuGarbage::Release(GpuGarbage::Kind::Buffer, ibo_, generation_);
}

void StreamBuffer::Create(size_t maxQuads, LayoutFn layout) {
  maxQuads_ = maxQuads;
  generation_ = GpuGarbage::generation();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  layout();
  std::vector<uint32_t> indices(maxQuads * 6);
  for (size_t q = 0; q < maxQuads; ++q) {
    // Quad 2 owns vertices 8 to 11 and gets indices 8, 9, 10 and 8, 10, 11.
    uint32_t b = static_cast<uint32_t>(q * 4);
    uint32_t* i = &indices[q * 6];
    i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
  }
  // The vertex array records this binding, so it must happen before the unbind below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void StreamBuffer::Bind() { glBindVertexArray(vao_); }

void StreamBuffer::Upload(const void* data, size_t bytes) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (bytes > capacityBytes_) capacityBytes_ = bytes;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void StreamBuffer::DrawQuads(int first, int count) {
  if (count <= 0) return;
  // The offset is in bytes: first = 3 gives 3 * 6 * 4 = 72.
  glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<size_t>(first) * 6 * sizeof(uint32_t)));
}

}  // namespace engine
