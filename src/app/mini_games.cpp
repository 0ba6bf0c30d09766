/*
 * Fills the mini-game registry with one row for each of the five games. A row ties a scene's build
 * index to the function that builds it, its music clip, a check of its level file and the levels
 * to benchmark. The checks are lambdas without captures, so they hold no reference to anything in
 * the function that registers them.
 */
#include "app/mini_games.h"

#include <string>

#include "minigames/ballrace/ball_race_scene.h"
#include "minigames/ballrace/road_chunks.h"
#include "minigames/common/mini_game_registry.h"
#include "minigames/drift/dirft_race_scene.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/match3d/match3d_scene.h"
#include "minigames/match3d/match_levels.h"
#include "minigames/match3d/match_object_templates.h"
#include "minigames/pickup/pickup_levels.h"
#include "minigames/pickup/pickup_scene.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheel_scale_scene.h"
#include "services/audio_clip_catalog.h"

namespace app {

void RegisterMiniGames() {
  using Rovanta::AudioClipCatalog;
  using minigames::MiniGameRegistry;
  // index, builder, music, level-file check, bench levels (the slowest, which bench/minigame_NAME
  // plays): one row per game.
  MiniGameRegistry::Add({gameDirft::DirftRaceScene::kBuildIndex, gameDirft::DirftRaceScene::Build,
                         AudioClipCatalog::kDriftMusic,
                         [](std::string* e) { return gameDirft::DriftRoads::Load(e).has_value(); },
                         {11}});
  MiniGameRegistry::Add({PickMeUp::PickMeUpScene::kBuildIndex, PickMeUp::PickMeUpScene::Build,
                         AudioClipCatalog::kPickupMusic,
                         [](std::string* e) { return PickMeUp::PickupLevels::Load(e).has_value(); },
                         {10}});
  MiniGameRegistry::Add({GameBallRace::BallRaceScene::kBuildIndex, GameBallRace::BallRaceScene::Build,
                         AudioClipCatalog::kBallRaceMusic,
                         [](std::string* e) { return GameBallRace::RoadChunks::Load(e).has_value(); },
                         {36}});
  MiniGameRegistry::Add({WheelScale::WheelScaleScene::kBuildIndex, WheelScale::WheelScaleScene::Build,
                         AudioClipCatalog::kWheelScaleMusic,
                         [](std::string* e) { return WheelScale::FloorPieces::Load(e).has_value(); },
                         {10}});
  MiniGameRegistry::Add({Match3D::Match3DScene::kBuildIndex, Match3D::Match3DScene::Build,
                         AudioClipCatalog::kMatch3DMusic,
                         [](std::string* e) {
                           // The match levels are loaded against the number of object kinds, so
                           // the templates have to be fetched first and their count passed along.
                           const int kinds = static_cast<int>(Match3D::MatchObjectTemplates::All().size());
                           return Match3D::MatchLevels::Load(kinds, e).has_value();
                         },
                         {4}});
}

}  // namespace app
