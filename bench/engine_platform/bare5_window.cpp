// The second start-up yardstick: a bare SDL2 + GL 3.3 window of the game's size that, in its
// first frame, builds and draws the five draw states a hub frame needs: one lit, textured,
// depth-tested program fed in two vertex layouts (about 8k triangles) and three blended UI
// programs of 1, 2 and 4 texture slots (about 120 quads, images and distance-field text). A
// software GL driver generates code for each new state at its first draw, so this is what the
// driver alone costs for such a frame. SDL and GL calls only, nothing of the engine.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "support/bare_gl_window.h"

namespace {

// The viewport, the perspective's aspect ratio and the UI's orthographic matrix all derive from
// this pair, so they stay consistent if the shared size changes.
constexpr int kWidth = benchsupport::kBareWidth, kHeight = benchsupport::kBareHeight;

// The text carries no #version line because Program puts one in front. The locations 0 to 3 are
// fixed here, and the vertex arrays in main must use the same numbers.
const char* kLitVert = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
})";

// The ambient term grows with the normal's y, from 0.70 of its colour for a face pointing down to
// 1.0 for one pointing up. uLightDir points towards the light and is not normalised here, so the
// caller must pass roughly unit length; main's (0.3, 0.85, 0.42) has length 0.994.
const char* kLitFrag = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDir), 0.0);
  vec3 ambient = vec3(0.35, 0.38, 0.45) * (0.85 + 0.15 * n.y);
  fragColor = vec4(base.rgb * (ambient + vec3(0.9) * diffuse), base.a);
})";

// aSlotMode packs the texture slot in x and the shading mode in y. Both are passed on as flat
// because integer outputs cannot be interpolated across a triangle.
const char* kUiVert = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec2 aSlotMode;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSlot = int(aSlotMode.x);
  vMode = int(aSlotMode.y);
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
})";

// SLOTS comes from the defines handed to Program. Slots are picked by an if chain because GLSL
// 3.30 only lets a sampler array be indexed by a constant expression. The last block names
// elements 2 and 3 together, so SLOTS has to be 1, 2 or at least 4. Mode 1 reads red as a distance
// with the glyph's edge at 0.5; the 1e-4 floor keeps the two smoothstep edges apart where the
// distance is flat. Colour and alpha are scaled together, so the result stays premultiplied.
const char* kUiFrag = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
flat in int vMode;
uniform sampler2D uTextures[SLOTS];
out vec4 fragColor;
vec4 SampleSlot(int slot, vec2 uv) {
#if SLOTS > 1
  if (slot == 1) return texture(uTextures[1], uv);
#endif
#if SLOTS > 2
  if (slot == 2) return texture(uTextures[2], uv);
  if (slot == 3) return texture(uTextures[3], uv);
#endif
  return texture(uTextures[0], uv);
}
void main() {
  vec4 t = SampleSlot(vSlot, vUv);
  if (vMode == 1) {
    float d = t.r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    fragColor = vColor * smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    fragColor = t * vColor;
  }
})";

// Compile status is not queried on its own: a shader that failed to compile makes the link fail,
// and that log goes to stderr. The program name is returned either way.
GLuint Program(const std::string& defines, const char* vert, const char* frag) {
  // GLSL wants #version before anything else but comments and white space, so the defines follow
  // it.
  const std::string header = "#version 330 core\n" + defines;
  GLuint program = glCreateProgram();
  for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vert}, std::pair{GL_FRAGMENT_SHADER, frag}}) {
    const std::string source = header + text;
    const char* s = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &s, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Deleting an attached shader only marks it; GL keeps it until the program lets go of it.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "link: %s\n", log);
  }
  return program;
}

