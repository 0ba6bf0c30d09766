// The real GL path on an offscreen context: a small scene (grass, a road ribbon with kerbs, a
// car, particles, skid marks) under a canvas (a gold label, a button, a gauge), drawn by the
// renderer and read back. Every check looks for specific colours at computed places, so a black,
// empty or shifted frame fails.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/prefab.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/road_mesh_builder.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_bend.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "renderer_test.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using rendertest::Image;

namespace {

using rendertest::Element;

// Exactly half of the 1080 x 1920 canvas on both axes, so canvas units times 0.5 give pixels. The
// scan ranges written as plain pixel numbers further down (330 to 630, 120 to 420 and so on)
// depend on this size and have to change with it.
constexpr int kW = 540, kH = 960;
constexpr float kRoadRadius = 8.f;
const Vector4 kGold(1.f, 0.83f, 0.16f, 1.f);
const Vector4 kButtonGreen(0.2f, 0.85f, 0.25f, 1.f);

// `center` and `size` are in canvas units from the parent's bottom-left corner, as Element takes
// them. The image is returned so that a test can go on to set its fill or its material.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vector2 center, Vector2 size,
                       const std::string& sprite, Vector4 color) {
  auto* image = Element(name, parent, center, size)->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  return image;
}

class RenderTest : public rendertest::RendererTest<kW, kH> {
 protected:
  // ScreenOf goes through Camera::main(), so a test has to add its camera before it asks for a
  // pixel. The position is set before LookAt because the direction to the target is worked out
  // from where the camera stands.
  engine::Camera* AddCamera(Vector3 position, Vector3 target, float fov = 50.f) {
    auto* go = world_.Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->LookAt(target);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetFieldOfView(fov);
    cam->backgroundColor = Vector4(0.1f, 0.1f, 0.4f, 1.f);
    return cam;
  }

  // Grass, a circular road of radius 8 and a red car on it at angle 0, seen from above.
  engine::Camera* BuildTrack() {
    engine::Camera* cam = AddCamera({0, 40, -14}, {0, 0, 0});
    auto* sun = world_.Create("Sun");
    sun->AddComponent<engine::DirectionalLight>();
    sun->transform()->SetEulerAngles({60, -30, 0});
    auto lit = std::make_shared<engine::Material>();
    auto* grass = world_.Create("Grass");
    grass->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Plane(120, 120),
                                              std::make_shared<engine::Material>(nullptr, Vector4(0.4f, 0.75f, 0.3f, 1.f)));
    std::vector<Vector3> circle;
    // The first point is not repeated at the end: i = 96 would be angle 0 again. The `true` passed
    // to Build closes the loop instead.
    for (int i = 0; i < 96; ++i) {
      float a = 6.2831853f * i / 96;
      circle.push_back({kRoadRadius * std::cos(a), 0, kRoadRadius * std::sin(a)});
    }
    engine::RoadStyle style;
    // With a path radius of 8 the asphalt spans radii 6 to 10. The track test's sample radii
    // follow from this width.
    style.width = 4.f;
    // A painted centre line would lie at radius 8, right where the track test looks for plain
    // asphalt.
    style.centreLine = false;
    world_.Create("Road")->AddComponent<engine::MeshRenderer>(engine::RoadMeshBuilder::Build(circle, true, style), lit);
    auto* car = world_.Create("Car");
    engine::CarModelBuilder::Build(*car, engine::CarBodyType::Sedan, Vector4(0.95f, 0.1f, 0.1f, 1.f));
    car->transform()->SetPosition({kRoadRadius, 0, 0});
    car->transform()->SetLocalScale(Vector3(0.5f));
    return cam;
  }

  // Steps the world by one frame and reads it back, so two calls in one test show two successive
  // frames, not the same one twice.
  Image Draw() {
    Image img = Frame();
    // RENDER_TEST_DUMP=folder keeps each test's last frame for a look.
    if (const char* dir = std::getenv("RENDER_TEST_DUMP")) {
      // The file is named after the test alone, so a later Draw in the same test overwrites the
      // earlier picture.
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      renderer_->SaveScreenshot(std::string(dir) + "/" + info->name() + ".png", nullptr);
    }
    return img;
  }

  // Screen pixel of a world point for the main camera.
  static Vector2 ScreenOf(Vector3 world) {
    // Uses the camera as it is at the time of the call, and drops the depth. The point's height
    // matters: under a perspective camera a point at y 2 lands on another pixel than the ground
    // below it.
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

};

