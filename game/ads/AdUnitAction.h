#pragma once

#include "game/common/GameNames.h"

#include "framework/core/IAction.h"

#include "engine/ads/AdService.h"

#include <string>

namespace Tavrin::Core {

/// Base of the ads actions: the interstitial placement they use, one for iOS and one for every other platform,
/// picked when the component is created.
class AdUnitAction : public IAction {
public:
    std::string _androidAdUnitId = std::string(GameNames::INTERSTITIAL_ANDROID);
    std::string _iOsAdUnitId = std::string(GameNames::INTERSTITIAL_IOS);
    /// The placement in use.
    std::string _adUnitId;

    void OnCreated() override;

    template <class V> void Fields(V& v) {
        v("_androidAdUnitId", _androidAdUnitId);
        v("_iOsAdUnitId", _iOsAdUnitId);
    }

protected:
    AdUnitAction() = default;

    /// The World's ad service; a configuration error when there is none.
    eng::AdService& Ads() const;
    void Log(std::string_view text) const;
};

} // namespace Tavrin::Core
