// The CSV reader on any text: it parses or refuses with a message naming the file, and every
// cell of a parsed table reads as text, int and float without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto table = engine::CsvTable::Parse(text, "fuzz.csv", &error);
  if (!table) {
    if (error.rfind("fuzz.csv", 0) != 0) abort();
    return 0;
  }
  if (table->rowCount() > engine::CsvTable::kMaxRows) abort();
  for (size_t r = 0; r < table->rowCount(); ++r) {
    if (table->LineOfRow(r) < 2) abort();
    for (const std::string& column : table->header()) {
      int i = 0;
      float f = 0;
      table->Text(r, column);
      table->Int(r, column, i, &error);
      table->Float(r, column, f, &error);
    }
  }
  return 0;
}
