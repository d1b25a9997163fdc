#pragma once

#include "engine/ads/AdService.h"
#include "engine/ads/LocalAdSettings.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class AdInterstitial;
class World;

/// The ad service of this build: ads of its own, shown as a full-screen AdInterstitial for a set time, behaving as
/// its LocalAdSettings say (fill rate, failing operations, ad length, whether the player skips). Made beside the
/// World and destroyed before it; registers itself as the World's AdService and LocalAdService.
///
/// Answers come in step 2 of a later frame, at the earliest the next one. An ad shows from the frame its start is
/// delivered in until the frame its end is: meanwhile the time scale is 0 and the AudioSystem (if any) is muted,
/// and both go back to what they were before, however the ad ends. Its length and the skip delay are real seconds
/// (the World's unscaled time). A fetched ad is used up by presenting it.
class LocalAdService final : public AdService {
public:
    explicit LocalAdService(World& world, LocalAdSettings settings = {});
    /// An ad still showing is taken down (time and sound restored) without telling its listener.
    ~LocalAdService() override;

    void StartService(std::string_view gameId, bool testMode, AdListenerRef<AdInitListener> listener) override;
    void Fetch(std::string_view placementId, AdListenerRef<AdLoadListener> listener) override;
    void Present(std::string_view placementId, AdListenerRef<AdShowListener> listener) override;

    const LocalAdSettings& Settings() const { return settings_; }
    /// Applies to requests made from now on, and to the length and skipping of an ad already showing.
    void SetSettings(LocalAdSettings settings) { settings_ = std::move(settings); }

    /// True once a start has been answered with ready.
    bool Started() const { return started_; }
    /// The game id and test flag of that start.
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    /// True from an accepted Present until its ad has ended.
    bool Presenting() const { return presenting_; }
    /// The panel of the ad showing now; null when none shows.
    const AdInterstitial* Interstitial() const { return panel_.get(); }

private:
    /// Runs `work` in step 2 of the first frame whose real time has reached `due`, if the service still exists.
    void RunAt(double due, std::function<void()> work);
    void RunAfter(double seconds, std::function<void()> work);
    void Report(std::string_view operation, std::string_view step, std::string_view placementId,
                std::string_view outcome, bool delivered);
    bool Knows(std::string_view placementId) const;
    void BeginAd();
    void Tick();
    void EndAd(AdEnding ending);
    /// Takes the panel down and gives back time and sound.
    void TakeDown();

    World& world_;
    LocalAdSettings settings_;
    /// Work queued on the World holds this weakly: once the service is gone it does nothing.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);

    bool started_ = false;
    std::string gameId_;
    bool testMode_ = false;
    std::set<std::string, std::less<>> fetched_;

    bool presenting_ = false;
    std::string showing_;
    AdListenerRef<AdShowListener> showListener_;
    std::unique_ptr<AdInterstitial> panel_;
    double shownAt_ = 0.0;
    float savedTimeScale_ = 1.0f;
    bool savedMuted_ = false;
    bool clickPending_ = false;
    bool skipPending_ = false;
};

} // namespace eng
