// Handles to objects and components that read as empty once their target is destroyed. Keep these, not raw
// pointers, across frames.
#pragma once

#include <memory>

namespace qv {

// Shared by a target and every handle to it; `alive` drops as soon as the target is destroyed, even before
// its memory is released at the end of the frame.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<LifeToken> life) : target_(target), life_(std::move(life)) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

    T* Get() const {
        auto life = life_.lock();
        return life && life->alive ? target_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    void Reset() { *this = Ref(); }

  private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace qv
