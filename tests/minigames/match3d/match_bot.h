#pragma once
// A player that clears pairs the way a person does, of one of the human-like kinds
// (minigames/common/human_player.h): it looks at what shows on top and is not under the timer
// bar, drags one object into the drop zone, then its partner; when the partner is buried it
// throws what covers it up the table. Before each drag it takes a reaction delay (and a glance
// over the objects in view to find the one it wants), then presses where the object showed when
// it chose, a little off. A careless player drags objects it has not looked at; an idle one does
// nothing. Everything goes through the hand of Match3DWorld, that is, the engine's input.

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "minigames/common/human_player.h"
#include "minigames/match3d/match3d_world.h"

namespace match3dtest {

using minigametest::BotOutcome;
using minigametest::HumanPlayer;
using minigametest::PlayerKind;

class MatchBot {
 public:
  // Seconds a glance at each object in view takes when looking for one.
  static constexpr float kGlancePerObject = 0.03f;

  explicit MatchBot(Match3DWorld& world, PlayerKind kind = PlayerKind::Good, uint32_t seed = 1)
      : w_(world), player_(kind, seed) {}

  // The whole table from "GO!": every pair, or until the clock runs out.
  BotOutcome Play() {
    BotOutcome out;
    const double start = engine::Time::time();
    const int pairs = GameManager::m_Instance ? GameManager::m_Instance->TypeCount : 0;
    const float limit = GameManager::m_Instance ? static_cast<float>(GameManager::m_Instance->GameTime) : 0.f;
    int cleared = 0;
    if (!player_.Acts()) {
      w_.RunUntil([] { return !GameManager::m_Instance || GameManager::m_Instance->m_gameState != GameState::RunGame; },
                  limit + 5.f);
    } else {
      // Alone, a cleared table lays out the next at once: the pairs are counted here.
      while (cleared < pairs && GameManager::m_Instance &&
             GameManager::m_Instance->m_gameState == GameState::RunGame) {
        if (!ClearPair(limit + 5.f)) break;
        ++cleared;
      }
    }
    const GameManager* game = GameManager::m_Instance;
    out.seconds = static_cast<float>(engine::Time::time() - start);
    out.won = cleared >= pairs && out.seconds <= limit;
    out.finished = out.won || !game || game->m_gameState == GameState::OverGame;
    out.margin = out.won ? limit - out.seconds : -static_cast<float>(pairs - cleared);
    out.crashes = missed_;
    return out;
  }

  // Clears one pair; false if that took longer than `maxSeconds` of game time.
  bool ClearPair(float maxSeconds = 30.f) {
    const double start = engine::Time::time();
    const int cleared = GameManager::m_Instance->m_successCount;
    const GameManager* game = nullptr;
    while (engine::Time::time() - start < maxSeconds) {
      game = GameManager::m_Instance;
      if (!game) return false;
      // A win ends the game (or, alone, lays out the next table) in the frame of the removal.
      if (game->m_successCount != cleared) return true;
      if (game->m_gameState != GameState::RunGame) return false;
      if (game->goChoose.size() >= 2 || game->isMove) {
        w_.world.Frame();
        continue;
      }
      if (game->m_goFirst == ObjType::Null) {
        TouchMove* first = player_.Looks() ? ChooseFirst() : AnyShown();
        if (!first || !Drop(first)) w_.world.Frame();
        continue;
      }
      const TouchMove* inSlot =
          game->goChoose.empty() ? nullptr : game->goChoose[0]->GetComponent<TouchMove>();
      TouchMove* partner = inSlot ? (player_.Looks() ? Match3DWorld::Partner(inSlot) : AnyShown(inSlot))
                                  : nullptr;
      if (!partner) {
        w_.world.Frame();
        continue;
      }
      if (Drop(partner)) {
        // The pair leaves 1 s after the landing.
        w_.RunUntil(
            [&] {
              return !GameManager::m_Instance ||
                     GameManager::m_Instance->m_successCount != cleared ||
                     GameManager::m_Instance->goChoose.size() < 2;
            },
            2.f);
        continue;
      }
      Uncover(partner);
    }
    return false;
  }

