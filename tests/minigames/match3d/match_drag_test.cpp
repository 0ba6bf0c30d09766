// The drag as a player's finger feels it: a tap leaves a car where it lay, a swipe that runs
// off the screen throws the way the finger went, a press that begins on a button picks nothing,
// and however cars are thrown they come to rest on the visible table.

#include <gtest/gtest.h>

#include <array>

#include "engine/input/screen.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/ray.h"
#include "minigames/match3d/match3d_world.h"
#include "minigames/match3d/table_builder.h"

namespace match3dtest {
namespace {

using Match3D::TableBuilder;

// A shown car lying loose, not in a slot; nullptr when none shows.
TouchMove* ShownLoose(const TouchMove* other = nullptr) {
  for (TouchMove* item : Match3DWorld::Objects()) {
    if (item != other && item->m_objectState == ObjectState::Ready &&
        Match3DWorld::PickPoint(item)) {
      return item;
    }
  }
  return nullptr;
}

Vector2 Flat(const Vector3& p) { return Vector2(p.x, p.z); }

// Inside the table's edges (the tray at its foot included) and on the screen.
bool OnVisibleTable(const Vector3& p) {
  const Vector2 screen = Match3DWorld::ScreenOf(p);
  return std::abs(p.x) <= TableBuilder::kInnerHalfWidth && p.z <= TableBuilder::kInnerFarZ &&
         p.z >= TableBuilder::kInnerNearZ && p.y > -0.5f && p.y < 3.f && screen.x >= 0.f &&
         screen.x <= engine::Screen::width() && screen.y >= 0.f &&
         screen.y <= engine::Screen::height();
}

class MatchFinger : public ::testing::Test {
 protected:
  void SetUp() override {
    w.LoadStandalone(1);
    w.Settle();
    w.PressStart();
    ASSERT_EQ(w.game().m_gameState, GameState::RunGame);
  }
  Match3DWorld w;
};

TEST_F(MatchFinger, ATapLeavesTheCarWhereItLay) {
  // The first pick of a car, and a pick after that car was dragged elsewhere, both start from
  // where the finger is now.
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    w.useFinger = finger;
    for (int round = 0; round < 2; ++round) {
      TouchMove* item = ShownLoose();
      ASSERT_NE(item, nullptr);
      const Vector3 before = item->transform()->position();
      w.Tap(*Match3DWorld::PickPoint(item));
      w.Settle(2.f);
      EXPECT_LT(glm::length(Flat(item->transform()->position()) - Flat(before)), 1.f)
          << "round " << round;
      // Dragged aside and put down still: its next pick starts from a stale place if any.
      const std::optional<Vector2> at = Match3DWorld::PickPoint(item);
      if (!at) continue;
      const Vector2 aside = Match3DWorld::ScreenOf(Vector3(-4.f, TouchMove::kDragHeight, 7.f));
      w.DragTo(*at, aside, 10, 40);
      w.Release(aside);
      w.Settle(2.f);
      const Vector3 rested = item->transform()->position();
      if (const std::optional<Vector2> again = Match3DWorld::PickPoint(item)) {
        w.Tap(*again);
        w.Settle(2.f);
        EXPECT_LT(glm::length(Flat(item->transform()->position()) - Flat(rested)), 1.f);
      }
    }
  }
}

TEST_F(MatchFinger, ASwipeThatRunsOffTheScreenThrowsTheWayTheFingerWent) {
  struct Case {
    const char* edge;
    Vector3 start;  // where the swipe starts, on the drag plane, across from the edge
    Vector2 past;   // where the finger ends, off the screen
    Vector2 way;    // the direction on the table (x, z) it went
  };
  const Case cases[] = {
      {"right", {-4.f, TouchMove::kDragHeight, 2.f}, {1300.f, 1000.f}, {1.f, 0.f}},
      {"left", {4.f, TouchMove::kDragHeight, 2.f}, {-220.f, 1000.f}, {-1.f, 0.f}},
      {"top", {0.f, TouchMove::kDragHeight, -4.f}, {540.f, 2150.f}, {0.f, 1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    TouchMove* item = ShownLoose();
    ASSERT_NE(item, nullptr);
    const Vector2 from = *Match3DWorld::PickPoint(item);
    const Vector2 start = Match3DWorld::ScreenOf(c.start);
    w.DragTo(from, start, 10, 20);
    // Fast out past the edge: the drag point stops at the screen's margin while the finger
    // goes on, and the car still lags behind it when the finger lets go out there.
    w.MoveTo(start + (c.past - start) * 0.5f);
    w.MoveTo(c.past);
    w.MoveTo(c.past + (c.past - start) * 0.05f);
    EXPECT_GT(glm::dot(Flat(item->MoveForWard), c.way), 0.f) << "the last movement";
    w.Release(c.past);
    w.world.Frame();
    const Vector3 v = item->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(glm::dot(Vector2(v.x, v.z), c.way), 5.f) << "velocity " << v.x << ", " << v.z;
    w.Settle(2.f);
  }
}

TEST_F(MatchFinger, ThrownAnyWayCarsComeToRestOnTheVisibleTable) {
  engine::Random dice(2024);
  int throws = 0;
  for (int i = 0; i < 60; ++i) {
    TouchMove* item = ShownLoose();
    if (!item) break;
    const Vector2 from = *Match3DWorld::PickPoint(item);
    // Anywhere on the screen, and some way past its edges.
    const Vector2 to(dice.NextRange(-300.f, 1380.f), dice.NextRange(300.f, 2200.f));
    w.DragTo(from, to, dice.NextRange(2, 10), 0);
    w.Release(to);
    w.world.Frames(dice.NextRange(5, 40));
    ++throws;
  }
  EXPECT_GE(throws, 40);
  w.Settle(4.f);
  for (TouchMove* item : Match3DWorld::Objects()) {
    if (item->m_objectState == ObjectState::MoveEnd) continue;  // in a slot on the tray
    const Vector3 p = item->transform()->position();
    EXPECT_TRUE(OnVisibleTable(p)) << item->name() << " rests at " << p.x << ", " << p.y << ", "
                                   << p.z;
  }
}

// From the hub: the return page over the table.
class MatchFingerFromHub : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.LoadFromHub(5));
    w.Settle();
    w.PressStart();
    ASSERT_EQ(w.game().m_gameState, GameState::RunGame);
  }
  // Lays a loose car under the screen point `at`, at rest; nullptr when none could be put there.
  // The car is let go straight over the point where the ray through `at` meets the table, so
  // that it falls onto it.
  TouchMove* CarUnder(Vector2 at, const TouchMove* other) {
    TouchMove* item = ShownLoose(other);
    if (!item) return nullptr;
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(Vector3(at, 0.f));
    const Vector3 onTable = ray.GetPoint((0.4f - ray.origin.y) / ray.direction.y);
    const Vector2 over = Match3DWorld::ScreenOf(Vector3(onTable.x, TouchMove::kDragHeight, onTable.z));
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<Vector2> from = Match3DWorld::PickPoint(item);
      if (!from) return nullptr;
      w.DragTo(*from, over, 10, 40);
      w.Release(over);
      w.Settle(2.f);
      if (Match3DWorld::ObjectAt(at) == item->gameObject()) return item;
    }
    return nullptr;
  }
  static engine::GameObject* StayButton() {
    engine::GameObject* page = engine::GameObject::Find("ReturnPage");
    if (!page || !page->activeInHierarchy()) return nullptr;
    engine::Transform* button = page->transform()->Find("BtnNo");
    return button ? button->gameObject() : nullptr;
  }
  Match3DWorld w;
};

