// How to add a mini-game, as a test: a tiny sixth game built by the README's recipe ("How to add
// a mini-game") from the kit's parts alone — a scene class with its build index and builder, a
// level file read through LevelFile, a panel on MiniGamePanel, pointer input through InputGate,
// the end through MiniGameHost, and a registry row. The tap race: after the countdown, tap the
// road as many times as the level asks, and the race is won.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/level_file.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/mini_game_panel.h"
#include "minigames/common/mini_game_registry.h"
#include "minigames/common/panel_builder.h"
#include "minigames/common/panel_fields.h"
#include "minigames/common/start_countdown.h"
#include "support/altered_assets.h"
#include "support/mini_game_world.h"

namespace taprace {

// ---- Step 1: the game's folder (here, this file): its rules, its panel and its scene.

// The level file: how many taps win.
struct Level {
  static constexpr const char* kFile = "levels/tap_race.json";
  int taps = 0;

  static std::optional<Level> Load(std::string* error) {
    std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
    if (!file) return std::nullopt;
    Level level;
    level.taps = file->root().Int("taps", 1, 100);
    if (!file->ok()) {
      if (error) *error = file->error();
      return std::nullopt;
    }
    return level;
  }
};

// The panel: the kit's shared fields and buttons, the countdown, and the taps.
class UITapRace : public minigames::MiniGamePanel {
 public:
  static inline int tapsToWin = 0;
  engine::Ref<engine::Text> txtTimer;
  int taps = 0;

  void Start() override {
    FindSharedFields();
    minigames::FindIfEmpty(txtTimer, transform(), "GameAnchor/TxtTimer");
    WireSharedButtons();
    ShowLevel(1);
  }
  void ButtonGameStart() override {
    if (m_goGameStart) m_goGameStart->gameObject()->SetActive(false);
    BeginCountdown(txtTimer, [] {});
  }
  void ButtonReturnMain() override {
    minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
    if (!host.OpenReturnPage()) host.LeaveToHub();
  }
  void Update() override {
    MiniGamePanel::Update();
    if (phase() != minigames::GamePhase::Playing || !minigames::InputGate::Down()) return;
    if (++taps < tapsToWin) return;
    EndPlaying();
    minigames::MiniGameHost::Get().ReportEnd(true);
  }
};

class TapRaceScene {
 public:
  // The scene's number: after the executable's own scenes.
  static constexpr int kBuildIndex = 11;
  static constexpr const char* kPanelLayout = "layouts/ballrace_panel.json";

  static void Build(engine::SceneBuild&) {
    std::string error;
    const std::optional<Level> level = Level::Load(&error);
    if (!level) {
      minigames::LevelLoadFailure::Leave(error);
      return;
    }
    UITapRace::tapsToWin = level->taps;
    engine::Canvas* canvas = engine::Canvas::CreateRoot("TapRaceCanvas");
    minigames::BuildPanel<UITapRace>(kPanelLayout, canvas->transform());
  }
};

// ---- Step 2: its row in the scene table (here registered by hand, as the table is the build's).
// ---- Step 3: its registry row.
void Register() {
  engine::SceneManager::Register(TapRaceScene::kBuildIndex, "GameTapRace", TapRaceScene::Build);
  minigames::MiniGameRegistry::Add({TapRaceScene::kBuildIndex, TapRaceScene::Build, "",
                                    [](std::string* e) { return Level::Load(e).has_value(); },
                                    {1}});
}

// ---- Step 4: its test world.
class TapRaceWorld : public testsupport::MiniGameWorld<TapRaceScene> {
 public:
  TapRaceWorld() { Register(); }
  static UITapRace& panel() { return *engine::FindObjectOfType<UITapRace>(); }
  static engine::Vector2 Road() { return {540.f, 1100.f}; }
};

TEST(TutorialTapRace, ASixthGameBuiltFromTheKitPlaysAndKeepsTheSeam) {
  TapRaceWorld w;
  const testsupport::AlteredAssets assets(w.world.dataDir(), Level::kFile, std::string(R"({"taps": 3})"));
  EXPECT_EQ(minigames::MiniGameRegistry::CheckLevels(), "");
  w.LoadScene();
  UITapRace& panel = TapRaceWorld::panel();
  EXPECT_EQ(panel.m_txtGameLevel->text(), "Level 1");

  // A double tap on start: one countdown. A thumb down through "GO!" does not count.
  w.DoubleTap(testsupport::PlayerHand::CentreOf(panel.m_goGameStart->gameObject()));
  EXPECT_EQ(engine::FindObjectsOfType<StartCountdown>().size(), 1u);
  w.Press(TapRaceWorld::Road());
  ASSERT_TRUE(w.RunUntil([&] { return panel.phase() == minigames::GamePhase::Playing; }, 6.f));
  w.world.Frames(10);
  w.Release(TapRaceWorld::Road());
  EXPECT_EQ(panel.taps, 0);

  // Three taps on the road win.
  for (int i = 0; i < 3; ++i) {
    w.Tap(TapRaceWorld::Road());
    w.world.Frames(5);
  }
  EXPECT_EQ(panel.phase(), minigames::GamePhase::Ended);
}

TEST(TutorialTapRace, ItsBrokenLevelFileIsCaughtByTheStartUpCheckAndSendsThePlayerBack) {
  TapRaceWorld w;
  const testsupport::AlteredAssets assets(w.world.dataDir(), Level::kFile, std::string(R"({"taps": 0})"));
  EXPECT_NE(minigames::MiniGameRegistry::CheckLevels().find(Level::kFile), std::string::npos);
  w.LoadScene();
  w.world.Frames(3);
  EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(Level::kFile), std::string::npos);
  EXPECT_TRUE(w.RunUntil([] { return TapRaceWorld::ActiveScene() == 0; }, 2.f));
}

}  // namespace taprace
