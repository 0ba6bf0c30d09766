#pragma once
// GL names whose owners died, kept until the renderer can delete them with its context
// current, and the context generation that tells GPU copies made by an older context apart.

#include <cstdint>
#include <vector>

namespace engine {

class GpuGarbage {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

  // Queues a name made in context `generation`; names of a dead context are dropped.
  static void Release(Kind kind, uint32_t name, uint64_t generation);
  // Deletes what is queued; the current context must be the live one.
  static void Collect();

  // A new context starts a new generation; GPU copies of older ones are stale.
  static uint64_t generation();
  static void BeginContext();
  static void EndContext();
  static bool contextLive();

 private:
  struct Entry {
    Kind kind;
    uint32_t name;
  };
  static std::vector<Entry>& Queue();
};

}  // namespace engine
