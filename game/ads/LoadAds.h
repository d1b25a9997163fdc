#pragma once

#include "game/ads/AdUnitAction.h"

namespace Tavrin::Core {

/// Fetches one interstitial for the show actions: "zorva-ads-loaded" goes false at once and true when the service
/// reports the ad fetched. Without an initialised service it logs that it skips. Finishes at once.
class LoadAds : public AdUnitAction, public eng::AdLoadListener {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// "zorva-ads-initialized".
    bool getIfInitialized() const;

    void OnAdFetched(std::string_view placementId) override;
    void OnAdFetchFailed(std::string_view placementId, eng::AdLoadError error, std::string_view message) override;
};

} // namespace Tavrin::Core
