// Playing the match table with a finger: picking, dragging, dropping into the two slots, the
// pair's flight and removal, throws, and the win at the last pair. Every move goes through the
// engine's input into the real scene with real physics.

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/match3d/match_bot.h"
#include "minigames/match3d/obj_item.h"

namespace match3dtest {
namespace {

// A standalone level-1 table at rest, the game started with the start button.
class MatchRules : public ::testing::Test {
 protected:
  void SetUp() override {
    w.LoadStandalone(1);
    w.Settle();
    w.PressStart();
    ASSERT_EQ(w.game().m_gameState, GameState::RunGame);
  }

  // An object of a kind whose both copies show, and that partner.
  std::pair<TouchMove*, TouchMove*> ShownPair() {
    for (TouchMove* item : Match3DWorld::Objects()) {
      TouchMove* partner = Match3DWorld::Partner(item);
      if (Match3DWorld::PickPoint(item) && partner && Match3DWorld::PickPoint(partner))
        return {item, partner};
    }
    return {nullptr, nullptr};
  }
  // A shown object of another kind than `kind`, not in a slot.
  TouchMove* ShownOther(ObjType kind) {
    for (TouchMove* item : Match3DWorld::Objects()) {
      if (item->m_objType != kind && item->m_objectState == ObjectState::Ready &&
          Match3DWorld::PickPoint(item)) {
        return item;
      }
    }
    return nullptr;
  }

