#pragma once
// The hub's clips by number: an index into GameConfig.gameAudioList.

namespace Rovanta {

enum class AudioType {
  Bgm = 0,  // background music
  Win = 1,
  Fall = 2,
};

}  // namespace Rovanta
