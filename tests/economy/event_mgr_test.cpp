#include "economy/event_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Rovanta {
namespace {

TEST(MulticastEvent, CallsHandlersInSubscriptionOrderAndStopsAfterUnsubscribe) {
  MulticastEvent<int> event;
  std::vector<std::string> calls;
  const EventToken first =
      event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });

  event.Invoke(1);
  event.Unsubscribe(first);
  event.Unsubscribe(first);  // a second time changes nothing
  event.Unsubscribe(0);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "b2", "c2"}));
}

TEST(MulticastEvent, RaisingWithoutSubscribersDoesNothing) {
  MulticastEvent<> event;
  EXPECT_FALSE(event.HasSubscribers());
  event.Invoke();
  EXPECT_EQ(event.Subscribe(nullptr), 0u);  // an empty handler is never called
  EXPECT_FALSE(event.HasSubscribers());
  event.Invoke();
}

// What a handler does to the list while the event is being raised, and who is called.
TEST(MulticastEvent, HandlersMayChangeTheListDuringARaise) {
  MulticastEvent<> event;
  std::vector<std::string> calls;
  EventToken self = 0;
  EventToken victim = 0;
  EventToken late = 0;
  self = event.Subscribe([&] {
    calls.push_back("self");
    event.Unsubscribe(self);  // removes itself while it runs
  });
  event.Subscribe([&] {
    calls.push_back("killer");
    event.Unsubscribe(victim);  // removes a handler that has not run yet
    if (!late) late = event.Subscribe([&] { calls.push_back("late"); });
  });
  victim = event.Subscribe([&] { calls.push_back("victim"); });
  event.Subscribe([&] { calls.push_back("last"); });

  event.Invoke();
  // The removed handler is skipped; the one added during the raise waits for the next raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "last"}));
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer", "last", "late"}));
}

TEST(MulticastEvent, ANestedRaiseSeesTheSameRulesAndTheOuterRaiseGoesOn) {
  MulticastEvent<int> event;
  std::vector<std::string> calls;
  EventToken second = 0;
  event.Subscribe([&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    if (depth == 0) {
      event.Invoke(1);
      event.Unsubscribe(second);
    }
  });
  second = event.Subscribe([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
  event.Subscribe([&](int depth) { calls.push_back("third" + std::to_string(depth)); });

  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second1", "third1", "third0"}));
  EXPECT_TRUE(event.HasSubscribers());
}

TEST(MulticastEvent, AHandlerUnsubscribedDuringARaiseKeepsItsStateUntilItReturns) {
  // The handler's captured state must survive removing it mid-call.
  MulticastEvent<> event;
  EventToken token = 0;
  std::string seen;
  token = event.Subscribe([&, text = std::string(100, 'x')] {
    event.Unsubscribe(token);
    for (int i = 0; i < 50; ++i) event.Subscribe([] {});  // grows the list underneath
    seen = text;
  });
  event.Invoke();
  EXPECT_EQ(seen, std::string(100, 'x'));
}

TEST(EventMgr, InitGivesAFreshBusWithoutSubscribers) {
  EventMgr::Init();
  int gold = 0;
  EventMgr::instance->UpdateGoldEvent.Subscribe([&](bool rose) { gold += rose ? 1 : -1; });
  EventMgr::instance->UpdateGoldEvent.Invoke(true);
  EXPECT_EQ(gold, 1);

  EventMgr::Init();
  EXPECT_FALSE(EventMgr::instance->UpdateGoldEvent.HasSubscribers());
  EventMgr::instance->UpdateGoldEvent.Invoke(true);
  EXPECT_EQ(gold, 1);

  // A HUD that comes and goes with the hub scene ends up subscribed exactly once.
  std::vector<std::string> shown;
  EventToken hud = 0;
  for (int visit = 0; visit < 3; ++visit) {
    EventMgr::instance->OfflineProfitEvent.Unsubscribe(hud);
    hud = EventMgr::instance->OfflineProfitEvent.Subscribe(
        [&](const std::string& g) { shown.push_back(g); });
  }
  EventMgr::instance->OfflineProfitEvent.Invoke("5400");
  EXPECT_EQ(shown, (std::vector<std::string>{"5400"}));
  EventMgr::instance.reset();
}

}  // namespace
}  // namespace Rovanta
