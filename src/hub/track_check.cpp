/*
 * Walks a parsed hub track once and stops at the first fault: the path count, then each path's
 * points and length, then the two markers. ReadTrackPoint tests path points and marker positions
 * alike. Faults found by CheckHubTrack leave through its fail lambda, which words the message and
 * yields false.
 */
#include "hub/track_check.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace Rovanta {

using nlohmann::json;

// On false the outputs may be half written: [1, 2, "a"] sets x and y but not z.
bool ReadTrackPoint(const json& value, float& x, float& y, float& z) {
  if (!value.is_array() || value.size() != 3) return false;
  float* out[3] = {&x, &y, &z};
  for (size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number()) return false;
    const double c = value[i].get<double>();
    // Written as a negated <= so that NaN, which fails any comparison, is refused too.
    if (!(std::abs(c) <= kMaxCoordinate)) return false;
    *out[i] = static_cast<float>(c);
  }
  return true;
}

bool CheckHubTrack(const json& track, std::string_view fileName, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = fmt::format("{}: {}", fileName, why);
    return false;
  };
  const json* layout = &track;
  if (!layout->is_object()) return fail("is not an object");
  // A missing key becomes a null value, reported as 0 paths; operator[] on a const object needs
  // the key to exist.
  const json& paths = layout->contains("paths") ? (*layout)["paths"] : json();
  if (!paths.is_array() || paths.size() != kTrackPaths) {
    return fail(fmt::format("\"paths\" holds {} paths, the cars need {}",
                            paths.is_array() ? paths.size() : 0, kTrackPaths));
  }
  for (size_t p = 0; p < paths.size(); ++p) {
    // value() throws on anything but an object, hence the test before it.
    const json& points = paths[p].is_object() ? paths[p].value("points", json()) : json();
    if (!points.is_array() || points.size() < 4 || points.size() > kMaxPathPoints) {
      return fail(fmt::format("path {} has {} points, a path has 4 to {}", p,
                              points.is_array() ? points.size() : 0, kMaxPathPoints));
    }
    double length = 0;
    float px = 0, py = 0, pz = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      float x, y, z;
      if (!ReadTrackPoint(points[i], x, y, z)) {
        return fail(fmt::format("point {} of path {} is not [x, y, z] within ±{}", i, p,
                                kMaxCoordinate));
      }
      // Sums straight chords, not the curve: x at 0, 0.2, 0.4 and 0.6 gives 0.6, which is too
      // short.
      if (i > 0) length += std::hypot(double{x} - px, double{y} - py, double{z} - pz);
      px = x, py = y, pz = z;
    }
    // A path whose points (nearly) coincide has no road to drive: its cars would never finish
    // a lap, nor earn.
    if (!(length >= kMinPathLength)) {
      return fail(fmt::format("path {} is {:.3g} long; a path runs at least {}", p, length,
                              kMinPathLength));
    }
  }
  for (const char* marker : {"startLine", "oilStation"}) {
    float x, y, z;
    const json& m = layout->value(marker, json());
    if (!m.is_object() || !ReadTrackPoint(m.value("position", json()), x, y, z)) {
      return fail(fmt::format("\"{}\" has no position [x, y, z] within ±{}", marker,
                              kMaxCoordinate));
    }
  }
  return true;
}


}  // namespace Rovanta
