#pragma once

#include "game/ads/ShowAdAction.h"

namespace Tavrin::Core {

/// Shows the fetched interstitial, and nothing more.
class ShowAds : public ShowAdAction {};

} // namespace Tavrin::Core