TEST_F(RenderTest, TrackShowsRoadKerbsGrassAndTheCar) {
  BuildTrack();
  Image img = Draw();
  ASSERT_EQ(img.width, kW);
  int road = 0, grassIn = 0, grassOut = 0, red = 0, white = 0, samples = 0;
  // The half step puts the samples at 7.5, 22.5, 37.5 degrees and so on.
  for (int i = 0; i < 24; ++i) {
    float a = 6.2831853f * (i + 0.5f) / 24;
    // The sine of the half angle is near zero on both sides of angle 0, so one test covers the
    // start and the end of the circle. It drops what lies within about 23 degrees: i = 0, 1, 22
    // and 23, which leaves 20 samples.
    if (std::abs(std::sin(a * 0.5f)) < 0.2f) continue;  // the car sits at angle 0
    Vector3 dir(std::cos(a), 0, std::sin(a));
    ++samples;
    road += rendertest::IsRoad(img.At(ScreenOf(dir * kRoadRadius)));
    grassIn += rendertest::IsGrass(img.At(ScreenOf(dir * (kRoadRadius - 4.f))));
    grassOut += rendertest::IsGrass(img.At(ScreenOf(dir * (kRoadRadius + 4.f))));
    // The asphalt ends 2 units from the centre line, so 2.35 lands on the kerbs, at radii 5.65 and
    // 10.35. That makes 40 kerb samples, of which each colour needs more than 20 / 3 = 6; a sample
    // may fall on either colour or on a joint between blocks.
    for (float r : {kRoadRadius - 2.35f, kRoadRadius + 2.35f}) {
      Vector3 c = img.At(ScreenOf(dir * r));
      red += rendertest::IsRed(c);
      white += rendertest::IsWhite(c);
    }
  }
  EXPECT_EQ(road, samples) << "asphalt along the centre line";
  EXPECT_EQ(grassIn, samples) << "grass inside the loop";
  EXPECT_EQ(grassOut, samples) << "grass outside the loop";
  EXPECT_GT(red, samples / 3) << "red kerb blocks";
  EXPECT_GT(white, samples / 3) << "white kerb blocks";
  // The car's red roof (lit from above) where the car is.
  Vector3 car = img.At(ScreenOf({kRoadRadius, 0.8f, -0.2f}));
  EXPECT_TRUE(rendertest::IsRed(car)) << car.x << " " << car.y << " " << car.z;
  // Grass, road, the car's body and wheels (one call, one material) and its shadow.
  EXPECT_GE(renderer_->lastFrame().sceneDrawCalls, 4);
}

