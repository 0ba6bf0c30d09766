// The object model's contract: hook order, destroys, Refs, activation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "engine/support/recorder.h"

using engine::GameObject;
using engine::Ref;
using engine::TestWorld;
using enginetest::Log;
using enginetest::Recorder;
using ::testing::ElementsAre;

namespace {

// Reads a field that the builder wires after AddComponent: it must be set when Awake runs.
class NeedsWiring : public engine::Component {
 public:
  Ref<GameObject> target;
  bool sawTargetInAwake = false;
  // The result is stored at the moment Awake runs, so wiring the target later cannot turn it true.
  void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
};

// A second copy of a singleton destroys itself in Awake before touching anything.
class Singleton : public engine::Component {
 public:
  // Being static, this is shared by every world in the process, so a test has to reset it before
  // use. It is a Ref rather than a plain pointer, so it reads as empty once the object it names is
  // destroyed.
  static inline Ref<Singleton> instance;
  static inline int initialisations = 0;
  void Awake() override {
    if (instance) {
      // This destroys the component whose Awake is still running. The return must follow directly,
      // since touching any member afterwards would use a dead object.
      engine::DestroyImmediate(gameObject());
      return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    ++initialisations;
  }
};

// The scope closes when the function returns, and only then does Awake run, with the log and label
// in place. On an inactive object Awake waits further, until the first activation. The component
// keeps a pointer to `log`, so the log must outlive it.
Recorder* AddRecorder(GameObject* o, Log& log, std::string label) {
  engine::BuildScope scope;  // wire the fields before Awake
  auto* r = o->AddComponent<Recorder>();
  r->log = &log;
  r->label = std::move(label);
  return r;
}

}  // namespace

TEST(Lifecycle, EveryAwakeOfABuildRunsBeforeAnyStart) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  {
    // One scope spans both objects. Closing it runs the hooks in phases, all Awakes and then all
    // OnEnables, so in Awake an object can already rely on the other being built, but not on its
    // Awake having run.
    engine::BuildScope scope;
    for (const char* name : {"A", "B"}) {
      auto* r = world.Create(name)->AddComponent<Recorder>();
      r->log = &log;
      r->label = name;
    }
  }
  EXPECT_THAT(log, ElementsAre("A:Awake", "B:Awake", "A:OnEnable", "B:OnEnable"));
  // The first frame sends the remaining startup hooks, again phase by phase: both Starts come
  // before either Resume.
  world.Frame();
  EXPECT_THAT(log, ElementsAre("A:Awake", "B:Awake", "A:OnEnable", "B:OnEnable", "A:Start",
                               "B:Start", "A:Resume", "B:Resume"));
}

TEST(Lifecycle, FieldsWiredInsideABuildAreSetWhenAwakeRuns) {
  TestWorld world;
  GameObject* target = world.Create("Target");
  NeedsWiring* c;
  {
    engine::BuildScope scope;
    c = world.Create("C")->AddComponent<NeedsWiring>();
    c->target = target;
  }
  EXPECT_TRUE(c->sawTargetInAwake);
}

TEST(Lifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  GameObject* o = world.Create("O");
  // This frame uses up the startup Resume before the component exists, which is why the log below
  // holds a Start but no Resume.
  world.Frame();
  auto* r = o->AddComponent<Recorder>();
  EXPECT_EQ(r->updates, 0);
  // Without a build scope, Awake ran inside AddComponent, before the label was set.
  r->log = &log;
  r->label = "R";
  world.Frame();
  EXPECT_THAT(log, ElementsAre("R:Start"));
  // Start and the first Update fall in the same frame.
  EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  GameObject* o = world.Create("O");
  o->SetActive(false);
  // The scope inside closes here without running a hook, because the object is inactive. The empty
  // log after a whole frame confirms that Awake, OnEnable and Start are all held back.
  AddRecorder(o, log, "R");
  world.Frame();
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  world.Frame();
  // Switching off and on again repeats only OnDisable and OnEnable. Awake and Start happen once in
  // a component's life.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_THAT(log, ElementsAre("R:Awake", "R:OnEnable", "R:Start", "R:OnDisable", "R:OnEnable"));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  GameObject* o = world.Create("O");
  int updates = 0;
  // The counter lives in the test, not in the component, so it can still be read after the
  // component is gone.
  AddRecorder(o, log, "R")->updateCount = &updates;
  Ref<GameObject> ref(o);
  world.Frame();
  engine::Destroy(o);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_EQ(GameObject::Find("O"), o);
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("O"), nullptr);
  // The frame before Destroy gives one update and the frame that carries it out gives the second.
  // The frame after that must send the component nothing more, which the final log checks.
  EXPECT_EQ(updates, 2) << "it lives through the frame that destroys it, and no longer";
  world.Frame();
  EXPECT_THAT(log, ElementsAre("R:Awake", "R:OnEnable", "R:Start", "R:Resume", "R:OnDisable",
                               "R:OnDestroy"));
}

