/*
 * Leave logs the message and puts it on a component of a new object; when that component starts,
 * it builds the notice and asks the current host to leave for the hub. The notice sits on its own
 * root canvas and destroys itself when its sequence ends. CurrentMessage reads the text back
 * through the shared reference `shown`, which each new notice overwrites.
 */
#include "minigames/common/level_load_failure.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "minigames/common/mini_game_host.h"

namespace minigames {

namespace {

// Over every other canvas, the result popup's included.
constexpr int kNoticeSortingOrder = 1000;

// The notice's canvas: kept across the change to the hub, gone after a few seconds of real
// time (the game's time scale may be 0).
class LevelErrorNotice : public engine::Component {
 public:
  static inline engine::Ref<engine::Text> shown;

  void Start() override { StartSequence(GoAway()); }

 private:
  engine::Sequence GoAway() {
    co_await engine::WaitRealSeconds(LevelLoadFailure::kNoticeSeconds);
    engine::Destroy(gameObject());
  }
};

void ShowNotice(const std::string& message) {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("LevelErrorCanvas", kNoticeSortingOrder);
  engine::DontDestroyOnLoad(canvas->gameObject());
  canvas->gameObject()->AddComponent<LevelErrorNotice>();
  // Without a readable layout the canvas gets no children from it, so the lookup below finds no
  // text and the message is in the log only.
  if (std::optional<nlohmann::json> layout = engine::UiLayout::Load(LevelLoadFailure::kLayoutFile)) {
    engine::UiLayout::BuildChildren(*layout, canvas->transform(), {});
  }
  engine::Transform* text = canvas->transform()->Find("LevelError/txtMessage");
  LevelErrorNotice::shown = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
  if (engine::Text* shown = LevelErrorNotice::shown) shown->SetText(message);
}

}  // namespace

void LevelLoadFailure::Leave(std::string message) {
  engine::LogError("level cannot be loaded: {}", message);
  engine::GameObject::Create("LevelLoadFailure")->AddComponent<LevelLoadFailure>()->message =
      std::move(message);
}

void LevelLoadFailure::Start() {
  // The notice comes first, so that it is already marked to outlive the scene when the host starts
  // the change.
  ShowNotice(message);
  MiniGameHost::Get().LeaveToHub();
}

std::string LevelLoadFailure::CurrentMessage() {
  const engine::Text* text = LevelErrorNotice::shown;
  return text ? text->text() : std::string();
}

}  // namespace minigames