TEST_F(RenderTest, HudLabelButtonAndGaugeLandInTheirRects) {
  BuildTrack();
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  engine::Transform* root = canvas->transform();
  // Canvas units are twice screen pixels here (540 x 960 window, 1080 x 1920 canvas).
  const Vector2 labelCenter(300, 1700), labelSize(400, 120);
  // Same rect as the label and created before it, so that the glyphs come out on top of the pill.
  Picture("LabelBg", root, labelCenter, labelSize, "UI/Pill", Vector4(0.1f, 0.1f, 0.15f, 1.f));
  auto* label = Element("TxtGold", root, labelCenter, labelSize)->AddComponent<engine::Text>();
  label->SetText("12.5K");
  label->SetFontSize(80);
  label->SetColor(kGold);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The black outline also passes the dark test below, so the dark count holds outline pixels as
  // well as the pill.
  label->gameObject()->AddComponent<engine::Outline>()->effectColor = Vector4(0.f, 0.f, 0.f, 1.f);
  const Vector2 buttonCenter(800, 300), buttonSize(300, 200);
  Picture("BtnShop", root, buttonCenter, buttonSize, "UI/Button", kButtonGreen);
  auto* gauge = Picture("Gauge", root, {540, 1000}, {400, 60}, "UI/White", Vector4(1.f, 0.f, 0.f, 1.f));
  gauge->SetType(engine::Image::Type::Filled);
  gauge->SetFillAmount(0.5f);
  Image img = Draw();

  // Gold glyph pixels inside the label, dark background between the glyphs, and none outside.
  int gold = 0, dark = 0, goldOutside = 0;
  // From canvas units to pixels: the rect runs from (50, 820) to (250, 880). Image rows count from
  // the bottom, as the canvas does, so y needs no flip. The scan reaches 30 pixels further on
  // every side to catch glyphs that spill out.
  const Vector2 lo = (labelCenter - labelSize * 0.5f) * 0.5f, hi = (labelCenter + labelSize * 0.5f) * 0.5f;
  for (int y = static_cast<int>(lo.y) - 30; y < static_cast<int>(hi.y) + 30; ++y) {
    for (int x = static_cast<int>(lo.x) - 30; x < static_cast<int>(hi.x) + 30; ++x) {
      const Vector3 c = img.At(x, y);
      const bool inside = x >= lo.x && x < hi.x && y >= lo.y && y < hi.y;
      if (rendertest::IsGold(c)) (inside ? gold : goldOutside)++;
      if (inside && c.x < 0.2f && c.y < 0.2f) ++dark;
    }
  }
  EXPECT_GT(gold, 600) << "glyph pixels of the gold label";
  EXPECT_GT(dark, 2000) << "the label's dark pill shows between glyphs";
  EXPECT_EQ(goldOutside, 0) << "gold beyond the label's rect";

  // The button's body colour at its rect (left of centre, clear of any caption), not beyond it.
  const Vector2 bc = buttonCenter * 0.5f;
  // The button's centre is pixel (400, 150), so this reads (360, 160).
  const Vector3 body = img.At(bc + Vector2(-40, 10));
  EXPECT_TRUE(body.y > 0.6f && body.x < 0.35f && body.z < 0.35f) << body.x << " " << body.y << " " << body.z;
  EXPECT_FALSE(rendertest::IsRoad(body));
  // A quarter of the canvas width is half the width in pixels: 300 * 0.25 = 75. With 12 more, the
  // sample at x = 487 is just past the edge at 475.
  const Vector3 beyond = img.At(bc + Vector2(buttonSize.x * 0.25f + 12, 0));
  EXPECT_FALSE(beyond.y > 0.6f && beyond.x < 0.35f && beyond.z < 0.35f) << "button colour past its right edge";

  // Horizontal fill at one half: red on the left half only.
  EXPECT_TRUE(rendertest::IsRed(img.At(270 - 60, 500)));
  // The gauge covers pixels 170 to 370 across, centred on 270. Filled to one half it ends at 270,
  // so x = 210 is red and x = 330 is not.
  EXPECT_FALSE(rendertest::IsRed(img.At(270 + 60, 500)));
}

