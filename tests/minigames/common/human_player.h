#pragma once
// A human-like player for the mini-game bots, and the one outcome every bot reports.
//
// A person at a phone differs from a bot that reads the game's state in three ways, and each
// game's bot takes all three from here:
// - sight: it sees only what the camera shows and the HUD leaves uncovered (OnScreen), and it
//   acts on what it saw a reaction delay ago (DelayedSight), never on what is true this frame;
// - reaction: good 0.25 ± 0.05 s, average 0.35 ± 0.1 s, slow 0.5 s; a careless player acts
//   without looking and an idle one does nothing after the start;
// - the finger: a drag lands within a few percent of where it aimed, a tap within a frame or two
//   of when it was meant (Aim, TapLateFrames).
// The input itself goes through the engine's pointer input (testsupport::PlayerHand), the path
// the game reads a real finger from. Everything random comes from one seed per player.
//
// CurveTable gathers outcomes per player kind and level slot into the difficulty curve a
// fairness test prints, and writes it where scripts/difficulty collects it for the docs.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace minigametest {

enum class PlayerKind { Good, Average, Slow, Careless, Idle };

inline constexpr std::array<PlayerKind, 5> kAllKinds = {
    PlayerKind::Good, PlayerKind::Average, PlayerKind::Slow, PlayerKind::Careless,
    PlayerKind::Idle};

inline const char* KindName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Good: return "good";
    case PlayerKind::Average: return "average";
    case PlayerKind::Slow: return "slow";
    case PlayerKind::Careless: return "careless";
    case PlayerKind::Idle: return "idle";
  }
  return "?";
}

// ---- The one outcome of a bot's race (or table)

struct BotOutcome {
  bool finished = false;  // the game reached its end (won or lost), not the bot's time limit
  bool won = false;
  float seconds = 0.f;  // from "GO!" to the end
  // What decided it, in the game's own unit (named by the curve table): the spare time of the
  // tightest dodge, the seconds ahead of the rival, the time left on the clock... Positive on a
  // win; on a loss how far short the player fell, as a negative figure where the game has one.
  float margin = 0.f;
  int rank = 0;     // place at the end where the game ranks racers, else 0
  int crashes = 0;  // hits, falls, jams: the mistakes the game punishes
};

// ---- Sight

