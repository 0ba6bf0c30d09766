// The scenario parser on any text: every file parses or is refused line by line, within its
// limits, without fault. Nothing runs: Parse only reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The parser reports bad lines on stderr: scripts/fuzz runs this with -close_fd_mask=2.
  app::ScriptRunner runner;
  runner.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scn");
  return 0;
}
