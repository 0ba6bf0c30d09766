/*
 * Turns sprite ids into sprites: it paints the built-in UI shapes and icons in code, makes
 * thumbnail sprites for prefabs and keeps them all in one table. A lookup tries the table, then
 * the painters, then a registered prefab. PaintAllInBackground fills a separate table on a worker,
 * from the cache file if that reads back whole and by painting otherwise, and Sprites() merges the
 * result into the shared table on the next access. The painters work in pixel coordinates with y
 * up, and a later fill covers an earlier one.
 */
#include "engine/render/sprite_registry.h"

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/preload.h"
#include "engine/render/painted_cache.h"
#include "engine/render/sprite_painter.h"

namespace engine {
namespace {

using S = SpritePainter;
using V2 = Vector2;

const Vector4 kWhite(1.f);
const Vector4 kOutline(0.17f, 0.12f, 0.22f, 1.f);
const Vector4 kGold(1.f, 0.77f, 0.12f, 1.f);
const Vector4 kGoldLight(1.f, 0.88f, 0.36f, 1.f);
const Vector4 kGoldDark(0.9f, 0.56f, 0.05f, 1.f);
constexpr float kLine = 6.f;  // icon outline width (texture pixels)

using SpriteTable = std::map<std::string, Sprite, std::less<>>;

// Holds the worker's result until Sprites() takes it. A static inside a function is built on the
// first call, so it exists whoever asks first.
Preload<SpriteTable>& Prepainted() {
  static Preload<SpriteTable> prepainted;
  return prepainted;
}

// Find, Register and Contains all reach the table through here, so a background result is merged
// before they look or write. merge moves map nodes without copying them, so pointers that Find
// gave out stay valid.
SpriteTable& Sprites() {
  static SpriteTable table;
  // Sprites registered meanwhile keep their place over the painted ones.
  if (Prepainted().pending()) table.merge(*Prepainted().Take());
  return table;
}

// uv and pixelsPerUnit keep their defaults: the whole texture, one pixel per canvas unit.
Sprite Make(const S& painter, Vector4 border = Vector4(0.f), bool mipmaps = true) {
  Sprite s;
  s.texture = painter.ToTexture(mipmaps);
  s.border = border;
  return s;
}

// The parts scale with r, but the outline stays kLine wide. With r = 54 the light face has radius
// 43.2.
void Coin(S& p, V2 c, float r) {
  p.FillOutlined(S::Circle(c, r), kGold, kOutline, kLine);
  p.Fill(S::Circle(c, r * 0.8f), kGoldLight);
  p.Fill(S::Ring(c, r * 0.8f, r * 0.07f), kGoldDark);
  p.Fill(S::Star(c, r * 0.46f, r * 0.2f, 5), kGoldDark);
  p.Fill(S::Ellipse(c + V2(-r * 0.36f, r * 0.42f), V2(r * 0.22f, r * 0.12f)), Vector4(1.f, 1.f, 1.f, 0.6f));
}

// Box and cone overlap from x = 40 to 46, so the union has no seam.
S::Sdf Speaker() {
  return S::Union(S::RoundBox({18, 46}, {46, 82}, 4), S::Polygon({{40, 46}, {72, 16}, {72, 112}, {40, 82}}));
}

S::Sdf Phone() { return S::RoundBox({40, 12}, {88, 116}, 12); }

void PhoneIcon(S& p) {
  p.FillOutlined(Phone(), kWhite, kOutline, kLine);
  p.Fill(S::RoundBox({47, 26}, {81, 100}, 4), Vector4(0.3f, 0.45f, 0.7f, 1.f));
}

// Mirrors one zigzag to both sides of the phone: side = -1 gives x0 = 26 and x1 = 16, side = 1
// gives 102 and 112, clear of the phone's 40 to 88.
void Shake(S& p) {
  for (float side : {-1.f, 1.f}) {
    float x0 = 64.f + side * 38.f, x1 = 64.f + side * 48.f;
    S::Sdf zig = S::Union(S::Union(S::Segment({x0, 36}, {x1, 50}, 4), S::Segment({x1, 50}, {x0, 64}, 4)),
                          S::Union(S::Segment({x0, 64}, {x1, 78}, 4), S::Segment({x1, 78}, {x0, 92}, 4)));
    p.FillOutlined(zig, kWhite, kOutline, 4.f);
  }
}

void Slash(S& p) {
  p.FillOutlined(S::Segment({20, 20}, {108, 108}, 8), Vector4(0.95f, 0.25f, 0.25f, 1.f), kOutline, 5.f);
}

// An unknown name returns false and leaves `out` untouched.
bool PaintIcon(std::string_view name, Sprite& out) {
  S p(128, 128);
  const V2 c(64, 64);
  if (name == "Coin") {
    Coin(p, c, 54);
  } else if (name == "DoubleCoin") {
    Coin(p, {50, 50}, 38);
    // Painted second, so the upper right coin lies in front.
    Coin(p, {80, 78}, 38);
  } else if (name == "Profit") {
    Coin(p, {50, 50}, 40);
    S::Sdf arrow = S::Union(S::RoundBox({80, 40}, {102, 82}, 4), S::Polygon({{68, 78}, {114, 78}, {91, 116}}));
    p.FillOutlined(arrow, Vector4(0.32f, 0.86f, 0.3f, 1.f), kOutline, kLine);
  } else if (name == "Oil") {
    S::Sdf drop = S::Union(S::Circle({64, 48}, 38), S::Polygon({{64, 122}, {30, 64}, {98, 64}}));
    p.FillOutlined(drop, Vector4(0.22f, 0.24f, 0.34f, 1.f), Vector4(1.f), kLine);
    p.Fill(S::Ellipse({50, 48}, {9, 16}), Vector4(1.f, 1.f, 1.f, 0.55f));
  } else if (name == "Speed") {
    S::Sdf bolt = S::Polygon({{72, 124}, {28, 58}, {58, 58}, {44, 4}, {102, 74}, {70, 74}, {88, 124}});
    p.FillOutlined(bolt, Vector4(1.f, 0.86f, 0.16f, 1.f), kOutline, kLine);
  } else if (name == "Shop") {
    S::Sdf body = S::RoundBox({12, 36}, {116, 72}, 14);
    S::Sdf cabin = S::Polygon({{32, 68}, {46, 100}, {86, 100}, {102, 68}});
    S::Sdf wheels = S::Union(S::Circle({38, 36}, 16), S::Circle({90, 36}, 16));
    // One outline under the union of the parts. Outlining them one by one would draw dark lines
    // across those already painted.
    p.Fill(S::Union(S::Union(body, cabin), wheels), kOutline, kLine);
    p.Fill(S::Union(body, cabin), Vector4(0.95f, 0.3f, 0.25f, 1.f));
    p.Fill(S::Polygon({{42, 72}, {52, 94}, {64, 94}, {64, 72}}), Vector4(0.62f, 0.86f, 1.f, 1.f));
    p.Fill(S::Polygon({{70, 72}, {70, 94}, {82, 94}, {93, 72}}), Vector4(0.62f, 0.86f, 1.f, 1.f));
    p.Fill(wheels, Vector4(0.2f, 0.2f, 0.24f, 1.f));
    p.Fill(S::Union(S::Circle({38, 36}, 6), S::Circle({90, 36}, 6)), Vector4(0.85f, 0.85f, 0.9f, 1.f));
  } else if (name == "Roulette") {
    p.Fill(S::Circle({64, 60}, 54), kOutline);
    const Vector4 colors[4] = {{0.95f, 0.3f, 0.3f, 1.f}, {1.f, 0.82f, 0.2f, 1.f}, {0.3f, 0.6f, 0.98f, 1.f},
                               {0.35f, 0.85f, 0.4f, 1.f}};
    // Wedge i starts at i * 45 degrees, so i = 2 is the blue one from 90 to 135. Eight wedges over
    // four colours make opposite wedges match and neighbours differ, also where wedge 7 meets
    // wedge 0. Radius 48 leaves 6 pixels of the dark disc as a rim.
    for (int i = 0; i < 8; ++i) p.Fill(S::Pie({64, 60}, 48, i * 45.f, i * 45.f + 45.f), colors[i % 4]);
    p.FillOutlined(S::Circle({64, 60}, 10), kWhite, kOutline, 4.f);
    p.FillOutlined(S::Polygon({{50, 126}, {78, 126}, {64, 100}}), Vector4(0.95f, 0.3f, 0.3f, 1.f), kOutline, 4.f);
  } else if (name == "Challenge") {
    p.FillOutlined(S::Segment({28, 10}, {28, 118}, 5), Vector4(0.75f, 0.75f, 0.8f, 1.f), kOutline, 4.f);
    S::Sdf flag = S::RoundBox({32, 60}, {114, 116}, 6);
    p.Fill(flag, kOutline, kLine);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 4; ++k) {
        // The flag is 82 by 56 pixels: 82 / 4 = 20.5 per column and 56 / 3 = 18.67 per row.
        V2 lo(32 + k * 20.5f, 60 + r * 18.67f);
        // Cut to the flag, so the corner squares follow its rounded corners.
        p.Fill(S::Intersect(flag, S::RoundBox(lo, lo + V2(20.5f, 18.67f), 0)),
               (r + k) % 2 ? Vector4(0.12f, 0.12f, 0.15f, 1.f) : kWhite);
      }
    }
  } else if (name == "Boost") {
    // At dy = -44 the chevron spans y = 6 to 74, so its tip stays below the upper one's notch at
    // 92 and its 6 pixel outline just reaches the canvas edge.
    auto chevron = [](float dy) {
      return S::Polygon({{64, 118 + dy}, {110, 74 + dy}, {110, 50 + dy}, {64, 92 + dy}, {18, 50 + dy}, {18, 74 + dy}});
    };
    S::Sdf both = S::Union(chevron(0), chevron(-44));
    p.Fill(both, kOutline, kLine);
    // One gradient over the union lets the colour run on from the lower chevron into the upper
    // one.
    p.FillGradient(both, Vector4(1.f, 0.45f, 0.1f, 1.f), Vector4(1.f, 0.9f, 0.2f, 1.f), 10, 118);
  } else if (name == "SoundOn" || name == "SoundOff") {
    p.FillOutlined(Speaker(), kWhite, kOutline, kLine);
    if (name == "SoundOn") {
      // A half-plane as a distance function: negative, and so inside, where x is over 78. The
      // intersection keeps the right-hand arc of each ring.
      auto right = [](V2 q) { return 78.f - q.x; };
      p.FillOutlined(S::Intersect(S::Ring({64, 64}, 26, 9), right), kWhite, kOutline, 5.f);
      p.FillOutlined(S::Intersect(S::Ring({64, 64}, 46, 9), right), kWhite, kOutline, 5.f);
    } else {
      S::Sdf x = S::Union(S::Segment({84, 46}, {112, 82}, 6), S::Segment({84, 82}, {112, 46}, 6));
      p.FillOutlined(x, Vector4(0.95f, 0.25f, 0.25f, 1.f), kOutline, 5.f);
    }
  } else if (name == "VibrationOn" || name == "VibrationOff") {
    PhoneIcon(p);
    Shake(p);
    if (name == "VibrationOff") Slash(p);
  } else if (name == "Close") {
    S::Sdf x = S::Union(S::Segment({32, 32}, {96, 96}, 12), S::Segment({32, 96}, {96, 32}, 12));
    p.FillOutlined(x, kWhite, kOutline, kLine);
  } else if (name == "Play") {
    // Both fills grow the same triangle, the outline by 10 pixels and the white by 4, which leaves
    // a rim of 6.
    p.Fill(S::Polygon({{40, 26}, {40, 102}, {104, 64}}), kOutline, kLine + 4.f);
    p.Fill(S::Polygon({{40, 26}, {40, 102}, {104, 64}}), kWhite, 4.f);
  } else if (name == "Lock") {
    // Inside above y = 66. The cut ends of the shackle are hidden by the body, which is painted
    // next and reaches up to 74.
    auto above = [](V2 q) { return 66.f - q.y; };
    p.FillOutlined(S::Intersect(S::Ring({64, 76}, 26, 12), above), Vector4(0.8f, 0.82f, 0.88f, 1.f), kOutline, 5.f);
    p.FillOutlined(S::RoundBox({26, 12}, {102, 74}, 12), kGold, kOutline, kLine);
    p.Fill(S::Union(S::Circle({64, 50}, 9), S::RoundBox({60, 26}, {68, 48}, 3)), kOutline);
  } else if (name == "Star") {
    p.FillOutlined(S::Star({64, 60}, 58, 26, 5), Vector4(1.f, 0.84f, 0.18f, 1.f), kOutline, kLine);
    p.Fill(S::Star({64, 62}, 40, 18, 5), Vector4(1.f, 0.92f, 0.45f, 1.f));
  } else if (name == "ArrowDown" || name == "ArrowUp") {
    std::vector<V2> pts = {{64, 8}, {120, 62}, {86, 62}, {86, 120}, {42, 120}, {42, 62}, {8, 62}};
    if (name == "ArrowUp") {
      // Flipping y moves the tip from 8 to 120.
      for (V2& q : pts) q.y = 128.f - q.y;
    }
    Vector4 fill = name == "ArrowUp" ? Vector4(0.32f, 0.86f, 0.3f, 1.f) : Vector4(1.f, 0.86f, 0.16f, 1.f);
    p.FillOutlined(S::Polygon(pts), fill, kOutline, kLine);
  } else if (name == "Video") {
    S::Sdf cam = S::Union(S::RoundBox({12, 30}, {88, 98}, 14), S::Polygon({{82, 64}, {116, 94}, {116, 34}}));
    p.FillOutlined(cam, kWhite, kOutline, kLine);
    p.Fill(S::Polygon({{40, 46}, {40, 82}, {66, 64}}), Vector4(0.95f, 0.35f, 0.3f, 1.f));
  } else if (name == "Gift") {
    const Vector4 red(0.92f, 0.28f, 0.32f, 1.f), yellow(1.f, 0.85f, 0.25f, 1.f);
    S::Sdf bow = S::Union(S::Ellipse({46, 102}, {18, 12}), S::Ellipse({82, 102}, {18, 12}));
    S::Sdf box = S::Union(S::RoundBox({18, 10}, {110, 74}, 6), S::RoundBox({10, 68}, {118, 92}, 6));
    p.Fill(S::Union(box, bow), kOutline, kLine);
    p.Fill(bow, yellow);
    p.Fill(S::RoundBox({18, 10}, {110, 74}, 6), red);
    // The lid reaches y = 92 and covers the bottom of the bow, which starts at 90.
    p.Fill(S::RoundBox({10, 68}, {118, 92}, 6), Vector4(0.98f, 0.4f, 0.42f, 1.f));
    p.Fill(S::Union(S::RoundBox({55, 10}, {73, 92}, 0), S::Intersect(box, S::RoundBox({10, 76}, {118, 84}, 0))), yellow);
  } else if (name == "Chevron") {
    p.FillOutlined(S::Polygon({{38, 12}, {94, 64}, {38, 116}, {22, 100}, {60, 64}, {22, 28}}), kWhite, kOutline, kLine);
  } else if (name == "Hand") {
    // A gloved hand pointing up: the fingertip at the top centre is where it points.
    S::Sdf finger = S::RoundBox({52, 58}, {76, 124}, 12);
    S::Sdf fist = S::RoundBox({34, 18}, {100, 76}, 20);
    S::Sdf thumb = S::RoundBox({18, 38}, {50, 62}, 12);
    S::Sdf glove = S::Union(S::Union(finger, fist), thumb);
    p.Fill(glove, kOutline, kLine);
    p.Fill(glove, kWhite);
    // The folded fingers' creases and the cuff.
    for (float y : {38.f, 52.f}) p.Fill(S::Segment({78, y}, {98, y}, 2.f), Vector4(0.7f, 0.72f, 0.8f, 1.f));
    p.FillOutlined(S::RoundBox({38, 2}, {96, 22}, 5), Vector4(0.3f, 0.62f, 0.98f, 1.f), kOutline, 4.f);
  } else if (name == "Trophy") {
    // The lambda is negative below y = 110 and cuts the disc flat there; the rim box, up to 112,
    // covers the cut.
    S::Sdf cup = S::Union(S::Intersect(S::Circle({64, 84}, 40), [](V2 q) { return q.y - 110.f; }),
                          S::RoundBox({24, 96}, {104, 112}, 4));
    S::Sdf handles = S::Union(S::Ring({26, 88}, 14, 7), S::Ring({102, 88}, 14, 7));
    S::Sdf stand = S::Union(S::RoundBox({56, 26}, {72, 52}, 2), S::RoundBox({34, 10}, {94, 28}, 6));
    S::Sdf all = S::Union(S::Union(cup, handles), stand);
    p.FillOutlined(all, kGold, kOutline, kLine);
    p.Fill(S::Star({64, 82}, 18, 8, 5), kGoldLight);
  } else {
    return false;
  }
  out = Make(p);
  return true;
}

