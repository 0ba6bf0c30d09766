#pragma once
// The hub's access to the player's saved progress: gold, owned cars, upgrade levels, activity
// time, best mini-game position and two switches. Every call reads or writes the save store;
// nothing is cached, so every reader sees the last write.

#include <memory>
#include <string>
#include <vector>

#include "engine/time/clock.h"

namespace Rovanta {

class DataMgr {
 public:
  static std::unique_ptr<DataMgr> instance;

  // Makes `instance`. The save store must be open (engine::Stores) for values to persist.
  static void Init();

  static inline const std::string GOLD = "Gold";
  static inline const std::string INITGOLD = "InitGold";
  static inline const std::string REMOVEAD = "RemoveAd";
  static inline const std::string ISAUDIO = "IsAudio";
  static inline const std::string OWNCARLIST = "OwnCarList";
  static inline const std::string PROFITADDLV = "ProfitAddLv";
  static inline const std::string OILADDLV = "OilAddLv";
  static inline const std::string SPEEDADDLV = "SpeedAddLv";
  static inline const std::string LAST_OFFLINE_TIME = "LastOffLineTime";
  static inline const std::string MINIGAMEINDEX = "MiniGameIndex";
  // Our own keys beside the design's: the offline settlement shown and not yet paid (gold and
  // the offline seconds it pays for), and the latest wall time the game has ever stamped.
  static inline const std::string OFFLINE_PENDING_GOLD = "OfflinePendingGold";
  static inline const std::string OFFLINE_PENDING_SECONDS = "OfflinePendingSeconds";
  static inline const std::string LATEST_SEEN_TIME = "LatestSeenTime";

 private:
  bool goldLimitNotice_ = false;

 public:
  // A stored gold amount longer than this is damage, not wealth. Gold the game earns stops
  // at the largest amount of this many digits (with a notice) rather than pass it.
  static constexpr size_t kMaxGoldDigits = 1000;
  // The most offline time a waiting settlement can pay for (the hub pays 90 minutes at most).
  static constexpr int kMaxOfflineSeconds = 90 * 60;
  // A latest time seen this far ahead of the clock at a start is a clock fault (the device's
  // date was wrong once), not time away: it is brought back to now.
  static constexpr int64_t kClockFaultSeconds = 24 * 60 * 60;

  // Every getter checks the stored value, here and only here: gold must be decimal digits
  // within kMaxGoldDigits (leading zeros read as the same amount without them), levels and
  // positions within the tables, times within the clock's range, waiting offline seconds
  // within kMaxOfflineSeconds, the owned list free of repeats and negative ids (an id the
  // car table lacks is passed over where cars are looked up). A value that fails is set aside (kept in the store's set_aside table, logged) and
  // reads as absent, so it is never shown nor spent, and never overwritten unseen.

  // The gold of the first run.
  const std::string initLimitGold = "3000";

  // Stored gold; "0" (stored at once) on a fresh install.
  std::string GetGold();
  // Adds gold (isSub false) or spends it (isSub true, never below "0"). A sum longer than
  // kMaxGoldDigits stays at the largest amount that fits, and TakeGoldLimitNotice answers true.
  void SetGold(const std::string& gold, bool isSub);
  // True once after gold was held at its limit: the HUD tells the player.
  bool TakeGoldLimitNotice();
  // An amount as stored: leading zeros dropped ("" and "000" become "0"), and at most
  // kMaxGoldDigits digits (the largest such amount in place of a longer one); `capped` is set
  // when it was longer.
  static std::string FitGold(std::string gold, bool* capped = nullptr);
  // The first call ever grants initLimitGold and marks the grant done; every call answers true.
  bool GetInitGold();

  // Owned car ids in order of purchase; empty (nothing stored) before the first purchase.
  std::vector<int> GetOwnCarList();
  // Appends a car id unless it is owned already.
  void AddOwnCarList(int carID);
  // The owned car of highest rank: its id, or with isGetModelID its model number (the last two
  // digits of its model path). With no owned car in the car table it answers for the first car
  // of the table, the one a new player buys first (0 for the id and 1 for the model number when
  // no tables are loaded), so callers always get a car the game has.
  int GetBestCarID(bool isGetModelID);

  // Upgrade levels of a car; 0 (stored at once) for a car never upgraded.
  int GetProfitAddLv(int carID);
  int GetOilAddLv(int carID);
  int GetSpeedAddLv(int carID);
  void SetProfitAddLv(int lv, int carID);
  void SetOilAddLv(int lv, int carID);
  void SetSpeedAddLv(int lv, int carID);

  // Last activity time; the current time (stored at once) when none is stored.
  engine::DateTime GetLastOffLineTime();
  // Stores the current time as the activity time, and raises the latest time seen to it.
  void SetLastOffLineTime();
  // Where offline time starts: the later of the activity time and the latest time ever seen,
  // so a clock set back and forward again counts nothing twice. A clock fault (either more
  // than kClockFaultSeconds ahead of now) is repaired first (RepairClockFault): that start
  // pays nothing, and later absences pay as usual.
  engine::DateTime GetOfflineStart();
  // If the latest time seen or the activity time lies more than kClockFaultSeconds ahead of
  // the clock, logs a clock fault and brings both back to now; true when it did. Anything
  // that counts time from the latest time seen calls it first.
  bool RepairClockFault();

  // The offline settlement waiting to be paid: its gold ("" when none) and its seconds.
  std::string GetOfflinePendingGold();
  int GetOfflinePendingSeconds();
  // Adds an absence to the waiting settlement and stamps the activity time, as one change. The
  // settlement's seconds stay within kMaxOfflineSeconds.
  void AddOfflinePending(int seconds, const std::string& gold);
  // Pays `gold` and clears the waiting settlement, as one change: paid exactly once.
  void PayOfflinePending(const std::string& gold);

  // Highest rotation position ever completed; 0 (stored at once) when none.
  int GetMiniGameIndex();
  // Stores index only when it is higher than the stored one.
  void SetMiniGameIndex(int index);

  // Ads removed; false (stored at once) when absent.
  bool GetRemoveAd();
  void SetRemoveAd();
  // Sound on; true (stored at once) when absent.
  bool GetIsAudio();
  void SetIsAudio(bool isAudio);
};

}  // namespace Rovanta
