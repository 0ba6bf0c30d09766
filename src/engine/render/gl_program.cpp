#include "engine/render/gl_program.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gpu_garbage.h"

namespace engine {
namespace {

// Build stores the location of name i in locations_[i], so this order must match the uniform
// indices the class uses.
const char* const kUniformNames[GlProgram::kUniformCount] = {
    "uModel", "uViewProj", "uNormalMatrix", "uBend", "uColor", "uTexture", "uTexST",
    "uLightDir", "uLightColor", "uAmbient", "uProjection", "uCenter", "uHalfSize",
    "uCornerRadius", "uCanvasMap", "uTextures", "uViewOrigin"};

// The driver's log for a shader (glGetShaderiv, glGetShaderInfoLog) or a program.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
  GLint len = 0;
  // The length counts the closing NUL and is 0 when there is no log. The buffer gets at least one
  // byte either way.
  getIv(id, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  getLog(id, len, nullptr, log.data());
  return log;
}

// Returns a shader the caller must delete, or 0 with the driver's log in error and nothing left to
// free.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) *error = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The binary cache file: a header, then the driver's bytes.
struct BinaryHeader {
  // The struct is written and read as raw memory, 8 + 8 + 4 + 4 = 24 bytes. If the layout changes,
  // change kMagic too, so that older files are refused.
  char magic[8];
  uint64_t key;  // the driver and the sources it was made from
  uint32_t format;
  uint32_t length;
};
constexpr char kMagic[8] = {'R', 'V', 'N', 'P', 'R', 'O', 'G', '1'};
// 16 MiB, checked on saving and on loading, so a damaged length field cannot ask for a huge
// buffer.
constexpr uint32_t kMaxBinary = 16u << 20;

bool BinariesSupported() {
  // Program binaries are core from desktop GL 4.1 and GLES 3.0; older contexts need the extension.
  // A driver may still offer the calls with no formats, hence the count below.
  const bool core = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 : epoxy_gl_version() >= 30;
  if (!core && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// The driver strings are part of the hash, so a driver update makes old files miss and the sources
// are compiled again. The separator keeps text boundaries distinct: "ab" then "c" hashes unlike
// "a" then "bc".
uint64_t BinaryKey(const std::string& vs, const std::string& fs) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xFFu) * 1099511628211ull;  // a separator no text holds
  };
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const auto* text = reinterpret_cast<const char*>(glGetString(what));
    mix(text ? text : "");
  }
  mix(vs);
  mix(fs);
  return h;
}

// The program linked from the file, or 0 when the file is missing, was written for other
// sources or another driver, or the driver refuses it (then the caller compiles afresh).
GLuint LoadBinary(const std::filesystem::path& file, uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  BinaryHeader h{};
  if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return 0;
  // Checked before anything is allocated or handed to the driver. A key mismatch is the normal
  // result of an edited shader.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.length == 0 || h.length > kMaxBinary) {
    return 0;
  }
  std::vector<char> bytes(h.length);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, h.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
  GLint ok = 0;
  // The driver reports a binary it will not take through the link status, just like a failed link.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void SaveBinary(GLuint program, const std::filesystem::path& file, uint64_t key) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
  std::vector<char> bytes(static_cast<size_t>(length));
  GLenum format = 0;
  glGetProgramBinary(program, length, &length, &format, bytes.data());
  BinaryHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.format = format;
  h.length = static_cast<uint32_t>(length);
  // Written beside the file and renamed over it: a crash mid-write leaves the old one whole.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // User-only whatever the umask, like every file of the data folder.
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0600);
    bool ok = fd >= 0;
    for (const auto& [data, size] : {std::pair{reinterpret_cast<const char*>(&h), sizeof h},
                                     std::pair{static_cast<const char*>(bytes.data()),
                                               static_cast<size_t>(length)}}) {
      ok = ok && ::write(fd, data, size) == static_cast<ssize_t>(size);
    }
    if (fd >= 0) ::close(fd);
    if (!ok) {
      LogWarning("shader cache: cannot write {}", temp.string());
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) LogWarning("shader cache: cannot write {}: {}", file.string(), ec.message());
}

}  // namespace

// The generation check matters because ids are only meaningful in the context that made them: in a
// later one the same number could name another program.
GlProgram::~GlProgram() {
  // Programs die with the renderer, whose context is current then.
  if (id_ && GpuGarbage::contextLive() && generation_ == GpuGarbage::generation()) {
    glDeleteProgram(id_);
  }
}

// GLSL wants #version first, so the sources must not carry their own. GLES fragment shaders have
// no default float precision, so it is set here.
std::string GlProgram::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource, std::string* error,
                      const std::filesystem::path& binaryCache) {
  name_ = name;
  const bool gles = epoxy_is_desktop_gl() == 0;
  const std::string vsText = Header(gles) + vertexSource, fsText = Header(gles) + fragmentSource;
  const bool cache = !binaryCache.empty() && BinariesSupported();
  const uint64_t key = cache ? BinaryKey(vsText, fsText) : 0;
  GLuint program = cache ? LoadBinary(binaryCache, key) : 0;
  if (!program) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vsText, &log);
    if (!vs) {
      if (error) *error = name + ".vert: " + log;
      return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText, &log);
    if (!fs) {
      glDeleteShader(vs);
      if (error) *error = name + ".frag: " + log;
      return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint has to be set before linking to affect the binary.
    if (cache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // The shaders stay attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      if (error) *error = name + " (link): " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
      glDeleteProgram(program);
      return false;
    }
    if (cache) SaveBinary(program, binaryCache, key);
  }
  // Reached only with a linked program, so a failed Build leaves id_ and the locations as they
  // were.
  id_ = program;
  generation_ = GpuGarbage::generation();
  // A uniform the program does not use gets -1, which glUniform calls silently ignore, so one name
  // list serves every shader.
  for (int i = 0; i < kUniformCount; ++i) locations_[i] = glGetUniformLocation(program, kUniformNames[i]);
  return true;
}

}  // namespace engine
