/*
 * Copies a hierarchy of scene objects in passes, because references between its parts can be
 * translated only once the parts they point to have copies. CopyShell makes one object with
 * unfilled components and records it in two shared collections: the CloneMap from old to new, and
 * a list of component pairs still waiting for their fields. Instantiate runs it over the original
 * and its descendants, then copies fields, then active flags, then places the root. Activation is
 * held from before the first shell until the root has its final pose, and the hold is released
 * before observers are told and the root is activated.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/CloneVisitor.h"
#include "engine/scene/ResourceLoader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace eng {

namespace {

// The demangler allocates its buffer with malloc, hence free, which also accepts the null left by
// a failure. In that case the raw type name is used.
std::string TypeName(const Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    return name;
}

// typeid on a reference gives the dynamic type, so a subclass differs from its base here.
bool SameType(const Component& a, const Component& b) {
    return typeid(a) == typeid(b);
}

struct ComponentPair {
    Component* from;
    Component* to;
    const TypeInfo* type;
};

/// A fresh object with the original's name, flags and components (fields not yet copied).
SceneObject& CopyShell(World& world, SceneObject& from, CloneMap& map, std::vector<ComponentPair>& pairs) {
    SceneObject& to = world.CreateDetachedObject(from.Name());
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    map.objects[&from] = &to;
    // The transform comes with the new object, so it is only mapped here. Instantiate sets its
    // pose, and the loop below passes over it.
    map.components[&from.GetTransform()] = &to.GetTransform();
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& owned : from.Components()) {
        Component& c = *owned;
        if (c.IsDestroyed() || &c == &from.GetTransform()) continue;
        const TypeInfo* type = registry.TypeOfInstance(c);
        std::shared_ptr<Component> fresh = type && type->create ? type->create() : nullptr;
        // TypeOfInstance answers with the nearest registered base for an unregistered subclass; copying
        // that would silently change the component's behaviour.
        if (!fresh || !SameType(*fresh, c)) {
            world.GetLog().Warning("Clone of '{}': component {} skipped, its type is not registered", from.Path(),
                                   TypeName(c));
            continue;
        }
        Component& added = to.AddComponent(std::move(fresh), type->phases);
        // The cast holds because SameType has shown both components to have the same dynamic type.
        if (auto* b = dynamic_cast<Behavior*>(&c)) static_cast<Behavior&>(added).SetEnabled(b->Enabled());
        map.components[&c] = &added;
        pairs.push_back({&c, &added, type});
    }
    return to;
}

void CopyLocalPose(const Transform& from, Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
}

} // namespace

SceneObject* Instantiate(SceneObject& original, std::optional<Vector3> position, std::optional<Quaternion> rotation,
                         Transform* parent, bool worldPositionStays) {
    World& world = original.GetWorld();
    // Both refusals come before anything is created, so they leave no half-made copy behind.
    if (original.IsDestroyed()) {
        world.GetLog().Error("Cannot clone '{}': it has been destroyed", original.Path());
        return nullptr;
    }
    if (parent && (&parent->GetWorld() != &world || parent->IsDestroyed() || parent->Object().IsDestroyed())) {
        world.GetLog().Error("Cannot clone '{}' under '{}': the parent is destroyed or of another world",
                             original.Path(), parent->Name());
        return nullptr;
    }

    // Stays empty when the world has no loader service; CopyFields is given it either way.
    AssetResolver assets;
    if (ResourceLoader* loader = world.GetService<ResourceLoader>())
        assets = [loader](std::string_view type, const std::string& path) { return loader->LoadAsset(type, path); };

    CloneMap map;
    std::vector<ComponentPair> pairs;
    ActivationHold hold(world);

    SceneObject& root = CopyShell(world, original, map, pairs);
    // Explicit stack: the depth of a hierarchy comes from data.
    struct Pending {
        const Transform* from;
        Transform* toParent;
    };
    std::vector<Pending> stack;
    auto pushChildren = [&stack](const Transform& from, Transform& to) {
        const auto& ch = from.Children();
        // Pushed in reverse so the stack pops them in order: children A, B, C go on as C, B, A,
        // and A is attached first. A destroyed child is left out with its whole subtree.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if (!(*it)->Object().IsDestroyed()) stack.push_back({*it, &to});
    };
    pushChildren(original.GetTransform(), root.GetTransform());
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        SceneObject& copy = CopyShell(world, p.from->Object(), map, pairs);
        // The parent's copy exists already, since children are pushed only after their parent's
        // shell is made.
        copy.GetTransform().SetParent(p.toParent, false);
        CopyLocalPose(*p.from, copy.GetTransform());
        pushChildren(*p.from, copy.GetTransform());
    }

    // Fields only once every copy exists, so references anywhere in the hierarchy find their copy.
    for (const ComponentPair& p : pairs)
        CopyFields(*p.from, *p.to, *p.type, map, &assets);

    // Flags after the hierarchy is complete; while held, switching off runs no hook.
    for (const auto& [from, to] : map.objects)
        if (!from->ActiveSelf()) to->SetActive(false);

    Transform& rt = root.GetTransform();
    const Transform& ot = original.GetTransform();
    if (parent && !worldPositionStays) {
        CopyLocalPose(ot, rt);
        rt.SetParent(parent, false);
    } else {
        // As a detached root its local pose is its world pose.
        rt.SetLocalPosition(ot.Position());
        rt.SetLocalRotation(ot.Rotation());
        rt.SetLocalScale(ot.LossyScale());
        if (parent) rt.SetParent(parent, true);
    }
    if (!parent) {
        Scene* scene = world.ActiveScene();
        world.AttachToScene(root, scene ? *scene : world.CreateScene("Untitled"));
    }
    // Set after parenting, so they replace the world pose that the steps above produced.
    if (position) rt.SetPosition(*position);
    if (rotation) rt.SetRotation(*rotation);

    hold.Release();
    world.NotifyCreated(root);
    world.Activate(root);
    return &root;
}

} // namespace eng
