/*
 * Creates the GL objects behind meshes and textures on demand and leaves them bound for drawing.
 * Each mesh or texture carries its own GPU record: a generation other than the current context's
 * resets the record, a missing name is generated, and a version other than the uploaded one sends
 * the data again. An unchanged object therefore costs little more than a bind.
 */
#include "engine/render/gpu_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gpu_garbage.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// glGenerateMipmap on Mesa's llvmpipe compiles a blit shader on its first call (some 80 ms of
// start-up) and costs about a millisecond a texture after that; the texture's own CPU chain
// (the same bytes) is far cheaper, and may already be made. Other sizes fall back to GL.
void BuildMipmaps(Texture& t, GLenum internal, GLenum format) {
  // Both paths write to the bound GL_TEXTURE_2D, so the caller must have bound the texture and
  // uploaded level 0 first.
  if (!t.powerOfTwo()) {
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  const std::vector<std::vector<uint8_t>>& chain = t.MipChain();
  int w = t.width(), h = t.height();
  // chain[i] goes to level i + 1, as level 0 is the full image. Each side halves but stops at 1:
  // an 8x2 texture has levels of 4x1, 2x1 and 1x1.
  for (size_t i = 0; i < chain.size(); ++i) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), static_cast<GLint>(internal), w, h, 0, format,
                 GL_UNSIGNED_BYTE, chain[i].data());
  }
  t.DropMipChain();  // sent: the GPU keeps it
}

}  // namespace

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment into the bound
// vertex array, so both must be bound before this runs. The attribute numbers 0 to 3 have to agree
// with the inputs of the vertex shaders.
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
  // GL_TRUE normalises the bytes, so 0 to 255 reaches the shader as 0 to 1.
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
    // The index buffer binding is part of the vertex array's state, so later calls get it back by
    // binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  } else {
    glBindVertexArray(g.vao);
  }
  // Mesh versions start at 1 and a reset record holds 0, so a mesh new to this context uploads
  // here.
  if (g.uploadedVersion != mesh.version()) {
    // The vertex array does not restore the GL_ARRAY_BUFFER binding; without this line the data
    // could land in another mesh's buffer.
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
  // The texture stays bound to the active unit on return, which replaces whatever that unit held.
  glBindTexture(GL_TEXTURE_2D, g.name);
  if (t.gpuOnly()) {
    if (fresh) {
      // Null data reserves storage without filling it. Later calls for a texture of this kind only
      // bind it, whatever its version.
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
  // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel R8 row would be read as 8
  // bytes and the image would skew.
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
    // GL's default minifying filter expects mipmaps, and a texture with only level 0 would then be
    // incomplete, so the filter is set in either case.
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
    // For a 256-wide one-channel texture with dirty rows 10 to 14 (end exclusive), this sends 4
    // rows starting at byte 2560.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, g.dirtyY0, t.width(), g.dirtyY1 - g.dirtyY0, format,
                    GL_UNSIGNED_BYTE, t.pixels().data() + row * g.dirtyY0);
    if (t.mipmaps) BuildMipmaps(t, internal, format);
    g.dirtyY0 = g.dirtyY1 = 0;
  }
  return g.name;
}

}  // namespace engine
