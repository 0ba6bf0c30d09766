#include "minigames/common/mini_game_host.h"

#include "economy/car_models.h"
#include "engine/core/component.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/mini_game.h"
#include "services/sdk_mgr.h"

namespace minigames {

namespace {

// A scene played on its own: no popup, no return page; leaving loads the hub's scene directly.
class StandaloneHost final : public MiniGameHost {
 public:
  bool HasHub() const override { return false; }
  int Level() const override { return 0; }
  int RunPosition() const override { return 0; }
  void LeaveToHub() override {
    engine::SceneManager::LoadScene(SceneIndex(Rovanta::MiniGame::Main));
  }

 protected:
  void ShowResult(Rovanta::PopUpType) override {}
  bool ConsumeStayAnswer() override { return false; }
};

struct Installed {
  engine::Ref<engine::Component> owner;
  MiniGameHost* host = nullptr;  // valid while owner is alive
};

Installed& HubSlot() {
  static Installed slot;
  return slot;
}

}  // namespace

MiniGameHost& MiniGameHost::Get() {
  Installed& slot = HubSlot();
  // The owner is tested first because `host` is a raw pointer and cannot tell whether its object
  // still exists.
  if (slot.owner && slot.host) return *slot.host;
  static StandaloneHost standalone;
  return standalone;
}

void MiniGameHost::InstallHub(engine::Component* owner, MiniGameHost* host) {
  HubSlot() = Installed{owner, host};
}

void MiniGameHost::UninstallHub(const engine::Component* owner) {
  Installed& slot = HubSlot();
  // Only the current owner clears the slot: an earlier owner that uninstalls late leaves its
  // successor's host in place.
  if (slot.owner.get() == owner) slot = Installed{};
}

bool MiniGameHost::ReportEnd(bool win) {
  engine::Time::SetTimeScale(1.f);
  // A finger still down at the end does not play on into whatever comes next.
  InputGate::NewPhase();
  if (!HasHub() || endReported_) return false;
  endReported_ = true;
  ShowResult(win ? Rovanta::PopUpType::Win : Rovanta::PopUpType::Fail);
  return true;
}

bool MiniGameHost::OpenReturnPage() {
  if (!HasHub()) return false;
  // A second press while the page is open must not remember the frozen scale.
  if (engine::Time::timeScale() != 0.f) runningTimeScale_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.f);
  ShowResult(Rovanta::PopUpType::Return);
  return true;
}

bool MiniGameHost::TakeStay() {
  if (!HasHub() || engine::Time::timeScale() != 0.f || !ConsumeStayAnswer()) return false;
  engine::Time::SetTimeScale(runningTimeScale_);
  InputGate::PageClosed();
  return true;
}

int MiniGameHost::BestCarModel() const { return Rovanta::CarModels::BestOwnedModel(); }

int MiniGameHost::BodyTypeOfModel(int model) const { return Rovanta::CarModels::BodyTypeOf(model); }

std::vector<int> MiniGameHost::TableCarModels() const { return Rovanta::CarModels::TableModels(); }

bool MiniGameHost::ShowRewardedVideo(const std::string& adId,
                                     std::function<void(const std::string&)> onReward) {
  return Rovanta::SdkMgr::ShowRewardedVideo(adId, std::move(onReward));
}

}  // namespace minigames
