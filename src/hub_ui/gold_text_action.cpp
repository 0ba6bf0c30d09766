/*
 * Flashes a gold label: the colour changes at once, then a tween sequence swells it, shrinks it
 * and finally restores white.
 */
#include "hub_ui/gold_text_action.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"

namespace Rovanta {

namespace {
constexpr float kSwellScale = 1.3f;
constexpr float kSwellSeconds = 0.2f;
}  // namespace

void GoldTextAction(engine::Text* text, bool isAdd) {
  if (!text) return;
  text->SetColor(isAdd ? engine::Color::Green() : engine::Color::Red());
  engine::Transform* rect = text->transform();
  // The callback runs about 0.4 s later, so it checks a Ref instead of relying on the raw pointer.
  engine::Ref<engine::Text> label = text;
  // Linked to the label: a HUD torn down mid-flash takes its sequences with it.
  engine::DOTween::Sequence()
      .Append(engine::DOScale(rect, kSwellScale, kSwellSeconds))
      .Append(engine::DOScale(rect, 1.f, kSwellSeconds))
      .AppendCallback([label] {
        if (label) label->SetColor(engine::Color::White());
      })
      .SetLink(text->gameObject());
}

}  // namespace Rovanta
