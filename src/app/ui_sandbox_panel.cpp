/*
 * Runs a small test panel: one button raises a counter, another resets it, and Escape quits. The
 * count lives in PlayerPrefs rather than in a member, so the handlers and the quit hook read the
 * same value, and the hook copies it to SaveStore.
 */
#include "app/ui_sandbox_panel.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"

namespace app {

void UiSandboxPanel::Awake() {
  if (engine::Button* add = addButton) {
    // Clearing first keeps a second Awake from stacking handlers, which would add 2 per click.
    add->onClick.RemoveAllListeners();
    add->onClick.AddListener([this] {
      int count = engine::PlayerPrefs::GetInt(kCounterKey, 0) + 1;
      engine::PlayerPrefs::SetInt(kCounterKey, count);
      Show(count);
    });
  }
  if (engine::Button* reset = resetButton) {
    reset->onClick.RemoveAllListeners();
    reset->onClick.AddListener([this] {
      engine::PlayerPrefs::SetInt(kCounterKey, 0);
      Show(0);
    });
  }
  Show(engine::PlayerPrefs::GetInt(kCounterKey, 0));
}

void UiSandboxPanel::Update() {
  // Read every frame, so a script that sets the lock sees the cover at the next frame.
  if (cover) cover->SetActive(engine::PlayerPrefs::GetInt(kLockKey, 0) == 1);
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Engine::Get().Quit();
}

void UiSandboxPanel::OnApplicationQuit() {
  engine::SaveStore::Save(kLastCountKey, engine::PlayerPrefs::GetInt(kCounterKey, 0));
}

void UiSandboxPanel::Show(int count) {
  if (counterText) counterText->SetText(fmt::format("Count: {}", count));
}

}  // namespace app
