#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

CameraRegistry::CameraRegistry(World& world) : world_(world) {
    world_.SetService<CameraRegistry>(this);
    for (Camera* c : world_.FindAll<Camera>())
        if (c->IsActiveAndEnabled()) cameras_.push_back({Ref<Camera>(c), c});
    hook_ = world_.AddFrameHook(FramePhase::LateLast, [this] { Refresh(); });
    Refresh();
}

CameraRegistry::~CameraRegistry() {
    world_.RemoveFrameHook(hook_);
    if (world_.GetService<CameraRegistry>() == this) world_.SetService<CameraRegistry>(nullptr);
}

std::vector<Camera*> CameraRegistry::Enabled() const {
    std::vector<Camera*> out;
    for (const Entry& e : cameras_)
        if (Camera* c = e.camera.Get()) out.push_back(c);
    return out;
}

bool CameraRegistry::Erase(const Camera& camera) {
    auto it =
        std::find_if(cameras_.begin(), cameras_.end(), [&camera](const Entry& e) { return e.address == &camera; });
    if (it == cameras_.end()) return false;
    cameras_.erase(it);
    return true;
}

void CameraRegistry::Add(Camera& camera) {
    Erase(camera);
    cameras_.push_back({Ref<Camera>(camera), &camera});
    Refresh();
}

void CameraRegistry::Remove(Camera& camera) {
    if (Erase(camera)) Refresh();
}

void CameraRegistry::Refresh() {
    Camera* best = nullptr;
    for (const Entry& e : cameras_) {
        Camera* c = e.camera.Get();
        // A destroyed camera stays listed until it is freed at the end of the frame; it is never shown.
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!best || c->depth >= best->depth) best = c;
    }
    if (best == shownAddress_ && shown_.Get() == best) return;
    shown_ = Ref<Camera>(best);
    shownAddress_ = best;
    if (listener_) listener_(best);
}

} // namespace eng
