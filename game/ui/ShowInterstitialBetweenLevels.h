#pragma once

#include "game/ads/ShowAdsAndLoadSceneAfter.h"

namespace Tavrin::Core {

/// ShowAdsAndLoadSceneAfter, kept fair: it counts the levels finished (one per run of the action) and asks for
/// the interstitial only when at least GameProgress::LEVELS_PER_INTERSTITIAL levels were finished since the last
/// one and the level finished is not the first; otherwise `sceneName` loads at once and the service is not asked.
/// The count lives in the preference store, so quitting between levels does not bring an ad sooner.
class ShowInterstitialBetweenLevels : public ShowAdsAndLoadSceneAfter {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
};

} // namespace Tavrin::Core
