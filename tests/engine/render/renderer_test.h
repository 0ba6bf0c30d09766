#pragma once
// The fixture of the render tests: a fresh world whose renderer draws W x H pixels into a real
// GL context, and reads back what a frame drew.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/rect_transform.h"
#include "gl_test_context.h"

namespace rendertest {

// A UI element under `parent`, anchored at its bottom-left corner: `size` big, centred at `center`.
inline engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                   engine::Vector2 size) {
  auto* o = engine::GameObject::Create<engine::RectTransform>(name, parent);
  auto* rt = static_cast<engine::RectTransform*>(o->transform());
  rt->SetAnchors(engine::Vector2(0.f), engine::Vector2(0.f));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return o;
}

template <int W, int H>
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    engine::InputSystem::Get().SetScreenSize(W, H);
    renderer_ = &world_.engine().System<engine::Renderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Initialize(&error)) << error;
    renderer_->SetDrawableSize(W, H);
  }
  void TearDown() override {
    if (renderer_) renderer_->Shutdown();
  }

  // One frame of the world, as drawn.
  Image Frame() {
    world_.Frame();
    Image img;
    EXPECT_TRUE(renderer_->ReadPixels(img.rgba, img.width, img.height));
    return img;
  }

  GlTestContext gl_{W, H};
  engine::TestWorld world_;
  engine::Renderer* renderer_ = nullptr;
};

}  // namespace rendertest
