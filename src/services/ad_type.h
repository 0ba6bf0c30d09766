#pragma once
// The kinds of ad the bridge can be asked for; the number is also the request handed to the ad
// network ("0", "1", "2").

namespace Rovanta {

enum class AdType {
  Video = 0,  // rewarded video
  Interstitial = 1,
  Banner = 2,
};

}  // namespace Rovanta
