/*
 * Asks the ad service for an interstitial and mirrors the outcome in the loaded flag that the show
 * actions read. The action returns at once, and the listener methods settle the flag when the
 * answer comes.
 */
#include "game/ads/LoadAds.h"

#include "framework/variables/VariablesManager.h"

namespace Tavrin::Core {

using Tavrin::Variables::VariablesManager;

bool LoadAds::getIfInitialized() const {
    return VariablesManager::GetGlobal(GameNames::ADS_INITIALIZED).As<bool>();
}

bool LoadAds::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    // Lowered before the fetch, not after it, so an answer given during the Fetch call itself is
    // not overwritten.
    VariablesManager::SetGlobal(GameNames::ADS_LOADED, false);
    if (getIfInitialized()) {
        Ads().Fetch(_adUnitId, *this);
    } else {
        VariablesManager::SetGlobal(GameNames::ADS_LOADED, false);
        Log("ad system not initialized, skipping loading of ad");
    }
    return true;
}

void LoadAds::OnAdFetched(std::string_view) {
    Log("zorva ad loaded");
    VariablesManager::SetGlobal(GameNames::ADS_LOADED, true);
}

void LoadAds::OnAdFetchFailed(std::string_view, eng::AdLoadError, std::string_view) {
    VariablesManager::SetGlobal(GameNames::ADS_LOADED, false);
    Log("zorva ad load failed");
}

} // namespace Tavrin::Core
