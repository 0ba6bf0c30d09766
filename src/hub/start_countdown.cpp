/*
 * Plays a one-time 3, 2, 1, GO! on a text label, with a sound for each step, and then runs the
 * caller's start action. All steps are placed at fixed times on one tween sequence.
 */
#include "hub/start_countdown.h"

#include "engine/core/transform.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"
#include "services/audio_clip_catalog.h"
#include "services/sound_manager.h"

bool StartCountdown::Play(std::function<void()> startAction) {
  if (played_ || !countdownText) return false;
  played_ = true;
  engine::Transform* label = countdownText->transform();
  engine::Ref<engine::Text> text = countdownText;
  // These callbacks run up to three seconds later, so each checks that the label and the sound
  // manager still exist.
  auto show = [text](const char* value, const char* sound) {
    return [text, value, sound] {
      if (text) text->SetText(value);
      if (Rovanta::SoundManager* sounds = Rovanta::SoundManager::Instance.get()) sounds->PlayClip(sound, 1.f);
    };
  };
  engine::TweenSequence sequence = engine::DOTween::Sequence();
  const char* digits[] = {"3", "2", "1"};
  // Each digit owns one second: "2" appears at 1.0, reaches scale 1.5 at 1.5 and is gone at 2.0.
  for (int i = 0; i < 3; ++i) {
    const float at = static_cast<float>(i);
    sequence.InsertCallback(at, show(digits[i], Rovanta::AudioClipCatalog::kCountdownTick));
    sequence.Insert(at, engine::DOScale(label, 1.5f, 0.5f));
    sequence.Insert(at + 0.5f, engine::DOScale(label, 0.f, 0.5f));
  }
  sequence.InsertCallback(3.f, show("GO!", Rovanta::AudioClipCatalog::kCountdownGo));
  sequence.Insert(3.f, engine::DOScale(label, 1.f, 0.5f));
  sequence.InsertCallback(kLength, [action = std::move(startAction)] {
    if (action) action();
  });
  sequence.Insert(kLength, engine::DOScale(label, 0.f, 0.2f));
  // The countdown ends with its panel.
  sequence.SetLink(gameObject());
  return true;
}
