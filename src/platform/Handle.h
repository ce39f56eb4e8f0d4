#pragma once
// Checked references to nodes and components. A handle to something that was removed reads
// as empty, so a stored target or a delayed call can never reach freed memory.

#include <memory>

#include "platform/Assert.h"

class Tracked {
public:
    Tracked() : life_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    std::weak_ptr<char> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : ptr_(target) {  // NOLINT: implicit from a pointer on purpose
        if (target) life_ = target->lifeToken();
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    void reset() { *this = Handle(); }

private:
    T* checked() const {
        T* target = get();
        OFFROAD_ASSERT(target && "a handle dereferenced after its target was removed");
        return target;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};
