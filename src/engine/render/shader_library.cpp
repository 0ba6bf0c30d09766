/*
 * Finds the folder of GLSL sources, builds a GL program for each entry of a table plus variants of
 * the UI program with other slot counts, and hands them out by kind or by slot count. Load has to
 * succeed before Get or Ui is called, because both dereference pointers that it fills. programs_
 * and uiShort_ own the programs, while ui_ only points into them.
 */
#include "engine/render/shader_library.h"

#include "engine/core/file_safety.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Only a failure to open gives false; an empty file reads as an empty string and returns true.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

std::filesystem::path ShaderLibrary::ShaderFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Looks for one known file, so a folder without shaders is passed over; with ec, a file system
  // error counts as not found instead of throwing.
  auto has = [&](const fs::path& assets) {
    return !assets.empty() && fs::exists(assets / "shaders" / "world.vert", ec);
  };
  if (const char* env = std::getenv("ROVANTA_ASSETS"); env && has(env)) return fs::path(env) / "shaders";
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // ec must be tested before has runs, since has writes its own result into the same variable.
  if (!ec && has(exe.parent_path() / "assets")) return exe.parent_path() / "assets" / "shaders";
#ifdef ROVANTA_SOURCE_ASSETS
  if (has(ROVANTA_SOURCE_ASSETS)) return fs::path(ROVANTA_SOURCE_ASSETS) / "shaders";
#endif
  return {};
}

bool ShaderLibrary::Load(std::string* error) {
  const std::filesystem::path folder = ShaderFolder();
  if (folder.empty()) {
    if (error) *error = "no shader folder found (looked for assets/shaders/world.vert)";
    return false;
  }
  struct Entry {
    Shader::Program program;
    const char* name;
    const char* vert;
    const char* frag;
  };
  const Entry entries[] = {
      {Shader::Program::Lit, "lit", "world.vert", "lit.frag"},
      {Shader::Program::Unlit, "unlit", "world.vert", "unlit.frag"},
      {Shader::Program::Ui, "ui", "ui.vert", "ui.frag"},
      {Shader::Program::UiMask, "ui_mask", "ui.vert", "ui_mask.frag"},
  };
  // Only the cache folder itself is made: its parent (the data folder) is made, with its
  // access rights, by whoever owns it. Without a folder every program is compiled.
  std::error_code ec;
  if (!binaryCacheDir.empty() && std::filesystem::is_directory(binaryCacheDir.parent_path(), ec)) {
    MakeUserOnlyFolder(binaryCacheDir);  // user-only whatever the umask, tightened if it exists
  }
  auto build = [&](const char* name, const char* vert, const char* frag, const std::string& defines,
                   std::unique_ptr<GlProgram>& out) {
    std::string vs, fs;
    if (!ReadFile(folder / vert, vs) || !ReadFile(folder / frag, fs)) {
      if (error) *error = "cannot read " + (folder / vert).string() + " or " + frag;
      return false;
    }
    // The slot is filled before the build runs, so a non-null pointer doesn't prove that the
    // program was built; Load's result does.
    out = std::make_unique<GlProgram>();
    // The name picks the cache file, so each variant needs its own.
    const std::filesystem::path cache =
        binaryCacheDir.empty() ? std::filesystem::path() : binaryCacheDir / (std::string(name) + ".glprogram");
    // The defines precede the fragment source only; the vertex source is passed without them.
    return out->Build(name, vs, defines + fs, error, cache);
  };
  for (const Entry& e : entries) {
    const bool ui = e.program == Shader::Program::Ui;
    if (!build(e.name, e.vert, e.frag, ui ? "#define UI_SLOTS 8\n" : "", programs_[static_cast<int>(e.program)])) {
      return false;
    }
  }
  for (size_t i = 0; i < uiShort_.size(); ++i) {
    const int slots = kUiSlotCounts[i];
    const std::string name = "ui" + std::to_string(slots);
    if (!build(name.c_str(), "ui.vert", "ui.frag", "#define UI_SLOTS " + std::to_string(slots) + "\n", uiShort_[i])) {
      return false;
    }
    ui_[i] = uiShort_[i].get();
  }
  // The 8-slot program is shared with Get rather than built twice.
  ui_[3] = programs_[static_cast<int>(Shader::Program::Ui)].get();
  return true;
}

// Relies on ui_ and kUiSlotCounts having the same order; a count with no match gets the last
// entry.
GlProgram& ShaderLibrary::Ui(int slots) {
  const int wanted = UiSlotsFor(slots);
  for (size_t i = 0; i < ui_.size(); ++i) {
    if (kUiSlotCounts[i] == wanted) return *ui_[i];
  }
  return *ui_.back();
}

GlProgram& ShaderLibrary::Get(Shader::Program program) {
  // Particles draw with the unlit program (their vertices carry colour and are in world space).
  if (program == Shader::Program::Particle) program = Shader::Program::Unlit;
  // Load's table has no Particle entry, so indexing with it unmapped would dereference a null
  // pointer.
  return *programs_[static_cast<int>(program)];
}

}  // namespace engine
