#pragma once
// The hub's event bus: the track cars, the app driver and the panels tell the HUD and the
// garage manager what changed. Each event calls its handlers in subscription order; every
// subscriber unsubscribes its tokens before it is destroyed.

#include <memory>
#include <string>

#include "economy/multicast_event.h"

namespace Rovanta {

class CarCtrl;

class EventMgr {
 public:
  static std::unique_ptr<EventMgr> instance;

  // Makes a fresh `instance` with no subscribers.
  static void Init();

  MulticastEvent<bool> UpdateGoldEvent;                      // true: gold rose; false: spent
  MulticastEvent<const std::string&> UpdateProfitShowEvent;  // paid lap income, short form
  MulticastEvent<> UpdateCarNumEvent;                        // a car was bought
  MulticastEvent<int> UpgradeProfitLvEvent;                  // car id
  MulticastEvent<int> UpgradeOilLvEvent;                     // car id
  MulticastEvent<int> UpgradeSpeedLvEvent;                   // car id
  MulticastEvent<int> CoinBuffTimeEvent;                     // seconds left of the boost
  MulticastEvent<> CoinBuffShowEvent;                        // the boost can be offered again
  MulticastEvent<const std::string&> OfflineProfitEvent;     // offline gold, full digits
  MulticastEvent<int> AddNewCarEvent;                        // car id
  MulticastEvent<CarCtrl*> AddOilCarQueueEvent;              // the car at the oil station
};

}  // namespace Rovanta
