#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Platform modules hang their per-runtime state here (the physics world, the renderer, the
// input state...), so components reach them through their runtime rather than through globals.
class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { clear(); }

    template <class T, class... Args>
    T& emplace(Args&&... args) {
        remove<T>();
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& ref = holder->value;
        entries_.emplace_back(typeid(T), std::move(holder));
        return ref;
    }

    template <class T>
    T* find() const {
        for (const auto& [type, holder] : entries_)
            if (type == typeid(T)) return &static_cast<Holder<T>*>(holder.get())->value;
        return nullptr;
    }

    template <class T>
    T& get() const {
        if (T* found = find<T>()) return *found;
        throw std::logic_error(std::string("service not installed: ") + typeid(T).name());
    }

    template <class T>
    void remove() {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == typeid(T)) {
                entries_.erase(it);
                return;
            }
    }

    // Last installed goes first, so a service may rely on those installed before it.
    void clear() {
        while (!entries_.empty()) entries_.pop_back();
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        template <class... Args>
        explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    std::vector<std::pair<std::type_index, std::unique_ptr<HolderBase>>> entries_;
};

}  // namespace engine