// A power-of-two texture with its mipmaps made on the CPU (as the game sends its sprites).
GLuint Texture(int size, int seed, bool red) {
  const int channels = red ? 1 : 4;
  std::vector<uint8_t> level(static_cast<size_t>(size) * size * channels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Gives a repeatable pattern that differs by seed and channel. With seed 0, x = 2, y = 3,
        // c = 1 it is (6 + 18) ^ 6 = 30; larger results wrap to a byte.
        level[(static_cast<size_t>(y) * size + x) * channels + c] =
            static_cast<uint8_t>(((x * (3 + seed) + y * (5 + c)) ^ (x * y)) & 0xFF);
      }
    }
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel row whose width is no
  // multiple of 4 would be read as if padded.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = red ? GL_RED : GL_RGBA, internal = red ? GL_R8 : GL_RGBA8;
  int s = size;
  // A size of 256 uploads nine levels, 256 down to 1, and then s becomes 0 and ends the loop. The
  // chain must reach 1 x 1, or the mipmapped filter below would find the texture incomplete.
  for (int lod = 0; s >= 1; ++lod, s /= 2) {
    glTexImage2D(GL_TEXTURE_2D, lod, static_cast<GLint>(internal), s, s, 0, format, GL_UNSIGNED_BYTE, level.data());
    if (red) break;  // the glyph atlas has no mipmaps
    const int half = std::max(s / 2, 1);
    std::vector<uint8_t> next(static_cast<size_t>(half) * half * channels);
    for (int y = 0; y < half; ++y) {
      for (int x = 0; x < half; ++x) {
        for (int c = 0; c < channels; ++c) {
          // The clamp matters at s = 1, where 2 * x + 1 would otherwise read past the only texel.
          auto at = [&](int xx, int yy) {
            return level[(static_cast<size_t>(std::min(yy, s - 1)) * s + std::min(xx, s - 1)) * channels + c];
          };
          // The + 2 rounds the average to nearest: texels 1, 2, 2, 2 give 9 / 4 = 2 rather than 1.
          // The sum is taken in int, so four bytes cannot overflow it.
          next[(static_cast<size_t>(y) * half + x) * channels + c] = static_cast<uint8_t>(
              (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
        }
      }
    }
    // The halved level becomes both the next upload and the source of the next halving, so its
    // side must equal the s of the next pass.
    level.swap(next);
  }
  // The red texture has level 0 only, so it needs a filter that reads no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, red ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, red ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, red ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  return name;
}

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// A rolling ground of n x n quads (2 n^2 triangles) around the origin.
void Ground(int n, float size, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
  // Quads share their corners, hence n + 1 vertices a side: n = 64 gives 65 x 65 = 4225.
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      const float fx = (x / float(n) - 0.5f) * size, fz = (z / float(n) - 0.5f) * size;
      // The factors 0.21 and 0.15 in the normal are this height's slopes, 0.3 * 0.7 and 0.3 * 0.5,
      // without the other axis's wave. The normal is therefore approximate and not of unit length;
      // the fragment shader normalises it. The uv runs past 1, repeating the texture every four
      // quads.
      const float h = 0.3f * std::sin(fx * 0.7f) * std::cos(fz * 0.5f);
      MeshVertex v{{fx, h, fz}, {-0.21f * std::cos(fx * 0.7f), 1.f, 0.15f * std::sin(fz * 0.5f)},
                   {x / 4.f, z / 4.f}, {uint8_t(180 + x % 60), 220, uint8_t(160 + z % 80), 255}};
      vertices.push_back(v);
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Both triangles wind counter-clockwise seen from above, which keeps the top side when
      // culling is on. For n = 64, z = 1, x = 0 the corners are 65, 66, 130 and 131.
      const uint32_t a = static_cast<uint32_t>(z * (n + 1) + x), b = a + 1, c = a + n + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
}

// The fields take 22 bytes, but float alignment rounds the struct to 24, so the stride has to come
// from sizeof.
struct UiVertex {
  float position[2];
  float uv[2];
  uint8_t color[4];
  uint8_t slotMode[2];
};

// Appends six unindexed vertices, which the draw ranges in main count on. The same value fills
// colour and alpha, a premultiplied translucent white: 200 for slot 0, 230 for slot 3. Slots above
// 5 would wrap the byte.
void Quad(std::vector<UiVertex>& out, float x, float y, float w, float h, uint8_t slot, uint8_t mode) {
  const uint8_t a = static_cast<uint8_t>(200 + slot * 10);
  const UiVertex c[4] = {{{x, y}, {0, 0}, {a, a, a, a}, {slot, mode}},
                         {{x + w, y}, {1, 0}, {a, a, a, a}, {slot, mode}},
                         {{x + w, y + h}, {1, 1}, {a, a, a, a}, {slot, mode}},
                         {{x, y + h}, {0, 1}, {a, a, a, a}, {slot, mode}}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(c[i]);
}

// Writes a column-major matrix for a camera looking down -z. The -1 in m[11] puts the view
// distance into w, and depth runs from -1 at zNear to 1 at zFar. zNear must be above 0 and differ
// from zFar.
void Mat4Perspective(float* m, float fovY, float aspect, float zNear, float zFar) {
  const float f = 1.f / std::tan(fovY / 2.f);
  for (int i = 0; i < 16; ++i) m[i] = 0.f;
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (zFar + zNear) / (zNear - zFar);
  m[11] = -1.f;
  m[14] = 2.f * zFar * zNear / (zNear - zFar);
}

}  // namespace

int main(int, char**) {
  SDL_GLContext context = nullptr;
  SDL_Window* window = benchsupport::OpenBareWindow("bare5", &context);
  if (!window) return 1;

  const GLuint lit = Program("", kLitVert, kLitFrag);
  GLuint ui[3];
  const int slots[3] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) ui[i] = Program("#define SLOTS " + std::to_string(slots[i]) + "\n", kUiVert, kUiFrag);
  const GLuint ground = Texture(256, 0, false);
  const GLuint sprites[3] = {Texture(128, 1, false), Texture(128, 2, false), Texture(64, 3, false)};
  const GLuint glyphs = Texture(512, 4, true);

  // Two meshes of 64 x 32 quads each (8192 triangles in all), one per vertex layout: the
  // interleaved mesh layout, and positions apart from the rest with the colour a constant.
  std::vector<MeshVertex> meshVertices;
  std::vector<uint32_t> meshIndices;
  Ground(64, 40.f, meshVertices, meshIndices);
  // 64 x 64 quads make 24576 indices, so each half is 12288: the first covers grid rows 0 to 31,
  // the second rows 32 to 63.
  const GLsizei halfIndices = static_cast<GLsizei>(meshIndices.size() / 2);
  GLuint vao[2], vbo[3], ibo = 0;
  glGenVertexArrays(2, vao);
  glGenBuffers(3, vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao[0]);
  glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshVertices.size() * sizeof(MeshVertex)),
               meshVertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE maps the bytes 0..255 to 0..1 for the shader's vec4.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // The index buffer binding belongs to the bound vertex array, so it is made here for vao[0] and
  // again below for vao[1].
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshIndices.size() * sizeof(uint32_t)),
               meshIndices.data(), GL_STATIC_DRAW);
  std::vector<float> positions;
  for (const MeshVertex& v : meshVertices) positions.insert(positions.end(), v.position, v.position + 3);
  glBindVertexArray(vao[1]);
  glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Attribute 0 keeps reading vbo[1]: each pointer call records the buffer bound at that moment,
  // so this rebinding affects only the attributes that follow.
  glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Attribute 3 stays disabled in vao[1], so each vertex takes this constant. The value is context
  // state, not part of the vertex array.
  glVertexAttrib4f(3, 0.9f, 0.85f, 0.8f, 1.f);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);

  // 120 UI quads: 40 for each program, images and text mixed over its slots.
  std::vector<UiVertex> uiVertices;
  for (int program = 0; program < 3; ++program) {
    for (int i = 0; i < 40; ++i) {
      // Slots cycle through the program's count, so with four slots ten of the forty quads are
      // text and thirty are images.
      const uint8_t slot = static_cast<uint8_t>(i % slots[program]);
      const uint8_t mode = program > 0 && slot == 0 ? 1 : 0;  // slot 0 holds the glyphs there
      Quad(uiVertices, 20.f + (i % 8) * 62.f, 60.f + program * 300.f + (i / 8) * 52.f, 56.f, 44.f, slot, mode);
    }
  }
  GLuint uiVao = 0, uiVbo = 0;
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
               GL_STREAM_DRAW);
  const GLsizei uiStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 2, GL_UNSIGNED_BYTE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, slotMode)));

  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.5f, 0.75f, 0.9f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The 3D pass: depth-tested, opaque.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glUseProgram(lit);
  float proj[16];
  Mat4Perspective(proj, 0.9f, float(kWidth) / kHeight, 0.3f, 200.f);
  // Looking down the ground from 6 units up and 14 back, tilted 25 degrees.
  const float tilt = 0.436f, c = std::cos(tilt), s = std::sin(tilt);
  // Column-major, with the last column being the rotated, negated eye position (0, 6, 14). It
  // comes to about (0, 0.47, -15.2), so the origin lies some 15 units ahead, a little above the
  // centre.
  const float view[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, -6.f * c + 14.f * s, -6.f * s - 14.f * c, 1};
  float viewProj[16];
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.f;
      // Element (row, col) of proj * view, so a point goes through the view first. Both inputs and
      // the result are column-major, which is why the uploads pass GL_FALSE for transpose.
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + row] * view[col * 4 + k];
      viewProj[col * 4 + row] = sum;
    }
  }
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(lit, "uModel"), 1, GL_FALSE, identity);
  glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProj"), 1, GL_FALSE, viewProj);
  // Identity is right only while uModel has no rotation or uneven scale.
  glUniformMatrix3fv(glGetUniformLocation(lit, "uNormalMatrix"), 1, GL_FALSE, normalMatrix);
  glUniform3f(glGetUniformLocation(lit, "uLightDir"), 0.3f, 0.85f, 0.42f);
  glUniform1i(glGetUniformLocation(lit, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, ground);
  for (int layout = 0; layout < 2; ++layout) {
    glBindVertexArray(vao[layout]);
    // The last argument is a byte offset into the bound index buffer: 0 for the first half, 12288
    // * 4 = 49152 for the second.
    glDrawElements(GL_TRIANGLES, halfIndices, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(layout) * halfIndices * sizeof(uint32_t)));
  }

  // The UI pass: blended, premultiplied, no depth.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao);
  // Maps x from 0..kWidth and y from 0..kHeight to -1..1, with the origin at the lower left and y
  // upwards.
  const float ortho[16] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  for (int program = 0; program < 3; ++program) {
    glUseProgram(ui[program]);
    // Uniform values are kept per program, so the projection and the sampler units are set again
    // for each one.
    glUniformMatrix4fv(glGetUniformLocation(ui[program], "uProjection"), 1, GL_FALSE, ortho);
    for (int slot = 0; slot < slots[program]; ++slot) {
      const std::string name = "uTextures[" + std::to_string(slot) + "]";
      glUniform1i(glGetUniformLocation(ui[program], name.c_str()), slot);
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + slot));
      // This condition must match the one that chose mode 1 for the quads, or glyphs would be
      // drawn as images. Slot 3 wraps round to sprites[0].
      glBindTexture(GL_TEXTURE_2D, program > 0 && slot == 0 ? glyphs : sprites[slot % 3]);
    }
    // 40 quads of 6 vertices make 240 per program, stored in program order, so the third starts at
    // vertex 480.
    glDrawArrays(GL_TRIANGLES, program * 240, 240);
  }

  benchsupport::ShowFirstFrame(window);
  // Errors stay recorded until asked for, so one query covers the set-up and the frame. It has to
  // come before the context is closed, and it does not change the exit status.
  if (glGetError() != GL_NO_ERROR) std::fprintf(stderr, "GL error in the frame\n");
  benchsupport::CloseBareWindow(window, context);
  return 0;
}