// A nine-slice border has to be at least as wide as the curve of the corner, or stretching would
// distort the curve.
bool PaintShape(std::string_view name, Sprite& out) {
  if (name == "White") {
    S p(8, 8);
    // A constant distance of -10 puts every pixel well inside, so the edge pixels are covered
    // fully too.
    p.Fill([](V2) { return -10.f; }, kWhite);
    out = Make(p, Vector4(0.f), false);
  } else if (name == "RoundRect") {
    S p(128, 128);
    p.Fill(S::RoundBox({0, 0}, {128, 128}, 40), kWhite);
    // Borders of 48 hold the corners of radius 40 and leave 32 pixels in the middle to stretch.
    out = Make(p, Vector4(48.f));
  } else if (name == "RoundRectSmall") {
    S p(64, 64);
    p.Fill(S::RoundBox({0, 0}, {64, 64}, 18), kWhite);
    out = Make(p, Vector4(24.f));
  } else if (name == "Pill" || name == "Circle") {
    S p(128, 128);
    p.Fill(S::Circle({64, 64}, 64), kWhite);
    // The pill's borders take up all 128 pixels, so each corner slice is a quarter of the disc.
    // The circle has no border and scales whole.
    out = Make(p, name == "Pill" ? Vector4(64.f) : Vector4(0.f));
  } else if (name == "Ring") {
    S p(128, 128);
    p.Fill(S::Ring({64, 64}, 58, 10), kWhite);
    out = Make(p);
  } else if (name == "Button") {
    S p(128, 128);
    // The body starts 12 pixels above the lip's bottom, so a darker strip of lip shows beneath it.
    S::Sdf body = S::RoundBox({0, 12}, {128, 128}, 40);
    S::Sdf lip = S::RoundBox({0, 0}, {128, 116}, 40);
    p.Fill(lip, Vector4(0.62f, 0.62f, 0.62f, 1.f));
    p.FillGradient(body, Vector4(0.8f, 0.8f, 0.8f, 1.f), Vector4(0.93f, 0.93f, 0.93f, 1.f), 12, 128);
    // Lies wholly above y = 80, where the 48 pixel top border begins, so its height does not
    // stretch with the button.
    p.Fill(S::RoundBox({14, 86}, {114, 118}, 16), Vector4(1.f, 1.f, 1.f, 0.45f));
    // The bottom border is larger because the body's lower corners end at 12 + 40 = 52.
    out = Make(p, Vector4(48.f, 56.f, 48.f, 48.f));
  } else if (name == "Panel") {
    S p(128, 128);
    p.FillGradient(S::RoundBox({0, 0}, {128, 128}, 44), Vector4(0.93f, 0.93f, 0.93f, 1.f), kWhite, 0, 128);
    out = Make(p, Vector4(52.f));
  } else if (name == "PanelOutline") {
    S p(128, 128);
    // The inner radius is the outer less the inset, 44 - 8 = 36, which keeps the line equally
    // thick around the corners.
    p.Fill(S::Subtract(S::RoundBox({0, 0}, {128, 128}, 44), S::RoundBox({8, 8}, {120, 120}, 36)), kWhite);
    out = Make(p, Vector4(52.f));
  } else if (name == "Shadow") {
    S p(128, 128);
    // The fade ends at 26 - 24 = 2, inside the texture. The corner curve ends at 26 + 24 = 50,
    // within the 58 pixel border.
    p.FillSoft(S::RoundBox({26, 26}, {102, 102}, 24), kWhite, 24);
    out = Make(p, Vector4(58.f));
  } else if (name == "GradientV") {
    S p(8, 128);
    p.FillGradient([](V2) { return -10.f; }, Vector4(1.f, 1.f, 1.f, 0.f), kWhite, 0, 128);
    out = Make(p, Vector4(0.f), false);
  } else if (name == "Glow") {
    S p(128, 128);
    // 6 + 58 = 64, so the glow runs out at the texture's edge.
    p.FillSoft(S::Circle({64, 64}, 6), kWhite, 58);
    out = Make(p);
  } else if (name == "Rays") {
    S p(256, 256);
    // Rays 14 degrees wide start every 30, leaving gaps of 16.
    for (int i = 0; i < 12; ++i) p.Fill(S::Pie({128, 128}, 128, i * 30.f, i * 30.f + 14.f), Vector4(1.f, 1.f, 1.f, 0.7f));
    p.FadeRadial({128, 128}, 30, 128);
    out = Make(p);
  } else if (name == "Checker") {
    S p(64, 64);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        V2 lo(x * 16.f, y * 16.f);
        // Four squares per side, an even number, so the pattern continues without a break when the
        // texture repeats.
        p.Fill(S::RoundBox(lo, lo + V2(16.f), 0), (x + y) % 2 ? Vector4(0.1f, 0.1f, 0.12f, 1.f) : kWhite);
      }
    }
    out = Make(p, Vector4(0.f), false);
    out.texture->filter = Texture::Filter::Nearest;
    out.texture->wrap = Texture::Wrap::Repeat;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Uses no registry state, so the worker can call it without touching the shared table.
