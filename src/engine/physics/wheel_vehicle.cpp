/*
 * Runs a car as a Bullet raycast vehicle that is rebuilt whenever its body or its set of wheels
 * changes. Move only stores the inputs. PreStep then matches the live wheels against the built
 * ones, copies their settings into Bullet, turns the inputs into wheel forces and limits the
 * speed. Bullet moves the vehicle during the world step, as an action, and PostStep copies the
 * resulting wheel poses back to the colliders and meshes. Wheel order matters throughout: one
 * index names the same wheel in built_, in Bullet and in wheelMeshes, and indices 0 and 1 are the
 * steered ones.
 */
#include "engine/physics/wheel_vehicle.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/local_pose.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/vehicle_raycaster.h"
#include "engine/physics/wheel_collider.h"

namespace engine {
namespace {

// Below this forward speed the foot brake drives backwards instead of braking.
constexpr float kReverseSpeed = 1.f;
// Share of the full torque that traction control takes away or gives back per step.
constexpr float kTractionStep = 0.1f;
// Springs may push with up to this many times the car's weight at 1 g.
constexpr float kMaxSuspensionLoad = 100.f;

}  // namespace

// Constructor and destructor are defined here, where the raycaster and Bullet types are complete,
// because the unique_ptr members cannot delete a type that is only forward-declared.
WheelVehicle::WheelVehicle() = default;

WheelVehicle::~WheelVehicle() { ReleaseVehicle(); }

void WheelVehicle::Awake() {
  if (!GetComponent<Rigidbody>()) {
    LogWarning("WheelVehicle on '{}' needs a Rigidbody; adding one", gameObject()->name());
    auto* body = gameObject()->AddComponent<Rigidbody>();
    body->SetMass(1000.f);
  }
  // Full traction control starts from zero torque and lets Drive build it up step by step; a full
  // torque of 2500 with a control of 0.4 starts at 1500.
  currentTorque_ = fullTorqueOverAllWheels * (1.f - Clamp01(tractionControl));
}

void WheelVehicle::OnEnable() { PhysicsSystem::Current().AddVehicle(this); }

void WheelVehicle::OnDisable() {
  if (auto* system = Engine::Get().FindSystem<PhysicsSystem>()) system->RemoveVehicle(this);
}

void WheelVehicle::Move(float steering, float accel, float footbrake, float handbrake) {
  steering_ = Clamp(steering, -1.f, 1.f);
  accel_ = Clamp01(accel);
  // The pedal counts downwards: -0.6 is stored as 0.6, and a positive value clamps to 0.
  brake_ = Clamp01(-footbrake);
  handbrake_ = Clamp01(handbrake);
}

Rigidbody* WheelVehicle::rigidbody() const { return GetComponent<Rigidbody>(); }

VehicleEngineSound* WheelVehicle::engineSound() const {
  return GetComponent<VehicleEngineSound>();
}

// A non-empty wheelColliders wins even if none of its entries is usable, so that case yields no
// wheels instead of falling back to the children.
std::vector<WheelCollider*> WheelVehicle::LiveWheels() const {
  std::vector<WheelCollider*> wheels;
  if (wheelColliders.empty()) {
    wheels = GetComponentsInChildren<WheelCollider>();
  } else {
    for (const auto& w : wheelColliders) {
      if (w) wheels.push_back(w);
    }
  }
  std::erase_if(wheels, [](WheelCollider* w) { return !w->isActiveAndEnabled(); });
  return wheels;
}

// The world holds a plain pointer to the action, so it is removed there before the vehicle is
// destroyed. The raycaster goes after the vehicle, which refers to it. With nothing built this has
// no effect.
void WheelVehicle::ReleaseVehicle() {
  if (vehicle_ && chassis_ && chassis_->system_) {
    chassis_->system_->world().removeAction(vehicle_.get());
  }
  vehicle_.reset();
  raycaster_.reset();
  built_.clear();
  chassis_ = nullptr;
}

// Returns false, with the old vehicle already released, when there are no wheels; PreStep then
// skips the rest of its work.
bool WheelVehicle::Build(Rigidbody* chassis, const std::vector<WheelCollider*>& wheels) {
  ReleaseVehicle();
  if (wheels.empty()) return false;
  PhysicsSystem& system = *chassis->system_;
  btRigidBody* body = chassis->body_.get();
  raycaster_ = std::make_unique<VehicleRaycaster>(system, system.world(), *body);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i];
    // The zero connection point is a placeholder that SyncWheels overwrites. The ray runs down the
    // car's own Y axis, and the last argument marks the first two wheels as front wheels.
    vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                       w->suspensionDistance, w->radius, tuning, i < 2);
    built_.emplace_back(w);
  }
  chassis_ = chassis;
  // SyncWheels reads chassis_, built_ and vehicle_, so all three must be filled by now. Resetting
  // the suspension afterwards starts each spring at the rest length just written.
  SyncWheels();
  vehicle_->resetSuspension();
  system.world().addAction(vehicle_.get());
  return true;
}

