#pragma once

#include "game/ads/AdUnitAction.h"

namespace Tavrin::Core {

/// Base of the actions that show the fetched interstitial and then do something (AfterAd): when "zorva-ads-loaded"
/// is set they ask the service to present it and do that thing when it fails or ends (skipped or not); otherwise
/// they do it at once. Every outcome is logged. Finishes at once; the list does not wait for the ad.
class ShowAdAction : public AdUnitAction, public eng::AdShowListener {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// "zorva-ads-loaded".
    bool getIfAdLoaded() const;

    void OnAdPresentFailed(std::string_view placementId, eng::AdShowError error, std::string_view message) override;
    void OnAdPresentStarted(std::string_view placementId) override;
    void OnAdPresentClicked(std::string_view placementId) override;
    void OnAdPresentEnded(std::string_view placementId, eng::AdEnding ending) override;

protected:
    ShowAdAction() = default;
    /// What follows the ad, or stands in for it; base: nothing.
    virtual void AfterAd() {}

private:
    void AfterAdThenLog(std::string_view text);
};

} // namespace Tavrin::Core