// Screen rectangles (pixels, y up as the input's) of what the HUD draws: every active, enabled,
// visible graphic under `roots`. Full-screen layers (a dim, a touch area) hide nothing and are
// left out: a graphic covering more than half the screen does not count.
struct ScreenRect {
  float x0, y0, x1, y1;
  bool Contains(engine::Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

inline std::vector<ScreenRect> HudRects(const std::vector<const engine::GameObject*>& roots) {
  std::vector<ScreenRect> out;
  const float screenArea =
      static_cast<float>(engine::Screen::width()) * static_cast<float>(engine::Screen::height());
  for (const engine::GameObject* root : roots) {
    if (!root || !root->activeInHierarchy()) continue;
    for (const engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>()) {
      if (!g->isActiveAndEnabled() || g->alpha() < 0.2f) continue;
      const engine::RectTransform* rt = g->rectTransform();
      if (!rt) continue;
      ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
      for (const engine::Vector3& c : rt->worldCorners()) {
        r.x0 = std::min(r.x0, c.x);
        r.y0 = std::min(r.y0, c.y);
        r.x1 = std::max(r.x1, c.x);
        r.y1 = std::max(r.y1, c.y);
      }
      if ((r.x1 - r.x0) * (r.y1 - r.y0) > 0.5f * screenArea) continue;
      out.push_back(r);
    }
  }
  return out;
}

// Where a world point shows on the screen through `camera`, if it shows at all: in front of the
// camera, inside the screen and not under any of `hud`.
inline std::optional<engine::Vector2> OnScreen(const engine::Camera& camera,
                                               const engine::Vector3& world,
                                               const std::vector<ScreenRect>& hud = {}) {
  const engine::Vector3 s = camera.WorldToScreenPoint(world);
  if (s.z <= 0.f) return std::nullopt;
  const engine::Vector2 p(s.x, s.y);
  if (p.x < 0.f || p.y < 0.f || p.x > static_cast<float>(camera.pixelWidth()) ||
      p.y > static_cast<float>(camera.pixelHeight())) {
    return std::nullopt;
  }
  for (const ScreenRect& r : hud)
    if (r.Contains(p)) return std::nullopt;
  return p;
}

// What the player saw, kept with the time it was on the screen, so that the player acts on the
// picture of a reaction delay ago.
template <typename Picture>
class DelayedSight {
 public:
  void See(double now, Picture picture) {
    pictures_.push_back({now, std::move(picture)});
    // Two seconds back is more than any reaction needs.
    while (pictures_.size() > 2 && pictures_[1].at < now - 2.0) pictures_.pop_front();
  }
  // The newest picture at least `delay` seconds old; nullptr before the first one is that old.
  const Picture* Seen(double now, float delay) const {
    const Picture* out = nullptr;
    for (const auto& p : pictures_) {
      if (p.at > now - delay + 1e-6) break;
      out = &p.picture;
    }
    return out;
  }
  void Clear() { pictures_.clear(); }

 private:
  struct Stamped {
    double at;
    Picture picture;
  };
  std::deque<Stamped> pictures_;
};

// ---- The player

class HumanPlayer {
 public:
  HumanPlayer(PlayerKind kind, uint32_t seed) : kind_(kind), rng_(seed * 2654435761u + 17u) {
    reaction_ = DrawReaction();
  }

  PlayerKind kind() const { return kind_; }
  // Whether it looks at the game before it acts (a careless player does not).
  bool Looks() const { return kind_ != PlayerKind::Careless && kind_ != PlayerKind::Idle; }
  // Whether it touches the screen at all after the start.
  bool Acts() const { return kind_ != PlayerKind::Idle; }

  // The reaction delay now: redrawn by NextReaction, once per decision.
  float reaction() const { return reaction_; }
  float NextReaction() { return reaction_ = DrawReaction(); }

  // The spread of each kind: a normal draw, kept within two spreads of the mean.
  static float MeanReaction(PlayerKind kind) {
    switch (kind) {
      case PlayerKind::Good: return 0.25f;
      case PlayerKind::Average: return 0.35f;
      case PlayerKind::Slow: return 0.5f;
      case PlayerKind::Careless:
      case PlayerKind::Idle: return 0.35f;
    }
    return 0.35f;
  }
  static float ReactionSpread(PlayerKind kind) {
    switch (kind) {
      case PlayerKind::Good: return 0.05f;
      case PlayerKind::Average: return 0.1f;
      default: return 0.f;
    }
  }

  // Where the finger lands when it aims at `target`: off by up to `fraction` of the screen's
  // width across and of its height along (a drag lands within a few percent).
  engine::Vector2 Aim(engine::Vector2 target, float fraction = 0.03f) {
    std::uniform_real_distribution<float> off(-fraction, fraction);
    return engine::Vector2(target.x + off(rng_) * static_cast<float>(engine::Screen::width()),
                           target.y + off(rng_) * static_cast<float>(engine::Screen::height()));
  }
  // How many frames late a meant tap lands: 0, 1 or 2.
  int TapLateFrames() { return std::uniform_int_distribution<int>(0, 2)(rng_); }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int UniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(float p) { return Uniform(0.f, 1.f) < p; }
  std::mt19937& rng() { return rng_; }

 private:
  float DrawReaction() {
    const float mean = MeanReaction(kind_), spread = ReactionSpread(kind_);
    if (spread <= 0.f) return mean;
    std::normal_distribution<float> d(mean, spread);
    return std::clamp(d(rng_), mean - 2.f * spread, mean + 2.f * spread);
  }

  PlayerKind kind_;
  std::mt19937 rng_;
  float reaction_ = 0.25f;
};

// ---- The difficulty curve

// Outcomes per player kind and level slot. Print() gives the table a fairness test shows;
// Write() leaves it, as tab-separated rows, in $ROVANTA_CURVE_DIR/<game>.tsv when that is set
// (scripts/difficulty sets it and builds docs/difficulty.md from the files).
class CurveTable {
 public:
  CurveTable(std::string game, std::string marginName)
      : game_(std::move(game)), marginName_(std::move(marginName)) {}

  void Add(PlayerKind kind, int slot, const BotOutcome& o) { cells_[{kind, slot}].push_back(o); }

  struct Cell {
    int runs = 0, wins = 0;
    float meanSeconds = 0.f, minSeconds = 0.f, maxSeconds = 0.f;
    float meanWinMargin = 0.f;  // over the won runs
  };
  Cell At(PlayerKind kind, int slot) const {
    Cell c;
    auto it = cells_.find({kind, slot});
    if (it == cells_.end() || it->second.empty()) return c;
    c.minSeconds = 1e9f;
    for (const BotOutcome& o : it->second) {
      ++c.runs;
      c.meanSeconds += o.seconds;
      c.minSeconds = std::min(c.minSeconds, o.seconds);
      c.maxSeconds = std::max(c.maxSeconds, o.seconds);
      if (o.won) {
        ++c.wins;
        c.meanWinMargin += o.margin;
      }
    }
    c.meanSeconds /= static_cast<float>(c.runs);
    if (c.wins) c.meanWinMargin /= static_cast<float>(c.wins);
    return c;
  }
  float WinRate(PlayerKind kind, int slot) const {
    const Cell c = At(kind, slot);
    return c.runs ? static_cast<float>(c.wins) / static_cast<float>(c.runs) : 0.f;
  }
  std::vector<int> Slots() const {
    std::vector<int> out;
    for (const auto& [key, runs] : cells_)
      if (std::find(out.begin(), out.end(), key.second) == out.end()) out.push_back(key.second);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<PlayerKind> Kinds() const {
    std::vector<PlayerKind> out;
    for (PlayerKind k : kAllKinds)
      for (const auto& [key, runs] : cells_)
        if (key.first == k) {
          out.push_back(k);
          break;
        }
    return out;
  }

  // One row per slot: wins/runs for each kind, then the good player's race length and margin.
  std::string Text() const {
    std::ostringstream out;
    out << game_ << ": wins per level slot (margin: " << marginName_ << ")\n";
    out << "slot";
    for (PlayerKind k : Kinds()) out << '\t' << KindName(k);
    out << "\tseconds(good)\tmargin(good)\n";
    for (int slot : Slots()) {
      out << slot;
      for (PlayerKind k : Kinds()) {
        const Cell c = At(k, slot);
        out << '\t' << c.wins << '/' << c.runs;
      }
      const Cell g = At(Kinds().empty() ? PlayerKind::Good : Kinds().front(), slot);
      char buf[64];
      std::snprintf(buf, sizeof buf, "\t%.1f\t%.2f\n", g.meanSeconds, g.meanWinMargin);
      out << buf;
    }
    return out.str();
  }
  void Print() const { std::fputs(Text().c_str(), stdout); }

  // Rows: kind slot runs wins mean_s min_s max_s mean_margin; the first line names the margin.
  void Write() const {
    const char* dir = std::getenv("ROVANTA_CURVE_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    std::ofstream f(std::filesystem::path(dir) / (game_ + ".tsv"));
    f << "# margin\t" << marginName_ << "\n";
    for (PlayerKind k : Kinds())
      for (int slot : Slots()) {
        const Cell c = At(k, slot);
        if (!c.runs) continue;
        f << KindName(k) << '\t' << slot << '\t' << c.runs << '\t' << c.wins << '\t'
          << c.meanSeconds << '\t' << c.minSeconds << '\t' << c.maxSeconds << '\t'
          << c.meanWinMargin << '\n';
      }
  }

 private:
  std::string game_, marginName_;
  std::map<std::pair<PlayerKind, int>, std::vector<BotOutcome>> cells_;
};

// How many seeds a kind plays at each slot.
struct KindRuns {
  PlayerKind kind;
  int seeds;
};

// Plays every slot for every kind and seed (`play(slot, kind, seed)` gives one outcome) into the
// game's curve table.
template <typename Play>
CurveTable MeasureCurve(const std::string& game, const std::string& marginName,
                        const std::vector<int>& slots, const std::vector<KindRuns>& runs,
                        Play&& play) {
  CurveTable table(game, marginName);
  for (int slot : slots)
    for (const KindRuns& r : runs)
      for (int seed = 1; seed <= r.seeds; ++seed)
        table.Add(r.kind, slot, play(slot, r.kind, static_cast<uint32_t>(seed)));
  return table;
}

}  // namespace minigametest
