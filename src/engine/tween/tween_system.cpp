#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Ids are unique in the process, not only in one engine, so a handle kept across engines
// (tests make one per test) never finds a stranger's record.
uint64_t g_nextId = 0;

constexpr double kForever = std::numeric_limits<double>::infinity();

float NonNegative(float v) { return v > 0.f ? v : 0.f; }  // NaN becomes 0 too

Vector3 Mix(const Vector4& a, const Vector4& b, float e) {
  return Vector3(a) + (Vector3(b) - Vector3(a)) * e;
}

}  // namespace

TweenSystem& TweenSystem::Current() { return Engine::Get().System<TweenSystem>(); }

TweenSystem* TweenSystem::TryCurrent() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Create(TweenKind kind, Object* target, float duration) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (slots_ % kChunk == 0) chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    slot = slots_++;
  }
  TweenRecord& r = RecordAt(slot);
  // Keep the entry list's storage: a reused slot then makes a sequence without allocating.
  std::vector<SequenceEntry> entries = std::move(r.entries);
  entries.clear();
  r = TweenRecord{};
  r.entries = std::move(entries);
  r.id = ++g_nextId;
  r.slot = slot;
  r.state = TweenRecord::State::Active;
  r.kind = kind;
  r.duration = NonNegative(duration);
  r.createdFrame = Engine::Get().time().frameCount;
  if (target) {
    r.target = Ref<Object>(target);
    r.hasTarget = true;
  }
  roots_.push_back(slot);
  ++live_;
  return Tween(slot, r.id);
}

TweenSequence TweenSystem::CreateSequence() {
  Tween t = Create(TweenKind::Sequence, nullptr, 0.f);
  return TweenSequence(t.slot_, t.id_);
}

bool TweenSystem::BoundAlive(const TweenRecord& r) const {
  return (!r.hasTarget || r.target.get()) && (!r.hasLink || r.link.get());
}

TweenRecord* TweenSystem::Find(uint32_t slot, uint64_t id) {
  if (id == 0 || slot >= slots_) return nullptr;
  TweenRecord& r = RecordAt(slot);
  if (r.id != id || !r.alive()) return nullptr;
  // A dead target or link ends the record and everything inside it, even before the next
  // frame notices.
  for (const TweenRecord* p = &r;; p = &RecordAt(p->parent)) {
    if (!BoundAlive(*p)) return nullptr;
    if (p->parent == kNoSlot) break;
  }
  return &r;
}

bool TweenSystem::IsAncestor(const TweenRecord& maybeAncestor, const TweenRecord& r) const {
  for (uint32_t p = r.parent; p != kNoSlot; p = RecordAt(p).parent) {
    if (p == maybeAncestor.slot) return true;
  }
  return false;
}

bool TweenSystem::CanTakeSteps(const TweenRecord& seq) const {
  if (seq.started || seq.elapsed > 0) {
    LogWarning("tween: a sequence cannot take new steps once it has started");
    return false;
  }
  // Its parent has already placed it by its length.
  if (seq.parent != kNoSlot) {
    LogWarning("tween: a sequence inside another sequence cannot take new steps");
    return false;
  }
  return true;
}

bool TweenSystem::Insert(TweenRecord& seq, const Tween& handle, double at) {
  if (!CanTakeSteps(seq)) return false;
  TweenRecord* child = Find(handle.slot_, handle.id_);
  if (!child) {
    LogWarning("tween: a sequence was given a tween that has ended or was never made");
    return false;
  }
  if (child->parent != kNoSlot || child->slot == seq.slot || IsAncestor(*child, seq)) {
    LogWarning("tween: a tween can sit in one sequence only, once, and not inside itself");
    return false;
  }
  if (child->started || child->elapsed > 0) {
    LogWarning("tween: a tween that is already running cannot join a sequence");
    return false;
  }
  at = std::max(0.0, at);
  child->parent = seq.slot;
  SequenceEntry entry;
  entry.at = at;
  entry.slot = child->slot;
  entry.id = child->id;
  auto pos = std::upper_bound(seq.entries.begin(), seq.entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.at; });
  seq.entries.insert(pos, std::move(entry));
  seq.lastInsertAt = at;
  seq.duration = std::max(seq.duration, at + child->delay + child->duration);
  return true;
}

