// Timed routines: C++20 coroutines that wait on the scene's clock. A routine belongs to the object of the
// component that started it and ends with that object's deactivation or destruction.
//
//   Routine Blink() {
//       co_await WaitSeconds{0.5f};   // game seconds: stands still at time scale 0
//       co_await WaitRealSeconds{1};  // real seconds: goes on while the game is paused
//       co_await WaitFrame{};         // the next frame
//       co_await WaitEndOfFrame{};    // after this frame is drawn
//       co_await OtherRoutine();      // runs another routine to its end
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace qv {

struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitRealSeconds {
    float seconds = 0.0f;
};
struct WaitFrame {};
struct WaitEndOfFrame {};

class Routine {
  public:
    enum class Wait { None, GameSeconds, RealSeconds, Frame, EndOfFrame, Child };

    struct promise_type {
        Wait wait = Wait::None;
        float amount = 0.0f;                        // seconds, for the timed waits
        double deadline = 0.0;                      // clock value at which a timed wait ends
        uint64_t frame = 0;                         // frame in which a frame wait began
        std::coroutine_handle<promise_type> child;  // routine awaited with co_await, owned here

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (child) child.destroy();
        }

        std::suspend_always await_transform(WaitSeconds w) { return Set(Wait::GameSeconds, w.seconds); }
        std::suspend_always await_transform(WaitRealSeconds w) { return Set(Wait::RealSeconds, w.seconds); }
        std::suspend_always await_transform(WaitFrame) { return Set(Wait::Frame, 0); }
        std::suspend_always await_transform(WaitEndOfFrame) { return Set(Wait::EndOfFrame, 0); }
        std::suspend_always await_transform(Routine&& inner);

      private:
        std::suspend_always Set(Wait kind, float value) {
            wait = kind;
            amount = value;
            deadline = -1.0;  // the scheduler fills it in on suspension
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    std::coroutine_handle<promise_type> handle() const { return handle_; }
    // Gives up ownership of the coroutine frame.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine&& inner) {
    if (child) child.destroy();
    child = inner.Release();
    wait = Wait::Child;
    return {};
}

}  // namespace qv
