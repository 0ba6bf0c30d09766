#pragma once
// Runs the tweens and tween sequences of one engine in frame step 5 (after sequences and
// delayed calls). Game code reaches it through Tween handles, the DO* shortcuts and DOTween.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

class TweenSystem : public EngineSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override = default;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The current engine's system, made on first use; TryCurrent does not make one.
  static TweenSystem& Current();
  static TweenSystem* TryCurrent();

  // A new top-level tween of `kind`, bound to `target` (nullptr: bound to nothing). The caller
  // fills in what the kind needs through Record().
  Tween Create(TweenKind kind, Object* target, float duration);
  TweenSequence CreateSequence();
  TweenRecord& Record(const Tween& handle) { return RecordAt(handle.slot_); }
  TweenRecord& RecordAt(uint32_t slot) { return chunks_[slot / kChunk][slot % kChunk]; }
  const TweenRecord& RecordAt(uint32_t slot) const { return chunks_[slot / kChunk][slot % kChunk]; }

  // The live record of a handle: nullptr once it has ended, or its target or link (or those of
  // a sequence holding it) is gone.
  TweenRecord* Find(uint32_t slot, uint64_t id);

  // Sequence building: false (with a log line) when the step is refused. A sequence takes
  // steps until it starts or is put inside another sequence.
  bool CanTakeSteps(const TweenRecord& sequence) const;
  bool Insert(TweenRecord& sequence, const Tween& child, double at);
  void InsertCallback(TweenRecord& sequence, double at, std::function<void()> callback);

  void Kill(TweenRecord& record, bool complete);
  // Ends every tween whose target or link is `object` (or, for a game object, its transform);
  // returns how many.
  int KillBound(const Object* object, bool complete);
  int KillAll(bool complete);
  // Live records, children of sequences included.
  int activeCount() const;

  void Animate(float dt, float unscaledDt) override;

 private:
  // Moves a record to `t` seconds after its start (delay included); true when it has ended.
  bool Advance(TweenRecord& r, double t);
  bool AdvanceTween(TweenRecord& r, double t);
  bool AdvanceSequence(TweenRecord& r, double t);
  bool BoundAlive(const TweenRecord& r) const;
  void Capture(TweenRecord& r);
  void Write(TweenRecord& r, float eased, bool atEnd);
  void Finish(TweenRecord& r);  // reached its end: dies, then OnComplete
  void MarkDead(TweenRecord& r);
  bool IsAncestor(const TweenRecord& maybeAncestor, const TweenRecord& r) const;
  void Sweep();

  // Records sit in fixed chunks: they stay in place while callbacks make new ones mid-update,
  // and neighbours share cache lines (a deque would give each record its own node).
  static constexpr uint32_t kChunk = 64;
  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  uint32_t slots_ = 0;  // slots made so far
  std::vector<uint32_t> free_;
  std::vector<uint32_t> roots_;  // top-level records in creation order
  std::vector<uint32_t> dead_;   // ended since the last sweep; freed at the end of Animate
  int live_ = 0;
};

}  // namespace engine
