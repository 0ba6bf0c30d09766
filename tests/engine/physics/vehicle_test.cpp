// The four-wheel car on Bullet's raycast vehicle: top speed, brakes, steering, wheel size,
// climbing, traction control, wheel meshes and taking the car apart while it drives.

#include <gtest/gtest.h>

#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "physics_test_util.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::TestWorld;
using engine::Vector3;
using engine::WheelCollider;
using engine::WheelVehicle;
using physicstest::ExpectNear;
using physicstest::MakeGround;

namespace {

// Calls Move every physics step, as the game's cars do.
class Driver : public engine::Component {
 public:
  // The defaults drive flat out: a footbrake of 1 does not brake, so a test changes only what it
  // needs.
  float steering = 0.f, accel = 1.f, footbrake = 1.f, handbrake = 0.f;
  void FixedUpdate() override {
    // Looked up on each step because a test destroys the vehicle while this component keeps
    // running.
    if (auto* vehicle = GetComponent<WheelVehicle>()) vehicle->Move(steering, accel, footbrake, handbrake);
  }
};

struct Car {
  GameObject* root;
  WheelVehicle* vehicle;
  Rigidbody* body;
  Driver* driver;
  // wheels[i] and meshes[i] belong to the same corner, in the order that MakeCar adds them.
  std::vector<WheelCollider*> wheels;
  std::vector<GameObject*> meshes;
};

// An 800 kg car 1.8 wide and 4 long, wheels at its corners, facing +z.
Car MakeCar(TestWorld& world, float wheelRadius, const Vector3& position = {0, 1.5f, 0}) {
  Car car;
  car.root = world.Create("Car");
  car.root->transform()->SetPosition(position);
  car.body = car.root->AddComponent<Rigidbody>();
  car.body->SetMass(800.f);
  GameObject* hull = world.Create("Hull", car.root->transform());
  // The hull is centred on the root, so its underside is at -0.3, level with the points the wheels
  // hang from. Without wheels the car lands on this box.
  hull->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 0.6f, 4.f});
  // Front pair first, then the rear, each with -x before +x. Tests rely on this order: indices 0
  // and 1 steer.
  const Vector3 corners[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f},
                             {0.9f, -0.3f, -1.4f}};
  car.vehicle = car.root->AddComponent<WheelVehicle>();
  for (const Vector3& corner : corners) {
    GameObject* wheel = world.Create("Wheel", car.root->transform());
    wheel->transform()->SetLocalPosition(corner);
    auto* collider = wheel->AddComponent<WheelCollider>();
    collider->radius = wheelRadius;
    car.wheels.push_back(collider);
    // The vehicle pairs colliders and meshes by position in the two lists, so each pass of the
    // loop adds one to both.
    car.vehicle->wheelColliders.emplace_back(collider);
    GameObject* mesh = world.Create("WheelMesh", car.root->transform());
    car.meshes.push_back(mesh);
    car.vehicle->wheelMeshes.emplace_back(mesh->transform());
  }
  car.vehicle->maxSpeed = 15.f;
  car.driver = car.root->AddComponent<Driver>();
  return car;
}

// The length of the whole velocity, so sideways, falling and backward motion count as positive
// speed too.
float Speed(const Car& car) { return glm::length(car.body->velocity()); }

}  // namespace

TEST(WheelVehicle, FullThrottleSettlesAtTheTopSpeedAndDropsWhenItIsLowered) {
  TestWorld world;
  MakeGround(world);
  Car car = MakeCar(world, 0.4f);
  world.RunFor(4.f);
  EXPECT_NEAR(Speed(car), 15.f, 0.5f);
  // currentSpeed comes from the vehicle and Speed from the body; they agree while the car rolls
  // straight ahead.
  EXPECT_NEAR(car.vehicle->currentSpeed(), Speed(car), 0.2f) << "forwards";
  EXPECT_GT(car.root->transform()->position().z, 20.f);

  // The driver still holds full throttle and never brakes, so the vehicle itself has to shed the
  // extra speed.
  car.vehicle->maxSpeed = 8.f;
  world.RunFor(2.f);
  EXPECT_NEAR(Speed(car), 8.f, 0.5f);
  // Zero is a real limit here, not a way to switch the limit off.
  car.vehicle->maxSpeed = 0.f;
  world.RunFor(1.f);
  EXPECT_LT(Speed(car), 0.5f) << "a top speed of 0 holds the car";
}

