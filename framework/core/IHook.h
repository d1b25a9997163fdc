#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticReset.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace Tavrin::Core {

/// A marker that registers its object as the one object of its kind (T, the concrete hook class) and hands out
/// the components on that object, caching each answer. Users test `Instance` before use: a destroyed hook (or
/// one on a destroyed object) reads as none.
template <class T> class IHook : public eng::Behavior {
public:
    /// The hook of this kind that woke last; none until one wakes. Reset with the World.
    static T* Instance() {
        (void)&RESET;
        return INSTANCE.Get();
    }

    /// The component of type C on the hook's own object (not its children), or null. Found components are
    /// cached for good; a missing one is looked for again next time.
    template <class C> C* Get() {
        const std::size_t key = typeid(C).hash_code();
        if (const auto found = components.find(key); found != components.end())
            return dynamic_cast<C*>(found->second.Get());
        C* component = Object().template GetComponent<C>();
        if (component != nullptr) components.emplace(key, eng::Ref<eng::Component>(component));
        return component;
    }

    /// Wakes: takes over Instance (the last hook to wake wins) with an empty cache.
    void OnCreated() override {
        (void)&RESET;
        INSTANCE = eng::Ref<T>(static_cast<T*>(this));
        components.clear();
    }

    /// Components found on the hook's object, by the hash code of their type.
    std::unordered_map<std::size_t, eng::Ref<eng::Component>> components;

protected:
    IHook() = default;

private:
    static void Reset() { INSTANCE.Reset(); }

    static inline eng::Ref<T> INSTANCE;
    static inline eng::StaticReset RESET{&IHook::Reset};
};

} // namespace Tavrin::Core
