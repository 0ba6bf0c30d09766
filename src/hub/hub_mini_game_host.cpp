/*
 * Passes the running mini-game's questions and requests on to ProjectMgr::instance. The driver is
 * looked up anew on each call, so without one the queries give 0 or false and the requests do
 * nothing.
 */
#include "hub/hub_mini_game_host.h"

#include "hub/project_mgr.h"

namespace Rovanta {

void HubMiniGameHost::Awake() { InstallHub(this, this); }

void HubMiniGameHost::OnDestroy() { UninstallHub(this); }

bool HubMiniGameHost::HasHub() const { return static_cast<bool>(ProjectMgr::instance); }

int HubMiniGameHost::Level() const {
  const ProjectMgr* driver = ProjectMgr::instance;
  return driver ? driver->GetMiniGameLevel() : 0;
}

int HubMiniGameHost::RunPosition() const {
  const ProjectMgr* driver = ProjectMgr::instance;
  return driver ? driver->MiniGameIndex : 0;
}

void HubMiniGameHost::LeaveToHub() {
  if (ProjectMgr* driver = ProjectMgr::instance) {
    driver->MiniGameIndex = 0;
    driver->LoadLoadingScene();
  }
}

void HubMiniGameHost::ShowResult(PopUpType type) {
  if (ProjectMgr* driver = ProjectMgr::instance) driver->ShowResultUI(type);
}

bool HubMiniGameHost::ConsumeStayAnswer() {
  ProjectMgr* driver = ProjectMgr::instance;
  if (!driver || !driver->IsPopUpReturnPage) return false;
  // Clearing the flag hands each answer out once; the next call returns false until it is set
  // again.
  driver->IsPopUpReturnPage = false;
  return true;
}

}  // namespace Rovanta
