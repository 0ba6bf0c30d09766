// Cameras: world <-> viewport <-> screen conversions (round trips and known points), picking
// rays through screen points, and which camera is the main one.

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"

using engine::Camera;
using engine::Vector3;

namespace {

Camera* MakeCamera(engine::TestWorld& world, Vector3 position, Vector3 euler, float fov) {
  auto* go = world.Create("Camera");
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(euler);
  auto* cam = go->AddComponent<Camera>();
  cam->SetFieldOfView(fov);
  return cam;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST(Camera, WorldToScreenAndBackRoundTrips) {
  struct Case {
    Vector3 position, euler;
    float fov;
    int screenW, screenH;
    Vector3 world;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, 1080, 1920, {0, 0, 10}},
      {{0, 0, 0}, {0, 0, 0}, 60, 1080, 1920, {3, -2, 25}},
      {{0, 30, -20}, {50, 0, 0}, 40, 540, 960, {4, 0, 6}},
      {{5, 12, -8}, {35, -30, 0}, 75, 1080, 1920, {-7, 1, 14}},
      {{0, 10, 0}, {90, 0, 0}, 30, 720, 1280, {1, 0, 2}},    // straight down
      {{-3, 2, 40}, {10, 180, 0}, 55, 1080, 2400, {-1, 0, 5}},  // facing back along -Z
  };
  for (const Case& c : cases) {
    engine::TestWorld world;
    engine::InputSystem::Get().SetScreenSize(c.screenW, c.screenH);
    Camera* cam = MakeCamera(world, c.position, c.euler, c.fov);
    const std::string what = "world (" + std::to_string(c.world.x) + "," + std::to_string(c.world.y) + "," +
                             std::to_string(c.world.z) + ") fov " + std::to_string(c.fov);
    Vector3 screen = cam->WorldToScreenPoint(c.world);
    // In view: inside the screen, depth equals the distance along the view axis.
    EXPECT_GT(screen.z, 0.f) << what;
    EXPECT_GE(screen.x, 0.f) << what;
    EXPECT_LE(screen.x, static_cast<float>(c.screenW)) << what;
    const Vector3 along = cam->transform()->InverseTransformPoint(c.world);
    EXPECT_NEAR(screen.z, along.z, 1e-3f) << what;
    ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 2e-3f, what + " screen");
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(c.world)), c.world, 2e-3f, what + " viewport");
    // The picking ray through that pixel passes through the point.
    engine::Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 to = c.world - ray.origin;
    const Vector3 off = to - ray.direction * glm::dot(to, ray.direction);
    EXPECT_LT(glm::length(off), 2e-3f) << what << " ray";
    EXPECT_NEAR(cam->transform()->InverseTransformPoint(ray.origin).z, cam->nearClipPlane, 1e-3f) << what;
  }
}

TEST(Camera, KnownPointsLandWhereAPerspectiveViewPutsThem) {
  engine::TestWorld world;
  engine::InputSystem::Get().SetScreenSize(1080, 1920);
  Camera* cam = MakeCamera(world, {0, 0, 0}, {0, 0, 0}, 90);  // tan(45 deg) = 1
  // Centre of view: centre of screen.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-3f, "centre");
  // Top edge of a 90-degree view at depth 5 is y = 5; right edge is x = 5 * aspect (9 / 16).
  ExpectNear(cam->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.f, 5}, 1e-4f, "top");
  ExpectNear(cam->WorldToViewportPoint({2.8125f, 0, 5}), {1.f, 0.5f, 5}, 1e-4f, "right");
  // X right stays right and Y up stays up (no mirroring into GL's frame).
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 540.f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 960.f);
  // Behind the camera the depth turns negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.f);
  // Field of view changes the scale; the getter clamps nonsense.
  cam->SetFieldOfView(53.130102f);  // tan(26.565 deg) = 0.5
  ExpectNear(cam->WorldToViewportPoint({0, 2.5f, 5}), {0.5f, 1.f, 5}, 1e-4f, "narrow");
  cam->SetFieldOfView(-4.f);
  EXPECT_GT(cam->fieldOfView(), 0.f);
}

