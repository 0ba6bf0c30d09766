// The match board: what each level lays out, the templates it is laid out from, the stored level,
// and the helpers that clear the table.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/math/random.h"
#include "engine/math/text_format.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "minigames/common/human_player.h"
#include "minigames/match3d/custom_method.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/match3d/match_object_templates.h"
#include "minigames/match3d/prefab_manager.h"
#include "minigames/match3d/table_builder.h"

namespace match3dtest {
namespace {

TEST(MatchBoard, EachLevelLaysOutItsKindsInPairsWithItsCountdown) {
  struct Case {
    int storedLevel;
    int kinds;
    int gameTime;
  };
  // Levels above 4 play level 4; a level below 1 (a damaged store) plays level 1.
  const Case cases[] = {{1, 5, 120},  {2, 10, 210}, {3, 15, 300},
                        {4, 20, 390}, {7, 20, 390}, {0, 5, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored level " << c.storedLevel);
    Match3DWorld w;
    w.LoadStandalone(c.storedLevel);
    EXPECT_EQ(w.game().TypeCount, c.kinds);
    EXPECT_EQ(w.game().GameTime, c.gameTime);
    EXPECT_EQ(w.game().EveryCount, 2);
    EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);

    const std::vector<TouchMove*> objects = Match3DWorld::Objects();
    ASSERT_EQ(static_cast<int>(objects.size()), 2 * c.kinds);
    std::map<ObjType, int> copies;
    for (size_t i = 0; i < objects.size(); ++i) {
      // Named in creation order, both copies of a kind in a row, kinds in template order.
      EXPECT_EQ(objects[i]->name(), "Model_" + engine::FormatD3(static_cast<int>(i)));
      EXPECT_EQ(objects[i]->m_objType, static_cast<ObjType>(1 + static_cast<int>(i) / 2));
      ++copies[objects[i]->m_objType];
    }
    EXPECT_EQ(static_cast<int>(copies.size()), c.kinds);
    for (const auto& [kind, count] : copies) EXPECT_EQ(count, 2);
  }
}

TEST(MatchBoard, ObjectsAppearAboveTheTableAndFallOntoIt) {
  Match3DWorld w;
  w.LoadStandalone(4);
  for (const TouchMove* item : Match3DWorld::Objects()) {
    const Vector3 p = item->transform()->position();
    EXPECT_LE(std::abs(p.x), 5.f) << item->name();
    EXPECT_GE(p.y, 0.5f) << item->name();
    EXPECT_LE(std::abs(p.z), 6.f) << item->name();
  }
  w.Settle(5.f);
  int moving = 0;
  for (const TouchMove* item : Match3DWorld::Objects()) {
    const Vector3 p = item->transform()->position();
    // In the heap on the table, under a few layers of cars, none through it or off it.
    EXPECT_GT(p.y, 0.f) << item->name();
    EXPECT_LT(p.y, 3.f) << item->name();
    EXPECT_LT(std::abs(p.x), Match3D::TableBuilder::kInnerHalfWidth) << item->name();
    EXPECT_GT(p.z, Match3D::TableBuilder::kInnerNearZ) << item->name();
    EXPECT_LT(p.z, Match3D::TableBuilder::kInnerFarZ) << item->name();
    if (glm::length(item->GetComponent<engine::Rigidbody>()->velocity()) > 0.3f) ++moving;
  }
  // The tilt limit may still nudge a car lying past its side.
  EXPECT_LE(moving, 2);
}

TEST(MatchBoard, ScatterDrawsPositionThenRotationPerObject) {
  Match3DWorld w;
  w.LoadStandalone(1);
  // Replaying the generator from the same state gives the draws of a new table, in order: x, y,
  // z, then the two angles, object after object.
  const engine::Random::State before = engine::Random::state();
  w.game().GameReset();
  const std::vector<TouchMove*> objects = Match3DWorld::Objects();
  ASSERT_EQ(objects.size(), 10u);
  engine::Random::SetState(before);
  for (const TouchMove* item : objects) {
    const float x = engine::Random::Range(-5.f, 5.f);
    const float y = engine::Random::Range(0.5f, 20.f);
    const float z = engine::Random::Range(-6.f, 6.f);
    const float yaw = engine::Random::Range(0.f, 360.f);
    const float roll = engine::Random::Range(0.f, 90.f);
    const Vector3 p = item->transform()->position();
    EXPECT_NEAR(p.x, x, 1e-4f) << item->name();
    EXPECT_NEAR(p.y, y, 1e-4f) << item->name();
    EXPECT_NEAR(p.z, z, 1e-4f) << item->name();
    EXPECT_LT(engine::Angle(item->transform()->rotation(), engine::Euler(0.f, yaw, roll)), 0.01f)
        << item->name();
  }
}

TEST(MatchBoard, TwentyTemplatesOfDistinctLookOnThePickingLayer) {
  Match3DWorld w;
  w.LoadStandalone(1);
  const Match3D::PrefabManager& templates = *Match3D::PrefabManager::m_Instance;
  ASSERT_EQ(templates.m_ListGoItems.size(), 20u);
  std::set<std::pair<int, std::tuple<float, float, float>>> looks;
  for (int i = 0; i < 20; ++i) {
    const auto kind = static_cast<ObjType>(i + 1);
    EXPECT_EQ(templates.m_ListGoItems[static_cast<size_t>(i)].name,
              "Car_" + engine::FormatD3(i + 1));
    const engine::Vector4 paint = Match3D::MatchObjectTemplates::PaintOf(kind);
    looks.insert({static_cast<int>(Match3D::MatchObjectTemplates::BodyOf(kind)),
                  {paint.x, paint.y, paint.z}});

    engine::GameObject* copy = templates.GetGoItem(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layer(), 11);
    EXPECT_NE(copy->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(copy->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(copy->GetComponent<TouchMove>(), nullptr);
    EXPECT_EQ(copy->GetComponent<TouchMove>()->m_objType, kind);
    engine::DestroyImmediate(copy);
  }
  EXPECT_EQ(looks.size(), 20u) << "two kinds share body and paint";
}

TEST(MatchBoard, KindsBeyondTheTemplatesAreMadeFromTheFirst) {
  Match3DWorld w;
  w.LoadStandalone(1);
  Match3D::PrefabManager& templates = *Match3D::PrefabManager::m_Instance;
  for (int i : {20, 25, -1}) {
    engine::GameObject* copy = templates.GetGoItem(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<TouchMove>()->m_objType, ObjType::Car_001) << "entry " << i;
    engine::DestroyImmediate(copy);
  }
  // A short list: level 1's five kinds from three templates, the first taking the rest.
  templates.m_ListGoItems.resize(3);
  w.game().GameReset();
  std::map<ObjType, int> copies;
  for (const TouchMove* item : Match3DWorld::Objects()) ++copies[item->m_objType];
  EXPECT_EQ(copies[ObjType::Car_001], 6);
  EXPECT_EQ(copies[ObjType::Car_002], 2);
  EXPECT_EQ(copies[ObjType::Car_003], 2);
  // No templates at all: an empty table, and the game goes on.
  templates.m_ListGoItems.clear();
  w.game().GameReset();
  w.world.Frame();
  EXPECT_TRUE(Match3DWorld::Objects().empty());
}

TEST(MatchBoard, TheViewKeepsObjectsOnTheTableAndTheDropZoneReachesTheDragHeight) {
  Match3DWorld w;
  w.LoadStandalone(1);
  // Objects are kept on the table's inside, clear of its edges, where the screen shows it.
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  Vector3 lo, hi;
  TouchMove::VisibleTable(*camera, lo, hi);
  using Match3D::TableBuilder;
  EXPECT_GT(lo.x, -TableBuilder::kInnerHalfWidth);
  EXPECT_LT(hi.x, TableBuilder::kInnerHalfWidth);
  EXPECT_GT(lo.z, TableBuilder::kInnerNearZ);
  EXPECT_LT(hi.z, TableBuilder::kInnerFarZ);
  for (const Vector3& corner : {lo, Vector3(hi.x, 0.f, lo.z), Vector3(lo.x, 0.f, hi.z), hi}) {
    const Vector2 screen = Match3DWorld::ScreenOf(Vector3(corner.x, 0.f, corner.z));
    EXPECT_GE(screen.x, 0.f);
    EXPECT_LE(screen.x, 1080.f);
    EXPECT_GE(screen.y, 0.f);
    EXPECT_LE(screen.y, 1920.f);
  }
  // Where objects appear lies inside it too.
  EXPECT_LT(lo.x, -5.f);
  EXPECT_GT(hi.x, 5.f);
  EXPECT_LT(lo.z, -6.f);
  EXPECT_GT(hi.z, 6.f);

  // The drop zone: one trigger tagged for it, over both slots, from the tray up past the height
  // objects are dragged at, and on the screen.
  const std::vector<engine::GameObject*> zones =
      engine::GameObject::FindGameObjectsWithTag(TouchMove::kDropZoneTag);
  ASSERT_EQ(zones.size(), 1u);
  const auto* trigger = zones[0]->GetComponent<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  const engine::Bounds zone = trigger->bounds();
  for (const engine::Transform* slot : {w.game().TargetOne.get(), w.game().TargetTwo.get()}) {
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(zone.Contains(slot->position()));
    EXPECT_TRUE(zone.Contains(slot->position() + Vector3(0.f, TouchMove::kDragHeight, 0.f) -
                              Vector3(0.f, slot->position().y, 0.f)));
  }
  const Vector2 drop = Match3DWorld::DropPoint();
  EXPECT_GT(drop.y, TouchMove::kScreenMargin);
  EXPECT_LT(drop.y, 1920.f / 3.f) << "the tray lies at the foot of the screen";
  // The drag point, the object parent, the four way points and the burst are wired.
  EXPECT_TRUE(w.game().m_tranTarget);
  EXPECT_TRUE(w.game().m_goParent);
  for (const auto& point : w.game().m_pos) EXPECT_TRUE(point);
  ASSERT_TRUE(w.game().m_particleSystem);
  EXPECT_NE(w.game().m_particleSystem->GetComponent<engine::ParticleSystem>(), nullptr);
}

TEST(MatchBoard, PlayerLevelReadsAndWritesTheStoreThrough) {
  Match3DWorld w;
  EXPECT_EQ(GameManager::PlayerLevel(), 1) << "default";
  engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, 3);
  EXPECT_EQ(GameManager::PlayerLevel(), 3);
  EXPECT_EQ(GameManager::playerLevel, 3);
  GameManager::SetPlayerLevel(5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 5);
  EXPECT_EQ(GameManager::playerLevel, 5);
}

TEST(MatchBoard, DestroyChildrenEmptiesTheParentInPlayAndOutside) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "in play" : "outside play");
    engine::TestWorld world;
    if (playing) world.Frame();
    engine::GameObject* parent = world.Create("Parent");
    std::vector<engine::Ref<engine::GameObject>> children;
    for (int i = 0; i < 4; ++i) children.emplace_back(world.Create("Child", parent->transform()));

