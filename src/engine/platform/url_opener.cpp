/*
 * Hands the address to SDL; true means the system accepted the request, not that a page has
 * loaded.
 */
#include "engine/platform/url_opener.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {

bool UrlOpener::Open(const std::string& url) {
  if (url.empty()) {
    Log("UrlOpener: no address to open");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogWarning("UrlOpener: cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
