#include "engine/render/gpu_cache.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gpu_garbage.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Uploads levels 1 and down of a power-of-two texture whose level 0 is bound and filled.
// glGenerateMipmap on Mesa's llvmpipe compiles a blit shader on its first call (some 80 ms of
// start-up) and costs about a millisecond a texture after that; a 2x2 average on the CPU is far
// cheaper. Each texel is the rounded mean of the two rounded row means: the same bytes llvmpipe
// produces, so the picture does not change.
void UploadMipChain(const Texture& t, GLenum internal, GLenum format) {
  const int channels = t.channels();
  std::vector<uint8_t> from(t.pixels().begin(), t.pixels().end()), to;
  int w = t.width(), h = t.height();
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    to.resize(static_cast<size_t>(nw) * nh * channels);
    for (int y = 0; y < nh; ++y) {
      const uint8_t* row0 = from.data() + static_cast<size_t>(h > 1 ? 2 * y : 0) * w * channels;
      const uint8_t* row1 = from.data() + static_cast<size_t>(h > 1 ? 2 * y + 1 : 0) * w * channels;
      uint8_t* out = to.data() + static_cast<size_t>(y) * nw * channels;
      for (int x = 0; x < nw; ++x) {
        const int x0 = (w > 1 ? 2 * x : 0) * channels, x1 = (w > 1 ? 2 * x + 1 : 0) * channels;
        for (int c = 0; c < channels; ++c) {
          const int top = (row0[x0 + c] + row0[x1 + c] + 1) >> 1;
          const int bottom = (row1[x0 + c] + row1[x1 + c] + 1) >> 1;
          out[x * channels + c] = static_cast<uint8_t>((top + bottom + 1) >> 1);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), nw, nh, 0, format, GL_UNSIGNED_BYTE, to.data());
    from.swap(to);
    w = nw;
    h = nh;
  }
}

void BuildMipmaps(const Texture& t, GLenum internal, GLenum format) {
  if (PowerOfTwo(t.width()) && PowerOfTwo(t.height())) {
    UploadMipChain(t, internal, format);
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
}

}  // namespace

void GpuCache::SetMeshVertexLayout() {
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

int32_t GpuCache::BindMesh(Mesh& mesh) {
  Mesh::Gpu& g = mesh.gpu();
  const uint64_t gen = GpuGarbage::generation();
  if (g.generation != gen) {
    // Names from an older context are gone with it.
    g = Mesh::Gpu{};
    g.generation = gen;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    SetMeshVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  } else {
    glBindVertexArray(g.vao);
  }
  if (g.uploadedVersion != mesh.version()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int32_t>(mesh.indices().size());
    g.uploadedVersion = mesh.version();
  }
  return g.indexCount;
}

uint32_t GpuCache::TextureName(Texture& t) {
  Texture::Gpu& g = t.gpu();
  const uint64_t gen = GpuGarbage::generation();
  if (g.generation != gen) {
    g = Texture::Gpu{};
    g.generation = gen;
  }
  const bool fresh = g.name == 0;
  if (fresh) glGenTextures(1, &g.name);
  glBindTexture(GL_TEXTURE_2D, g.name);
  if (t.gpuOnly()) {
    if (fresh) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      g.uploadedVersion = t.version();
    }
    return g.name;
  }
  const bool r8 = t.format() == Texture::Format::R8;
  const GLenum internal = r8 ? GL_R8 : GL_RGBA8, format = r8 ? GL_RED : GL_RGBA;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh || g.uploadedVersion != t.version()) {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE,
                 t.pixels().data());
    const GLint mag = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (t.mipmaps) {
      BuildMipmaps(t, internal, format);
      min = t.filter == Texture::Filter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.uploadedVersion = t.version();
    g.dirtyY0 = g.dirtyY1 = 0;
  } else if (g.dirtyY0 < g.dirtyY1) {
    // Only the rows that changed (new glyphs in an atlas).
    const size_t row = static_cast<size_t>(t.width()) * t.channels();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, g.dirtyY0, t.width(), g.dirtyY1 - g.dirtyY0, format,
                    GL_UNSIGNED_BYTE, t.pixels().data() + row * g.dirtyY0);
    if (t.mipmaps) BuildMipmaps(t, internal, format);
    g.dirtyY0 = g.dirtyY1 = 0;
  }
  return g.name;
}

}  // namespace engine