  Match3DWorld w;
};

TEST_F(MatchRules, AnyObjectDroppedOnTheEmptyZoneTakesTheFirstSlot) {
  auto [first, partner] = ShownPair();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  EXPECT_EQ(first->m_objectState, ObjectState::MoveEnd);
  EXPECT_EQ(first->touchState, Match3D::TouchState::MoveFirst);
  EXPECT_EQ(w.game().m_goFirst, first->m_objType);
  ASSERT_EQ(w.game().goChoose.size(), 1u);
  EXPECT_EQ(w.game().goChoose[0].get(), first->gameObject());
  EXPECT_FALSE(w.game().IsChoose);
  // It glides to the first slot's resting point and turns upright there.
  w.world.RunFor(1.f);
  EXPECT_LT(glm::distance(first->transform()->position(), w.game().TargetOne->position()), 0.05f);
  EXPECT_LT(engine::Angle(first->transform()->rotation(), engine::QuaternionIdentity()), 1.f);
}

TEST_F(MatchRules, APairLeavesOneSecondAfterTheSecondLandingAndBlocksPickingMeanwhile) {
  auto [first, second] = ShownPair();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  ASSERT_TRUE(w.DropIntoZone(second));
  // The release frame is the landing.
  const double landing = engine::Time::time();
  ASSERT_EQ(w.game().goChoose.size(), 2u);
  EXPECT_EQ(w.game().m_goSecond, second->m_objType);
  EXPECT_EQ(second->touchState, Match3D::TouchState::MoveSecond);
  const engine::Ref<engine::GameObject> a = first->gameObject(), b = second->gameObject();

  // A third object that shows is pressed and dragged while the pair waits: it stays put.
  TouchMove* third = ShownOther(first->m_objType);
  ASSERT_NE(third, nullptr);
  const Vector3 thirdAt = third->transform()->position();
  w.DragTo(*Match3DWorld::PickPoint(third), Match3DWorld::AsidePoint(0.f), 6, 0);
  EXPECT_EQ(third->m_objectState, ObjectState::Ready);
  EXPECT_FALSE(third->IsChoose);
  EXPECT_FALSE(w.game().IsChoose);

  const auto* burst = w.game().m_particleSystem->GetComponent<engine::ParticleSystem>();
  bool flew = false, burstSeen = false;
  while (engine::Time::time() - landing < Match3D::GameManager::kRemoveDelay - 1e-3) {
    ASSERT_TRUE(a && a->activeSelf() && b && b->activeSelf())
        << "gone early at " << engine::Time::time() - landing;
    const double since = engine::Time::time() - landing;
    // The flight starts 0.4 s after the landing (the frame on the mark may go either way).
    if (std::abs(since - Match3D::GameManager::kFlightDelay) > 0.5 * Match3DWorld::kFrame) {
      EXPECT_EQ(w.game().isMove, since > Match3D::GameManager::kFlightDelay) << since;
    }
    flew = flew || w.game().isMove;
    // The first burst goes off at 0.8 s.
    if (since < Match3D::GameManager::kBurstDelay - 0.02) {
      EXPECT_EQ(burst->particleCount(), 0) << since;
    }
    if (since > Match3D::GameManager::kBurstDelay + 0.02)
      burstSeen = burstSeen || burst->particleCount() > 0;
    w.MoveTo(Match3DWorld::AsidePoint(static_cast<float>(since)));
  }
  w.Release(Match3DWorld::AsidePoint(0.f));
  w.world.Frame();
  EXPECT_TRUE(flew);
  EXPECT_TRUE(burstSeen);
  // Gone by the first frame past 1.0 s, and the slots are free again.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(w.game().goChoose.empty());
  EXPECT_EQ(w.game().m_goFirst, ObjType::Null);
  EXPECT_EQ(w.game().m_goSecond, ObjType::Null);
  EXPECT_EQ(w.game().m_successCount, 1);
  EXPECT_FALSE(w.game().isMove);
  EXPECT_LT(glm::distance(third->transform()->position(), thirdAt), 0.5f)
      << "the blocked press moved it";
  // The pair met over the tray before it went.
  EXPECT_LT(glm::distance(a->transform()->position(), w.game().m_pos[1]->position()), 1.f);
  EXPECT_LT(glm::distance(b->transform()->position(), w.game().m_pos[3]->position()), 1.f);
}

TEST_F(MatchRules, AnObjectOfAnotherKindIsThrownBackAlongTheDrag) {
  auto [first, partner] = ShownPair();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  TouchMove* other = ShownOther(first->m_objType);
  ASSERT_NE(other, nullptr);
  // Over the zone, still moving towards the player when let go.
  const Vector2 overZone = Match3DWorld::DropPoint();
  w.DragTo(*Match3DWorld::PickPoint(other), overZone + Vector2(0.f, 60.f), 12, 10);
  EXPECT_EQ(other->touchState, Match3D::TouchState::MoveSecond) << "it was over the zone";
  w.MoveTo(overZone + Vector2(0.f, 30.f));
  w.Release(overZone);
  EXPECT_EQ(other->m_objectState, ObjectState::Ready);
  EXPECT_EQ(other->touchState, Match3D::TouchState::NuLL);
  EXPECT_FALSE(other->IsChoose);
  EXPECT_EQ(w.game().goChoose.size(), 1u);
  EXPECT_EQ(w.game().m_goSecond, ObjType::Null);
  auto* body = other->GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  // 500 units/s² for one 0.02 s step: about 10 units/s towards the near edge.
  w.world.Frames(2);
  EXPECT_LT(body->velocity().z, -7.f);
  EXPECT_LT(std::abs(body->velocity().x), 2.f);
  // The first slot keeps its object.
  EXPECT_EQ(first->m_objectState, ObjectState::MoveEnd);
  EXPECT_EQ(w.game().m_goFirst, first->m_objType);
}

TEST_F(MatchRules, AReleaseOutsideTheZoneThrowsAndAStillReleaseDrops) {
  struct Case {
    const char* what;
    bool movingAtRelease;
  };
  for (const Case c : {Case{"moving", true}, Case{"still", false}}) {
    SCOPED_TRACE(c.what);
    TouchMove* item = ShownOther(ObjType::Null);
    ASSERT_NE(item, nullptr);
    const Vector2 from = *Match3DWorld::PickPoint(item);
    const Vector2 to = Match3DWorld::ScreenOf(Vector3(0.f, TouchMove::kDragHeight, 6.f));
    // A still finger: the drag point settles exactly and the last movement is nothing.
    w.DragTo(from, to, 12, c.movingAtRelease ? 0 : 90);
    if (c.movingAtRelease) w.MoveTo(to + Vector2(40.f, 0.f));
    w.Release(to);
    EXPECT_EQ(item->m_objectState, ObjectState::Ready);
    w.world.Frames(2);
    const Vector3 v = item->GetComponent<engine::Rigidbody>()->velocity();
    const float sideways = glm::length(Vector2(v.x, v.z));
    if (c.movingAtRelease) {
      EXPECT_GT(v.x, 7.f);
      EXPECT_GT(sideways, 8.f);
    } else {
      EXPECT_LT(sideways, 0.5f);
      EXPECT_LT(v.y, 0.f) << "it drops";
    }
    w.Settle(2.f);
  }
}

TEST_F(MatchRules, TakingTheFirstObjectBackOutEmptiesItsSlot) {
  auto [first, partner] = ShownPair();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  w.world.RunFor(0.5f);
  const std::optional<Vector2> inSlot = Match3DWorld::PickPoint(first);
  ASSERT_TRUE(inSlot);

  w.Press(*inSlot);
  EXPECT_EQ(first->m_objectState, ObjectState::Choose);
  EXPECT_EQ(w.game().m_goFirst, ObjType::Null);
  EXPECT_TRUE(w.game().goChoose.empty());
  EXPECT_TRUE(w.game().IsChoose);

  // Dropped again it lies in the first slot again, whatever else lay there before.
  w.DragTo(*inSlot, Match3DWorld::DropPoint(), 6, 10);
  w.Release(Match3DWorld::DropPoint());
  EXPECT_EQ(first->m_objectState, ObjectState::MoveEnd);
  EXPECT_EQ(w.game().m_goFirst, first->m_objType);
  ASSERT_EQ(w.game().goChoose.size(), 1u);

  // Taken out and let go over the table, it is loose again and the slot stays empty.
  w.world.RunFor(0.5f);
  w.DragTo(*Match3DWorld::PickPoint(first), Match3DWorld::AsidePoint(0.f), 12, 0);
  w.Release(Match3DWorld::AsidePoint(0.f));
  EXPECT_EQ(first->m_objectState, ObjectState::Ready);
  EXPECT_EQ(w.game().m_goFirst, ObjType::Null);
  EXPECT_TRUE(w.game().goChoose.empty());
  EXPECT_FALSE(first->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(MatchRules, OnlyAPressOnAShownObjectPicksAndOnlyOneAtATime) {
  // Empty table far from the heap.
  w.Press(Match3DWorld::ScreenOf(Vector3(6.f, 0.f, 10.f)));
  EXPECT_FALSE(w.game().IsChoose);
  w.Release(Match3DWorld::ScreenOf(Vector3(6.f, 0.f, 10.f)));

  auto [item, partner] = ShownPair();
  ASSERT_NE(item, nullptr);
  const Vector2 at = *Match3DWorld::PickPoint(item);
  w.Press(at);
  EXPECT_TRUE(item->IsChoose);
  EXPECT_EQ(item->Target.get(), w.game().m_tranTarget.get());
  int held = 0;
  for (const TouchMove* o : Match3DWorld::Objects()) held += o->Target ? 1 : 0;
  EXPECT_EQ(held, 1);
  // Held: kinematic and lifted to the drag height under the finger.
  w.DragTo(at, Match3DWorld::ScreenOf(Vector3(0.f, 5.f, 3.f)), 10, 40);
  EXPECT_EQ(item->m_objectState, ObjectState::Choose);
  EXPECT_TRUE(item->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_NEAR(item->transform()->position().y, TouchMove::kDragHeight, 0.05f);
  EXPECT_NEAR(item->transform()->position().z, 3.f, 0.1f);
  // Pulled to 1.5 in the drag step and back to 1 at the end of the frame: about 1.23 at 60 fps.
  EXPECT_NEAR(item->transform()->localScale().x, 1.23f, 0.01f);
  w.Release(Match3DWorld::ScreenOf(Vector3(0.f, 5.f, 3.f)));
  const float released = item->transform()->localScale().x;
  w.world.RunFor(1.f);
  EXPECT_EQ(item->transform()->localScale().x, released)
      << "nothing changes the scale after the release";
}

TEST_F(MatchRules, ObjectsStayOnTheVisibleTableAndBelowHeight20) {
  Vector3 lo, hi;
  TouchMove::VisibleTable(*engine::Camera::main(), lo, hi);
  auto [item, partner] = ShownPair();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_MinPos, lo);
  EXPECT_EQ(item->m_MaxPos, hi);
  // Thrown hard at each corner of the screen: each frame ends with it inside the region.
  const Vector2 corners[] = {
      {-200.f, -200.f}, {1300.f, -200.f}, {1300.f, 2200.f}, {-200.f, 2200.f}};
  for (const Vector2& corner : corners) {
    const std::optional<Vector2> at = Match3DWorld::PickPoint(item);
    ASSERT_TRUE(at);
    w.DragTo(*at, corner, 8, 0);
    w.Release(corner);
    for (int i = 0; i < 90; ++i) {
      w.world.Frame();
      const Vector3 p = item->transform()->position();
      ASSERT_GE(p.x, lo.x - 1e-4f);
      ASSERT_LE(p.x, hi.x + 1e-4f);
      ASSERT_GE(p.z, lo.z - 1e-4f);
      ASSERT_LE(p.z, hi.z + 1e-4f);
      ASSERT_GE(p.y, 0.f);
    }
  }
  // A loose object lifted above 20 comes back down to it at once.
  item->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  item->transform()->SetPosition(Vector3(0.f, 35.f, 0.f));
  w.world.Frame();
  EXPECT_LE(item->transform()->position().y, 20.f);
}

TEST_F(MatchRules, NothingCanBePickedBeforeTheStartOrAfterTheEnd) {
  // A fresh table waits for the start: a press on a shown object only starts the game.
  w.game().GameReset();
  w.Settle();
  auto [item, partner] = ShownPair();
  ASSERT_NE(item, nullptr);
  const Vector2 at = *Match3DWorld::PickPoint(item);
  w.Press(at);
  EXPECT_EQ(w.game().m_gameState, GameState::RunGame) << "the tap starts the game";
  EXPECT_FALSE(item->IsChoose) << "but picks nothing";
  w.Release(at);
  // Over: nothing is picked either.
  w.game().m_gameState = GameState::OverGame;
  w.Press(at);
  EXPECT_FALSE(item->IsChoose);
  w.Release(at);
}

TEST_F(MatchRules, ClearingTheFifthPairOfLevelOneWinsAtOnce) {
  MatchBot bot(w);
  ASSERT_TRUE(bot.ClearPairs(4));
  ASSERT_EQ(w.game().m_successCount, 4);
  const std::vector<TouchMove*> last = Match3DWorld::Objects();
  ASSERT_EQ(last.size(), 2u);
  const std::string timeLeft = Match3DWorld::TimeText();
  ASSERT_TRUE(w.DropIntoZone(last[0]));
  ASSERT_TRUE(w.DropIntoZone(last[1]));
  ASSERT_TRUE(w.RunUntil([] { return GameManager::m_Instance->m_successCount == 0; }, 1.1f));
  // Won with time to spare: alone, the scene goes on to level 2 with a fresh table at once.
  EXPECT_NE(timeLeft, "00:00");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 2);
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
  EXPECT_EQ(Match3DWorld::Objects().size(), 20u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIMatch3D::kTipsKey, 0), 1)
      << "the first win retires the hint";
  // The won game's countdown ended with it: the new table waits for its own start.
  const std::string shown = Match3DWorld::TimeText();
  w.world.RunFor(2.5f);
  EXPECT_EQ(Match3DWorld::TimeText(), shown);
  EXPECT_EQ(w.game().m_gameState, GameState::ReadyGame);
}

TEST_F(MatchRules, AFingerOnATouchScreenPlaysLikeTheMouse) {
  w.useFinger = true;
  auto [first, second] = ShownPair();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.DropIntoZone(first));
  EXPECT_EQ(w.game().m_goFirst, first->m_objType);
  ASSERT_TRUE(w.DropIntoZone(second));
  ASSERT_EQ(w.game().goChoose.size(), 2u);
  ASSERT_TRUE(w.RunUntil([&] { return w.game().m_successCount == 1; }, 1.1f));
  EXPECT_TRUE(Match3DWorld::input().touchSupported());
}

TEST(MatchDrag, CheckAngleTurnsAnglesIntoTheHalfTurnAroundZero) {
  const std::pair<float, float> cases[] = {{0.f, 0.f},        {90.f, 90.f},   {180.f, 180.f},
                                           {180.5f, -179.5f}, {270.f, -90.f}, {359.f, -1.f}};
  for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(TouchMove::CheckAngle(in), out) << in;
}

TEST(MatchDrag, ObjItemPassesTheDropZoneContactsOfAChildCollider) {
  Match3DWorld w;
  w.LoadStandalone(1);
  w.game().m_gameState = GameState::RunGame;
  TouchMove* item = Match3DWorld::Objects()[0];
  engine::GameObject* child = engine::GameObject::Create("Extra", item->transform());
  auto* relay = child->AddComponent<ObjItem>();
  relay->touchMove = item;
  engine::Collider* zone =
      engine::GameObject::FindWithTag(TouchMove::kDropZoneTag)->GetComponent<engine::Collider>();
  engine::Collider* table = engine::GameObject::Find("Top")->GetComponent<engine::Collider>();

  // Loose objects ignore the zone; dragged ones learn the slot they would take.
  relay->OnTriggerEnter(zone);
  EXPECT_EQ(item->touchState, Match3D::TouchState::NuLL);
  item->m_objectState = ObjectState::Choose;
  relay->OnTriggerEnter(table);
  EXPECT_EQ(item->touchState, Match3D::TouchState::NuLL) << "not the drop zone";
  relay->OnTriggerEnter(zone);
  EXPECT_EQ(item->touchState, Match3D::TouchState::MoveFirst);
  w.game().m_goFirst = ObjType::Car_003;
  relay->OnTriggerStay(zone);
  EXPECT_EQ(item->touchState, Match3D::TouchState::MoveSecond);
  relay->OnTriggerExit(zone);
  EXPECT_EQ(item->touchState, Match3D::TouchState::NuLL);
  relay->touchMove = nullptr;
  relay->OnTriggerEnter(zone);  // an empty relay passes nothing on
}

}  // namespace
}  // namespace match3dtest