TEST(WheelVehicle, FootBrakeOfOneMeansNoBraking) {
  struct Case {
    const char* name;
    float footbrake;
    bool keepsSpeed;
  };
  const Case cases[] = {
      {"footbrake 1", 1.f, true},
      {"footbrake 0", 0.f, true},
      {"footbrake -1 with the throttle off", -1.f, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    MakeGround(world);
    Car car = MakeCar(world, 0.4f);
    world.RunFor(3.f);
    // The car must be near its top speed first, or keeping or losing speed would prove nothing.
    ASSERT_GT(Speed(car), 14.f) << c.name;
    // The throttle is released only in the braking row; in the other two it stays full, so a
    // footbrake of 0 or 1 must leave 15 units per second untouched.
    car.driver->accel = c.footbrake < 0.f ? 0.f : 1.f;
    car.driver->footbrake = c.footbrake;
    world.RunFor(2.f);
    if (c.keepsSpeed) {
      EXPECT_NEAR(Speed(car), 15.f, 0.5f) << c.name;
    } else {
      EXPECT_LT(Speed(car), 3.f) << c.name;
    }
  }
}

TEST(WheelVehicle, PositiveSteeringTurnsRight) {
  TestWorld world;
  MakeGround(world);
  Car car = MakeCar(world, 0.4f);
  car.driver->steering = 1.f;
  // forward().x is positive only during the first half turn to the right, so the low speed and
  // short run keep the car within it.
  car.vehicle->maxSpeed = 8.f;
  world.RunFor(2.f);
  EXPECT_GT(car.root->transform()->position().x, 2.f) << "towards +x";
  EXPECT_GT(car.root->transform()->forward().x, 0.3f);
}

TEST(WheelVehicle, WheelRadiusChangesAtRunTimeLiftTheCar) {
  TestWorld world;
  MakeGround(world);
  Car car = MakeCar(world, 0.3f);
  car.driver->accel = 0.f;
  // Lets the springs settle first. The weight on them does not change afterwards, so the later
  // rise is the radius alone: 0.6 - 0.3 = 0.3.
  world.RunFor(2.f);
  const float low = car.root->transform()->position().y;
  // A plain field write between steps; the running vehicle has to notice it without being rebuilt.
  for (WheelCollider* w : car.wheels) w->radius = 0.6f;
  world.RunFor(2.f);
  EXPECT_NEAR(car.root->transform()->position().y - low, 0.3f, 0.03f);
  EXPECT_TRUE(car.wheels[0]->isGrounded());
}

TEST(WheelVehicle, ClimbsAStepWithLargeWheelsButNotWithSmallOnes) {
  struct Case {
    float radius;
    bool climbs;
  };
  const Case cases[] = {{0.25f, false}, {1.f, true}};
  for (const Case& c : cases) {
    TestWorld world;
    MakeGround(world);
    // The step is 20 long around z 25, so its face is at z 15 and its top at 0.6. Passing z 20
    // means the car is well onto it.
    physicstest::MakeBox(world, "Step", {0, 0.3f, 25}, physicstest::Body::None,
                         {20.f, 0.6f, 20.f});
    // Adding the radius gives both cars the same clearance under their wheels, so they drop alike.
    Car car = MakeCar(world, c.radius, {0, 1.f + c.radius, 0});
    car.vehicle->maxSpeed = 6.f;
    world.RunFor(8.f);
    const Vector3 p = car.root->transform()->position();
    EXPECT_EQ(p.z > 20.f, c.climbs) << "radius " << c.radius << " reached z " << p.z;
    if (c.climbs) {
      // On flat ground the root is at most radius + 0.3 of spring + 0.3 up to the hanging point,
      // which is radius + 0.6. Being higher than that takes the step.
      EXPECT_GT(p.y, 0.6f + c.radius) << "up on the step";
    }
  }
}

TEST(WheelVehicle, TractionControlCutsTorqueWhileTheWheelsSpin) {
  for (float control : {0.f, 1.f}) {
    TestWorld world;
    MakeGround(world);
    Car car = MakeCar(world, 0.4f);
    for (WheelCollider* w : car.wheels) w->frictionSlip = 0.05f;  // ice
    // Far more torque than such slippery wheels can pass to the ground, so they are sure to spin.
    car.vehicle->fullTorqueOverAllWheels = 20000.f;
    car.vehicle->tractionControl = control;
    world.RunFor(1.f);
    if (control == 0.f) {
      // Exact equality is meant: with control at 0 the torque must not be scaled at all.
      EXPECT_EQ(car.vehicle->currentTorque(), 20000.f) << "always full";
    } else {
      EXPECT_LT(car.vehicle->currentTorque(), 20000.f * 0.5f);
    }
  }
}

TEST(WheelVehicle, WheelMeshesFollowTheirWheels) {
  TestWorld world;
  MakeGround(world);
  Car car = MakeCar(world, 0.4f);
  car.driver->steering = 1.f;
  world.RunFor(1.f);
  const engine::Transform* body = car.root->transform();
  for (size_t i = 0; i < car.wheels.size(); ++i) {
    Vector3 position;
    engine::Quaternion rotation;
    car.wheels[i]->GetWorldPose(position, rotation);
    // Steering is held over, so the meshes have to follow a car that is turning as well as moving.
    ExpectNear(car.meshes[i]->transform()->position(), position, 0.02f, "mesh on its wheel");
    // Below its hanging point, by no more than the spring's length.
    const Vector3 hub = body->InverseTransformPoint(position);
    EXPECT_LT(hub.y, -0.3f + 1e-3f);
    EXPECT_GT(hub.y, -0.3f - 0.3f - 1e-3f);
    // The axle turns with the steering on the front wheels only.
    const float steer = glm::degrees(std::acos(engine::Clamp(
        glm::dot(car.meshes[i]->transform()->right(), body->right()), -1.f, 1.f)));
    // Rolling spins a wheel around its right axis and leaves that axis in place, so the angle
    // shows steering alone. It has no sign, so left and right look the same. The clamp keeps
    // rounding just above 1 from making acos return NaN.
    EXPECT_NEAR(steer, i < 2 ? 25.f : 0.f, 1.f) << "wheel " << i;
    EXPECT_GT(car.wheels[i]->rpm(), 10.f) << "rolling";
  }
}

TEST(WheelVehicle, PartsCanBeTakenAwayWhileItDrives) {
  enum class Part { EngineSound, OneWheel, AllWheels, Vehicle, EverythingButTheBody };
  struct Case {
    const char* name;
    Part part;
    bool stillDrives;
  };
  const Case cases[] = {
      {"engine sound", Part::EngineSound, true},
      {"one wheel", Part::OneWheel, true},
      {"all wheels", Part::AllWheels, false},
      {"the vehicle", Part::Vehicle, false},
      {"wheels, sound and vehicle at once", Part::EverythingButTheBody, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    MakeGround(world);
    Car car = MakeCar(world, 0.4f);
    auto* sound = car.root->AddComponent<engine::VehicleEngineSound>();
    world.RunFor(2.f);
    // The sound was added after the vehicle, which still has to find it by itself.
    ASSERT_EQ(car.vehicle->engineSound(), sound);
    EXPECT_GT(sound->pitch(), sound->lowPitch) << c.name;
    EXPECT_FLOAT_EQ(sound->volume(), 1.f) << c.name << ": full throttle";
    switch (c.part) {
      case Part::EngineSound: engine::Destroy(sound); break;
      // Only the collider goes. The vehicle's lists were filled with all four corners, so it has
      // to cope with one that no longer exists.
      case Part::OneWheel: engine::Destroy(car.wheels[3]); break;
      case Part::AllWheels:
        for (WheelCollider* w : car.wheels) engine::Destroy(w);
        break;
      case Part::Vehicle: engine::Destroy(car.vehicle); break;
      case Part::EverythingButTheBody:
        // All three kinds of part go between the same two steps, while the Driver stays and finds
        // no vehicle to call.
        for (WheelCollider* w : car.root->GetComponentsInChildren<WheelCollider>()) engine::Destroy(w);
        engine::Destroy(sound);
        engine::Destroy(car.vehicle);
        break;
    }
    // Taken at the moment of removal, so the distance from the first two seconds is left out.
    const float z = car.root->transform()->position().z;
    world.RunFor(3.f);
    const float travelled = car.root->transform()->position().z - z;
    if (c.stillDrives) {
      // Three seconds at 15 would give 45 units; 30 still asks for an average of 10.
      EXPECT_GT(travelled, 30.f) << c.name;
    } else {
      EXPECT_LT(travelled, 25.f) << c.name << ": coasts to a stop on its hull";
      EXPECT_LT(Speed(car), 2.f) << c.name;
    }
  }
}
