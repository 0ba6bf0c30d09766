/*
 * Turns the road file into chunk templates, an opening, tier mixes and themes, then tells for a
 * level which template each chunk takes and which theme dresses it. Load opens the file for Read,
 * which walks it and checks the file's state once at the end, so the helpers return placeholder
 * values after a fault and the walk goes on. Chunks have to be read before the opening, which is
 * stored as indexes into them, and RoadOrder relies on the mixes standing by rising level.
 */
#include "minigames/ballrace/road_chunks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/math/random.h"
#include "minigames/common/level_file.h"

namespace GameBallRace {

namespace {

using minigames::LevelNode;

// A text field holding none of the values it may hold: the error names the field in the
// element's path.
void FailField(const LevelNode& node, const char* field, const char* expected) {
  node.Fail(std::string(field) + " to be " + expected);
}

// "#RRGGBB" read from `field`; a malformed value is recorded as the file's error.
engine::Vector4 ColorField(const LevelNode& node, const char* field) {
  const std::string text = node.String(field, 16);
  // A field that failed to read keeps the error it has; white is only a placeholder, since Read
  // drops the whole road on an error.
  if (!node.ok()) return engine::Vector4(1.f);
  // The length is tested first, so text[0] and begin() + 1 exist. The cast is needed because
  // isxdigit is undefined for the negative values a signed char can hold.
  const bool hex = text.size() == 7 && text[0] == '#' &&
                   std::all_of(text.begin() + 1, text.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!hex) {
    FailField(node, field, "a colour \"#RRGGBB\"");
    return engine::Vector4(1.f);
  }
  const unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
  // "#3366CC" gives the bytes 51, 102 and 204, so 0.2, 0.4 and 0.8 with full alpha.
  return engine::Vector4(((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f,
                         1.f);
}

// Maps a text field to the value paired with it in `names`. With no match the first pair's value
// is returned, so the order of a table decides the placeholder.
template <typename E, std::size_t N>
E Choice(const LevelNode& node, const char* field, const std::pair<const char*, E> (&names)[N],
         const char* expected) {
  const std::string text = node.String(field, 16);
  for (const auto& [name, value] : names) {
    if (text == name) return value;
  }
  if (node.ok()) FailField(node, field, expected);
  return names[0].second;
}

constexpr std::pair<const char*, RoadChunks::Kind> kKinds[] = {{"block", RoadChunks::Kind::Block},
                                                               {"slider", RoadChunks::Kind::Slider},
                                                               {"ramp", RoadChunks::Kind::Ramp},
                                                               {"pad", RoadChunks::Kind::Pad}};
constexpr std::pair<const char*, RoadChunks::Style> kStyles[] = {
    {"barrier", RoadChunks::Style::Barrier},
    {"crates", RoadChunks::Style::Crates},
    {"tyres", RoadChunks::Style::Tyres}};
constexpr std::pair<const char*, RoadChunks::Props> kProps[] = {
    {"trees", RoadChunks::Props::Trees},
    {"rocks", RoadChunks::Props::Rocks},
    {"cacti", RoadChunks::Props::Cacti},
    {"houses", RoadChunks::Props::Houses},
    {"pines", RoadChunks::Props::Pines}};

}  // namespace

// With 5 themes, levels 1 to 5 take indexes 0 to 4 and level 6 starts over at 0; a level below 1
// counts as 1. The result refers into `themes`, or to a static default when there are none.
const RoadChunks::Theme& RoadChunks::ThemeOf(int level) const {
  static const Theme fallback;
  if (themes.empty()) return fallback;
  const int n = static_cast<int>(themes.size());
  return themes[static_cast<std::size_t>(((std::max(level, 1) - 1) % n + n) % n)];
}

std::vector<int> RoadChunks::RoadOrder(int level, int built) const {
  std::vector<int> order;
  const int n = static_cast<int>(chunks.size());
  // The last mix whose `from` is not above the level wins. Below the first mix, or with no mixes,
  // this stays null and so the pool stays empty.
  const Mix* mix = nullptr;
  for (const Mix& m : mixes)
    if (level >= m.from) mix = &m;
  // The tiers the file has chunks of, weighted by the level's mix.
  std::vector<std::pair<int, float>> pool;
  float total = 0.f;
  for (int i = 0; mix && i < n; ++i) {
    const int tier = chunks[static_cast<std::size_t>(i)].tier;
    if (tier <= 0) continue;
    // The weight goes to each chunk, not to the tier as a whole: two chunks of a tier weighted 3
    // bring 6 into the draw.
    const float w = mix->weights[tier - 1];
    if (w <= 0.f) continue;
    pool.push_back({i, w});
    total += w;
  }
  for (int i = 0; i < built; ++i) {
    if (i < static_cast<int>(opening.size())) {
      order.push_back(opening[static_cast<std::size_t>(i)]);
      continue;
    }
    if (pool.empty()) {
      order.push_back(n > 0 ? i % n : 0);
      continue;
    }
    // Never the chunk before again; and the first drawn chunk holds obstacles only, so that
    // the first row is met at cruising speed whatever the opening's boosts gave.
    const int last = order.empty() ? -1 : order.back();
    const bool first = i == static_cast<int>(opening.size());
    const auto allowed = [&](int index) {
      // A pool of one has to repeat itself; otherwise nothing would be left to draw.
      if (index == last && pool.size() > 1) return false;
      if (!first) return true;
      const auto& items = chunks[static_cast<std::size_t>(index)].items;
      return std::none_of(items.begin(), items.end(),
                          [](const Item& it) { return it.kind == Kind::Pad || it.kind == Kind::Ramp; });
    };
    float sum = 0.f;
    for (const auto& [index, w] : pool)
      if (allowed(index)) sum += w;
    int pick = pool.front().first;
    if (sum > 0.f) {
      float r = engine::Random::Range(0.f, sum);
      // Walks the allowed weights until r is used up: with weights 1 and 3 and r = 2.5, the first
      // leaves 1.5 and the second goes below 0 and is taken. pick is set before the test, so if
      // rounding keeps r at 0 or above, the last allowed chunk stands.
      for (const auto& [index, w] : pool) {
        if (!allowed(index)) continue;
        pick = index;
        if ((r -= w) < 0.f) break;
      }
    }
    order.push_back(pick);
  }
  return order;
}

std::optional<RoadChunks> RoadChunks::Load(std::string* error) {
  std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
  if (!file) return std::nullopt;
  return Read(*file, error);
}

std::optional<RoadChunks> RoadChunks::Read(const minigames::LevelFile& file, std::string* error) {
  RoadChunks road;
  const LevelNode root = file.root();
  road.finishZ = root.Float("finish_z", 10.f, kChunkLength - 2.f);
  for (const LevelNode& node : root.Array("chunks", 1, kMaxChunks)) {
    Chunk chunk;
    chunk.name = node.String("name");
    chunk.tier = node.IntOr("tier", 0, kTiers, 0);
    for (const LevelNode& it : node.Array("items", 0, kMaxItems)) {
      Item item;
      item.kind = Choice(it, "kind", kKinds, "one of \"block\", \"slider\", \"ramp\", \"pad\"");
      item.width = it.Float("width", 1.f, 2.f * kHalfWidth);
      item.x = it.Float("x", -kHalfWidth, kHalfWidth);
      item.z = it.Float("z", 5.f, kChunkLength - 5.f);
      if (item.kind == Kind::Block || item.kind == Kind::Slider) {
        item.style = Choice(it, "style", kStyles, "one of \"barrier\", \"crates\", \"tyres\"");
      }
      if (item.kind == Kind::Slider) {
        const std::string dir = it.String("dir", 8);
        if (dir != "left" && dir != "right" && it.ok())
          FailField(it, "dir", "\"left\" or \"right\"");
        item.startsRight = dir != "left";
      }
      // A block at x = 5.5 may be 3 wide (5.5 + 1.5 = 7) but not 4. Sliders are exempt, and an
      // item with an earlier error keeps that one.
      if (it.ok() && std::abs(item.x) + 0.5f * item.width > kHalfWidth + 1.5f &&
          item.kind != Kind::Slider) {
        it.Fail("an item that stays on the road (|x| + width / 2 at most 7)");
      }
      chunk.items.push_back(item);
    }
    road.chunks.push_back(std::move(chunk));
  }
  if (root.Has("opening")) {
    for (const LevelNode& node : root.Array("opening", 1, kMaxChunks)) {
      const std::string name = node.String("chunk");
      const auto it = std::find_if(road.chunks.begin(), road.chunks.end(),
                                   [&](const Chunk& c) { return c.name == name; });
      if (it == road.chunks.end()) {
        if (node.ok()) node.Fail("a chunk named in \"chunks\"");
        break;
      }
      road.opening.push_back(static_cast<int>(it - road.chunks.begin()));
    }
  }
  if (root.Has("mixes")) {
    int from = 0;
    for (const LevelNode& node : root.Array("mixes", 1, kMaxChunks)) {
      Mix mix;
      // Each `from` has to exceed the one before, which gives the rising order RoadOrder searches
      // by; the first may be 1.
      mix.from = node.Int("from", from + 1, 1000000);
      from = mix.from;
      const std::vector<LevelNode> weights = node.Array("weights", kTiers, kTiers);
      float sum = 0.f;
      for (std::size_t t = 0; t < weights.size() && t < kTiers; ++t)
        sum += mix.weights[t] = weights[t].AsFloat(0.f, 100.f);
      if (node.ok() && sum <= 0.f) node.Fail("weights of which one at least is above 0");
      road.mixes.push_back(mix);
    }
  }
  for (const LevelNode& node : root.Array("themes", 1, kMaxThemes)) {
    Theme theme;
    theme.name = node.String("name");
    theme.sky = ColorField(node, "sky");
    theme.ground = ColorField(node, "ground");
    theme.groundStripe = ColorField(node, "ground_stripe");
    theme.road = ColorField(node, "road");
    theme.props = Choice(node, "props", kProps,
                         "one of \"trees\", \"rocks\", \"cacti\", \"houses\", \"pines\"");
    road.themes.push_back(std::move(theme));
  }
  // One check covers the whole walk, so a road with a faulty field never gets out half filled.
  if (!file.ok()) {
    if (error) *error = file.error();
    return std::nullopt;
  }
  return road;
}

}  // namespace GameBallRace
