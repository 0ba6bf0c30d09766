#pragma once
// The engine's GL programs, compiled from assets/shaders/ when the renderer starts. The asset
// folder is ROVANTA_ASSETS, else "assets" next to the executable, else the source tree's.

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "engine/render/gl_program.h"
#include "engine/render/shader.h"

namespace engine {

class ShaderLibrary {
 public:
  // Compiles every program; false with a message naming the file on failure.
  bool Load(std::string* error);
  GlProgram& Get(Shader::Program program);
  // The UI image and text program built for the fewest texture slots that hold `slots`
  // (1, 2, 4 or 8; Get(Program::Ui) is the 8-slot one). A software rasteriser runs every
  // branch of the slot chain for every pixel, so a batch with few textures takes a short chain.
  GlProgram& Ui(int slots);
  static constexpr int kUiSlotCounts[] = {1, 2, 4, 8};
  // The slots of the program Ui(textures) gives.
  static constexpr int UiSlotsFor(int textures) {
    for (int slots : kUiSlotCounts) {
      if (textures <= slots) return slots;
    }
    return kUiSlotCounts[std::size(kUiSlotCounts) - 1];
  }

  // The folder holding the shader sources (empty when none is found).
  static std::filesystem::path ShaderFolder();
  // Where linked programs are kept between launches, one file each (empty: nowhere, every
  // launch compiles). A stale or damaged file is compiled over.
  static inline std::filesystem::path binaryCacheDir;

 private:
  static constexpr int kPrograms = 5;
  std::array<std::unique_ptr<GlProgram>, kPrograms> programs_;
  std::array<GlProgram*, 4> ui_{};  // by kUiSlotCounts
  std::array<std::unique_ptr<GlProgram>, 3> uiShort_;  // the 1-, 2- and 4-slot programs
};

}  // namespace engine
