/*
 * Keeps the race entrants in one vector in which a position appears at most once; lookups scan it
 * from the front.
 */
#include "engine/physics/racing/local_lobby.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

LocalLobby& LocalLobby::Instance() { return Engine::Get().System<LocalLobby>(); }

void LocalLobby::AddEntrant(LobbyEntrant entrant) {
  auto it = std::find_if(entrants_.begin(), entrants_.end(),
                         [&](const LobbyEntrant& e) { return e.position == entrant.position; });
  if (it != entrants_.end()) {
    *it = std::move(entrant);
  } else {
    entrants_.push_back(std::move(entrant));
  }
}

const LobbyEntrant* LocalLobby::Find(int position) const {
  auto it = std::find_if(entrants_.begin(), entrants_.end(),
                         [&](const LobbyEntrant& e) { return e.position == position; });
  // Points into the vector, so a later Clear, or an AddEntrant that makes the vector grow, leaves
  // it dangling.
  return it == entrants_.end() ? nullptr : &*it;
}

}  // namespace engine
