/*
 * Drives coroutines from wait to wait. Start stores a sequence in a record and runs it through
 * Resume; when it awaits a wait, Suspend bumps the record's serial and puts an entry in the queue
 * for that kind of wait. RunDue and RunEndOfFrame take entries out and pass them to Resume, which
 * ignores those whose record is gone or whose serial has moved on. SetNow has to come before
 * RunDue in a frame, because due times and frame stamps are compared with its values.
 */
#include "engine/sequence/sequence_scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

// A finished child passes control straight to its parent, which becomes the record's current frame
// again. A finished root has no parent, so it is only marked done, and the no-op handle returns
// control to Resume, which erases the record.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& scheduler = Engine::Get().sequences();
  if (h.promise().continuation) {
    scheduler.SetCurrent(h.promise().record, h.promise().continuation);
    return h.promise().continuation;
  }
  scheduler.MarkDone(h.promise().record);
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(Handle parent) noexcept {
  auto& promise = child.handle_.promise();
  // The child shares the root's record, so a wait inside it suspends the whole chain, and
  // SetCurrent makes the next resume enter the child, not the parent.
  promise.record = parent.promise().record;
  promise.continuation = parent;
  Engine::Get().sequences().SetCurrent(promise.record, child.handle_);
  return child.handle_;
}

void SuspendSequence(uint64_t record, WaitKind kind, double seconds, std::function<bool()> until) {
  Engine::Get().sequences().Suspend(record, kind, seconds, std::move(until));
}

SequenceScheduler::~SequenceScheduler() {
  // Frames are destroyed with their records; nothing resumes from here on.
  records_.clear();
}

SequenceHandle SequenceScheduler::Start(Component* owner, std::string name, Sequence sequence,
                                        bool invoke) {
  if (!sequence.valid()) return {};
  uint64_t id = nextId_++;
  Record& r = records_[id];
  r.id = id;
  r.owner = owner;
  r.name = std::move(name);
  r.invoke = invoke;
  r.current = sequence.handle();
  sequence.handle().promise().record = id;
  r.root = std::move(sequence);
  byOwner_[owner].push_back(id);
  // The record must be complete by now, since this runs the sequence at once; one that ends
  // without waiting is already erased afterwards and yields an empty handle.
  Resume(id, r.serial);
  return records_.count(id) ? SequenceHandle{id} : SequenceHandle{};
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  auto it = records_.find(handle.id);
  if (it == records_.end()) return;
  if (it->second.running) {
    it->second.stopRequested = true;  // the frame is executing: destroy it once it suspends
  } else {
    Erase(handle.id);
  }
}

void SequenceScheduler::StopNamed(Component* owner, const std::string& name, bool invoke) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // A copy, because Stop can erase ids from the owner's list or drop the list itself.
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) {
    auto r = records_.find(id);
    if (r != records_.end() && r->second.invoke == invoke && r->second.name == name) {
      Stop(SequenceHandle{id});
    }
  }
}

void SequenceScheduler::StopAll(Component* owner, bool includeInvokes) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) {
    auto r = records_.find(id);
    if (r != records_.end() && (includeInvokes || !r->second.invoke)) Stop(SequenceHandle{id});
  }
}

void SequenceScheduler::StopInvokes(Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) {
    auto r = records_.find(id);
    if (r != records_.end() && r->second.invoke) Stop(SequenceHandle{id});
  }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
  auto it = records_.find(handle.id);
  return it != records_.end() && !it->second.stopRequested && !it->second.done;
}

bool SequenceScheduler::HasNamed(const Component* owner, const std::string& name,
                                 bool invoke) const {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return false;
  for (uint64_t id : it->second) {
    auto r = records_.find(id);
    if (r != records_.end() && !r->second.stopRequested && r->second.invoke == invoke &&
        r->second.name == name) {
      return true;
    }
  }
  return false;
}

void SequenceScheduler::Suspend(uint64_t id, WaitKind kind, double seconds,
                                std::function<bool()> until) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  Record& r = it->second;
  r.wait = kind;
  ++r.serial;
  switch (kind) {
    case WaitKind::ScaledTime:
      // A 0.5 s wait begun at 2.0 is due at 2.5; order_ keeps equal due times in the order they
      // were registered.
      scaled_.push({scaledNow_ + seconds, order_++, id, r.serial});
      break;
    case WaitKind::RealTime:
      real_.push({realNow_ + seconds, order_++, id, r.serial});
      break;
    case WaitKind::NextFrame:
      nextFrame_.push_back({id, r.serial, frame_});
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back({id, r.serial, 0});
      break;
    case WaitKind::Until:
      r.until = std::move(until);
      until_.push_back({id, r.serial, frame_});
      break;
    case WaitKind::None:
      break;
  }
}

