#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

/// The loaded scenes in load order, the active one, and the scene of objects kept across scene loads
/// (which is not among the loaded ones). Owns the scenes; the objects belong to the World.
class SceneRegistry {
public:
    SceneRegistry();

    /// A new, empty scene after the loaded ones; the first scene made becomes the active one.
    Scene& Create(std::string name, std::string path);
    /// Takes the scene out of the loaded ones (its roots must be gone); the first loaded scene left becomes
    /// active if it was. Returns it, or null when it was not loaded.
    std::unique_ptr<Scene> Remove(Scene& scene);
    Scene* Find(std::string_view name) const;

    Scene* Active() const { return active_; }
    void SetActive(Scene& scene) { active_ = &scene; }
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return scenes_; }
    Scene& Kept() { return *kept_; }
    const Scene& Kept() const { return *kept_; }

    /// Makes `o` the last root of `scene`.
    static void AddRoot(SceneObject& o, Scene& scene);
    /// Takes `o` out of the roots of its scene, if it is a root.
    static void RemoveRoot(SceneObject& o);

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
};

} // namespace eng