// Expects every entry of built_ to be live: PreStep has just matched them against LiveWheels, or
// Build has just filled them. Running before each step lets wheel settings change without a
// rebuild.
void WheelVehicle::SyncWheels() {
  const Transform* frame = chassis_->transform();
  const float mass = chassis_->mass();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const WheelCollider* w = built_[i];
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    const LocalPose pose = PoseInFrame(w->transform(), frame, w->center);
    // Bullet places a body's origin at its centre of mass, so wheel positions are taken relative
    // to that: a wheel at height 0.4 with the centre at 0.1 connects at 0.3.
    info.m_chassisConnectionPointCS = ToBullet(pose.position - chassis_->centerOfMass());
    info.m_suspensionRestLength1 = std::max(w->suspensionDistance, 0.f);
    // The floor of 0.01 also keeps the divisions by radius in Drive finite.
    info.m_wheelsRadius = std::max(w->radius, 0.01f);
    info.m_suspensionStiffness = w->suspensionStiffness;
    info.m_wheelsDampingCompression = w->dampingCompression;
    info.m_wheelsDampingRelaxation = w->dampingRelaxation;
    info.m_frictionSlip = w->frictionSlip;
    info.m_rollInfluence = w->rollInfluence;
    // The limit follows the mass: 1000 gives 981000.
    info.m_maxSuspensionForce = mass * 9.81f * kMaxSuspensionLoad;
  }
}

void WheelVehicle::PreStep(float dt) {
  // PostStep needs the step length to turn a wheel's rotation into rpm.
  lastDt_ = dt;
  Rigidbody* chassis = GetComponent<Rigidbody>();
  // A kinematic car has no weight for its springs to carry: it just follows its Transform.
  if (!chassis || !chassis->inWorld_ || chassis->placedKinematic_) {
    ReleaseVehicle();
    return;
  }
  const std::vector<WheelCollider*> wheels = LiveWheels();
  bool same = chassis == chassis_ && wheels.size() == built_.size();
  // Order counts as well as membership, since the index decides which wheels steer. Swapping two
  // entries therefore forces a rebuild.
  for (size_t i = 0; same && i < wheels.size(); ++i) same = built_[i].get() == wheels[i];
  if (!same && !Build(chassis, wheels)) return;

  btRigidBody* body = chassis->body_.get();
  // Engine force does not wake a sleeping body, so the car stays awake.
  if (body->getActivationState() != DISABLE_DEACTIVATION) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  }
  // Settings go in first because Drive divides by the radius written here. The speed cap comes
  // last and works on the velocity the body has before the step.
  SyncWheels();
  Drive(dt);
  CapSpeed();
}

