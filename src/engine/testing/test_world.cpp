/*
 * Gives one test a known start by setting the random seed, clock offset and stores, and removes
 * its folder at the end.
 */
#include "engine/testing/test_world.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/math/random.h"
#include "engine/store/stores.h"
#include "engine/time/clock.h"

namespace engine {

TestWorld::TestWorld(uint32_t seed) {
  Random::InitState(seed);
  Clock::ResetOffset();
  std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
  Stores::Open(dataDir_);
}

TestWorld::~TestWorld() {
  // The store files are inside the folder removed next, so they are closed first.
  Stores::Close();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::RunFor(float seconds, float dt) {
  // Part frames round up: 0.25 s at 0.1 is 2.5, so 3 frames. The 1e-4 absorbs float error that
  // would add one.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  Frames(frames, dt);
}

}  // namespace engine