TEST_F(MatchFingerFromHub, PressesThatBeginOnButtonsPickNothing) {
  engine::GameObject* returnButton = w.panel().m_goReturnMain->gameObject();
  // Where the return page's Stay shows: opened once to see, then closed.
  w.TapUi(returnButton);
  engine::GameObject* stay = StayButton();
  ASSERT_NE(stay, nullptr) << "the return page is open";
  const Vector2 stayAt = Match3DWorld::CentreOf(stay);
  std::array<engine::Vector3, 4> c;  // the button's corners; the page goes with the tap
  static_cast<engine::RectTransform*>(stay->transform())->GetWorldCorners(c);
  w.TapUi(stay);
  ASSERT_EQ(engine::Time::timeScale(), 1.f);

  // A car under the return button if one can lie there (it sits over the table's far edge),
  // and one under Stay: pressed where the car shows inside the button.
  TouchMove* underReturn = CarUnder(Match3DWorld::CentreOf(returnButton), nullptr);
  CarUnder(stayAt, underReturn);
  TouchMove* underStay = nullptr;
  Vector2 pressAt = stayAt;
  for (TouchMove* item : Match3DWorld::Objects()) {
    const Vector2 p = Match3DWorld::ScreenOf(item->transform()->position());
    const bool inButton = p.x > c[0].x + 10.f && p.x < c[2].x - 10.f && p.y > c[0].y + 10.f &&
                          p.y < c[2].y - 10.f;
    if (item != underReturn && inButton && Match3DWorld::ObjectAt(p) == item->gameObject()) {
      underStay = item;
      pressAt = p;
      break;
    }
  }
  ASSERT_NE(underStay, nullptr) << "no car could be laid under Stay";
  const Vector3 stayCarAt = underStay->transform()->position();

  w.TapUi(returnButton);
  EXPECT_FALSE(w.game().IsChoose);
  if (underReturn) {
    EXPECT_EQ(underReturn->m_objectState, ObjectState::Ready);
  }
  stay = StayButton();
  ASSERT_NE(stay, nullptr);
  w.Press(pressAt);
  EXPECT_FALSE(w.game().IsChoose);
  w.Release(pressAt);
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "Stay resumed the game";
  w.Settle(2.f);
  EXPECT_FALSE(w.game().IsChoose);
  for (TouchMove* item : Match3DWorld::Objects()) {
    EXPECT_NE(item->m_objectState, ObjectState::Choose) << item->name();
    EXPECT_FALSE(item->IsChoose) << item->name();
  }
  EXPECT_LT(glm::length(Flat(underStay->transform()->position()) - Flat(stayCarAt)), 0.5f);
}

}  // namespace
}  // namespace match3dtest