void TweenSystem::InsertCallback(TweenRecord& seq, double at, std::function<void()> callback) {
  if (!callback || !CanTakeSteps(seq)) return;
  at = std::max(0.0, at);
  SequenceEntry entry;
  entry.at = at;
  entry.callback = std::move(callback);
  auto pos = std::upper_bound(seq.entries.begin(), seq.entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.at; });
  seq.entries.insert(pos, std::move(entry));
  seq.duration = std::max(seq.duration, at);
}

void TweenSystem::MarkDead(TweenRecord& r) {
  if (!r.alive()) return;
  r.state = TweenRecord::State::Dead;
  dead_.push_back(r.slot);
  --live_;
  if (r.kind != TweenKind::Sequence) return;
  for (const SequenceEntry& e : r.entries) {
    if (e.slot == kNoSlot) continue;
    TweenRecord& child = RecordAt(e.slot);
    if (child.id == e.id) MarkDead(child);
  }
}

void TweenSystem::Finish(TweenRecord& r) {
  MarkDead(r);
  // The record stays in place (and the callback with it) until the sweep, so the callback may
  // make or kill tweens, this one included.
  if (r.onComplete) r.onComplete();
}

void TweenSystem::Kill(TweenRecord& r, bool complete) {
  if (!r.alive()) return;
  if (complete && BoundAlive(r)) {
    Advance(r, kForever);
    return;
  }
  MarkDead(r);
}

int TweenSystem::KillBound(const Object* object, bool complete) {
  if (!object) return 0;
  int count = 0;
  // Completion callbacks may add records; those are not looked at.
  uint32_t n = slots_;
  for (uint32_t i = 0; i < n; ++i) {
    TweenRecord& r = RecordAt(i);
    if (!r.alive()) continue;
    // A game object's tweens include those of its transform.
    bool bound = (r.hasTarget && r.target.get() == object) ||
                 (r.hasLink && r.link.get() == object) ||
                 (r.transform && r.target.get() &&
                  static_cast<const Object*>(r.transform->gameObject()) == object);
    if (!bound) continue;
    Kill(r, complete);
    ++count;
  }
  return count;
}

int TweenSystem::KillAll(bool complete) {
  int count = 0;
  uint32_t n = slots_;
  for (uint32_t i = 0; i < n; ++i) {
    TweenRecord& r = RecordAt(i);
    // Children go with their sequence.
    if (!r.alive() || r.parent != kNoSlot) continue;
    Kill(r, complete);
    ++count;
  }
  return count;
}

int TweenSystem::activeCount() const { return live_; }

void TweenSystem::Capture(TweenRecord& r) {
  Transform* t = r.transform;
  switch (r.kind) {
    case TweenKind::Position:
      r.from = Vector4(t->position(), 0.f);
      break;
    case TweenKind::LocalPosition:
      r.from = Vector4(t->localPosition(), 0.f);
      break;
    case TweenKind::LocalScale:
      r.from = Vector4(t->localScale(), 0.f);
      break;
    case TweenKind::Rotation:
      r.qFrom = t->rotation();
      break;
    case TweenKind::LocalRotation:
    case TweenKind::RelativeRotation:
      r.qFrom = t->localRotation();
      break;
    case TweenKind::Value:
      r.from = r.get();
      break;
    case TweenKind::Sequence:
      break;
  }
}

void TweenSystem::Write(TweenRecord& r, float e, bool atEnd) {
  Transform* t = r.transform;
  // The vector kinds: all three coordinates, or one over the current value of the others.
  auto vector = [&](Vector3 current) {
    if (r.axis < 0) return atEnd ? Vector3(r.to) : Mix(r.from, r.to, e);
    current[r.axis] = atEnd ? r.to[r.axis] : r.from[r.axis] + (r.to[r.axis] - r.from[r.axis]) * e;
    return current;
  };
  switch (r.kind) {
    case TweenKind::Position:
      t->SetPosition(vector(r.axis < 0 ? Vector3(0.f) : t->position()));
      break;
    case TweenKind::LocalPosition:
      t->SetLocalPosition(vector(r.axis < 0 ? Vector3(0.f) : t->localPosition()));
      break;
    case TweenKind::LocalScale:
      t->SetLocalScale(vector(r.axis < 0 ? Vector3(0.f) : t->localScale()));
      break;
    case TweenKind::Rotation:
      t->SetRotation(atEnd ? r.qTo : glm::slerp(r.qFrom, r.qTo, e));  // glm takes the short arc
      break;
    case TweenKind::LocalRotation:
      t->SetLocalRotation(atEnd ? r.qTo : glm::slerp(r.qFrom, r.qTo, e));
      break;
    case TweenKind::RelativeRotation:
      // The angle is interpolated, not the rotation, so 3660 degrees are ten turns and 60 more.
      // (turnAxis is already unit length.)
      t->SetLocalRotation(
          r.qFrom * glm::angleAxis(glm::radians((atEnd ? 1.f : e) * r.turnDegrees), r.turnAxis));
      break;
    case TweenKind::Value:
      if (atEnd) {
        r.set(r.to);
      } else {
        Vector4 v = r.from + (r.to - r.from) * e;
        r.set(v);
      }
      break;
    case TweenKind::Sequence:
      break;
  }
}