  // The objects the player can see: on top somewhere, and not under the timer bar.
  static std::optional<Vector2> SeenAt(const TouchMove* item) {
    const std::optional<Vector2> at = Match3DWorld::PickPoint(item);
    if (!at) return std::nullopt;
    const auto bar = minigametest::HudRects({Match3DWorld::panel().m_TopAnchor.get()});
    for (const auto& r : bar)
      if (r.Contains(*at)) return std::nullopt;
    return at;
  }

  // Clears `pairs` pairs one after the other.
  bool ClearPairs(int pairs, float maxSecondsEach = 30.f) {
    for (int i = 0; i < pairs; ++i) {
      if (!ClearPair(maxSecondsEach)) return false;
    }
    return true;
  }

  int putAside() const { return putAside_; }
  int missed() const { return missed_; }

 private:
  // A kind both of whose objects show, else any object that shows.
  TouchMove* ChooseFirst() const {
    TouchMove* anyShown = nullptr;
    for (TouchMove* item : Match3DWorld::Objects()) {
      if (item->m_objectState != ObjectState::Ready || !SeenAt(item)) continue;
      if (!anyShown) anyShown = item;
      const TouchMove* partner = Match3DWorld::Partner(item);
      if (partner && SeenAt(partner)) return item;
    }
    return anyShown;
  }

  // Any object that shows, picked at random (but not `besides`): what a careless hand grabs.
  TouchMove* AnyShown(const TouchMove* besides = nullptr) {
    std::vector<TouchMove*> shown;
    for (TouchMove* item : Match3DWorld::Objects())
      if (item != besides && item->m_objectState == ObjectState::Ready && SeenAt(item))
        shown.push_back(item);
    if (shown.empty()) return nullptr;
    return shown[static_cast<std::size_t>(player_.UniformInt(0, static_cast<int>(shown.size()) - 1))];
  }

  // Frames of the player looking before it moves: its reaction, and for a player who looks a
  // glance at each object in view.
  void Think() {
    float seconds = player_.NextReaction();
    if (player_.Looks()) {
      int inView = 0;
      for (TouchMove* item : Match3DWorld::Objects())
        if (item->m_objectState == ObjectState::Ready && SeenAt(item)) ++inView;
      seconds += kGlancePerObject * static_cast<float>(inView);
    }
    w_.world.RunFor(seconds, testsupport::PlayerHand::frameSeconds);
  }

  // Chooses where `item` shows, thinks, then drags from that point (a little off) to the drop
  // zone: the object may have moved or been covered meanwhile, and the press then takes what
  // is there, or nothing.
  bool Drop(const TouchMove* item) {
    const std::optional<Vector2> at = SeenAt(item);
    if (!at) return false;
    Think();
    const Vector2 press = player_.Aim(*at, 0.01f);
    if (Match3DWorld::ObjectAt(press) != item->gameObject()) ++missed_;
    w_.DragTo(press, Match3DWorld::DropPoint());
    w_.Release(Match3DWorld::DropPoint());
    return true;
  }

  // Throws the shown object nearest (on the screen) to the buried one up the table.
  void Uncover(const TouchMove* buried) {
    const Vector2 target = Match3DWorld::ScreenOf(buried->transform()->position());
    TouchMove* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (TouchMove* item : Match3DWorld::Objects()) {
      if (item == buried || item->m_objectState != ObjectState::Ready) continue;
      const std::optional<Vector2> at = SeenAt(item);
      if (!at) continue;
      const float d = glm::distance(*at, target);
      if (d < bestDistance) {
        bestDistance = d;
        best = item;
      }
    }
    // Spread what is put aside over the width of the table.
    const float x = -5.f + 2.5f * static_cast<float>(putAside_ % 5);
    if (!best || !w_.PutAside(best, x)) {
      w_.world.Frame();
      return;
    }
    ++putAside_;
  }

  Match3DWorld& w_;
  HumanPlayer player_;
  int putAside_ = 0;
  int missed_ = 0;
};

}  // namespace match3dtest