bool SpriteRegistry::Paint(std::string_view id, Sprite& out) {
  if (id.starts_with("UI/")) return PaintShape(id.substr(3), out);
  if (id.starts_with("Icons/")) return PaintIcon(id.substr(6), out);
  return false;
}

namespace {

constexpr const char* kCacheFile = "sprites.bin";

// What the painted sprites are made from: the painting code (the program's build) and the ids.
uint64_t SpritesKey(const std::vector<std::string>& ids) {
  uint64_t key = PaintedCache::CodeKey();
  // The key so far goes into each hash, so one number covers the code and the whole list.
  for (const std::string& id : ids) key = PaintedCache::Hash(id.data(), id.size(), key);
  return key;
}

// The sprites from the cache file, or an empty table when it is missing, stale or damaged.
SpriteTable ReadCached(const std::vector<std::string>& ids, uint64_t key) {
  SpriteTable table;
  PaintedCache::Reader in(kCacheFile, key);
  if (!in.ok()) return table;
  // The fields are read in the order WriteCache writes them. No id is stored with them, so only
  // the order of `ids` ties a record to its sprite.
  for (const std::string& id : ids) {
    Sprite s;
    // One failed read drops the whole table; the caller then paints everything instead of using a
    // partial set.
    if (!in.Pod(s.uv) || !in.Pod(s.border) || !in.Pod(s.pixelsPerUnit) || !(s.texture = in.Image())) return {};
    table.emplace(id, std::move(s));
  }
  if (!in.Finish()) return {};
  return table;
}

void WriteCache(const std::vector<std::string>& ids, uint64_t key, SpriteTable& table) {
  PaintedCache::Writer out(kCacheFile, key);
  for (const std::string& id : ids) {
    // at() throws for a missing id, so the table has to hold every id in the list.
    Sprite& s = table.at(id);
    out.Pod(s.uv);
    out.Pod(s.border);
    out.Pod(s.pixelsPerUnit);
    out.Image(*s.texture);
  }
  out.Commit();
}

}  // namespace