TEST_F(RenderTest, TutorialMaskDarkensAllButARoundedHoleAtItsCentre) {
  BuildTrack();
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  // Taken with the canvas in place but still empty, so the mask is what differs between the two
  // pictures. The comparison relies on the scene standing still from one frame to the next.
  Image before = Draw();
  auto* mask = Picture("Mask", canvas->transform(), {540, 960}, {1080, 1920}, "", Vector4(0.f, 0.f, 0.f, 100.f / 255.f));
  mask->material().SetShader("UI/TutorialMask");
  // The hole: centre in canvas units from the canvas centre, half sizes in canvas units.
  const Vector2 center(-200, 300), half(150, 100);
  mask->material().SetVector("_Center", Vector4(center.x, center.y, 0, 0));
  mask->material().SetFloat("_SliderX", half.x);
  mask->material().SetFloat("_SliderY", half.y);
  Image after = Draw();
  // Mask coordinates start at the canvas centre, pixels at the bottom-left corner. The hole's
  // centre (-200, 300) becomes (340, 1260) in canvas units and pixel (170, 630).
  auto screen = [](Vector2 canvasFromCentre) { return (canvasFromCentre + Vector2(540, 960)) * 0.5f; };
  // The offsets stay well within the half sizes of 150 and 100, clear of the rounded corners,
  // where the mask would already darken the scene.
  const Vector2 inside[] = {center, center + Vector2(100, 50), center - Vector2(100, 60)};
  for (Vector2 p : inside) {
    const Vector3 a = before.At(screen(p)), b = after.At(screen(p));
    EXPECT_NEAR(glm::length(a - b), 0.f, 0.02f) << "inside the hole at " << p.x << "," << p.y;
  }
  // The first two points are just past the hole, 200 against a half width of 150 and 160 against a
  // half height of 100. The others are far away, near the canvas edges.
  const Vector2 outside[] = {center + Vector2(200, 0), center - Vector2(0, 160), {300, -600}, {-500, 900}};
  for (Vector2 p : outside) {
    // A channel that was 0.75 before should now be about 0.456.
    const Vector3 a = before.At(screen(p)), b = after.At(screen(p));
    // Black at alpha 100/255 over the scene.
    EXPECT_NEAR(b.x, a.x * (155.f / 255.f), 0.02f) << "outside at " << p.x << "," << p.y;
    EXPECT_NEAR(b.y, a.y * (155.f / 255.f), 0.02f) << "outside at " << p.x << "," << p.y;
  }
}

TEST_F(RenderTest, LargeTextStaysCrisp) {
  AddCamera({0, 10, -10}, {0, 0, 0})->backgroundColor = Vector4(0.f, 0.f, 0.f, 1.f);
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  for (int size : {40, 120, 400}) {
    // The rect of 1000 x 600 units around the canvas centre is the block of pixels scanned below,
    // x 20 to 520 and y 330 to 630.
    engine::Transform* t = Element("Big", canvas->transform(), {540, 960}, {1000, 600})->transform();
    auto* text = t->gameObject()->AddComponent<engine::Text>();
    text->SetText("H");
    text->SetFontSize(size);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    Image img = Draw();
    int full = 0, partial = 0;
    for (int y = 330; y < 630; ++y) {
      for (int x = 20; x < 520; ++x) {
        // One channel is enough for light text on a black background.
        const float l = img.At(x, y).x;
        if (l > 0.85f) {
          ++full;
        } else if (l > 0.15f) {
          ++partial;
        }
      }
    }
    // Edges are a pixel or so wide at any size: a blurred, scaled-up bitmap would have wide ramps.
    EXPECT_GT(full, size * size / 40) << "size " << size;
    // Edge pixels grow with the size and filled ones with its square, so the ratio is hardest on
    // small text. The extra 60 gives size 40 some room: with 50 full pixels, up to 84 partial ones
    // pass.
    EXPECT_LT(partial, full / 2 + 60) << "size " << size;
    // Removed at once, or the next, larger letter would be drawn and counted together with this
    // one.
    engine::DestroyImmediate(t->gameObject());
  }
}

