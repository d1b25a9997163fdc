/*
 * Fixes the placement once, when the component is created, so a later change to either platform
 * field does not reach `_adUnitId`; the ad service, by contrast, is looked up anew on each call.
 */
#include "game/ads/AdUnitAction.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/Log.h"
#include "engine/core/PlatformIdentity.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

void AdUnitAction::OnCreated() {
    _adUnitId = eng::PlatformIdentity::Of(GetWorld()).isIOS ? _iOsAdUnitId : _androidAdUnitId;
}

eng::AdService& AdUnitAction::Ads() const {
    return Require(GetWorld().GetService<eng::AdService>(), *this, "ads action", "no ad service");
}

void AdUnitAction::Log(std::string_view text) const {
    GetWorld().GetLog().Info(text);
}

} // namespace Tavrin::Core
