#pragma once

#include "engine/ads/AdListeners.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>

/// Starts the ad service once per run and announces it: when created it either finds "zorva-ads-initialized" set
/// by an earlier scene and completes at once, or starts the service with the platform's game id and waits for its
/// answer. Completion sets the flag and raises "ads-initialized" with this object as invoker.
class AdsInitializer : public eng::Behavior, public eng::AdInitListener {
public:
    /// The game id the service was started with.
    std::string _gameId;

    /// "zorva-ads-initialized", "zorva-ads-test-mode", "zorva-ads-id-ios" and "zorva-ads-id-android"; an
    /// undeclared id reads as empty.
    bool getIfInitialized() const;
    bool getTestMode() const;
    std::string getIOSGameId() const;
    std::string getIOSGameAndroid() const;

    /// Starts the service with the iOS or the Android game id and the test-mode flag; this component hears the answer.
    void InitializeAds();
    /// Sets the flag, raises "ads-initialized" and logs it.
    void OnInitializationComplete();
    /// Logs the failure; nothing else changes, so the next scene's initialiser tries again.
    void OnInitializationFailed(eng::AdInitError error, std::string_view message);

    void OnCreated() override;
    void OnAdServiceReady() override { OnInitializationComplete(); }
    void OnAdServiceFailed(eng::AdInitError error, std::string_view message) override {
        OnInitializationFailed(error, message);
    }
};
