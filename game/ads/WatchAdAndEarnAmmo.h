#pragma once

#include "game/ads/ShowAdAction.h"

namespace Tavrin::Core {

/// The ammunition offer: shows the fetched interstitial and grants AMMO_REWARD rounds in every outcome (watched,
/// skipped, failed, or no ad loaded), written to the preference store and "total-ammo", then raises "ammo-earned".
class WatchAdAndEarnAmmo : public ShowAdAction {
public:
    static constexpr float AMMO_REWARD = 50.0f;

    /// "total-ammo".
    float getTotalAmmo() const;
    /// Adds AMMO_REWARD to "total-ammo" (whatever it holds), in the store and the variable, and raises "ammo-earned"
    /// with this action's object as invoker.
    void addAmmo();

protected:
    void AfterAd() override { addAmmo(); }
};

} // namespace Tavrin::Core
