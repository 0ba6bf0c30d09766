#pragma once
// The loading screen's backdrop and lettering: a sky over rolling grass with a road and a
// chequered band, and white titles with a dark outline and drop shadow.

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Rovanta {

class HubLoadingLook {
 public:
  // Adds the backdrop pieces under a full-screen panel (drawn before what follows them).
  static void Decorate(engine::RectTransform* panel);
  static void StyleTitle(engine::Text* text, const std::string& value, int fontSize);
};

}  // namespace Rovanta