TEST_F(RenderTest, CarIconsAreRenderedFromTheirPrefab) {
  AddCamera({0, 10, -10}, {0, 0, 0})->backgroundColor = Vector4(0.f, 0.f, 1.f, 1.f);
  engine::Prefab car;
  car.name = "Car01";
  car.build = [](engine::GameObject& root) {
    engine::CarModelBuilder::Build(root, engine::CarBodyType::SUV, Vector4(1.f, 0.1f, 0.1f, 1.f));
  };
  // The icon's sprite below has the same path with "Sprites" in place of "Prefabs", which is how
  // it finds this prefab. `car` has been moved from and is not to be used after this line.
  engine::PrefabRegistry::Register("Prefabs/RenderTest/Car01", std::move(car));
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  Picture("Icon", canvas->transform(), {540, 960}, {600, 600}, "Sprites/RenderTest/Car01", Vector4(1.f));
  Image img = Draw();
  int red = 0;
  // The icon fills pixels 120 to 420 by 330 to 630. Every second pixel both ways makes 22500
  // samples, so 800 red ones are under 4 percent of the icon.
  for (int y = 330; y < 630; y += 2) {
    for (int x = 120; x < 420; x += 2) red += rendertest::IsRed(img.At(x, y));
  }
  EXPECT_GT(red, 800) << "the car's paint in the icon";
  // Around the car the icon is transparent: the blue background shows at its corners.
  const Vector3 corner = img.At(130, 340);
  EXPECT_GT(corner.z, 0.9f);
  EXPECT_LT(corner.x, 0.1f);
  EXPECT_EQ(renderer_->thumbnailsRendered(), 1);
  Draw();
  EXPECT_EQ(renderer_->thumbnailsRendered(), 1) << "rendered once, reused after";
  EXPECT_EQ(engine::GameObject::Find("Thumbnail"), nullptr) << "the model built for the icon is gone";
}

TEST_F(RenderTest, ParticlesAndGroundTrailsAreDrawn) {
  // The small z offset keeps the view from being exactly vertical, where looking along the up axis
  // leaves the camera's roll undefined.
  engine::Camera* cam = AddCamera({0, 20, 0.01f}, {0, 0, 0.02f});
  cam->backgroundColor = Vector4(0.f, 0.f, 0.f, 1.f);
  world_.Create("Ground")->AddComponent<engine::MeshRenderer>(
      engine::MeshBuilder::Plane(60, 60), std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"),
                                                                          Vector4(0.5f, 0.5f, 0.5f, 1.f)));
  auto* fx = world_.Create("Fx")->AddComponent<engine::ParticleSystem>();
  fx->transform()->SetPosition({-4, 2, 0});
  // Without speed or spread the three particles stay at the emitter's position, and equal start
  // and end colours keep them white whatever their age.
  fx->startSpeed = {0.f, 0.f};
  fx->radius = 0.f;
  fx->startSize = {2.f, 2.f};
  fx->startColor = Vector4(1.f, 1.f, 1.f, 1.f);
  fx->endColor = Vector4(1.f, 1.f, 1.f, 1.f);
  fx->bursts = {{0.f, 3}};
  auto* wheel = world_.Create("Wheel");
  auto* trail = wheel->AddComponent<engine::TrailRenderer>();
  trail->alignment = engine::TrailRenderer::Alignment::Ground;
  trail->startWidth = trail->endWidth = 1.f;
  trail->startColor = trail->endColor = Vector4(0.f, 0.f, 0.f, 1.f);
  // Far longer than the dozen frames this test runs, so no part of the mark has expired when it is
  // read.
  trail->time = 10.f;
  for (int i = 0; i <= 10; ++i) {
    // A frame after each move lets the trail record the new position. The wheel goes from z = -4
    // to 4 and is at z = 0 when i = 5, the spot read below; a mark 1 wide around x = 4 leaves x =
    // 6 bare.
    wheel->transform()->SetPosition({4, 0, -4.f + 0.8f * i});
    world_.Frame();
  }
  Image img = Draw();
  const Vector3 particle = img.At(ScreenOf({-4, 2, 0}));
  EXPECT_GT(particle.x, 0.9f) << "white particles at the emitter";
  const Vector3 mark = img.At(ScreenOf({4, 0, 0}));
  EXPECT_LT(mark.x, 0.1f) << "black skid mark on the grey ground";
  const Vector3 beside = img.At(ScreenOf({6, 0, 0}));
  EXPECT_NEAR(beside.x, 0.5f, 0.05f) << "ground beside the mark";
}