    Match3D::CustomMethod::DestroyChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    for (const auto& child : children) {
      // In play the children are detached now and gone at the end of the frame.
      EXPECT_EQ(static_cast<bool>(child), playing);
    }
    world.Frame();
    for (const auto& child : children) EXPECT_FALSE(child);
  }
  Match3D::CustomMethod::DestroyChildren(nullptr);
}

}  // namespace
TEST(MatchBoard, NoObjectComesToRestUnderTheTimer) {
  // The fullest tables, after the heap has fallen and settled, and after objects were pushed
  // towards the far end.
  for (int level : {1, 6, 12}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Match3DWorld w;
    w.LoadStandalone(level);
    w.PressStart();
    w.world.RunFor(4.f);
    for (TouchMove* o : Match3DWorld::Objects()) {
      auto* body = o->GetComponent<engine::Rigidbody>();
      if (body) body->SetVelocity(Vector3(0.f, 2.f, 25.f));
    }
    w.world.RunFor(4.f);
    const auto bar = minigametest::HudRects({w.game().m_uiMatch3D->m_TopAnchor.get()});
    ASSERT_FALSE(bar.empty());
    const engine::Camera& camera = *engine::Camera::main();
    int seen = 0;
    for (const TouchMove* o : Match3DWorld::Objects()) {
      const Vector3 at = o->transform()->position();
      if (at.z < Match3D::TableBuilder::kRailZ) continue;  // in the tray
      ++seen;
      EXPECT_TRUE(minigametest::OnScreen(camera, at + Vector3(0.f, 0.5f, 0.f), bar))
          << o->gameObject()->name() << " at z " << at.z << " under the bar";
    }
    EXPECT_GT(seen, 4);
  }
}

}  // namespace match3dtest
