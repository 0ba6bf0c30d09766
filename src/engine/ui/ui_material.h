#pragma once
// The material of a UI image: which shader draws it and its parameters by name. Game code sets
// the parameters (a tutorial mask's hole centre and half sizes); the renderer reads them.

#include <map>
#include <string>

#include "engine/math/math.h"

namespace engine {

class UiMaterial {
 public:
  // Empty: the default UI shader (sprite times colour).
  const std::string& shader() const { return shader_; }
  void SetShader(std::string name) { shader_ = std::move(name); }

  void SetVector(const std::string& name, const Vector4& value);
  void SetFloat(const std::string& name, float value);
  // A parameter never set reads as zero.
  Vector4 GetVector(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool HasVector(const std::string& name) const { return vectors_.count(name) > 0; }
  bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
  const std::map<std::string, Vector4>& vectors() const { return vectors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::string shader_;
  std::map<std::string, Vector4> vectors_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