TEST(Lifecycle, DestroyImmediateKillsTheWholeTreeNow) {
  TestWorld world;
  GameObject* parent = world.Create("P");
  GameObject* child = world.Create("C", parent->transform());
  Ref<GameObject> childRef(child);
  auto* comp = child->AddComponent<Recorder>();
  Ref<Recorder> compRef(comp);
  engine::DestroyImmediate(parent);
  // No frame has run since the call, so the Refs must be cleared by DestroyImmediate itself, for
  // the child and its component as well as for the parent passed in.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.get(), nullptr);
  // The component died with its Start still due. This frame must drop that call rather than reach
  // a dead object.
  world.Frame();
}

TEST(Lifecycle, DetachThenDestroyLoopOverChildrenEnds) {
  TestWorld world;
  GameObject* parent = world.Create("P");
  for (int i = 0; i < 5; ++i) world.Create("C" + std::to_string(i), parent->transform());
  int rounds = 0;
  // Destroy alone would leave the child attached until the end of the frame and the count would
  // not fall. Detaching first is what makes the loop end. The limit of 100 rounds turns an endless
  // loop into a failed expectation.
  while (parent->transform()->childCount() > 0 && rounds < 100) {
    engine::Transform* child = parent->transform()->GetChild(0);
    child->SetParent(nullptr);
    engine::Destroy(child->gameObject());
    ++rounds;
  }
  EXPECT_EQ(rounds, 5);
  world.Frame();
  // Only the parent is left: the five children are destroyed although they had become roots by
  // then.
  EXPECT_EQ(world.engine().objectCount(), 1u);
}

TEST(Lifecycle, SecondCopyOfAPersistentSingletonDestroysItselfBeforeTouchingState) {
  TestWorld world;
  // Both statics keep their values between tests, so the count of 1 below holds only after this
  // reset.
  Singleton::instance = nullptr;
  Singleton::initialisations = 0;
  GameObject* first = world.Create("Driver");
  first->AddComponent<Singleton>();
  GameObject* second = world.Create("Driver");
  Ref<GameObject> secondRef(second);
  // There is no build scope, so Awake runs inside AddComponent, and the call has to notice that
  // its new component is gone and return null instead of a dangling pointer.
  EXPECT_EQ(second->AddComponent<Singleton>(), nullptr) << "the copy died inside Awake";
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Singleton::instance->gameObject(), first);
  EXPECT_EQ(Singleton::initialisations, 1);
}

TEST(Lifecycle, PrefabCopiesAwakeWhenCompleteAndKeepTheirActiveFlag) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  // The builder runs again for each copy and refers to `log` by reference, so the log must outlive
  // the prefab's use as well as the copies.
  engine::Prefab prefab{"Panel", [&](GameObject& root) {
                          auto* r = root.AddComponent<Recorder>();
                          r->log = &log;
                          r->label = "Panel";
                          root.SetTag("Gift");
                          GameObject::Create("Hidden", root.transform())->SetActive(false);
                        },
                        {}};
  GameObject* parent = world.Create("Canvas");
  GameObject* copy = engine::Instantiate(prefab, parent->transform());
  // The label is set after AddComponent, yet Awake is logged with it: Instantiate holds Awake back
  // until the builder has finished.
  EXPECT_THAT(log, ElementsAre("Panel:Awake", "Panel:OnEnable"));
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_TRUE(copy->CompareTag("Gift"));
  EXPECT_FALSE(copy->transform()->Find("Hidden")->gameObject()->activeSelf());
  GameObject* placed = engine::Instantiate(prefab, engine::Vector3(1, 2, 3),
                                           engine::Euler(0, 90, 0));
  EXPECT_NEAR(placed->transform()->position().y, 2.f, 1e-6f);
  EXPECT_NEAR(placed->transform()->eulerAngles().y, 90.f, 1e-3f);
}

TEST(Lifecycle, ApplicationPauseAndTheStartupResume) {
  Log log;  // outlives the world, whose teardown still logs
  TestWorld world;
  AddRecorder(world.Create("A"), log, "A");
  world.Frames(3);
  // Pause and Resume are sent within these calls. No frame follows before the log is checked.
  world.engine().SetApplicationPaused(true);
  world.engine().SetApplicationPaused(false);
  // The first Resume belongs to startup and appears once, although three frames ran.
  EXPECT_THAT(log, ElementsAre("A:Awake", "A:OnEnable", "A:Start", "A:Resume", "A:Pause",
                               "A:Resume"));
}

