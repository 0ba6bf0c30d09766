// The hub track's level check on any text: the loader parses it or names the fault, and the
// check accepts only a track the scene can build (points in number and range) or names the
// path and point at fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/json_file.h"
#include "hub/track_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto layout = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "hub_track.json", &error);
  if (!layout) return 0;
  if (!Rovanta::CheckHubTrack(*layout, "hub_track.json", &error) &&
      error.rfind("hub_track.json: ", 0) != 0) {
    abort();
  }
  return 0;
}