void SequenceScheduler::SetCurrent(uint64_t id, std::coroutine_handle<> handle) {
  auto it = records_.find(id);
  if (it != records_.end()) it->second.current = handle;
}

void SequenceScheduler::MarkDone(uint64_t id) {
  auto it = records_.find(id);
  if (it != records_.end()) it->second.done = true;
}

void SequenceScheduler::Resume(uint64_t id, uint32_t serial) {
  auto it = records_.find(id);
  if (it == records_.end() || it->second.serial != serial || it->second.stopRequested) return;
  Record& r = it->second;
  // Cleared so that None after the resume means no wait was registered: nothing would wake the
  // sequence again, so it is erased.
  r.wait = WaitKind::None;
  r.until = nullptr;
  r.running = true;
  r.current.resume();
  // The record may have been erased meanwhile only if the scheduler itself went away; records
  // are never erased while running, so `r` is still valid here.
  r.running = false;
  if (r.done || r.stopRequested || r.wait == WaitKind::None) Erase(id);
}

// Queue entries for this id stay behind; ids are not reused, so Resume later finds no record and
// drops them.
void SequenceScheduler::Erase(uint64_t id) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  auto owner = byOwner_.find(it->second.owner);
  if (owner != byOwner_.end()) {
    auto& ids = owner->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) byOwner_.erase(owner);
  }
  // Move the frame out first: destroying it may run destructors that start or stop sequences.
  Sequence root = std::move(it->second.root);
  records_.erase(it);
}

void SequenceScheduler::CollectDue(TimedQueue& queue, double now, std::vector<Timed>& out) {
  // A small tolerance so that 30 frames of 1/60 s meet a 0.5 s wait on the 30th frame.
  constexpr double kEpsilon = 1e-6;
  while (!queue.empty() && queue.top().due <= now + kEpsilon) {
    out.push_back(queue.top());
    queue.pop();
  }
}

void SequenceScheduler::RunPending(std::vector<Pending>& list, bool conditional) {
  if (list.empty()) return;
  std::vector<Pending> current;
  // Takes the whole list first, so what is put back or newly registered waits for the next call
  // instead of being visited again here.
  current.swap(list);
  for (const Pending& p : current) {
    // Stamp 10 is held back in frame 10 and passes in frame 11.
    if (p.stamp >= frame_) {
      list.push_back(p);  // registered in this frame: the next one
      continue;
    }
    auto it = records_.find(p.id);
    if (it == records_.end() || it->second.serial != p.serial) continue;
    if (conditional && it->second.until && !it->second.until()) {
      list.push_back(p);
      continue;
    }
    Resume(p.id, p.serial);
  }
}

void SequenceScheduler::SetNow(double scaledTime, double realTime, uint64_t frame) {
  scaledNow_ = scaledTime;
  realNow_ = realTime;
  frame_ = frame;
}

void SequenceScheduler::RunDue() {
  dueScratch_.clear();
  // Due entries leave both queues before anything resumes, so a zero wait registered by a resumed
  // sequence is picked up by the next RunDue.
  CollectDue(scaled_, scaledNow_, dueScratch_);
  CollectDue(real_, realNow_, dueScratch_);
  std::sort(dueScratch_.begin(), dueScratch_.end(), [](const Timed& a, const Timed& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  std::vector<Timed> due;
  due.swap(dueScratch_);  // resumes may start sequences that collect into the scratch again
  for (const Timed& t : due) Resume(t.id, t.serial);
  due.clear();
  // Gives the larger buffer back, so later frames need not allocate it again.
  if (dueScratch_.capacity() < due.capacity()) dueScratch_.swap(due);
  // A NextFrame awaited during the loop above is already in this list, and its stamp keeps it
  // there until the next frame.
  RunPending(nextFrame_, false);
  RunPending(until_, true);
}

void SequenceScheduler::RunEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<Pending> current;
  // An EndOfFrame awaited during this loop lands in the emptied list and resumes at the next call.
  current.swap(endOfFrame_);
  for (const Pending& p : current) Resume(p.id, p.serial);
}

}  // namespace engine