bool TweenSystem::AdvanceTween(TweenRecord& r, double t) {
  double local = t - r.delay;
  if (local < 0) return false;
  if (!r.started) {
    r.started = true;
    Capture(r);
  }
  if (local >= r.duration) {
    Write(r, 1.f, true);
    Finish(r);
    return true;
  }
  Write(r, EaseValue(r.ease, static_cast<float>(local / r.duration)), false);
  return false;
}

bool TweenSystem::AdvanceSequence(TweenRecord& s, double t) {
  double local = t - s.delay;
  if (local < 0) return false;
  s.started = true;
  // On the last step every child is driven to its end outright: (at + length) - at need not
  // give back the length exactly, and a child must never be cut short of its end value.
  bool last = local >= s.duration;
  double now = last ? s.duration : local;
  // Steps in time order. Callbacks may make tweens (records stay in place) or kill this
  // sequence (then we stop at once); they cannot add steps to it, since it has started.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    SequenceEntry& e = s.entries[i];
    if (e.at > now) break;
    if (e.done) continue;
    if (e.slot == kNoSlot) {
      e.done = true;
      e.callback();
    } else {
      TweenRecord& child = RecordAt(e.slot);
      if (child.id != e.id || !child.alive()) {
        e.done = true;  // killed on its own
      } else if (Advance(child, last ? kForever : now - e.at)) {
        e.done = true;
      }
    }
    if (!s.alive()) return true;
  }
  if (last) {
    Finish(s);
    return true;
  }
  return false;
}

bool TweenSystem::Advance(TweenRecord& r, double t) {
  if (!BoundAlive(r)) {
    MarkDead(r);  // never touch a destroyed target
    return true;
  }
  return r.kind == TweenKind::Sequence ? AdvanceSequence(r, t) : AdvanceTween(r, t);
}

void TweenSystem::Animate(float dt, float unscaledDt) {
  uint64_t frame = Engine::Get().time().frameCount;
  // Records made during this loop (by callbacks) are appended and wait for the next frame.
  size_t n = roots_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = RecordAt(roots_[i]);
    if (!r.alive() || r.parent != kNoSlot || r.paused || r.createdFrame == frame) continue;
    float step = r.unscaled ? unscaledDt : dt;
    if (!(step > 0.f)) {
      // Frozen: nothing moves, but a dead target still ends the tween.
      if (!BoundAlive(r)) MarkDead(r);
      continue;
    }
    r.elapsed += step;
    Advance(r, r.elapsed);
  }
  Sweep();
}

void TweenSystem::Sweep() {
  if (dead_.empty()) return;
  std::erase_if(roots_, [this](uint32_t slot) {
    const TweenRecord& r = RecordAt(slot);
    return !r.alive() || r.parent != kNoSlot;
  });
  // Moved out first: releasing a callback's captures may run code that ends more tweens.
  std::vector<uint32_t> dead;
  dead.swap(dead_);
  for (uint32_t slot : dead) {
    TweenRecord& r = RecordAt(slot);
    r.state = TweenRecord::State::Free;
    r.get = nullptr;
    r.set = nullptr;
    r.onComplete = nullptr;
    r.target.reset();
    r.link.reset();
    r.transform = nullptr;
    r.entries.clear();
    free_.push_back(slot);
  }
  dead.clear();
  if (dead_.empty()) dead_.swap(dead);  // keep the storage for the next frame
}

}  // namespace engine
