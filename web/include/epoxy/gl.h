#pragma once
// WebGL2 is OpenGL ES 3.0: the web build calls it straight through emscripten's GLES3 headers
// in place of the desktop loader. The game's shaders already have a "#version 300 es" path.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
// No extension the game asks about (program binaries) exists in WebGL2.
inline bool epoxy_has_gl_extension(const char*) { return false; }
