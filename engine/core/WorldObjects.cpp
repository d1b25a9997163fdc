/*
 * Builds objects with their Transform, links them to scenes and looks them up by name or tag.
 * CreateObject goes from NewObject to AddRoot to NotifyCreated; CreateDetachedObject stops after
 * the first step, and AttachToScene can place its result later.
 */
#include "engine/core/World.h"

#include "engine/core/SlabAllocator.h"

// Making objects, putting them into scenes and finding them; layer names.

namespace eng {

void World::UnloadScene(Scene& scene) {
    // A copy, because destroying a root takes it out of the scene's list during the loop.
    auto roots = scene.Roots();
    for (auto* r : roots)
        DestroyImmediate(*r);
    const std::unique_ptr<Scene> gone = scenes_.Remove(scene);
}

void World::KeepAcrossLoads(SceneObject& object) {
    // The whole hierarchy moves: given a grandchild, its topmost ancestor is kept with everything
    // below it.
    SceneObject& root = object.GetTransform().Root().Object();
    if (root.scene_ == &scenes_.Kept()) return;
    RemoveRoot(root);
    AddRoot(root, scenes_.Kept());
}

std::shared_ptr<SceneObject> World::NewObject(std::string name) {
    auto o = std::allocate_shared<SceneObject>(SlabAllocator<SceneObject>(), *this, std::move(name));
    o->id_ = NextInstanceId();
    // Must equal the slot that push_back fills next, since ReleaseObject finds the object by it.
    o->worldIndex_ = objects_.size();
    objects_.push_back(o);
    auto t = std::allocate_shared<Transform>(SlabAllocator<Transform>());
    t->object_ = o.get();
    t->changes_ = &transformChanges_;
    t->id_ = NextInstanceId();
    // Counts as created from the start, so Create passes over it.
    t->created_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    return o;
}

SceneObject& World::CreateObject(std::string name, Scene* scene) {
    auto o = NewObject(std::move(name));
    // Without a scene the active one is used, and without an active one a new scene is made.
    if (!scene) scene = scenes_.Active() ? scenes_.Active() : &CreateScene("Untitled");
    AddRoot(*o, *scene);
    NotifyCreated(*o);
    return *o;
}

SceneObject& World::CreateDetachedObject(std::string name) {
    auto o = NewObject(std::move(name));
    return *o;
}

void World::AttachToScene(SceneObject& root, Scene& scene) {
    // Only objects without a parent are scene roots, so a child is detached first.
    if (root.GetTransform().Parent()) root.GetTransform().SetParent(nullptr);
    RemoveRoot(root);
    AddRoot(root, scene);
}

SceneObject* World::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachActive([&](SceneObject& o) {
        if (o.Name() != name) return true;
        found = &o;
        return false;
    });
    return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachActive([&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

const std::string& World::LayerName(int layer) const {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string NONE;
    if (layer < 0 || layer >= LAYER_COUNT) return NONE;
    return layerNames_[static_cast<std::size_t>(layer)];
}

void World::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

int World::NameToLayer(std::string_view name) const {
    // Unnamed layers never match, so an empty name gives -1. If two layers share a name, the lower
    // index wins.
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (!layerNames_[static_cast<std::size_t>(i)].empty() && layerNames_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

} // namespace eng
