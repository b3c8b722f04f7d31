#pragma once
#include <memory>

namespace engine {

// Base of everything a scene holds (game objects and components). Each object carries a
// liveness token, so a `Ref` to it reads as empty once the object is destroyed instead of
// dangling: "a missing scene object skips the action" needs exactly that.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<bool> lifeToken() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

// A non-owning reference to a scene object or component that turns empty when the target dies.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Object*>(target)->lifeToken() : std::weak_ptr<bool>{};
    }

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};

class GameObject;
using ObjectRef = Ref<GameObject>;

}  // namespace engine
