#pragma once
// A UI image: a sprite (by id) tinted by the colour, optionally filled only in part (a gauge),
// drawn by its material. An image with no sprite is a plain rectangle of its colour.

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_material.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  // Sprite id as the resources name it; empty for none.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string id) {
    sprite_ = std::move(id);
    ++spriteChanges_;
  }
  // Grows with every SetSprite: the renderer keeps the sprite it looked up while this holds.
  uint32_t spriteChanges() const { return spriteChanges_; }

  // The fill applies to Filled images: the share of the image shown, clamped to [0, 1].
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
  // the top. Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // The shown share as the renderer should draw it: fillAmount for Filled images, else 1.
  float visibleFill() const { return type_ == Type::Filled ? fillAmount_ : 1.f; }

  UiMaterial& material() { return material_; }
  const UiMaterial& material() const { return material_; }

 private:
  std::string sprite_;
  uint32_t spriteChanges_ = 0;
  Type type_ = Type::Simple;
  float fillAmount_ = 1.f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  UiMaterial material_;
};

}  // namespace engine
