// Linked GL programs kept between launches: a matching file is loaded as it is, anything else is
// compiled afresh and written over.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/gl_program.h"
#include "engine/render/shader_library.h"
#include "gl_test_context.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class ProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    dir_ = fs::temp_directory_path() / ("rovanta-programs-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const fs::path shaders = ShaderLibrary::ShaderFolder();
    vs_ = Read(shaders / "world.vert");
    fs_ = Read(shaders / "lit.frag");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Builds the lit program with the cache file; its uColor location (a working program has one).
  int Build(const std::string& fragment) {
    GlProgram program;
    std::string error;
    EXPECT_TRUE(program.Build("lit", vs_, fragment, &error, file())) << error;
    return program.location(GlProgram::kColor);
  }
  fs::path file() const { return dir_ / "lit.glprogram"; }
  // Marks the file old, so a rewrite shows.
  void Age() {
    fs::last_write_time(file(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  bool Rewritten() const {
    return fs::last_write_time(file()) > fs::file_time_type::clock::now() - std::chrono::minutes(1);
  }

  rendertest::GlTestContext gl_{64, 64};
  fs::path dir_;
  std::string vs_, fs_;
};

TEST_F(ProgramCacheTest, AMatchingFileIsLoadedAsItIsAndAnythingElseIsCompiledOver) {
  const int compiled = Build(fs_);
  ASSERT_GE(compiled, 0);
  ASSERT_TRUE(fs::exists(file())) << "written after the first link";
  const std::string good = Read(file());

  Age();
  EXPECT_EQ(Build(fs_), compiled) << "the loaded program answers like the compiled one";
  EXPECT_FALSE(Rewritten()) << "a matching file is used, not written again";

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string otherPayload = good;
  for (size_t i = 24; i < otherPayload.size(); ++i) otherPayload[i] = static_cast<char>(i * 7);
  const Case damaged[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"garbage after a good header", otherPayload},
      {"not ours", std::string(64, 'x')},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    Write(file(), c.bytes);
    Age();
    EXPECT_EQ(Build(fs_), compiled);
    EXPECT_TRUE(Rewritten());
    EXPECT_EQ(Read(file()).size(), good.size()) << "compiled over with a whole program";
  }

  // Other sources make another program: the old file does not stand in for it.
  Age();
  EXPECT_GE(Build(fs_ + "\n// changed\n"), 0);
  EXPECT_TRUE(Rewritten());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ProgramCacheTest, TheCacheFileIsUserOnlyWhateverTheUmask) {
  const mode_t old = ::umask(0);
  Build(fs_);
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace engine
