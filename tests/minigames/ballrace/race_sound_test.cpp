// What the race sounds like: its music, the engine's hum while racing, the crash or the finish,
// and the end's sound — the popup's with the hub, the race's own alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "minigames/ballrace/ballrace_world.h"

namespace ballracetest {
namespace {

std::vector<std::string> Heard() {
  std::vector<std::string> clips;
  for (const auto& r : engine::AudioSystem::Get().history()) clips.push_back(r.clip);
  return clips;
}

// True when `wanted` occur in `heard` in this order (others may come between).
bool InOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted) {
  std::size_t next = 0;
  for (const std::string& clip : heard) {
    if (next < wanted.size() && clip == wanted[next]) ++next;
  }
  return next == wanted.size();
}

TEST(BallRaceSound, TheRaceIsHeardFromItsMusicToItsEnd) {
  struct Case {
    const char* what;
    bool fromHub;
    bool crash;
    std::vector<std::string> wanted;
  };
  const Case cases[] = {
      {"alone, a crash",
       false,
       true,
       {"Music/BallRace", "Sounds/CountdownGo", "Sounds/EngineLoop", "Sounds/CarCrash",
        "Sounds/ScreenFail"}},
      {"alone, a win",
       false,
       false,
       {"Music/BallRace", "Sounds/CountdownGo", "Sounds/EngineLoop", "Sounds/Cheer",
        "Sounds/ScreenWin"}},
      {"from the hub, a win",
       true,
       false,
       {"Music/BallRace", "Sounds/CountdownGo", "Sounds/EngineLoop", "Sounds/Cheer",
        "Sounds/ScreenWin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BallRaceWorld w;
    engine::AudioSystem::Get().ClearHistory();
    if (c.fromHub) {
      ASSERT_TRUE(w.LoadFromHub(3));
    } else {
      w.LoadStandalone(1);
    }
    BallRaceWorld::ClearRoad();
    if (c.crash) {
      engine::GameObject* block =
          BallRaceWorld::PlaceAhead(100.f, BallRaceWorld::IsStandingObstacle);
      ASSERT_NE(block, nullptr);
      const Vector3 p = block->transform()->position();
      block->transform()->SetPosition(Vector3(0.f, p.y, p.z));
    }
    ASSERT_TRUE(w.StartRace());
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
    w.world.RunFor(1.5f);
    const std::vector<std::string> heard = Heard();
    std::string all;
    for (const std::string& clip : heard) all += clip + " ";
    EXPECT_TRUE(InOrder(heard, c.wanted)) << all;
    // The end sounds once.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), c.wanted.back()), 1) << all;
    EXPECT_FALSE(BallRaceWorld::car().engineSound->isPlaying()) << "the hum stops with the race";
  }
}

}  // namespace
}  // namespace ballracetest
