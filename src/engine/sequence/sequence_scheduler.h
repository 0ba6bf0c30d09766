#pragma once
// Runs the engine's sequences: resumes each one when its wait is over, and stops them with
// their owner. One scheduler per engine; game code uses Component::StartSequence and friends.

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sequence/sequence.h"

namespace engine {

class Component;

class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Starts `sequence` for `owner` and runs it up to its first wait. An invoke survives the
  // deactivation of its owner's object; other sequences do not.
  SequenceHandle Start(Component* owner, std::string name, Sequence sequence, bool invoke = false);
  void Stop(SequenceHandle handle);
  // Stops the owner's sequences with this name (invokes or not, as asked).
  void StopNamed(Component* owner, const std::string& name, bool invoke);
  // Everything the owner runs; `includeInvokes` false leaves its invokes alone.
  void StopAll(Component* owner, bool includeInvokes);
  void StopInvokes(Component* owner);
  bool IsRunning(SequenceHandle handle) const;
  bool HasNamed(const Component* owner, const std::string& name, bool invoke) const;
  size_t runningCount() const { return records_.size(); }

  // Called by the awaitables of the running sequence.
  void Suspend(uint64_t record, WaitKind kind, double seconds, std::function<bool()> until);
  // Hands control from a finished child sequence back to its parent.
  void SetCurrent(uint64_t record, std::coroutine_handle<> handle);
  void MarkDone(uint64_t record);

  // The clocks waits are measured from; the frame loop sets them once per frame.
  void SetNow(double scaledTime, double realTime, uint64_t frame);
  // The frame loop's sequence phase: resumes what is due. Waits registered during the phase
  // itself are left for a later frame, so a zero wait cannot spin; frame waits registered in
  // this frame resume in the next.
  void RunDue();
  // The end-of-frame phase.
  void RunEndOfFrame();

 private:
  struct Record {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    bool invoke = false;
    Sequence root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    uint32_t serial = 0;  // bumped at every wait, so stale queue entries are recognised
    std::function<bool()> until;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
  };
  struct Timed {
    double due;
    uint64_t order;
    uint64_t id;
    uint32_t serial;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  struct Pending {
    uint64_t id;
    uint32_t serial;
    uint64_t stamp;
  };
  using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  void Resume(uint64_t id, uint32_t serial);
  void Erase(uint64_t id);
  void CollectDue(TimedQueue& queue, double now, std::vector<Timed>& out);
  void RunPending(std::vector<Pending>& list, bool conditional);

  std::unordered_map<uint64_t, Record> records_;
  std::unordered_map<const Component*, std::vector<uint64_t>> byOwner_;
  TimedQueue scaled_, real_;
  std::vector<Pending> nextFrame_, endOfFrame_, until_;
  std::vector<Timed> dueScratch_;
  uint64_t nextId_ = 1;
  uint64_t order_ = 0;
  uint64_t frame_ = 0;
  double scaledNow_ = 0, realNow_ = 0;
};

}  // namespace engine