TEST(Lifecycle, FindsByNameTagAndType) {
  TestWorld world;
  GameObject* a = world.Create("UICanvas");
  GameObject* b = world.Create("Car");
  b->SetTag("Player");
  b->AddComponent<Recorder>();
  GameObject* hidden = world.Create("Car");
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("UICanvas"), a);
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>()->gameObject(), b);
  EXPECT_EQ(GameObject::Find("Nothing"), nullptr);
  // The search starts at the object itself, so its own component is found without a parent.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
}

namespace {
class StepCounter : public engine::Component {
 public:
  int updates = 0;
  int fixedSteps = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
};
}  // namespace

TEST(Lifecycle, TimeScaleDrivesFixedStepsWhileUpdateRunsEveryFrame) {
  struct Case {
    float scale;
    int fixedSteps;  // over one real second at 60 fps: 50 steps of 0.02 s per scaled second
  };
  for (const Case& c : {Case{0.f, 0}, Case{1.f, 50}, Case{2.f, 100}}) {
    TestWorld world;
    auto* counter = world.Create("Counter")->AddComponent<StepCounter>();
    // The scale is set before the first frame, so it applies to all 60. At 0 the fixed steps stop
    // while Update goes on, and at 2 the same frames yield 100 steps.
    engine::Time::SetTimeScale(c.scale);
    world.Frames(60);
    EXPECT_EQ(counter->updates, 60) << "scale " << c.scale;
    // Sixty times 1/60 s only comes close to a whole second in floating point, so the last step
    // may fall just inside or just outside the run.
    EXPECT_NEAR(counter->fixedSteps, c.fixedSteps, 1) << "scale " << c.scale;
  }
}

namespace {

// Per-frame hooks reached in the ways a game's class hierarchy can hide them.
struct HookCounts {
  int updates = 0, lateUpdates = 0, fixedSteps = 0;
};
class CountsInBase : public engine::Component {
 public:
  HookCounts counts;
  void Update() override { ++counts.updates; }
  void LateUpdate() override { ++counts.lateUpdates; }
  void FixedUpdate() override { ++counts.fixedSteps; }
};
// It declares no hook of its own. The calls must be found through the base class, so a check of
// this class's own declarations would miss them.
class InheritsTheHooks : public CountsInBase {};
// The overrides are private here. Virtual calls through Component still reach them, since access
// is checked against the type used in the call, but code that names them on this class would not
// compile.
class HidesTheHooks : public engine::Component {
 public:
  HookCounts counts;

 private:
  void Update() override { ++counts.updates; }
  void LateUpdate() override { ++counts.lateUpdates; }
  void FixedUpdate() override { ++counts.fixedSteps; }
};
// With no override of Update or FixedUpdate, nothing can raise those two counts, so they stay 0.
class OverridesOneHookOnly : public engine::Component {
 public:
  HookCounts counts;
  void LateUpdate() override { ++counts.lateUpdates; }
};

}  // namespace

TEST(Lifecycle, EveryOverriddenHookRunsWhereverItIsDeclared) {
  TestWorld world;
  GameObject* asleep = world.Create("Asleep");
  asleep->SetActive(false);
  auto* inherited = world.Create("Inherited")->AddComponent<InheritsTheHooks>();
  auto* hidden = world.Create("Hidden")->AddComponent<HidesTheHooks>();
  auto* one = world.Create("One")->AddComponent<OverridesOneHookOnly>();
  // The object is inactive for the first 30 frames, so only the last 30 count: half a second,
  // which is 25 fixed steps of 0.02 s.
  auto* late = asleep->AddComponent<InheritsTheHooks>();  // woken only later
  world.Frames(30);
  asleep->SetActive(true);
  world.Frames(30);
  struct Case {
    const char* what;
    // A reference into the live component, so the table may only be used while the world exists.
    const HookCounts& counts;
    int updates, lateUpdates, fixedSteps;  // 60 frames at 1/60 s: 50 fixed steps
  };
  for (const Case& c : {Case{"inherited", inherited->counts, 60, 60, 50},
                        Case{"hidden", hidden->counts, 60, 60, 50},
                        Case{"one hook", one->counts, 0, 60, 0},
                        Case{"woken after 30 frames", late->counts, 30, 30, 25}}) {
    EXPECT_EQ(c.counts.updates, c.updates) << c.what;
    EXPECT_EQ(c.counts.lateUpdates, c.lateUpdates) << c.what;
    EXPECT_NEAR(c.counts.fixedSteps, c.fixedSteps, 1) << c.what;
  }
}
