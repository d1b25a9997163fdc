#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class World;
}

namespace eng::rig {

class CameraSwitcher;
class ShotCamera;

/// The live shot cameras and enabled switchers of one World: the rig's own bookkeeping, used by ShotCamera and
/// CameraSwitcher only. Made on the first enable in a World and owned by the one FramePhase::LateLast hook it adds
/// there, which runs every enabled switcher (in the order they were enabled) after all late updates; found through
/// the World's services. It lives as long as the World.
class ShotCameraSet {
public:
    /// The World's set, made (with its hook) if it has none yet.
    static ShotCameraSet& Of(World& world);
    /// The World's set, or null when nothing of the rig was ever enabled there.
    static ShotCameraSet* Find(const World& world);

    /// A shot camera enabled again moves to the end: the order is the order of (last) enabling.
    void AddShot(ShotCamera& shot);
    void RemoveShot(ShotCamera& shot);
    void AddSwitcher(CameraSwitcher& switcher);
    void RemoveSwitcher(CameraSwitcher& switcher);

    /// The live shot camera of highest priority, ties going to the one enabled last; null when none is live.
    ShotCamera* Best() const;

private:
    void RunSwitchers();

    std::vector<ShotCamera*> shots_; // enabled, in enable order; removed by their disabled hook, before they are freed
    std::vector<CameraSwitcher*> switchers_;
    std::vector<Ref<CameraSwitcher>> running_; // snapshot while they run: a switcher's cut may disable another
};

} // namespace eng::rig
