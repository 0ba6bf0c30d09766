#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include "engine/render/gpu_garbage.h"

namespace engine {
namespace {

const char* const kUniformNames[GlProgram::kUniformCount] = {
    "uModel", "uViewProj", "uNormalMatrix", "uBend", "uColor", "uTexture", "uUseTexture", "uTexST",
    "uLightDir", "uLightColor", "uAmbient", "uProjection", "uMode", "uCenter", "uHalfSize",
    "uCornerRadius", "uCanvasMap"};

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    if (error) *error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  // Programs die with the renderer, whose context is current then.
  if (id_ && GpuGarbage::contextLive() && generation_ == GpuGarbage::generation()) {
    glDeleteProgram(id_);
  }
}

std::string GlProgram::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource, std::string* error) {
  name_ = name;
  const bool gles = epoxy_is_desktop_gl() == 0;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, Header(gles) + vertexSource, &log);
  if (!vs) {
    if (error) *error = name + ".vert: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(gles) + fragmentSource, &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = name + ".frag: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string linkLog(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(program, len, nullptr, linkLog.data());
    if (error) *error = name + " (link): " + linkLog;
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  generation_ = GpuGarbage::generation();
  for (int i = 0; i < kUniformCount; ++i) locations_[i] = glGetUniformLocation(program, kUniformNames[i]);
  return true;
}

}  // namespace engine
