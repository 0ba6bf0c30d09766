// The log and the journal beside an intact store, damaged any way: the input edits a real log
// (bytes flipped, the file cut short) or stands as a rollback journal. Opening never crashes,
// never takes the intact database for damaged, and every entry it gives reads back whole.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/store_database.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Seed {
  fs::path dir;
  std::string db, wal;  // a store as a kill leaves it: the log full of commits
};

const Seed& MakeSeed() {
  static const Seed seed = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "rovanta-fuzz-log-XXXXXX").string();
    Seed s;
    s.dir = mkdtemp(pattern.data());
    const fs::path live = s.dir / "live";
    fs::create_directory(live);
    engine::StoreDatabase store("seed store");
    store.Open(live / "save.db");
    for (int i = 0; i < 6; ++i) {
      store.Write("Gold", engine::StoreValue::FromString(std::to_string(1000 * i)));
      store.Write("OwnCarList", engine::StoreValue::FromIntList({0, i}));
      store.Write("MiniGameIndex", engine::StoreValue::FromInt(i));
    }
    s.db = ReadBytes(live / "save.db");
    s.wal = ReadBytes(live / "save.db-wal");
    store.Close();
    return s;
  }();
  return seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Seed& seed = MakeSeed();
  const fs::path dir = seed.dir / "case";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directory(dir);
  const fs::path file = dir / "save.db";
  WriteBytes(file, seed.db);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned mode = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 3;
  if (!input.empty()) input.remove_prefix(1);
  if (mode == 2) {
    WriteBytes(dir / "save.db-journal", input);  // never written by these stores
    WriteBytes(dir / "save.db-wal", seed.wal);
  } else {
    // Edits of three bytes each: a position in the log and a value to xor in there; mode 1
    // cuts the log short at the first edit's position instead of changing it.
    std::string wal = seed.wal;
    for (size_t i = 0; i + 3 <= input.size(); i += 3) {
      const size_t at = (static_cast<unsigned char>(input[i]) << 8 |
                         static_cast<unsigned char>(input[i + 1])) * 67 % wal.size();
      if (mode == 1 && i == 0) {
        wal.resize(at);
        if (wal.empty()) break;
        continue;
      }
      wal[at] = static_cast<char>(wal[at] ^ input[i + 2]);
    }
    WriteBytes(dir / "save.db-wal", wal);
  }

  engine::StoreDatabase store("fuzz store");
  const auto result = store.Open(file);
  if (result != engine::StoreDatabase::OpenResult::Opened) {
    std::fprintf(stderr, "an intact store beside a damaged log did not open as it was\n");
    abort();
  }
  for (const auto& [key, value] : store.ReadAll()) {
    if (!store.Read(key) || *store.Read(key) != value) {
      std::fprintf(stderr, "entry '%s' reads differently\n", key.c_str());
      abort();
    }
  }
  store.Write("Gold", engine::StoreValue::FromString("1"));
  store.Close();
  return 0;
}
