#pragma once
// A player that clears pairs the way a person does: it looks at what shows on top, drags one
// object into the drop zone, then its partner; when the partner is buried it throws what covers
// it up the table. Everything goes through the hand of Match3DWorld, that is, the engine's input.

#include <algorithm>
#include <limits>

#include "minigames/match3d/match3d_world.h"

namespace match3dtest {

class MatchBot {
 public:
  explicit MatchBot(Match3DWorld& world) : w_(world) {}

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
        TouchMove* first = ChooseFirst();
        if (!first || !w_.DropIntoZone(first)) w_.world.Frame();
        continue;
      }
      const TouchMove* inSlot =
          game->goChoose.empty() ? nullptr : game->goChoose[0]->GetComponent<TouchMove>();
      TouchMove* partner = inSlot ? Match3DWorld::Partner(inSlot) : nullptr;
      if (!partner) {
        w_.world.Frame();
        continue;
      }
      if (w_.DropIntoZone(partner)) {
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

  // Clears `pairs` pairs one after the other.
  bool ClearPairs(int pairs, float maxSecondsEach = 30.f) {
    for (int i = 0; i < pairs; ++i) {
      if (!ClearPair(maxSecondsEach)) return false;
    }
    return true;
  }

  int putAside() const { return putAside_; }

 private:
  // A kind both of whose objects show, else any object that shows.
  TouchMove* ChooseFirst() const {
    TouchMove* anyShown = nullptr;
    for (TouchMove* item : Match3DWorld::Objects()) {
      if (item->m_objectState != ObjectState::Ready || !Match3DWorld::PickPoint(item)) continue;
      if (!anyShown) anyShown = item;
      const TouchMove* partner = Match3DWorld::Partner(item);
      if (partner && Match3DWorld::PickPoint(partner)) return item;
    }
    return anyShown;
  }

  // Throws the shown object nearest (on the screen) to the buried one up the table.
  void Uncover(const TouchMove* buried) {
    const Vector2 target = Match3DWorld::ScreenOf(buried->transform()->position());
    TouchMove* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (TouchMove* item : Match3DWorld::Objects()) {
      if (item == buried || item->m_objectState != ObjectState::Ready) continue;
      const std::optional<Vector2> at = Match3DWorld::PickPoint(item);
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
  int putAside_ = 0;
};

}  // namespace match3dtest
