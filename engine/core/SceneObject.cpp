/*
 * Changes to an object's active flag or components are recorded on the object first, then passed
 * to the World, which runs the hooks. The scene and path are not stored per object but found by
 * climbing Transform parents on each call.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= World::LAYER_COUNT) {
        world_->GetLog().Error("Layer {} of '{}' is outside 0-31", layer, name_);
        return;
    }
    layer_ = layer;
}

Scene* SceneObject::GetScene() const {
    return GetTransform().Root().Object().scene_;
}

std::string SceneObject::Path() const {
    std::vector<const std::string*> names;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        names.push_back(&t->Object().Name());
    std::string path;
    // Names were gathered leaf first, so walking backwards puts the root in front: Gun, Hand,
    // Player gives "Player/Hand/Gun".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    if (!world_->ActivationHeld()) world_->events_.activeChanged.Invoke(*this, active);
    const Transform* parent = GetTransform().Parent();
    bool inHierarchy = active && (parent == nullptr || parent->Object().ActiveInHierarchy());
    // Under an inactive parent, switching on changes only the own flag: inHierarchy stays false,
    // so no hooks run.
    if (inHierarchy == activeInHierarchy_) return;
    if (inHierarchy)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
}

Component& SceneObject::AddComponent(std::shared_ptr<Component> component, std::uint8_t phases) {
    // Taken before the move empties the pointer; components_ then keeps the component alive.
    Component& ref = *component;
    Attach(std::move(component), phases);
    return ref;
}

void SceneObject::Attach(std::shared_ptr<Component> component, std::uint8_t phases) {
    Component& c = *component;
    c.object_ = this;
    c.id_ = world_->NextInstanceId();
    auto* b = dynamic_cast<Behavior*>(&c);
    if (b) b->phases_ = phases;
    components_.push_back(std::move(component));
    if (world_->ActivationHeld() || !activeInHierarchy_ || destroyed_) return;
    world_->Create(c);
    // Everything is tested again because the created hook may have disabled, destroyed or already
    // enabled the behaviour, or deactivated this object.
    if (b && b->Enabled() && !b->IsDestroyed() && activeInHierarchy_ && !b->live_) world_->Enable(*b);
}

} // namespace eng
