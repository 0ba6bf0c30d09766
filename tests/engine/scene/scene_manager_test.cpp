// The build list, loads at the end of the frame and in the background, and persistence.

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/support/recorder.h"
#include "engine/testing/test_world.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneBuild;
using engine::SceneManager;
using engine::TestWorld;

namespace {

// A driver that lives across loads; the copy that comes with the next load of its scene
// destroys itself before touching any state.
class Driver : public engine::Component {
 public:
  // Static, so it outlasts each test's world; the tests that count on the first driver set it to
  // null before loading. A Ref turns false once its object is destroyed.
  static inline Ref<Driver> instance;
  int boostsLeft = 0;
  void Awake() override {
    if (instance) {
      // Destroy does not end this function, so the return is what keeps the copy from taking over
      // instance and marking itself persistent.
      engine::Destroy(gameObject());
      return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    boostsLeft = 300;
  }
};

// The log pointer is copied into the builder and then into the Recorder, so a non-null log must
// outlive the world. Tests that don't look at the log pass null.
void RegisterScenes(enginetest::Log* log) {
  SceneManager::Register(0, "Main", [log](SceneBuild&) {
    GameObject::Create("Driver")->AddComponent<Driver>();
    auto* r = GameObject::Create("HubObject")->AddComponent<enginetest::Recorder>();
    r->log = log;
    r->label = "Hub";
  });
  // Four steps of work after the builder's own body: five fifths of 0.9.
  SceneManager::Register(1, "Game", [](SceneBuild& build) {
    for (int i = 0; i < 4; ++i) {
      // The step runs after this loop has moved on, so i is captured by value; a reference would
      // dangle.
      build.Step([i] { GameObject::Create("Piece" + std::to_string(i)); });
    }
  });
}

}  // namespace

TEST(SceneManager, LoadReplacesTheActiveSceneAtTheEndOfTheFrame) {
  enginetest::Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  Driver::instance = nullptr;
  RegisterScenes(&log);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
  world.Frame();
  // This only queues the load: Main stays active until the coming frame ends, which the two checks
  // around Frame show.
  SceneManager::LoadScene("Game");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
  world.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_EQ(GameObject::Find("HubObject"), nullptr);
  EXPECT_NE(GameObject::Find("Piece3"), nullptr);
  // The Game scene adds no Recorder, so the old scene's teardown is the last thing logged.
  EXPECT_EQ(log.back(), "Hub:OnDestroy");
  EXPECT_TRUE(Driver::instance) << "the persistent driver survives";
}

TEST(SceneManager, BackgroundLoadReportsProgressAndHoldsAtNinetyUntilAllowed) {
  TestWorld world;
  RegisterScenes(nullptr);
  Driver::instance = nullptr;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
  auto op = SceneManager::LoadSceneAsync(1);
  // Set before the first frame, so the load cannot activate the scene as soon as its work is done.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // Each frame does one fifth of the work: 0.18, 0.36, 0.54, 0.72, then 0.9 on the fifth. The
  // three further frames show that progress holds there.
  for (int i = 0; i < 8; ++i) {
    world.Frame();
    seen.push_back(op->progress());
  }
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_NEAR(seen[0], 0.18f, 1e-5f);
  EXPECT_NEAR(seen[3], 0.72f, 1e-5f);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(seen[i], 0.9f) << "exactly, as callers compare";
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_EQ(GameObject::Find("Piece0"), nullptr) << "a scene being built is not in the world";
  // The work is already complete, so one frame is enough to activate the scene.
  op->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST(SceneManager, ReloadingTheDriversSceneKeepsTheFirstDriver) {
  TestWorld world;
  RegisterScenes(nullptr);
  Driver::instance = nullptr;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
  // The immediate load has already run Awake, so instance is set without a frame in between.
  Driver* first = Driver::instance;
  // 120 differs from both the initial 0 and the 300 set in Awake, so a replaced or reinitialized
  // driver would show.
  first->boostsLeft = 120;  // a boost running down
  SceneManager::LoadScene(0);
  // The load takes effect at the end of the first frame; the second leaves room for the copy's own
  // Destroy to complete before drivers are counted.
  world.Frames(2);
  EXPECT_EQ(Driver::instance.get(), first);
  EXPECT_EQ(first->boostsLeft, 120);
  int drivers = 0;
  world.engine().ForEachObject([&](GameObject* o) { drivers += o->name() == "Driver"; });
  EXPECT_EQ(drivers, 1);
}

TEST(SceneManager, UnknownScenesAreRefusedWithoutCrashing) {
  TestWorld world;
  RegisterScenes(nullptr);
  EXPECT_FALSE(SceneManager::LoadSceneImmediate(9));
  SceneManager::LoadScene("Nowhere");
  // An unknown index still yields an operation that can be queried, but it does not become done,
  // so a caller must not take isDone as the sign of a refused load.
  auto op = SceneManager::LoadSceneAsync(42);
  world.Frames(3);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::BuildIndexOf("Game"), 1);
}
