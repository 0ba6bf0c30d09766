#pragma once
// A named way of drawing a material: which GL program, blending, depth writes and the default
// draw order. Shaders are found by name ("Legacy Shaders/Diffuse", "Unlit/Transparent", ...).

#include <string>
#include <string_view>

namespace engine {

class Shader {
 public:
  enum class Program { Lit, Unlit, Particle, Ui, UiMask };
  enum class Blend { Opaque, Alpha, Additive };

  // nullptr (and a log line) for an unknown name.
  static Shader* Find(std::string_view name);
  // The shader materials get when none is named: "Legacy Shaders/Diffuse".
  static Shader* Default();

  const std::string& name() const { return name_; }
  Program program() const { return program_; }
  Blend blend() const { return blend_; }
  bool depthWrite() const { return depthWrite_; }
  // Opaque draws at 2000, blended ones at 3000 (drawn after, back to front).
  int renderQueue() const { return renderQueue_; }

  Shader(std::string name, Program program, Blend blend, bool depthWrite, int queue)
      : name_(std::move(name)), program_(program), blend_(blend), depthWrite_(depthWrite),
        renderQueue_(queue) {}

 private:
  std::string name_;
  Program program_;
  Blend blend_;
  bool depthWrite_;
  int renderQueue_;
};

}  // namespace engine