void SpriteRegistry::PaintAllInBackground() {
  // A result not yet taken makes a second call do nothing.
  if (Prepainted().pending()) return;
  Prepainted().Start([] {
    const std::vector<std::string> ids = ProceduralIds();
    const uint64_t key = SpritesKey(ids);
    SpriteTable painted = ReadCached(ids, key);
    if (!painted.empty()) return painted;
    for (const std::string& id : ids) {
      Sprite s;
      // A listed id that no painter knows is skipped, and the size check below then keeps the
      // cache from being written.
      if (!Paint(id, s)) continue;
      // Called for its side effect: the texture keeps the chain, so it need not be made again at
      // upload.
      if (s.texture->mipmaps) s.texture->MipChain();
      painted.emplace(id, std::move(s));
    }
    if (!PaintedCache::folder.empty() && painted.size() == ids.size()) WriteCache(ids, key, painted);
    return painted;
  });
}

// Kept by hand beside the names in PaintShape and PaintIcon. A name left out here is still painted
// by Find on demand, but not in the background or into the cache.
std::vector<std::string> SpriteRegistry::ProceduralIds() {
  return {"UI/White", "UI/RoundRect", "UI/RoundRectSmall", "UI/Pill", "UI/Circle", "UI/Ring",
          "UI/Button", "UI/Panel", "UI/PanelOutline", "UI/Shadow", "UI/GradientV", "UI/Glow",
          "UI/Rays", "UI/Checker", "Icons/Shop", "Icons/Profit", "Icons/Oil", "Icons/Speed",
          "Icons/Coin", "Icons/Roulette", "Icons/Challenge", "Icons/Boost", "Icons/DoubleCoin",
          "Icons/SoundOn", "Icons/SoundOff", "Icons/VibrationOn", "Icons/VibrationOff",
          "Icons/Close", "Icons/Play", "Icons/Lock", "Icons/Star", "Icons/ArrowDown",
          "Icons/ArrowUp", "Icons/Video", "Icons/Gift", "Icons/Chevron", "Icons/Trophy",
          "Icons/Hand"};
}

