#pragma once

#include <string>
#include <vector>

namespace eng {

class SceneObject;

/// A loaded scene: a name, the file it came from, and its root objects in order.
class Scene {
public:
    Scene(int handle, std::string name, std::string path)
        : handle_(handle), name_(std::move(name)), path_(std::move(path)) {}

    int Handle() const { return handle_; }
    const std::string& Name() const { return name_; }
    /// The file it was loaded from; empty for scenes made in code.
    const std::string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }

private:
    friend class SceneObject;
    friend class SceneRegistry;
    friend class Transform;
    friend class World;

    int handle_;
    std::string name_;
    std::string path_;
    bool loaded_ = true;
    std::vector<SceneObject*> roots_;
};

} // namespace eng
