/*
 * Holds the shared event bus, null until Init runs.
 */
#include "economy/event_mgr.h"

namespace Rovanta {

std::unique_ptr<EventMgr> EventMgr::instance;

// Calling again destroys the previous bus, so earlier pointers dangle.
void EventMgr::Init() { instance = std::make_unique<EventMgr>(); }

}  // namespace Rovanta
