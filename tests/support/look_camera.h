#pragma once
// The real renderer attached to a scene test's engine on an offscreen GL context: it draws only
// the frames a test pictures, reads them back, and keeps them as NAME.png in
// ROVANTA_SCREENSHOT_DIR when that is set. Share() measures how much of a square of the picture
// passes a colour test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/math/math.h"
#include "engine/render/gl_test_context.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"

namespace testsupport {

class LookCamera {
 public:
  LookCamera() = default;
  LookCamera(const LookCamera&) = delete;
  LookCamera& operator=(const LookCamera&) = delete;
  ~LookCamera() {
    if (renderer_) renderer_->Shutdown();
  }

  bool Attach(engine::TestWorld& world, int width, int height, std::string* error) {
    renderer_ = &world.engine().System<engine::Renderer>();
    if (!renderer_->Initialize(error)) return false;
    renderer_->SetDrawableSize(width, height);
    renderer_->SetSuspended(true);
    return true;
  }

  // Draws the next frame of `world` and reads it back.
  rendertest::Image Shoot(engine::TestWorld& world, const std::string& name) {
    renderer_->SetSuspended(false);
    world.Frame();
    rendertest::Image img;
    EXPECT_TRUE(renderer_->ReadPixels(img.rgba, img.width, img.height));
    if (const char* dir = std::getenv("ROVANTA_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(renderer_->SaveScreenshot(std::filesystem::path(dir) / (name + ".png"), &error))
          << error;
    }
    renderer_->SetSuspended(true);
    return img;
  }

  // Share of the pixels inside the picture in a square around `centre` that pass `test`.
  template <typename Test>
  static float Share(const rendertest::Image& img, engine::Vector2 centre, int half, Test test) {
    int hits = 0, all = 0;
    for (int y = -half; y <= half; ++y) {
      for (int x = -half; x <= half; ++x) {
        const int px = static_cast<int>(centre.x) + x, py = static_cast<int>(centre.y) + y;
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
        ++all;
        hits += test(img.At(px, py)) ? 1 : 0;
      }
    }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.f;
  }

  engine::Renderer* renderer() const { return renderer_; }

 private:
  engine::Renderer* renderer_ = nullptr;
};

}  // namespace testsupport
