#pragma once
// What a renderer draws a mesh with: a shader, a colour, an optional texture and named float
// and vector parameters ("_Center", "_SliderX", ...). Shared by many renderers unless cloned.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  explicit Material(Shader* shader = nullptr, const Vector4& color = Vector4(1.f));
  // A copy with its own parameters (what MeshRenderer::material() hands out).
  std::shared_ptr<Material> Clone() const;

  Shader* shader() const { return shader_; }
  // A null shader keeps the current one.
  void SetShader(Shader* shader);

  Vector4 color() const { return color_; }
  void SetColor(const Vector4& color) { color_ = color; }
  TexturePtr mainTexture;
  Vector2 mainTextureScale{1.f};
  Vector2 mainTextureOffset{0.f};

  // Draw order; defaults to the shader's. Lower first.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // Named parameters. "_Color" is the material colour.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  void SetColor(std::string_view name, const Vector4& value);
  Vector4 GetColor(std::string_view name) const { return GetVector(name); }
  bool HasProperty(std::string_view name) const;

  // Process-unique, stable: draws sort by it to batch state changes.
  uint64_t id() const { return id_; }

 private:
  struct Param {
    std::string name;
    Vector4 value;
  };
  Param* FindParam(std::string_view name);
  const Param* FindParam(std::string_view name) const;

  Shader* shader_;
  Vector4 color_;
  int renderQueue_ = -1;
  std::vector<Param> params_;
  uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
