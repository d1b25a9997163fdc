#pragma once

#include "game/ads/ShowAdAction.h"

#include <string>

namespace Tavrin::Core {

/// Shows the fetched interstitial between two levels: the scene `sceneName` replaces the current one once the ad
/// has ended or failed, or at once when no ad is loaded.
class ShowAdsAndLoadSceneAfter : public ShowAdAction {
public:
    std::string sceneName;

    template <class V> void Fields(V& v) { v("sceneName", sceneName); }

protected:
    void AfterAd() override;
};

} // namespace Tavrin::Core
