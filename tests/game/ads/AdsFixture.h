#pragma once

#include "tests/game/support/GameFixture.h"

#include "game/common/GameNames.h"

#include "engine/ads/LocalAdService.h"
#include "engine/core/PlatformIdentity.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace test {

/// The game's World with the local ad service (ads of one second, skippable after half of it, answers in the next
/// frame), on a handset that is not iOS until SetPlatform says otherwise. Besides the GameFixture's journal lines it
/// writes:
///   "log TEXT"                   every info line of the log
///   "ad OPERATION STEP [MORE]"   every request made of the ad service and every answer it gives
///   "scene NAME"                 a scene loaded
class AdsFixture : public GameFixture {
protected:
    AdsFixture() {
        platform.isMobile = true;
        W().SetService(&platform);
        logSink = W().GetLog().AddSink([this](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Info) journal.push_back(fmt::format("log {}", text));
        });
        ads->activity.Add([this](const eng::AdActivity& a) {
            std::string line = fmt::format("ad {} {}", a.operation, a.step);
            const std::string_view parts[] = {a.placementId, a.outcome, a.delivered ? "" : "undelivered"};
            for (std::string_view part : parts)
                if (!part.empty()) line += fmt::format(" {}", part);
            journal.push_back(std::move(line));
        });
        scenes.sceneLoaded.Add(
            [this](eng::Scene& s, eng::LoadSceneMode) { journal.push_back(fmt::format("scene {}", s.Name())); });
    }
    ~AdsFixture() override {
        W().GetLog().RemoveSink(logSink);
        W().SetService<eng::PlatformIdentity>(nullptr);
    }

    static eng::LocalAdSettings Settings() {
        eng::LocalAdSettings s;
        s.adSeconds = 1.0f;
        s.skipAfterSeconds = 0.5f;
        return s;
    }
    /// Call before anything of the game is made: components read the platform when they are created.
    void SetPlatform(bool iOS) { platform.isIOS = iOS; }
    bool IOS() const { return platform.isIOS; }
    /// The placement the ads actions use on this platform.
    std::string Placement() const { return IOS() ? "Interstitial_iOS" : "Interstitial_Android"; }
    /// The game id the variables database gives this platform.
    std::string GameId() const { return IOS() ? "4710282" : "4710283"; }

    /// The service started and an ad fetched for this platform's placement, "zorva-ads-loaded" set, as the
    /// initialiser and LoadAds leave them; the journal emptied.
    void FetchAd() {
        ads->StartService(GameId(), true, {});
        Frames(1);
        ads->Fetch(Placement(), {});
        Frames(1);
        SetGlobal(GameNames::ADS_INITIALIZED, true);
        SetGlobal(GameNames::ADS_LOADED, true);
        TakeJournal();
    }
    /// Steps frames until the ad showing now has ended (at most `limit`).
    void FramesUntilAdEnded(int limit = 600) {
        for (int i = 0; i < limit && ads->Presenting(); ++i)
            Frames(1);
    }

    eng::PlatformIdentity platform;
    int logSink = 0;
    std::unique_ptr<eng::LocalAdService> ads = std::make_unique<eng::LocalAdService>(W(), Settings());
};

/// An AdsFixture run once per platform identity: the parameter is whether it is iOS.
class AdsPlatformTest : public AdsFixture, public ::testing::WithParamInterface<bool> {
protected:
    AdsPlatformTest() { SetPlatform(GetParam()); }
};

/// "Android" or "iOS", for parameterised test names.
inline std::string PlatformLabel(bool iOS) {
    return iOS ? "iOS" : "Android";
}
inline std::string PlatformName(const ::testing::TestParamInfo<bool>& info) {
    return PlatformLabel(info.param);
}

} // namespace test
