/*
 * Stores a material's shader, colour and named parameters. Float, vector and colour setters all
 * end in SetVector, which sends "_Color" to the colour field and the rest to a small list searched
 * in order.
 */
#include "engine/render/material.h"

#include <atomic>

namespace engine {
namespace {
// Starts at 1 and is atomic, so materials made on different threads still get distinct ids.
uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Material::Material(Shader* shader, const Vector4& color)
    : shader_(shader ? shader : Shader::Default()), color_(color), id_(NextId()) {}

// The constructor gives the copy a fresh id. The texture pointer is shared with the original,
// while the parameter list is copied. A new field has to be added here too.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(shader_, color_);
  m->mainTexture = mainTexture;
  m->mainTextureScale = mainTextureScale;
  m->mainTextureOffset = mainTextureOffset;
  m->renderQueue_ = renderQueue_;
  m->params_ = params_;
  return m;
}

void Material::SetShader(Shader* shader) {
  if (shader) shader_ = shader;
}

// The pointer is good only until params_ grows.
Material::Param* Material::FindParam(std::string_view name) {
  for (Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Material::Param* Material::FindParam(std::string_view name) const {
  for (const Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// A float lives in x with the other components zeroed, so GetFloat on a vector parameter returns
// its x.
void Material::SetFloat(std::string_view name, float value) {
  SetVector(name, Vector4(value, 0.f, 0.f, 0.f));
}

float Material::GetFloat(std::string_view name) const { return GetVector(name).x; }

void Material::SetVector(std::string_view name, const Vector4& value) {
  if (name == "_Color") {
    color_ = value;
    return;
  }
  if (Param* p = FindParam(name)) {
    p->value = value;
    return;
  }
  params_.push_back({std::string(name), value});
}

Vector4 Material::GetVector(std::string_view name) const {
  if (name == "_Color") return color_;
  const Param* p = FindParam(name);
  // An unset name reads as zero; HasProperty tells that apart from a stored zero.
  return p ? p->value : Vector4(0.f);
}

void Material::SetColor(std::string_view name, const Vector4& value) { SetVector(name, value); }

bool Material::HasProperty(std::string_view name) const {
  return name == "_Color" || FindParam(name) != nullptr;
}

}  // namespace engine
