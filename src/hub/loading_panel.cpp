#include "hub/loading_panel.h"

#include "hub/project_mgr.h"

namespace Rovanta {

void LoadingPanel::Start() {
  displayProgress = 0;
  ShowProgress();
  // A loading scene started on its own has no rotation to follow.
  if (!ProjectMgr::instance) return;
  StartSequence(LoadNextScene());
}

void LoadingPanel::ShowProgress() {
  if (progressBar) progressBar->SetValue(static_cast<float>(displayProgress) / 100.f);
}

engine::Sequence LoadingPanel::LoadNextScene() {
  co_await engine::WaitSeconds(kStartDelay);
  if (!ProjectMgr::instance) co_return;
  async = engine::SceneManager::LoadSceneAsync(ProjectMgr::instance->GetCurSceneID());
  // Held until the bar has reached 100.
  async->allowSceneActivation = false;
  // The load does its first work at the end of this frame; read its progress after that, so
  // a scene that loads at once does not creep.
  co_await engine::NextFrame();

  while (async->progress() < 0.6f && displayProgress < kCreepLimit) {
    ++displayProgress;
    ShowProgress();
    co_await engine::WaitSeconds(kCreepStep);
  }
  while (async->progress() < 0.9f) {
    toProgress = static_cast<int>(async->progress() * 100);
    if (displayProgress < toProgress) {
      ++displayProgress;
      ShowProgress();
    }
    co_await engine::NextFrame();
  }
  toProgress = 100;
  while (displayProgress < toProgress) {
    ++displayProgress;
    ShowProgress();
    co_await engine::NextFrame();
  }
  async->allowSceneActivation = true;
  while (!async->isDone()) co_await engine::NextFrame();
}

}  // namespace Rovanta
