// The stores' unsaved-changes layer on any sequence of writes, deletes and (nested)
// transactions while the disk fills up and frees again: every read answers what the game last
// wrote and kept, a transaction given up leaves nothing, and once the disk takes writes again
// everything waiting is saved, so the file read back equals what the game holds.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store_value.h"
#include "engine/store/stores.h"

namespace fs = std::filesystem;
using engine::StoreKind;
using engine::Stores;
using engine::StoreValue;

namespace {

using Model = std::map<std::string, std::optional<StoreValue>>;

void SetDiskFull(bool full) {
  static const rlimit old = [] {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    signal(SIGXFSZ, SIG_IGN);
    return r;
  }();
  rlimit now = old;
  if (full) now.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &now);
}

void Require(bool held, const std::string& what) {
  if (held) return;
  SetDiskFull(false);
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  abort();
}

std::optional<StoreValue> Effective(const std::vector<Model>& layers, const std::string& key) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (auto f = it->find(key); f != it->end()) return f->second;
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "rovanta-fuzz-unsaved-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  SetDiskFull(false);
  if (!Stores::Open(dir)) abort();

  static const char* kKeys[] = {"Gold", "OwnCarList", "MiniGameIndex", "InitGold"};
  // layers[0]: what the game holds outside a transaction; one more per open Begin.
  std::vector<Model> layers(1);
  bool doomed = false;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto byte = [&]() -> uint8_t {
    if (in.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(in[0]);
    in.remove_prefix(1);
    return b;
  };
  for (int step = 0; step < 200 && !in.empty(); ++step) {
    const uint8_t op = byte();
    const std::string key = kKeys[(op >> 4) % 4];
    switch (op % 8) {
      case 0:
      case 1: {
        const uint8_t v = byte();
        StoreValue value = (op >> 6) == 0   ? StoreValue::FromString(std::string(v % 7, '9'))
                           : (op >> 6) == 1 ? StoreValue::FromInt(v)
                                            : StoreValue::FromIntList({v, v / 2});
        Stores::Write(StoreKind::Save, key, value);
        layers.back()[key] = value;
        break;
      }
      case 2:
        Stores::Delete(StoreKind::Save, key);
        layers.back()[key] = std::nullopt;
        break;
      case 3:
        if (layers.size() < 4) {
          Stores::Begin(StoreKind::Save);
          layers.emplace_back();
          if (layers.size() == 2) doomed = false;
        }
        break;
      case 4:
        if (layers.size() > 1) {
          const bool saved = Stores::Commit(StoreKind::Save);
          Model top = std::move(layers.back());
          layers.pop_back();
          if (layers.size() == 1) {
            Require(!doomed || !saved, "a commit after a rollback answered saved");
            if (!doomed) {
              for (auto& [k, v] : top) layers.back()[k] = v;
            }
          } else {
            for (auto& [k, v] : top) layers.back()[k] = v;
          }
        }
        break;
      case 5:
        if (layers.size() > 1) {
          Stores::Rollback(StoreKind::Save);
          doomed = true;
          Model top = std::move(layers.back());
          layers.pop_back();
          // Reads inside the transaction still see the writes made so far.
          if (layers.size() > 1) {
            for (auto& [k, v] : top) layers.back()[k] = v;
          }
        }
        break;
      case 6:
        SetDiskFull(op & 0x80);
        break;
      case 7:
        Stores::SaveUnsavedChanges();
        break;
    }
    for (const char* k : kKeys) {
      const auto expected = Effective(layers, k);
      const auto read = Stores::Read(StoreKind::Save, k);
      Require(expected == read, std::string("'") + k + "' reads other than written at step " +
                                    std::to_string(step));
    }
  }
  while (layers.size() > 1) {
    Stores::Rollback(StoreKind::Save);
    layers.pop_back();
  }
  // The disk takes writes again: everything waiting is saved, and the file holds it.
  SetDiskFull(false);
  Stores::SaveUnsavedChanges();
  Require(!Stores::HasUnsavedChanges(), "changes still wait with room on the disk");
  Stores::Close();
  if (!Stores::Open(dir)) abort();
  for (const char* k : kKeys) {
    Require(Effective(layers, k) == Stores::Read(StoreKind::Save, k),
            std::string("'") + k + "' is not in the file as the game held it");
  }
  Stores::Close();
  return 0;
}
