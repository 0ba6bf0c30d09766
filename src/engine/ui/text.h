#pragma once
// A UI label: a string drawn in the element's rectangle at a font size, colour and alignment.
// Labels take no pointer hits unless asked to, so a label over a button never hides it.
// With best fit on, the label draws at the largest whole size from fontSize() down to
// minFontSize() at which its text fits the rectangle (see TextLayout::FittedSize).

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Canvas units (the glyph height the renderer draws at scale 1).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  // The smallest size best fit may shrink to; never above fontSize().
  int minFontSize() const { return minFontSize_ < fontSize_ ? minFontSize_ : fontSize_; }
  void SetMinFontSize(int size) { minFontSize_ = size < 1 ? 1 : size; }

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bold_ = false;
  bool bestFit_ = false;
  int minFontSize_ = 1;
};

}  // namespace engine
