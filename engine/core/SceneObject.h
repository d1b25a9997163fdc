#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SlabAllocator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;
class Transform;
class World;

/// An object of a scene: a name, an active flag, a layer (0-31), a tag, a Transform (always its first
/// component) and an ordered list of further components. Created and owned by the World.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Its own flag and every ancestor's.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Switching off runs the disabled hook of every live behaviour below it (and stops their routines);
    /// switching on creates and enables them, depth first in sibling order.
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    World& GetWorld() const { return *world_; }
    /// The scene the object's root belongs to.
    Scene* GetScene() const;
    std::uint64_t InstanceId() const { return id_; }
    bool IsDestroyed() const { return destroyed_; }
    std::shared_ptr<const void> SharedLife() const { return shared_from_this(); }
    /// Path from the scene root, names joined by "/".
    std::string Path() const;

    /// Adds a component built with `args`; on an active object its created (and enabled) hooks run at once.
    template <class T, class... A> T& AddComponent(A&&... args) {
        auto c = std::allocate_shared<T>(SlabAllocator<T>(), std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), detail::PhasesOf<T>());
        return ref;
    }
    /// Adds an already built component (type-registry factories); `phases` from detail::PhasesOf.
    Component& AddComponent(std::shared_ptr<Component> component, std::uint8_t phases);

    /// All components, the Transform first, destroyed ones included until they are freed.
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    /// The first live component of type T (is-a) on this object, or null.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// Self first, then descendants depth first in sibling order; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Self first, then each ancestor; inactive objects only when asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

private:
    friend class SceneRegistry;
    friend class Transform;
    friend class World;

    void Attach(std::shared_ptr<Component> component, std::uint8_t phases);

    World* world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::uint64_t id_ = 0;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only
    std::vector<std::shared_ptr<Component>> components_;
    std::size_t worldIndex_ = 0; // position in the World's object table
};

} // namespace eng

#include "engine/core/Transform.h"

namespace eng {

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // Explicit stack: the depth of a hierarchy comes from data.
    std::vector<const Transform*> stack{&GetTransform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (T* c = o.GetComponent<T>()) return c;
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const Transform*> stack{&GetTransform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        o.GetComponents(out);
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        o.GetComponents(out);
    }
    return out;
}

} // namespace eng
