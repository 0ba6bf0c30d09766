// A store file of any bytes: opening it never crashes; it opens, or is moved aside untouched for
// a fresh store, and every entry it gives reads back whole. Seeded with real stores by
// scripts/fuzz.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/store_database.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "rovanta-fuzz-store-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
  const fs::path file = dir / "save.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                               static_cast<std::streamsize>(size));
  engine::StoreDatabase store("fuzz store");
  const auto result = store.Open(file);
  if (result == engine::StoreDatabase::OpenResult::MovedAside) {
    // The damaged bytes are kept as they were.
    std::ifstream in(store.movedAsidePath(), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    if (kept != std::string_view(reinterpret_cast<const char*>(data), size)) {
      std::fprintf(stderr, "moved-aside bytes differ\n");
      abort();
    }
  }
  for (const auto& [key, value] : store.ReadAll()) {
    if (!store.Read(key) || *store.Read(key) != value) {
      std::fprintf(stderr, "entry '%s' reads differently\n", key.c_str());
      abort();
    }
  }
  store.Close();
  return 0;
}
