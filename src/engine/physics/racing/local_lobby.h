#pragma once
// The entrants of the next race: who drives which car, and whether a bot or a player. It belongs
// to the engine, not to a scene, so it lasts across scene loads.

#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

struct LobbyEntrant {
  int position = 0;          // the entrant's key (the race's player number)
  std::string name;
  std::string vehicleName;   // the car template to load
  int vehicleIndex = -1;     // -1: load the car by vehicleName
  bool isBot = false;
};

class LocalLobby : public EngineSystem {
 public:
  // The current engine's lobby.
  static LocalLobby& Instance();

  void Clear() { entrants_.clear(); }
  // An entrant with a position already taken replaces the old one in its place.
  void AddEntrant(LobbyEntrant entrant);
  // In the order they were added.
  const std::vector<LobbyEntrant>& entrants() const { return entrants_; }
  const LobbyEntrant* Find(int position) const;

 private:
  std::vector<LobbyEntrant> entrants_;
};

}  // namespace engine