void WheelVehicle::Drive(float dt) {
  const btRigidBody* body = chassis_->body_.get();
  const Quaternion rotation = ToEngine(body->getWorldTransform().getRotation());
  currentSpeed_ = glm::dot(ToEngine(body->getLinearVelocity()), rotation * Vector3(0, 0, 1));

  const int n = vehicle_->getNumWheels();
  const float full = std::max(fullTorqueOverAllWheels, 0.f);
  const float control = Clamp01(tractionControl);
  if (control <= 0.f) {
    currentTorque_ = full;
  } else {
    bool slipping = false;
    for (int i = 0; i < n; ++i) {
      const btWheelInfo& info = vehicle_->getWheelInfo(i);
      // Bullet lowers m_skidInfo below 1 when a wheel exceeds its grip. The value dates from the
      // previous step, and wheels in the air are left out. One slipping wheel is enough to cut the
      // torque of all.
      slipping |= info.m_raycastInfo.m_isInContact && info.m_skidInfo < 1.f;
    }
    // With a full torque of 2500 and a control of 0.5 the torque moves by 125 per step, so going
    // from zero to full takes twenty steps.
    const float step = full * kTractionStep * control;
    currentTorque_ = slipping ? currentTorque_ - step : currentTorque_ + step;
  }
  currentTorque_ = Clamp(currentTorque_, 0.f, full);

  const float steer = glm::radians(steering_ * maxSteerAngle);
  for (int i = 0; i < n; ++i) {
    const float radius = vehicle_->getWheelInfo(i).m_wheelsRadius;
    // Torque over radius gives force: 2500 at full throttle over four wheels of radius 0.5 is 1250
    // for each.
    float force = accel_ * currentTorque_ / static_cast<float>(n) / radius;
    float brake = 0.f;
    if (brake_ > 0.f) {
      if (currentSpeed_ > kReverseSpeed) {
        // Bullet takes the brake as an impulse per step, hence the factor dt, while the engine
        // value is a force. Unlike drive torque, brake torque applies to each wheel in full: 20000
        // at radius 0.5 and a step of 0.02 gives 800.
        brake = brake_ * brakeTorque / radius * dt;
      } else {
        // Replaces the throttle's force, so the brake pedal wins when both are pressed at low
        // speed or while rolling backwards.
        force = -brake_ * reverseTorque / static_cast<float>(n) / radius;
      }
    }
    if (i >= 2) brake += handbrake_ * maxHandbrakeTorque / radius * dt;
    vehicle_->applyEngineForce(force, i);
    vehicle_->setBrake(brake, i);
    vehicle_->setSteeringValue(i < 2 ? steer : 0.f, i);
  }

  const float share = maxSpeed > 0.f ? Clamp01(std::abs(currentSpeed_) / maxSpeed) : 0.f;
  // Each gear covers an equal share of maxSpeed. At 15 of 30 the product is 2.5, so gear 2 at revs
  // 0.5; at top speed it is 5, held to gear 4 with revs 1.
  gear_ = std::min(static_cast<int>(share * kGears), kGears - 1);
  revs_ = Clamp01(share * kGears - static_cast<float>(gear_));
}

// Only the part of the velocity across the car's own up axis is scaled, so falling and jumping
// keep their speed. At 40 with a limit of 30 that part is multiplied by 0.75. The limit is at
// least 0, so the division happens only for a speed above zero.
void WheelVehicle::CapSpeed() {
  btRigidBody* body = chassis_->body_.get();
  const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
  const btVector3 velocity = body->getLinearVelocity();
  const btVector3 vertical = up * up.dot(velocity);
  const btVector3 planar = velocity - vertical;
  const float speed = planar.length();
  const float limit = std::max(maxSpeed, 0.f);
  if (speed > limit) body->setLinearVelocity(vertical + planar * (limit / speed));
}

void WheelVehicle::PostStep() {
  // PreStep leaves no vehicle when the body is unusable or there are no wheels.
  if (!vehicle_) return;
  const Quaternion chassisRotation =
      glm::normalize(ToEngine(chassis_->body_->getWorldTransform().getRotation()));
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    WheelCollider* w = built_[i];
    if (!w) continue;
    // Placing the wheel at the chassis' new pose clears Bullet's contact flag; keep it.
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    const bool grounded = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(i, false);
    info.m_raycastInfo.m_isInContact = grounded;
    w->grounded_ = grounded;
    w->worldPosition_ = ToEngine(info.m_worldTransform.getOrigin());
    // Read from right to left: the wheel rolls about its axle, is steered about the up axis, then
    // takes the chassis' rotation. Bullet's angles are in radians and AngleAxis is given degrees.
    w->worldRotation_ = chassisRotation *
                        AngleAxis(glm::degrees(info.m_steering), Vector3(0, 1, 0)) *
                        AngleAxis(glm::degrees(info.m_rotation), Vector3(1, 0, 0));
    // Radians turned in the step become turns per minute: 0.628 in 0.02 seconds is 31.4 per
    // second, about 5 turns per second or 300 rpm.
    w->rpm_ = info.m_deltaRotation / lastDt_ / glm::two_pi<float>() * 60.f;
    // From now on GetWorldPose returns this stored pose instead of working out the rest position.
    w->posed_ = true;
    if (i < static_cast<int>(wheelMeshes.size())) {
      if (Transform* mesh = wheelMeshes[i]) mesh->SetPositionAndRotation(w->worldPosition_, w->worldRotation_);
    }
  }
}

}  // namespace engine
