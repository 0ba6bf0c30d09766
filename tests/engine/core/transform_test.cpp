// Transforms: world and local poses, hierarchy, paths and rotations in the game's frame.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/testing/test_world.h"

using engine::Euler;
using engine::GameObject;
using engine::Space;
using engine::TestWorld;
using engine::Vector3;

namespace {
// The tolerance applies to each axis separately and absorbs the rounding of composed rotations and
// scales.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(Transform, WorldPoseComposesThroughParents) {
  TestWorld world;
  auto* parent = world.Create("P")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Euler(0, 90, 0));
  parent->SetLocalScale(Vector3(2));
  auto* child = world.Create("C", parent)->transform();
  // The offset of 1 along Z becomes 2 along X, so the world position is 10 + 2 = 12.
  child->SetLocalPosition({0, 0, 1});
  // Yaw +90 turns +Z to +X; the parent's scale doubles the offset.
  ExpectNear(child->position(), {12, 0, 0}, "position");
  ExpectNear(child->forward(), {1, 0, 0}, "forward");
  // Going back, the parent's position is taken off first, leaving (0, 5, 0). The yaw does not
  // change a vector along Y, and dividing by the scale of 2 gives 2.5.
  child->SetPosition({10, 5, 0});
  ExpectNear(child->localPosition(), {0, 2.5f, 0}, "local from world");
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  TestWorld world;
  auto* parent = world.Create("P")->transform();
  parent->SetPosition({0, 0, 5});
  auto* a = world.Create("A")->transform();
  a->SetPosition({1, 0, 0});
  // With true the world position stays and the local one is worked out again: (1, 0, 0) less (0,
  // 0, 5) is (1, 0, -5). With false, further down, the local values stay and the object moves in
  // the world.
  a->SetParent(parent, true);
  ExpectNear(a->position(), {1, 0, 0}, "kept world");
  ExpectNear(a->localPosition(), {1, 0, -5}, "adjusted local");
  auto* b = world.Create("B")->transform();
  b->SetLocalPosition({1, 0, 0});
  b->SetParent(parent, false);
  ExpectNear(b->position(), {1, 0, 5}, "kept local");
}

TEST(Transform, FindByChildPath) {
  TestWorld world;
  auto* canvas = world.Create("Canvas")->transform();
  auto* show = world.Create("PanShow", canvas)->transform();
  auto* bottom = world.Create("PanBottom", show)->transform();
  auto* button = world.Create("BtnCarShop", bottom)->transform();
  bottom->gameObject()->SetActive(false);
  EXPECT_EQ(canvas->Find("PanShow/PanBottom/BtnCarShop"), button) << "inactive children count";
  EXPECT_EQ(canvas->Find("PanShow/PanTop"), nullptr);
  // An empty path names the transform itself, not a missing child.
  EXPECT_EQ(canvas->Find(""), canvas);
  EXPECT_FALSE(button->gameObject()->activeInHierarchy());
}

TEST(Transform, RotateAboutWorldOrOwnAxisAndLookAt) {
  TestWorld world;
  auto* t = world.Create("T")->transform();
  t->SetRotation(Euler(0, 0, 90));  // rolled: its own up now points along -X
  // The roll leaves forward on +Z, so the turn about the world's Y axis takes it to +X. About the
  // object's own up, which is -X after the roll, the same 90 degrees lift it to +Y.
  t->Rotate(Vector3(0, 1, 0), 90, Space::World);
  ExpectNear(t->forward(), {1, 0, 0}, "world yaw turns forward to +X");
  t->SetRotation(Euler(0, 0, 90));
  t->Rotate(Vector3(0, 1, 0), 90, Space::Self);
  ExpectNear(t->forward(), {0, 1, 0}, "own yaw about the rolled up axis");
  t->SetPosition({0, 0, 0});
  t->LookAt(Vector3(0, 0, -10));
  ExpectNear(t->forward(), {0, 0, -1}, "look at");
  ExpectNear(t->eulerAngles(), {0, 180, 0}, "euler read back in [0, 360)");
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
  TestWorld world;
  auto* hidden = world.Create("Hidden");
  hidden->SetActive(false);
  auto* o = world.Create("O");
  // Only the state in the hierarchy changes. The object's own flag stays true, which is why
  // detaching it is enough to make it active again.
  o->transform()->SetParent(hidden->transform());
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(o->activeInHierarchy());
  o->transform()->SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
  // World values are kept between reads: each kind of change at any level must reach them,
  // also after the subtree's values were read in between.
  TestWorld world;
  auto* root = world.Create("Root")->transform();
  auto* mid = world.Create("Mid", root)->transform();
  auto* leaf = world.Create("Leaf", mid)->transform();
  leaf->SetLocalPosition({0, 0, 1});
  auto* other = world.Create("Other")->transform();
  other->SetPosition({0, 7, 0});

  struct Step {
    const char* what;
    std::function<void()> change;
    Vector3 leafPosition;
  };
  // The steps build on each other, so their order matters. The leaf is 1 from the middle: root at
  // 1 gives (1, 0, 1), the turn swings the offset to X for 2, the scale doubles it for 3, and
  // under the other parent at height 7 it is (1, 7, 0).
  const std::vector<Step> steps = {
      {"root moves", [&] { root->SetPosition({1, 0, 0}); }, {1, 0, 1}},
      {"middle turns", [&] { mid->SetLocalRotation(Euler(0, 90, 0)); }, {2, 0, 0}},
      {"root scales", [&] { root->SetLocalScale(Vector3(2)); }, {3, 0, 0}},
      {"reparented keeping local values", [&] { mid->SetParent(other, false); }, {1, 7, 0}},
      {"new parent moves", [&] { other->Translate({0, 1, 0}); }, {1, 8, 0}},
      {"detached", [&] { mid->SetParent(nullptr, false); }, {1, 0, 0}},
  };
  for (const Step& s : steps) {
    const uint64_t before = leaf->changeCount();
    // A read of the parent alone must not leave the leaf behind.
    (void)mid->localToWorldMatrix();
    s.change();
    (void)mid->position();
    ExpectNear(leaf->position(), s.leafPosition, s.what);
    // Index 3 is the matrix's fourth column, which holds the translation.
    ExpectNear(Vector3(leaf->localToWorldMatrix()[3]), s.leafPosition, s.what);
    // The inverse is kept too, so it must follow the change as well: it has to bring the leaf's
    // world position back to its own origin.
    ExpectNear(Vector3(leaf->worldToLocalMatrix() * glm::vec4(s.leafPosition, 1.f)), {0, 0, 0}, s.what);
    EXPECT_GT(leaf->changeCount(), before) << s.what;
  }
  // Changes elsewhere, or none at all, leave the count where it was.
  const uint64_t settled = leaf->changeCount();
  // The last step detached the middle, so the root is no longer above the leaf and moving it must
  // not count as a change.
  root->SetPosition({5, 5, 5});
  world.Frame();
  EXPECT_EQ(leaf->changeCount(), settled);
  // Two changes in a row with no read between them still count.
  mid->SetLocalPosition({1, 0, 0});
  mid->SetLocalPosition({3, 0, 0});
  EXPECT_GT(leaf->changeCount(), settled);
  // The middle keeps its 90 degree turn, so the leaf's offset of 1 still points along X: 3 + 1 =
  // 4.
  ExpectNear(leaf->position(), {4, 0, 0}, "after two unread changes");
}
