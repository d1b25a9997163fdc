#include "game/ads/ShowAdAction.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>

namespace Tavrin::Core {

bool ShowAdAction::getIfAdLoaded() const {
    return Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ADS_LOADED).As<bool>();
}

void ShowAdAction::AfterAdThenLog(std::string_view text) {
    // A scene load outside a frame replaces this action's scene at once, object and all: the log is taken first.
    eng::Log& log = GetWorld().GetLog();
    const std::shared_ptr<const void> pin = SharedLife();
    AfterAd();
    log.Info(text);
}

bool ShowAdAction::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    if (getIfAdLoaded())
        Ads().Present(_adUnitId, *this);
    else
        AfterAdThenLog("ad not loaded, skipping");
    return true;
}

void ShowAdAction::OnAdPresentFailed(std::string_view, eng::AdShowError, std::string_view) {
    AfterAdThenLog("ad show failed");
}

void ShowAdAction::OnAdPresentStarted(std::string_view) {
    Log("ad show start");
}

void ShowAdAction::OnAdPresentClicked(std::string_view) {
    Log("ad show click");
}

// The ending is not looked at: a skipped ad earns the same as a watched one.
void ShowAdAction::OnAdPresentEnded(std::string_view, eng::AdEnding) {
    AfterAdThenLog("ad show complete");
}

} // namespace Tavrin::Core
