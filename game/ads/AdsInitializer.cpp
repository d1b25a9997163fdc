/*
 * Brings the ad service up and keeps its state in global variables. Creation reads the initialized
 * flag and either completes on the spot or starts the service with this object as listener; the
 * answer then comes back through the listener overrides to the completion or the failure handler.
 * Both ways to success end in the same handler, so the flag, the event and the log line stay
 * together.
 */
#include "game/ads/AdsInitializer.h"

#include "game/common/ConfigurationError.h"
#include "game/common/GameNames.h"

#include "framework/core/EventDispatchManager.h"
#include "framework/variables/VariablesManager.h"

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/PlatformIdentity.h"
#include "engine/core/World.h"

using Tavrin::Variables::VariablesManager;

namespace {

std::string StringOrNone(std::string_view name) {
    // The none test must come before the conversion, which an undeclared variable would otherwise
    // reach without a string to give.
    const Tavrin::Variables::Boxed value = VariablesManager::GetGlobal(name);
    return value.IsNone() ? std::string() : value.As<std::string>();
}

} // namespace

bool AdsInitializer::getIfInitialized() const {
    return VariablesManager::GetGlobal(GameNames::ADS_INITIALIZED).As<bool>();
}

bool AdsInitializer::getTestMode() const {
    return VariablesManager::GetGlobal(GameNames::ADS_TEST_MODE).As<bool>();
}

std::string AdsInitializer::getIOSGameId() const {
    return StringOrNone(GameNames::ADS_ID_IOS);
}

std::string AdsInitializer::getIOSGameAndroid() const {
    return StringOrNone(GameNames::ADS_ID_ANDROID);
}

void AdsInitializer::OnCreated() {
    if (getIfInitialized()) {
        GetWorld().GetLog().Info("Zorva Ads already initialized");
        // Raises the event again, so listeners in this scene hear it although the service is not
        // started a second time.
        OnInitializationComplete();
        return;
    }
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = eng::PlatformIdentity::Of(GetWorld()).isIOS ? getIOSGameId() : getIOSGameAndroid();
    eng::AdService& ads = Require(GetWorld().GetService<eng::AdService>(), *this, "AdsInitializer", "no ad service");
    ads.StartService(_gameId, getTestMode(), *this);
}

void AdsInitializer::OnInitializationComplete() {
    // Set ahead of the event, so a listener that reads the flag finds it true. Without a
    // dispatcher the event is dropped but the flag still stands.
    VariablesManager::SetGlobal(GameNames::ADS_INITIALIZED, true);
    if (auto* bus = Tavrin::Core::EventDispatchManager::Instance())
        bus->Dispatch(GameNames::ADS_INITIALIZED_EVENT, &Object());
    GetWorld().GetLog().Info("Zorva Ads initialization complete.");
}

void AdsInitializer::OnInitializationFailed(eng::AdInitError error, std::string_view message) {
    GetWorld().GetLog().Info("Zorva Ads Initialization Failed: {} - {}", eng::AdName(error), message);
}
