/*
 * Keeps one fixed table of shader descriptions and looks them up by exact name with a linear scan.
 * The table is built on first use and is never resized, so the pointers handed out stay valid for
 * the rest of the run.
 */
#include "engine/render/shader.h"

#include <array>

#include "engine/core/log.h"

namespace engine {
namespace {
using P = Shader::Program;
using B = Shader::Blend;

std::array<Shader, 11>& Shaders() {
  // The first entry is what Default() returns, so it must stay first. Queue 2500 puts blob shadows
  // after opaque draws (2000) and before blended ones (3000).
  static std::array<Shader, 11> table = {
      Shader("Legacy Shaders/Diffuse", P::Lit, B::Opaque, true, 2000),
      Shader("Standard", P::Lit, B::Opaque, true, 2000),
      Shader("Unlit/Color", P::Unlit, B::Opaque, true, 2000),
      Shader("Unlit/Texture", P::Unlit, B::Opaque, true, 2000),
      Shader("Unlit/Transparent", P::Unlit, B::Alpha, false, 3000),
      Shader("Legacy Shaders/Transparent/Diffuse", P::Lit, B::Alpha, false, 3000),
      Shader("Particles/Alpha Blended", P::Particle, B::Alpha, false, 3000),
      Shader("Particles/Additive", P::Particle, B::Additive, false, 3000),
      Shader("Engine/BlobShadow", P::Unlit, B::Alpha, false, 2500),
      Shader("UI/Default", P::Ui, B::Alpha, false, 3000),
      Shader("UI/TutorialMask", P::UiMask, B::Alpha, false, 3000),
  };
  return table;
}
}  // namespace

Shader* Shader::Find(std::string_view name) {
  for (Shader& s : Shaders()) {
    if (s.name() == name) return &s;
  }
  LogWarning("no shader named '{}'", name);
  return nullptr;
}

Shader* Shader::Default() { return &Shaders()[0]; }

}  // namespace engine
