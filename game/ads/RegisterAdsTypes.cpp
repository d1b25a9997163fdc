/*
 * Describes the ads component and the ads actions to the type registry, each with its direct base,
 * so that a type's place in the hierarchy is known by name.
 */
#include "game/ads/RegisterAdsTypes.h"

#include "game/ads/AdUnitAction.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/LoadAds.h"
#include "game/ads/ShowAdAction.h"
#include "game/ads/ShowAds.h"
#include "game/ads/ShowAdsAndLoadSceneAfter.h"
#include "game/ads/WatchAdAndEarnAmmo.h"

#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterAdsTypes() {
    Tavrin::RegisterCoreTypes(); // the action base first
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<AdsInitializer, eng::Behavior>("AdsInitializer", "");
    // The order matters from here on: each action follows its base. IAction comes from the core
    // registration, AdUnitAction precedes LoadAds and ShowAdAction, and ShowAdAction precedes the
    // three actions built on it.
    registry.Register<AdUnitAction, IAction>("AdUnitAction", NS);
    registry.Register<LoadAds, AdUnitAction>("LoadAds", NS);
    registry.Register<ShowAdAction, AdUnitAction>("ShowAdAction", NS);
    registry.Register<ShowAds, ShowAdAction>("ShowAds", NS);
    registry.Register<ShowAdsAndLoadSceneAfter, ShowAdAction>("ShowAdsAndLoadSceneAfter", NS);
    registry.Register<WatchAdAndEarnAmmo, ShowAdAction>("WatchAdAndEarnAmmo", NS);
}
