/*
 * Collects GL names for later deletion, because an owner may die when no context is current.
 * Release queues a name, Collect deletes the queue, and BeginContext and EndContext empty it
 * without GL calls, as the names in it belong to a context that is over.
 */
#include "engine/render/gpu_garbage.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
uint64_t g_generation = 0;
bool g_live = false;
}  // namespace

std::vector<GpuGarbage::Entry>& GpuGarbage::Queue() {
  static std::vector<Entry> queue;
  return queue;
}

void GpuGarbage::Release(Kind kind, uint32_t name, uint64_t generation) {
  // A name from an older generation may since have been reused by the new context, so deleting it
  // could destroy a live object.
  if (name == 0 || !g_live || generation != g_generation) return;
  Queue().push_back({kind, name});
}

void GpuGarbage::Collect() {
  auto& q = Queue();
  for (const Entry& e : q) {
    GLuint n = e.name;
    switch (e.kind) {
      case Kind::Buffer: glDeleteBuffers(1, &n); break;
      case Kind::VertexArray: glDeleteVertexArrays(1, &n); break;
      case Kind::Texture: glDeleteTextures(1, &n); break;
      case Kind::Framebuffer: glDeleteFramebuffers(1, &n); break;
      case Kind::Renderbuffer: glDeleteRenderbuffers(1, &n); break;
    }
  }
  q.clear();
}

uint64_t GpuGarbage::generation() { return g_generation; }

void GpuGarbage::BeginContext() {
  ++g_generation;
  g_live = true;
  Queue().clear();
}

void GpuGarbage::EndContext() {
  g_live = false;
  Queue().clear();
}

bool GpuGarbage::contextLive() { return g_live; }

}  // namespace engine
