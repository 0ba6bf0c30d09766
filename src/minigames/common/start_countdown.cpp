/*
 * Play lays the whole countdown out at once on one tween sequence, with text, sound and scale
 * steps placed by their second; Rearm kills that sequence.
 */
#include "minigames/common/start_countdown.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"

bool StartCountdown::Play(std::function<void()> startAction) {
  // Tested before played_ is set, so a call without a text does not use up the one play.
  if (played_ || !countdownText) return false;
  played_ = true;
  engine::Transform* label = countdownText->transform();
  engine::Ref<engine::Text> text = countdownText;
  engine::AudioSource* speaker = GetComponent<engine::AudioSource>();
  if (!speaker) speaker = gameObject()->AddComponent<engine::AudioSource>();
  engine::Ref<engine::AudioSource> sound = speaker;
  auto show = [text, sound](const char* value, const char* clip) {
    return [text, sound, value, clip] {
      if (text) text->SetText(value);
      if (sound) sound->PlayOneShot(clip);
    };
  };
  engine::TweenSequence sequence = engine::DOTween::Sequence();
  const char* digits[] = {"3", "2", "1"};
  // Each digit fills one second: "2" appears at 1.0, reaches scale 1.5 at 1.5 and is back to 0 at
  // 2.0, when "1" takes over.
  for (int i = 0; i < 3; ++i) {
    const float at = static_cast<float>(i);
    sequence.InsertCallback(at, show(digits[i], kTickClip));
    sequence.Insert(at, engine::DOScale(label, 1.5f, 0.5f));
    sequence.Insert(at + 0.5f, engine::DOScale(label, 0.f, 0.5f));
  }
  sequence.InsertCallback(3.f, show("GO!", kGoClip));
  sequence.Insert(3.f, engine::DOScale(label, 1.f, 0.5f));
  sequence.InsertCallback(kLength, [action = std::move(startAction)] {
    if (action) action();
  });
  // The label's last shrink starts with the action and ends at 4.2 s.
  sequence.Insert(kLength, engine::DOScale(label, 0.f, 0.2f));
  // The countdown ends with its panel.
  sequence.SetLink(gameObject());
  sequence_ = sequence;
  return true;
}

void StartCountdown::Rearm() {
  if (sequence_) sequence_.Kill();
  sequence_ = {};
  played_ = false;
}
