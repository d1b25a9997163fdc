#include "game/ui/ShowInterstitialBetweenLevels.h"

#include "game/ui/GameProgress.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>

namespace Tavrin::Core {

bool ShowInterstitialBetweenLevels::InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) {
    eng::World& world = GetWorld();
    const std::int32_t finished = GameProgress::LevelsSinceInterstitial(world) + 1;
    const bool due = GameProgress::CurrentLevel(world) != 1 && finished >= GameProgress::LEVELS_PER_INTERSTITIAL;
    // Only an ad actually asked for starts the count again: one that was not loaded is still owed.
    if (due && getIfAdLoaded()) {
        GameProgress::SetLevelsSinceInterstitial(world, 0);
        return ShowAdsAndLoadSceneAfter::InstantExecute(target, actions, index);
    }
    GameProgress::SetLevelsSinceInterstitial(world, finished);
    eng::Log& log = world.GetLog();
    // A load outside a frame replaces this action's scene at once, this action with it.
    const std::shared_ptr<const void> pin = SharedLife();
    AfterAd();
    log.Info(due ? "ad not loaded, skipping" : "no interstitial due, skipping");
    return true;
}

} // namespace Tavrin::Core