const Sprite* SpriteRegistry::Find(std::string_view id) {
  auto& table = Sprites();
  if (auto it = table.find(id); it != table.end()) return &it->second;
  Sprite s;
  // Map nodes do not move, so the returned pointer survives later insertions.
  if (Paint(id, s)) return &table.emplace(std::string(id), std::move(s)).first->second;
  if (id.starts_with("Sprites/")) {
    std::string prefab = "Prefabs/" + std::string(id.substr(8));
    // An unregistered prefab leaves nothing in the table, so a later Find succeeds once the prefab
    // is registered.
    if (PrefabRegistry::Contains(prefab)) {
      // Has no CPU pixels; thumbnailOf names the prefab the renderer draws into it.
      s.texture = Texture::GpuOnly(256, 256);
      s.thumbnailOf = prefab;
      return &table.emplace(std::string(id), std::move(s)).first->second;
    }
  }
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(id)).second) LogWarning("no sprite '{}'", id);
  return nullptr;
}

// Assigns in place, so a pointer Find gave out earlier now shows the new sprite.
void SpriteRegistry::Register(std::string id, Sprite sprite) { Sprites()[std::move(id)] = std::move(sprite); }

// Tells only what the table holds now: a procedural id not yet painted, or a thumbnail not yet
// asked for, gives false.
bool SpriteRegistry::Contains(std::string_view id) { return Sprites().count(id) > 0; }

}  // namespace engine
