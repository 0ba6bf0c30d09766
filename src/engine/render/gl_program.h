#pragma once
// One linked GL program made from a vertex and a fragment source written in the GLSL subset
// shared by desktop GL 3.3 core and GLES 3.0; the version line is prepended here. Uniform
// locations are looked up once, by a fixed list of names. Linked programs may be kept between
// launches in a binary cache file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class GlProgram {
 public:
  // Every uniform any of the engine's programs uses; absent ones have location -1.
  enum Uniform {
    kModel, kViewProj, kNormalMatrix, kBend, kColor, kTexture, kTexST, kLightDir,
    kLightColor, kAmbient, kProjection, kCenter, kHalfSize, kCornerRadius, kCanvasMap, kTextures,
    kViewOrigin, kUniformCount
  };

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false with the driver's log in `error`. With a
  // binary cache file the linked program is loaded from it when this driver wrote it from
  // these sources (skipping the compiler, a good part of a launch), and written to it otherwise.
  bool Build(const std::string& name, const std::string& vertexSource,
             const std::string& fragmentSource, std::string* error,
             const std::filesystem::path& binaryCache = {});
  // The version header used for this context (GLES or desktop).
  static std::string Header(bool gles);

  uint32_t id() const { return id_; }
  int location(Uniform u) const { return locations_[u]; }
  const std::string& name() const { return name_; }

 private:
  uint32_t id_ = 0;
  uint64_t generation_ = 0;
  std::string name_;
  std::array<int, kUniformCount> locations_{};
};

}  // namespace engine
