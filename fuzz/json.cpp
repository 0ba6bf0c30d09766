// The JSON loader on any text: it parses within the nesting limit or refuses with the file, line
// and column; what it parses walks and prints without running out of stack.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto json = engine::ParseJson(text, "fuzz.json", &error);
  if (!json) {
    if (error.rfind("fuzz.json", 0) != 0) abort();
    return 0;
  }
  if (engine::JsonNestingDepth(text) > engine::kMaxJsonDepth) abort();
  // Printing walks the whole tree recursively, as every consumer of a level or layout does.
  const std::string again = json->dump();
  if (!engine::ParseJson(again, "again.json", &error)) abort();
  return 0;
}
