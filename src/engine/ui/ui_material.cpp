/*
 * Keeps shader parameters in two separate maps, so a vector and a float may share a name, and
 * reading an unset one adds no entry.
 */
#include "engine/ui/ui_material.h"

namespace engine {

void UiMaterial::SetVector(const std::string& name, const Vector4& value) {
  vectors_[name] = value;
}

void UiMaterial::SetFloat(const std::string& name, float value) { floats_[name] = value; }

Vector4 UiMaterial::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4(0.f) : it->second;
}

float UiMaterial::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

}  // namespace engine
