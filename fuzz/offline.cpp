// The offline and clock arithmetic on any sequence of events: clock jumps (a wrong device date,
// a clock set back), activity stamps, absences settled and paid, and tampered stored times and
// settlements. Whatever the order, stored times stay in the clock's range, a waiting settlement
// within the offline cap, gold within its digit limit, and offline time never starts more than
// a day ahead of the clock.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/time/clock.h"

namespace fs = std::filesystem;
using Rovanta::DataMgr;

namespace {

// Turns the fuzzer's bytes into operands, eating them from the front, so every step's choices
// depend on how much the earlier steps consumed.
struct Input {
  std::string_view bytes;
  uint8_t Byte() {
    // An exhausted input reads as zeros, so an operation begun on the last byte still gets
    // complete operands.
    if (bytes.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    return b;
  }
  int64_t Int64() {
    uint64_t v = 0;
    // The first byte is the most significant and any bit pattern can come out, negatives included;
    // a lone 0x01 at the end of the input gives 2^56.
    for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
    return static_cast<int64_t>(v);
  }
  std::string Digits() {
    std::string d;
    // Gives 0 to 39 digits, possibly none and possibly with leading zeros: bytes 2, 13, 7 give
    // "37".
    for (int n = Byte() % 40; n > 0; --n) d.push_back(static_cast<char>('0' + Byte() % 10));
    return d;
  }
};

// Aborting makes the fuzzer keep the input as a crash, and the printed text tells which rule
// broke.
void Require(bool held, const char* what) {
  if (held) return;
  std::fprintf(stderr, "broken: %s\n", what);
  abort();
}

// Canonical amounts only: "0" passes, while "", "007" and "-1" do not.
bool IsGold(const std::string& g) {
  return !g.empty() && g.size() <= DataMgr::kMaxGoldDigits &&
         g.find_first_not_of("0123456789") == std::string::npos && (g == "0" || g[0] != '0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stores open once per process in one folder that all inputs share.
  static const bool opened = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "rovanta-fuzz-offline-XXXXXX").string();
    return engine::Stores::Open(mkdtemp(pattern.data()));
  }();
  if (!opened) abort();
  // Clears what the previous input left in the save store and the clock before the manager is set
  // up again.
  engine::Stores::DeleteAll(engine::StoreKind::Save);
  engine::Clock::ResetOffset();
  DataMgr::Init();
  DataMgr& d = *DataMgr::instance;

  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  // The step cap bounds the cost of a long input.
  for (int step = 0; step < 64 && !in.bytes.empty(); ++step) {
    switch (in.Byte() % 9) {
      case 0:
        engine::Clock::AddOffsetSeconds(in.Int64());
        break;
      case 1:
        // The signed byte moves the clock by -128 to 127 hours, so jumps land on both sides of a
        // day.
        engine::Clock::AddOffsetSeconds(static_cast<int8_t>(in.Byte()) * int64_t{3600});
        break;
      case 2:
        d.SetLastOffLineTime();
        break;
      case 3: {
        // The remainder keeps its sign and stays within plus or minus INT_MAX, so the cast to int
        // loses nothing.
        const int seconds = static_cast<int>(in.Int64() % (int64_t{INT_MAX} + 1));
        d.AddOfflinePending(seconds, in.Digits());
        break;
      }
      case 4:
        d.PayOfflinePending(in.Digits());
        break;
      case 5:
        // Tampered times: anything the store can hold.
        engine::SaveStore::Save(in.Byte() & 1 ? DataMgr::LATEST_SEEN_TIME : DataMgr::LAST_OFFLINE_TIME,
                                engine::DateTime{in.Int64()});
        break;
      case 6:
        engine::SaveStore::Save(DataMgr::OFFLINE_PENDING_SECONDS,
                                static_cast<int>(static_cast<int32_t>(in.Int64())));
        break;
      case 7:
        // Up to 1042 characters, written straight to the store past SetGold, perhaps empty or
        // zero-led.
        engine::SaveStore::Save(DataMgr::GOLD, std::string(in.Byte() % 3 == 0 ? "000" : "") + in.Digits() +
                                                   std::string(in.Byte() % 2 ? 1000 : 0, '9'));
        break;
      case 8:
        d.SetGold(in.Digits(), in.Byte() & 1);
        break;
    }
    // Checked after each step, so a broken rule shows at the step that caused it.
    const engine::DateTime now = engine::Clock::Now();
    Require(engine::Clock::InRange(now), "the clock left its range");
    const engine::DateTime start = d.GetOfflineStart();
    Require(engine::Clock::InRange(start), "offline time starts out of range");
    // Only the future side is bounded; a start long past is allowed.
    Require(start.unixSeconds - now.unixSeconds <= DataMgr::kClockFaultSeconds,
            "offline time starts more than a day ahead of the clock");
    // The getter's answer must hold even just after case 6 stored a negative number.
    const int pending = d.GetOfflinePendingSeconds();
    Require(pending >= 0 && pending <= DataMgr::kMaxOfflineSeconds, "pending seconds out of the cap");
    Require(IsGold(d.GetGold()), "gold is no amount within the digit limit");
    const std::string pendingGold = d.GetOfflinePendingGold();
    Require(pendingGold.empty() || IsGold(pendingGold), "the waiting gold is no amount");
    const auto back = engine::DateTime::FromLocalString(now.ToLocalString());
    Require(back && *back == now, "a time does not read back as written");
  }
  // Ends this input's manager; d must not be used beyond here.
  DataMgr::instance.reset();
  return 0;
}
