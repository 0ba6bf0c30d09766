// The object pool any scene can use: the timed fill and its callback, handing members out and
// taking them back, growth, and members that come back with extra children.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "minigames/common/object_pooler.h"

namespace {

// A crate whose build step adds the given number of children, so a test knows how many parts
// belong to a fresh member.
engine::Prefab Crate(int children = 1) {
  engine::Prefab p;
  p.name = "Crate";
  // The count is captured by value because the build step runs after this function has returned.
  p.build = [children](engine::GameObject& root) {
    for (int i = 0; i < children; ++i) engine::GameObject::Create("Part", root.transform());
  };
  return p;
}

// A world with one pooler and the given number of templates, two members each. Nothing is filled
// on construction; the test runs the first frame itself.
struct PoolWorld {
  explicit PoolWorld(int templates) {
    // The callback belongs to the class, not to one pooler, and is set before the pooler exists so
    // that even a call in the first frame is recorded.
    ObjectPooler::LoadAsnyPoolCallback = [this] { calledAt = engine::Time::time(); };
    auto* object = world.Create("ObjectPooler");
    pool = object->AddComponent<ObjectPooler>();
    // The templates go in before any frame has run, and each has its own name because the pools
    // are looked up by it.
    for (int i = 0; i < templates; ++i) pool->PooledObjects.push_back({"pool" + std::to_string(i), Crate(), 2});
  }
  // The callback holds this object's address, so it must not outlive it. The destructor's body
  // runs before the members go, so it is cleared while the world still stands.
  ~PoolWorld() { ObjectPooler::LoadAsnyPoolCallback = nullptr; }
  engine::TestWorld world;
  ObjectPooler* pool = nullptr;
  // Negative means not called yet, since the tests take any time from 0 up as a call.
  double calledAt = -1.0;
};

TEST(ObjectPooler, ThePoolsFillOneEveryTenthOfASecondThenTheCallbackComes) {
  struct Case {
    int templates;
    double callbackBy;
  };
  for (const Case& c : {Case{3, 0.3}, Case{0, 0.0}}) {
    SCOPED_TRACE(c.templates);
    PoolWorld w(c.templates);
    const double start = engine::Time::time();
    w.world.Frame();
    if (c.templates == 0) {
      EXPECT_GE(w.calledAt, 0.0) << "before the end of the first frame";
      continue;
    }
    // This lands between the second pool at 0.2 seconds and the third at 0.3: two pools are there
    // and the callback is still due.
    w.world.RunFor(0.25f);
    EXPECT_LT(w.calledAt, 0.0);
    EXPECT_EQ(w.pool->dictionaryPool.size(), 2u);
    w.world.RunFor(0.1f);
    // The tolerance allows for time moving on in whole frames.
    EXPECT_NEAR(w.calledAt - start, c.callbackBy, 0.04);
    ASSERT_EQ(w.pool->dictionaryPool.size(), 3u);
    for (const auto& [name, type] : w.pool->dictionaryPool) {
      ASSERT_EQ(type.listGameObjects.size(), 2u);
      for (const auto& member : type.listGameObjects) EXPECT_FALSE(member->activeSelf());
    }
  }
}

TEST(ObjectPooler, MembersAreReusedInListOrderAndThePoolGrowsWhenAllAreOut) {
  PoolWorld w(0);
  w.world.Frame();
  // InitPool fills at once, without the timed steps, so members can be taken on the next line.
  // With two made, the third request finds none free and adds one.
  w.pool->InitPool("crates", Crate(), 2);
  engine::GameObject* a = w.pool->GetPooledGameObject("crates");
  engine::GameObject* b = w.pool->GetPooledGameObject("crates", {1.f, 2.f, 3.f}, engine::QuaternionIdentity());
  engine::GameObject* c = w.pool->GetPooledGameObject("crates");
  EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());
  EXPECT_EQ(b->transform()->position(), engine::Vector3(1.f, 2.f, 3.f));
  EXPECT_EQ(w.pool->dictionaryPool["crates"].listGameObjects.size(), 3u) << "grown by one";
  // Given back as b, then a, yet a is handed out first below: the search takes the first free
  // member in the list.
  w.pool->DestroyGameObject(b);
  w.pool->DestroyGameObject(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->position(), engine::Vector3(0.f));
  EXPECT_EQ(w.pool->GetPooledGameObject("crates"), a) << "list order, not return order";
  EXPECT_EQ(w.pool->GetPooledGameObject("crates"), b);
  w.pool->DestroyGameObjectByPoolName("crates");
  EXPECT_FALSE(a->activeSelf() || b->activeSelf() || c->activeSelf());
  // Unknown pools and missing templates: a log line and nothing else.
  EXPECT_EQ(w.pool->GetPooledGameObject("barrels"), nullptr);
  w.pool->DestroyGameObjectByPoolName("barrels");
  // A prefab without a build step leaves no entry behind under its name, not even an empty pool.
  w.pool->InitPool("empty", engine::Prefab{}, 3);
  EXPECT_FALSE(w.pool->dictionaryPool.contains("empty"));
}

TEST(ObjectPooler, AMemberHandedOutAgainLosesTheChildrenItGotInUse) {
  PoolWorld w(0);
  w.world.Frame();
  w.pool->InitPool("crates", Crate(2), 1);
  engine::GameObject* crate = w.pool->GetPooledGameObject("crates");
  // The crate now has three children, two of its own and this one. The next handing out must bring
  // it back to two.
  engine::GameObject* extra = w.world.Create("Sticker", crate->transform());
  w.pool->DestroyGameObject(crate);
  EXPECT_EQ(w.pool->GetPooledGameObject("crates"), crate);
  EXPECT_EQ(crate->transform()->childCount(), 2);
  // The extra child is detached and switched off but not destroyed, which is why its pointer can
  // still be read here.
  EXPECT_EQ(extra->transform()->parent(), nullptr);
  EXPECT_FALSE(extra->activeSelf());
}

}  // namespace
