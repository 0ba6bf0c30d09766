// The shared 3-2-1-"GO!" countdown of the mini-game panels, seen and heard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/common/start_countdown.h"

TEST(StartCountdown, ShowsThreeTwoOneGoAndStartsTheGameAtFourSecondsOncePerScene) {
  engine::TestWorld world;
  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* panel = engine::GameObject::Create<engine::RectTransform>("Panel", canvas->transform());
  auto* label = engine::GameObject::Create<engine::RectTransform>("TxtCountdown", panel->transform());
  auto* countdown = panel->AddComponent<StartCountdown>();
  // The label is handed over before Play, which needs it to show the numbers.
  countdown->countdownText = label->AddComponent<engine::Text>();
  int started = 0;
  ASSERT_TRUE(countdown->Play([&] { ++started; }));
  // The refused callback would add 100, so if it ever ran, the started counts below would give it
  // away.
  EXPECT_FALSE(countdown->Play([&] { started += 100; })) << "once per scene";

  // One look at the countdown: seconds since Play, and the text, label scale and number of starts
  // expected then. After four seconds the text stays "GO!" but the scale is 0, so nothing is seen.
  struct Moment {
    float at;
    const char* text;
    float scale;
    int started;
  };
  // Between the marks the label grows to 1.5 and shrinks to 0 each second; "GO!" grows to 1.
  const Moment moments[] = {{0.5f, "3", 1.5f, 0},   {0.95f, "3", 0.f, 0},  {1.5f, "2", 1.5f, 0},
                            {2.5f, "1", 1.5f, 0},   {2.95f, "1", 0.f, 0},  {3.5f, "GO!", 1.f, 0},
                            {3.95f, "GO!", 1.f, 0}, {4.25f, "GO!", 0.f, 1}, {6.f, "GO!", 0.f, 1}};
  float now = 0;
  for (const Moment& m : moments) {
    // RunFor takes a length while the marks are absolute, so only the difference is run: 0.5
    // seconds first, then 0.45 to reach 0.95, then 0.55 to reach 1.5.
    world.RunFor(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(countdown->countdownText->text(), m.text);
    EXPECT_NEAR(label->transform()->localScale().x, m.scale, 0.05f);
    EXPECT_EQ(started, m.started);
  }
}

TEST(StartCountdown, EndsQuietlyWithItsPanel) {
  engine::TestWorld world;
  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* panel = engine::GameObject::Create<engine::RectTransform>("Panel", canvas->transform());
  auto* countdown = panel->AddComponent<StartCountdown>();
  countdown->countdownText = panel->AddComponent<engine::Text>();
  int started = 0;
  countdown->Play([&] { ++started; });
  world.RunFor(1.f);
  // The panel goes one second in, with three still to count. The run after it reaches six seconds,
  // well past the moment the game would have started.
  engine::Destroy(panel);
  world.RunFor(5.f);
  EXPECT_EQ(started, 0);
}

TEST(StartCountdown, EachNumberTicksAndGoLandsWithItsOwnSound) {
  engine::TestWorld world;
  // The game's catalogue makes these clips; here a stand-in makes a short blip for each name.
  engine::AudioClipLibrary::SetProvider([](std::string_view name) {
    // Names outside the countdown get an empty clip, so only its own sounds have samples to play.
    return name.starts_with("Sounds/Countdown") ? std::vector<int16_t>(4410, 1000) : std::vector<int16_t>{};
  });
  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* panel = engine::GameObject::Create<engine::RectTransform>("Panel", canvas->transform());
  auto* countdown = panel->AddComponent<StartCountdown>();
  countdown->countdownText = panel->AddComponent<engine::Text>();
  // Without a callback the countdown still runs to its end, here just for its sounds.
  countdown->Play(nullptr);
  world.RunFor(4.5f);
  // The provider is shared by the whole program, so it is taken out again before it can reach
  // other tests.
  engine::AudioClipLibrary::SetProvider(nullptr);
  std::vector<std::string> played;
  // Joining source and clip also proves that the sounds come from the panel. The match below is
  // exact, so a fourth tick or a second "GO!" sound would fail it.
  for (const auto& r : engine::AudioSystem::Get().history()) played.push_back(r.source + ":" + r.clip);
  EXPECT_THAT(played, ::testing::ElementsAre("Panel:Sounds/CountdownTick", "Panel:Sounds/CountdownTick",
                                             "Panel:Sounds/CountdownTick", "Panel:Sounds/CountdownGo"));
}

TEST(StartCountdown, ARearmDropsTheRunningCountdownAndAllowsANewOne) {
  engine::TestWorld world;
  engine::Canvas* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* panel = engine::GameObject::Create<engine::RectTransform>("Panel", canvas->transform());
  auto* countdown = panel->AddComponent<StartCountdown>();
  countdown->countdownText = panel->AddComponent<engine::Text>();
  int first = 0, second = 0;
  countdown->Play([&] { ++first; });
  // The first countdown is showing "1" now and would start its game 1.5 seconds later.
  world.RunFor(2.5f);
  // Rearm does two things the rest depends on: it stops the running countdown and clears the mark
  // that makes Play refuse a second call.
  countdown->Rearm();
  EXPECT_FALSE(countdown->played());
  ASSERT_TRUE(countdown->Play([&] { ++second; }));
  // Half a second into the new countdown the label reads "3"; the old one, at three seconds, would
  // be turning to "GO!".
  world.RunFor(0.5f);
  EXPECT_EQ(countdown->countdownText->text(), "3") << "the new one counts from the start";
  // This brings the new countdown to five seconds and the old one would be at 7.5, so both
  // starting moments have passed when the counts are compared.
  world.RunFor(4.5f);
  EXPECT_EQ(first, 0) << "the dropped countdown never starts its game";
  EXPECT_EQ(second, 1);
}