TEST_F(RenderTest, WorldBendMovesFarGeometrySideways) {
  AddCamera({0, 6, -10}, {0, 0, 20}, 60)->backgroundColor = Vector4(0.f, 0.f, 0.f, 1.f);
  auto* box = world_.Create("Box");
  box->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({2, 2, 2}),
                                           std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"),
                                                                              Vector4(1.f, 1.f, 1.f, 1.f)));
  box->transform()->SetPosition({0, 1, 30});
  Image straight = Draw();
  const Vector2 unbent = ScreenOf({0, 1, 30});
  EXPECT_GT(straight.At(unbent).x, 0.9f);
  engine::WorldBend::SetHorizontalAmount(1.f);
  engine::WorldBend::SetOffset(0.f);
  Image bent = Draw();
  // Apply computes the bend on the CPU, while the picture holds what was drawn, so this also
  // checks that the two agree.
  const Vector2 moved = ScreenOf(engine::WorldBend::Apply({0, 1, 30}));
  // Stops the test here if the shift is too small: the two checks that follow would then look at
  // nearly the same pixel and ask for opposite colours.
  ASSERT_GT(moved.x - unbent.x, 20.f) << "the bend is big enough to see";
  EXPECT_GT(bent.At(moved).x, 0.9f) << "the box is drawn where the bend puts it";
  EXPECT_LT(bent.At(unbent).x, 0.1f) << "and no longer where it stood";
  engine::WorldBend::SetOffset(40.f);  // the bend starts beyond the box: it stands still
  EXPECT_GT(Draw().At(unbent).x, 0.9f);
}

TEST_F(RenderTest, AWindowWiderThanThreeByFourIsPillarboxed) {
  AddCamera({0, 10, -10}, {0, 0, 0})->backgroundColor = Vector4(1.f, 1.f, 0.f, 1.f);
  renderer_->SetDrawableSize(kW, kH);  // the context's size; the viewport inside a wider one:
  // Checked first as plain arithmetic: 600 * 3 / 4 = 450, which leaves bars of (540 - 450) / 2 =
  // 45 pixels on both sides. The drawn frame is then held against these numbers.
  const engine::PixelRect wide = engine::Letterbox::Fit(kW, 600);
  EXPECT_EQ(wide.height, 600);
  EXPECT_EQ(wide.width, 450);  // 600 * 3 / 4: the widest shape the game fills
  EXPECT_EQ(wide.x, (kW - 450) / 2);
  renderer_->SetDrawableSize(kW, 600);
  Image img = Draw();
  // Inside the viewport the camera's yellow, in the bars the bar colour.
  EXPECT_GT(img.At(kW / 2, 300).x, 0.9f);
  // x = 10 is inside the left bar (0 to 45) and x = 530 inside the right one (495 to 540). Yellow
  // has full red, so a low red value means the camera's background did not reach them.
  EXPECT_LT(img.At(10, 300).x, 0.2f);
  EXPECT_LT(img.At(kW - 10, 300).x, 0.2f);
}

TEST_F(RenderTest, SuspendedRendererDrawsNoFrame) {
  BuildTrack();
  Draw();
  const uint64_t frames = renderer_->framesRendered();
  renderer_->SetSuspended(true);
  // The world goes on stepping while the renderer sits out. It is stepped directly because Draw
  // expects its read-back to succeed, and that is refused during suspension.
  world_.Frames(3);
  EXPECT_EQ(renderer_->framesRendered(), frames);
  std::vector<uint8_t> px;
  int w, h;
  EXPECT_FALSE(renderer_->ReadPixels(px, w, h)) << "no GL call while suspended";
  renderer_->SetSuspended(false);
  world_.Frame();
  // Exactly one more: the three frames passed over are not made up for after resuming.
  EXPECT_EQ(renderer_->framesRendered(), frames + 1);
}

}  // namespace