// The scenes are framed at 9 : 16. A taller screen keeps that horizontal view and shows more
// above and below; a wider one keeps the vertical view and shows more at the sides. The
// projection the renderer draws with agrees with the conversions the game picks with.
TEST(Camera, EveryScreenShapeKeepsTheViewFramedAtNineBySixteen) {
  struct Case {
    const char* shape;
    int w, h;
    bool orthographic;
    float right, top;  // where the framed right and top edges land (viewport x and y)
  };
  const Case cases[] = {
      {"9:16", 1080, 1920, false, 1.f, 1.f},
      {"9:19.5", 1080, 2340, false, 1.f, 1920.f / 2340.f},
      {"9:21", 1080, 2520, false, 1.f, 1920.f / 2520.f},
      {"3:4", 1440, 1920, false, 1080.f / 1440.f, 1.f},
      {"9:21 ortho", 1080, 2520, true, 1.f, 1920.f / 2520.f},
      {"3:4 ortho", 1440, 1920, true, 1080.f / 1440.f, 1.f},
  };
  for (const Case& c : cases) {
    engine::TestWorld world;
    engine::InputSystem::Get().SetScreenSize(c.w, c.h);
    Camera* cam = MakeCamera(world, {0, 0, 0}, {0, 0, 0}, 90);
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 5.f;
    // At depth 5 the 9:16 frame spans x = +-5 * 9/16 and y = +-5.
    const Vector3 framedRight{5.f * 9.f / 16.f, 0.f, 5.f}, framedTop{0.f, 5.f, 5.f};
    const Vector3 right = cam->WorldToViewportPoint(framedRight), top = cam->WorldToViewportPoint(framedTop);
    EXPECT_NEAR(right.x, 0.5f + 0.5f * c.right, 1e-4f) << c.shape;
    EXPECT_NEAR(top.y, 0.5f + 0.5f * c.top, 1e-4f) << c.shape;
    ExpectNear(cam->ViewportToWorldPoint(top), framedTop, 1e-3f, std::string(c.shape) + " round trip");
    const glm::vec4 clip = cam->projectionMatrix() * glm::vec4(framedRight.x, framedRight.y, framedRight.z, 1.f);
    EXPECT_NEAR(0.5f + 0.5f * clip.x / clip.w, right.x, 1e-4f) << c.shape << " drawn where picked";
    const glm::vec4 clipTop = cam->projectionMatrix() * glm::vec4(framedTop.x, framedTop.y, framedTop.z, 1.f);
    EXPECT_NEAR(0.5f + 0.5f * clipTop.y / clipTop.w, top.y, 1e-4f) << c.shape << " drawn where picked";
  }
}

TEST(Camera, ScreenToWorldAtADepthSpansTheViewLikeTheMatchBoardExpects) {
  engine::TestWorld world;
  engine::InputSystem::Get().SetScreenSize(1080, 1920);
  Camera* cam = MakeCamera(world, {0, 20, -10}, {60, 0, 0}, 60);
  // The four screen corners at depth 25 lie on a plane 25 units along the view.
  const Vector3 corners[4] = {{0, 0, 25}, {1080, 0, 25}, {0, 1920, 25}, {1080, 1920, 25}};
  for (const Vector3& c : corners) {
    Vector3 w = cam->ScreenToWorldPoint(c);
    EXPECT_NEAR(cam->transform()->InverseTransformPoint(w).z, 25.f, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint(w), c, 0.05f, "corner");
  }
  // Left and right corners are symmetric about the camera's vertical plane.
  EXPECT_NEAR(cam->ScreenToWorldPoint(corners[0]).x, -cam->ScreenToWorldPoint(corners[1]).x, 1e-3f);
}

TEST(Camera, OrthographicConversionsIgnoreDepthForPosition) {
  engine::TestWorld world;
  engine::InputSystem::Get().SetScreenSize(800, 800);
  Camera* cam = MakeCamera(world, {0, 0, -10}, {0, 0, 0}, 60);
  cam->orthographic = true;
  cam->orthographicSize = 4.f;
  ExpectNear(cam->WorldToViewportPoint({4, 4, 3}), {1.f, 1.f, 13.f}, 1e-4f, "corner");
  ExpectNear(cam->WorldToViewportPoint({4, 4, 30}), {1.f, 1.f, 40.f}, 1e-4f, "far corner");
  engine::Ray ray = cam->ScreenPointToRay({200, 600, 0});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f, "parallel rays");
}

TEST(Camera, MainIsTheFirstTaggedCameraElseTheFirstEnabled) {
  engine::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera(world, {}, {}, 60);
  Camera* b = MakeCamera(world, {}, {}, 60);
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), b);
  engine::DestroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}
