// The platform over SDL: the letterbox that maps window points to game screen pixels (exact
// both ways, high-DPI included), and SDL events turned into engine input, pause / resume and
// quit on a real (offscreen) window.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"

using engine::InputSystem;
using engine::KeyCode;
using engine::Letterbox;
using engine::PixelRect;
using engine::Vector2;

TEST(Letterbox, FillsEveryPortraitShapeAndBarsOnlyBeyondIt) {
  struct Case {
    int w, h;
    PixelRect expected;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},        // the reference 9 : 16
      {540, 1170, {0, 0, 540, 1170}},      // 9 : 19.5, a common phone
      {540, 1260, {0, 0, 540, 1260}},      // 9 : 21, the tallest filled
      {720, 960, {0, 0, 720, 960}},        // 3 : 4, the widest filled
      {721, 960, {0, 0, 720, 960}},        // a pixel wider: a 3 : 4 picture in the window
      {1000, 960, {140, 0, 720, 960}},     // wide: bars left and right only
      {540, 1400, {0, 0, 540, 1400}},      // taller still: filled, never bars above and below
      {1920, 1080, {555, 0, 810, 1080}},   // landscape monitor
      {1, 1, {0, 0, 1, 1}},                // never a zero-sized viewport
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Letterbox::Fit(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, WindowPointsMapToScreenPixelsAndBack) {
  struct Case {
    int windowW, windowH;  // points
    float scale;           // drawable pixels per point
    Vector2 window;
    Vector2 screen;
  };
  const Case cases[] = {
      {540, 960, 1.f, {0, 0}, {0, 960}},         // top-left of the window: top of the screen
      {540, 960, 1.f, {100, 200}, {100, 760}},
      {270, 480, 2.f, {135, 240}, {270, 480}},   // high-DPI: the centre stays the centre
      {1000, 960, 1.f, {140, 960}, {0, 0}},      // the viewport's bottom-left corner
      {1000, 960, 1.f, {500, 480}, {360, 480}},
      {1000, 960, 1.f, {100, 480}, {-40, 480}},  // in the bar: off the screen, not clamped
  };
  for (const Case& c : cases) {
    const int dw = static_cast<int>(c.windowW * c.scale), dh = static_cast<int>(c.windowH * c.scale);
    const PixelRect vp = Letterbox::Fit(dw, dh);
    const Vector2 s = Letterbox::WindowToScreen(c.window, Vector2(c.scale), vp, dh);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.window.x << "," << c.window.y;
    const Vector2 back = Letterbox::ScreenToWindow(s, Vector2(c.scale), vp, dh);
    EXPECT_NEAR(back.x, c.window.x, 1e-3f);
    EXPECT_NEAR(back.y, c.window.y, 1e-3f);
  }
}

namespace {

// Keeps every callback in order, so a repeated pause shows up as an extra entry where a plain flag
// would hide it.
class PauseProbe : public engine::Component {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GlWindow::Options o;
    o.width = 540;
    o.height = 960;
    o.hidden = true;
    std::string error;
    // A fatal failure here skips the test body, but gtest still runs TearDown, so Close is also
    // reached after a failed Open.
    ASSERT_TRUE(platform_.Open(o, &error)) << error;
    probe_ = world_.Create("Probe")->AddComponent<PauseProbe>();
    world_.Frame();  // the start-up resume
    probe_->calls.clear();
  }
  void TearDown() override { platform_.Close(); }

  static SDL_Event Window(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Coordinates are window points from the top left. The default id 0 stands for an ordinary
  // mouse; SDL_TOUCH_MOUSEID marks events SDL synthesises from touches.
  static SDL_Event Button(bool down, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }

  engine::TestWorld world_;
  engine::Platform platform_;
  // Points at a component created in world_, and is set only once Open has succeeded.
  PauseProbe* probe_ = nullptr;
};

TEST_F(PlatformTest, OpensAPortraitWindowWithARendererAndTheScreenSize) {
  ASSERT_NE(platform_.renderer(), nullptr);
  EXPECT_EQ(engine::Renderer::Current(), platform_.renderer());
  EXPECT_EQ(InputSystem::Get().screenWidth(), platform_.viewport().width);
  EXPECT_EQ(InputSystem::Get().screenHeight(), platform_.viewport().height);
  // Cross-multiplying keeps the ratio check in integers. It holds exactly only where Fit did not
  // round: 540x960 gives 8640 on both sides, but 608x1080 would give 9728 against 9720.
  EXPECT_EQ(platform_.viewport().width * 16, platform_.viewport().height * 9);
}

// The player resizes the window: a taller phone shape is filled whole, a window wider than 3:4
// gets a 3:4 picture between bars, and the pointer follows either.
TEST_F(PlatformTest, AResizedWindowIsFilledOrPillarboxedAndThePointerFollows) {
  struct Case {
    int w, h;
    PixelRect viewport;
  };
  const Case cases[] = {{540, 1260, {0, 0, 540, 1260}}, {1000, 960, {140, 0, 720, 960}}};
  for (const Case& c : cases) {
    SDL_SetWindowSize(platform_.window().sdlWindow(), c.w, c.h);
    SDL_Event e = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = c.w;
    e.window.data2 = c.h;
    platform_.Handle(e);
    EXPECT_EQ(platform_.viewport(), c.viewport) << c.w << "x" << c.h;
    EXPECT_EQ(platform_.renderer()->viewport(), c.viewport) << c.w << "x" << c.h;
    EXPECT_EQ(InputSystem::Get().screenWidth(), c.viewport.width);
    EXPECT_EQ(InputSystem::Get().screenHeight(), c.viewport.height);
    // The window's top-left corner of the picture is the screen's top-left pixel.
    const Vector2 corner = platform_.WindowToScreen({static_cast<float>(c.viewport.x), 0.f});
    EXPECT_NEAR(corner.x, 0.f, 1e-3f);
    EXPECT_NEAR(corner.y, static_cast<float>(c.viewport.height), 1e-3f);
  }
}

TEST_F(PlatformTest, MouseIsTouchZeroAtTheLetterboxedPosition) {
  platform_.Handle(Button(true, 100, 200));
  world_.Frame();
  InputSystem& in = InputSystem::Get();
  const Vector2 expected = platform_.WindowToScreen({100, 200});
  EXPECT_TRUE(in.mouseButtonDown(0));
  EXPECT_NEAR(in.mousePosition().x, expected.x, 1e-3f);
  EXPECT_NEAR(in.mousePosition().y, expected.y, 1e-3f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Began);
  platform_.Handle(Button(false, 100, 200));
  world_.Frame();
  EXPECT_TRUE(in.mouseButtonUp(0));
  // SDL's mouse copies of touches are dropped: the finger events carry them.
  platform_.Handle(Button(true, 50, 50, SDL_TOUCH_MOUSEID));
  world_.Frame();
  // The earlier release already left the button up, so only the touch copy could make this true.
  EXPECT_FALSE(in.mouseButton(0));
}

TEST_F(PlatformTest, FingersBecomeTouchesAndTheBackKeyIsEscape) {
  int ww, wh;
  platform_.window().WindowSize(ww, wh);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 7;
  f.tfinger.fingerId = 42;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  platform_.Handle(f);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_AC_BACK;
  platform_.Handle(k);
  world_.Frame();
  InputSystem& in = InputSystem::Get();
  EXPECT_TRUE(in.touchSupported());
  ASSERT_EQ(in.touchCount(), 1);
  // SDL reports fingers as fractions of the window, so they are multiplied by its size in points
  // before the same mapping the mouse uses.
  const Vector2 expected = platform_.WindowToScreen({0.5f * ww, 0.25f * wh});
  EXPECT_NEAR(in.touch(0).position.x, expected.x, 1e-3f);
  EXPECT_NEAR(in.touch(0).position.y, expected.y, 1e-3f);
  EXPECT_TRUE(in.keyDown(KeyCode::Escape));
}

// Each reason to pause is raised and cleared separately, and the platform resumes only when the
// last one has gone. Drawing is tracked apart from pausing: focus loss alone leaves the renderer
// running.
TEST_F(PlatformTest, FocusMinimiseAndBackgroundPauseOnceAndResumeOnce) {
  engine::Renderer* r = platform_.renderer();
  platform_.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(platform_.paused());
  EXPECT_TRUE(world_.engine().applicationPaused());
  EXPECT_FALSE(r->suspended()) << "an unfocused window may still draw";
  platform_.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(r->suspended()) << "minimised: no GL calls";
  SDL_Event bg{};
  bg.type = SDL_APP_DIDENTERBACKGROUND;
  platform_.Handle(bg);
  EXPECT_EQ(probe_->calls, std::vector<bool>{true}) << "one pause for all three reasons";
  platform_.Handle(Window(SDL_WINDOWEVENT_RESTORED));
  platform_.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(platform_.paused()) << "still in the background";
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  platform_.Handle(bg);
  EXPECT_FALSE(platform_.paused());
  EXPECT_FALSE(r->suspended());
  // The extra parentheses stop the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(probe_->calls, (std::vector<bool>{true, false}));
}

TEST_F(PlatformTest, PausingLetsGoOfHeldInputAndQuitRequestsTheEnd) {
  platform_.Handle(Button(true, 10, 10));
  world_.Frame();
  // Proves the button is held first, as otherwise the check after the pause would pass without
  // testing anything.
  ASSERT_TRUE(InputSystem::Get().mouseButton(0));
  platform_.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // No button-up event is sent, so the release can come only from the pause.
  world_.Frame();
  EXPECT_FALSE(InputSystem::Get().mouseButton(0)) << "released on pause";
  SDL_Event q{};
  q.type = SDL_QUIT;
  platform_.Handle(q);
  // Quit is handled here while the platform is still paused by the lost focus, and is visible
  // without another frame.
  EXPECT_TRUE(world_.engine().quitRequested());
}

}  // namespace
