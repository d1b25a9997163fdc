#include "engine/rig/ShotCameraSet.h"

#include "engine/core/World.h"
#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/ShotCamera.h"

#include <algorithm>
#include <memory>

namespace eng::rig {

namespace {
template <class T> void Erase(std::vector<T*>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}
} // namespace

ShotCameraSet& ShotCameraSet::Of(World& world) {
    if (ShotCameraSet* set = Find(world)) return *set;
    // The hook owns the set, so it lives exactly as long as the World's hooks; nobody outside has to make one.
    auto owned = std::make_shared<ShotCameraSet>();
    world.SetService<ShotCameraSet>(owned.get());
    world.AddFrameHook(FramePhase::LateLast, [owned] { owned->RunSwitchers(); });
    return *owned;
}

ShotCameraSet* ShotCameraSet::Find(const World& world) {
    return world.GetService<ShotCameraSet>();
}

void ShotCameraSet::AddShot(ShotCamera& shot) {
    Erase(shots_, shot);
    shots_.push_back(&shot);
}

void ShotCameraSet::RemoveShot(ShotCamera& shot) {
    Erase(shots_, shot);
}

void ShotCameraSet::AddSwitcher(CameraSwitcher& switcher) {
    Erase(switchers_, switcher);
    switchers_.push_back(&switcher);
}

void ShotCameraSet::RemoveSwitcher(CameraSwitcher& switcher) {
    Erase(switchers_, switcher);
}

ShotCamera* ShotCameraSet::Best() const {
    ShotCamera* best = nullptr;
    for (ShotCamera* s : shots_) {
        // A destroyed shot camera stays listed until it is freed at the end of the frame; it is never shown.
        if (s->IsDestroyed() || !s->IsActiveAndEnabled()) continue;
        if (!best || s->priority >= best->priority) best = s;
    }
    return best;
}

void ShotCameraSet::RunSwitchers() {
    if (switchers_.empty()) return;
    running_.assign(switchers_.begin(), switchers_.end());
    for (const Ref<CameraSwitcher>& s : running_)
        if (CameraSwitcher* switcher = s.Get()) switcher->Cut(Best());
    running_.clear();
}

} // namespace eng::rig
