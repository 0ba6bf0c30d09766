#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Blink() {
//     while (target) {
//       target->SetActive(!target->activeSelf());
//       co_await engine::WaitSeconds(0.5f);   // scaled time: frozen while time scale is 0
//     }
//   }
//   StartSequence(Blink());
//
// A sequence may co_await another Sequence, which runs to its end before the caller goes on.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    uint64_t record = 0;                   // the running root this frame belongs to
    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

  // Awaiting a sequence runs it inside the caller's sequence.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Sequence::Awaiter {
  Sequence child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}
};

inline Sequence::Awaiter Sequence::operator co_await() && { return Awaiter{std::move(*this)}; }

// Identifies one started sequence; stopping a finished one does nothing.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

enum class WaitKind : uint8_t { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Until };

// Registers the awaiting sequence's wait with the scheduler (defined in the engine).
void SuspendSequence(uint64_t record, WaitKind kind, double seconds,
                     std::function<bool()> until = nullptr);

struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    SuspendSequence(h.promise().record, WaitKind::ScaledTime, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    SuspendSequence(h.promise().record, WaitKind::RealTime, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    SuspendSequence(h.promise().record, WaitKind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    SuspendSequence(h.promise().record, WaitKind::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Resumes in the first sequence phase in which the condition holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    SuspendSequence(h.promise().record, WaitKind::Until, 0, std::move(condition));
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
