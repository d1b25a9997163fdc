/*
 * Enters the game's UI behaviours in the engine's type registry, each under a name string and with
 * its base class as the second template argument. The ads types go in first, as
 * ShowInterstitialBetweenLevels names ShowAdsAndLoadSceneAfter as its base. In the same way
 * SettingWidget goes in ahead of the six widgets that derive from it.
 */
#include "game/ui/RegisterUiTypes.h"

#include "game/ads/RegisterAdsTypes.h"
#include "game/ads/ShowAdsAndLoadSceneAfter.h"
#include "game/ui/AimPad.h"
#include "game/ui/CanvasFit.h"
#include "game/ui/HudLayout.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/LevelSelect.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PauseWhileShown.h"
#include "game/ui/ScreenShake.h"
#include "game/ui/SettingSlider.h"
#include "game/ui/SettingToggle.h"
#include "game/ui/SettingWidget.h"
#include "game/ui/ShowInterstitialBetweenLevels.h"

#include "engine/core/TypeRegistry.h"

void RegisterUiTypes() {
    RegisterAdsTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<PauseMenu, eng::Behavior>("PauseMenu", "");
    registry.Register<PauseButton, eng::Behavior>("PauseButton", "");
    registry.Register<PauseWhileShown, eng::Behavior>("PauseWhileShown", "");
    registry.Register<CanvasFit, eng::Behavior>("CanvasFit", "");
    registry.Register<SettingWidget, eng::Behavior>("SettingWidget", "");
    registry.Register<SettingToggle, SettingWidget>("SettingToggle", "");
    registry.Register<SettingSlider, SettingWidget>("SettingSlider", "");
    registry.Register<LanguageButton, SettingWidget>("LanguageButton", "");
    registry.Register<HudLayout, SettingWidget>("HudLayout", "");
    registry.Register<AimPad, SettingWidget>("AimPad", "");
    registry.Register<ScreenShake, SettingWidget>("ScreenShake", "");
    registry.Register<LevelSelect, eng::Behavior>("LevelSelect", "");
    // The only entry whose second string is not empty: it is the C++ namespace Tavrin::Core
    // written with a dot, while the type name itself stays unqualified.
    registry.Register<Tavrin::Core::ShowInterstitialBetweenLevels, Tavrin::Core::ShowAdsAndLoadSceneAfter>(
        "ShowInterstitialBetweenLevels", "Tavrin.Core");
}
