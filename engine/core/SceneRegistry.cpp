/*
 * Keeps the loaded scenes in creation order with one of them active, and links root objects to
 * their scene. Creating appends, removing hands ownership to the caller. AddRoot sets both the
 * object's scene pointer and its entry in the scene's root list, and RemoveRoot undoes both.
 */
#include "engine/core/SceneRegistry.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace eng {

SceneRegistry::SceneRegistry() : kept_(std::make_unique<Scene>(0, "KeptAcrossLoads", "")) {}

Scene& SceneRegistry::Create(std::string name, std::string path) {
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, std::move(name), std::move(path)));
    Scene& s = *scenes_.back();
    if (!active_) active_ = &s;
    return s;
}

std::unique_ptr<Scene> SceneRegistry::Remove(Scene& scene) {
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& p) { return p.get() == &scene; });
    if (it == scenes_.end()) return nullptr;
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes_.erase(it);
    // When the active scene goes, the first one left takes over: with A, B, C loaded and A active,
    // removing A makes B active.
    if (active_ == gone.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    return gone;
}

Scene* SceneRegistry::Find(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneRegistry::AddRoot(SceneObject& o, Scene& scene) {
    o.scene_ = &scene;
    scene.roots_.push_back(&o);
}

void SceneRegistry::RemoveRoot(SceneObject& o) {
    if (!o.scene_) return;
    auto& roots = o.scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), &o);
    if (it != roots.end()) roots.erase(it);
    o.scene_ = nullptr;
}

} // namespace eng
