/*
 * Plays pretend ads without blocking: each request is queued on the World and answered from a
 * later main-thread job. A successful start sets started_, which Fetch and Present require, and a
 * successful fetch puts its placement in fetched_, which an accepted Present uses up. From there
 * BeginAd freezes time and sound and opens the panel, Tick requeues itself each frame to handle
 * clicks, skips and the end, and EndAd restores the world before telling the listener. Steps are
 * reported through activity whether or not a listener is left to hear them.
 */
#include "engine/ads/LocalAdService.h"

#include "engine/ads/AdInterstitial.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Real time is a sum of float frame times; an ad of 5 s at 1/60 s frames ends in its 300th frame, not one later.
constexpr double TIME_SLACK = 1e-6;
} // namespace

LocalAdService::LocalAdService(World& world, LocalAdSettings settings) : world_(world), settings_(std::move(settings)) {
    world_.SetService<AdService>(this);
    world_.SetService<LocalAdService>(this);
}

// Each registration is cleared only while it still points here, so a service that has since taken
// the slot stays registered.
LocalAdService::~LocalAdService() {
    if (presenting_) TakeDown();
    if (world_.GetService<AdService>() == this) world_.SetService<AdService>(nullptr);
    if (world_.GetService<LocalAdService>() == this) world_.SetService<LocalAdService>(nullptr);
}

void LocalAdService::RunAt(double due, std::function<void()> work) {
    // Work that is not due posts itself again, so it is checked once per pass of the queue: due at
    // 2.0, it waits at 1.9 and runs at 2.1. The weak pointer must be tested before any member is
    // touched, because `this` may be gone by then.
    world_.PostToMainThread([this, alive = std::weak_ptr<const int>(alive_), due, work = std::move(work)]() mutable {
        if (alive.expired()) return;
        if (world_.GetTime().realTime + TIME_SLACK < due)
            RunAt(due, std::move(work));
        else
            work();
    });
}

void LocalAdService::RunAfter(double seconds, std::function<void()> work) {
    RunAt(world_.GetTime().realTime + seconds, std::move(work));
}

void LocalAdService::Report(std::string_view operation, std::string_view step, std::string_view placementId,
                            std::string_view outcome, bool delivered) {
    activity.Invoke(AdActivity{operation, step, placementId, outcome, delivered});
}

bool LocalAdService::Knows(std::string_view placementId) const {
    const auto& known = settings_.placements;
    return known.empty() || std::find(known.begin(), known.end(), placementId) != known.end();
}

void LocalAdService::StartService(std::string_view gameId, bool testMode, AdListenerRef<AdInitListener> listener) {
    Report("start", "request", {}, gameId, true);
    // The id is copied because the caller's view need not outlive this call. An empty id is
    // refused even when the settings ask for no failure, and a failed start leaves the state of an
    // earlier successful one as it was.
    RunAfter(settings_.answerSeconds, [this, id = std::string(gameId), testMode, listener] {
        AdInitListener* l = listener.Get();
        if (id.empty() || settings_.start.fail) {
            const AdInitError error = id.empty() ? AdInitError::InvalidGameId : settings_.start.error;
            const std::string message = id.empty() ? "no game id was given" : settings_.start.message;
            Report("start", "failed", {}, AdName(error), l != nullptr);
            if (l) l->OnAdServiceFailed(error, message);
            return;
        }
        // State is set before the listener is called, so the listener can fetch from inside its
        // callback.
        started_ = true;
        gameId_ = id;
        testMode_ = testMode;
        Report("start", "ready", {}, {}, l != nullptr);
        if (l) l->OnAdServiceReady();
    });
}

void LocalAdService::Fetch(std::string_view placementId, AdListenerRef<AdLoadListener> listener) {
    Report("fetch", "request", placementId, {}, true);
    // Decided when answering: a start answered meanwhile counts, as it would with a remote service.
    RunAfter(settings_.answerSeconds, [this, placement = std::string(placementId), listener] {
        AdLoadListener* l = listener.Get();
        auto fail = [&](AdLoadError error, const std::string& message) {
            Report("fetch", "failed", placement, AdName(error), l != nullptr);
            if (l) l->OnAdFetchFailed(placement, error, message);
        };
        if (!started_) return fail(AdLoadError::NotStarted, "the ad service has not started");
        if (!Knows(placement)) return fail(AdLoadError::UnknownPlacement, "no placement '" + placement + "'");
        if (settings_.fetch.fail) return fail(settings_.fetch.error, settings_.fetch.message);
        const float rate = settings_.fillRate;
        // The comparison is strict: at a rate of 0.25 a draw of 0.2 fills and a draw of 0.25 does
        // not.
        const bool filled = rate >= 1.0f || (rate > 0.0f && world_.GetRandom().Value() < rate);
        if (!filled) return fail(AdLoadError::NoFill, "no ad to fill the placement");
        // A set holds a placement once, so two fetches of it before a Present still give one ad.
        fetched_.insert(placement);
        Report("fetch", "fetched", placement, {}, l != nullptr);
        if (l) l->OnAdFetched(placement);
    });
}

void LocalAdService::Present(std::string_view placementId, AdListenerRef<AdShowListener> listener) {
    Report("present", "request", placementId, {}, true);
    // Refusals are decided now, so a second Present in the same frame sees the first one's ad.
    auto refuse = [&](AdShowError error, std::string message) {
        // Even a refusal is queued, so the listener is not called from inside Present.
        RunAfter(0.0, [this, placement = std::string(placementId), error, message = std::move(message), listener] {
            AdShowListener* l = listener.Get();
            Report("present", "failed", placement, AdName(error), l != nullptr);
            if (l) l->OnAdPresentFailed(placement, error, message);
        });
    };
    if (!started_) return refuse(AdShowError::NotStarted, "the ad service has not started");
    if (presenting_) return refuse(AdShowError::AlreadyShowing, "another ad is showing");
    if (!Knows(placementId))
        return refuse(AdShowError::UnknownPlacement, "no placement '" + std::string(placementId) + "'");
    const auto found = fetched_.find(placementId);
    if (found == fetched_.end()) return refuse(AdShowError::NotReady, "no ad has been fetched for the placement");
    if (settings_.present.fail) return refuse(settings_.present.error, settings_.present.message);

    // Used up only after every refusal has been ruled out; a Present refused because another ad is
    // showing keeps its fetched ad for later.
    fetched_.erase(found);
    presenting_ = true;
    showing_ = std::string(placementId);
    showListener_ = listener;
    clickPending_ = skipPending_ = false;
    RunAfter(0.0, [this] { BeginAd(); });
}

void LocalAdService::BeginAd() {
    // Time scale and mute must be read before they are overwritten, or TakeDown would give back a
    // frozen, silent world.
    savedTimeScale_ = world_.TimeScale();
    world_.SetTimeScale(0.0f);
    savedMuted_ = false;
    if (AudioSystem* audio = world_.GetService<AudioSystem>()) {
        savedMuted_ = audio->Muted();
        audio->SetMuted(true);
    }
    // The panel's callbacks only raise flags, which Tick acts on. That way the panel is not
    // destroyed, nor the listener called, from within the panel's own callback.
    std::weak_ptr<const int> alive = alive_;
    panel_ = std::make_unique<AdInterstitial>(
        world_, showing_, testMode_,
        [this, alive] {
            if (!alive.expired()) clickPending_ = true;
        },
        [this, alive] {
            if (!alive.expired()) skipPending_ = true;
        });
    shownAt_ = world_.GetTime().realTime;
    panel_->Update(settings_.adSeconds, settings_.skipAfterSeconds <= 0.0f);
    // Scheduled before the listener hears of it: whatever the listener does, the ad goes on and ends.
    RunAfter(0.0, [this] { Tick(); });
    AdShowListener* l = showListener_.Get();
    Report("present", "started", showing_, {}, l != nullptr);
    if (l) l->OnAdPresentStarted(showing_);
}

void LocalAdService::Tick() {
    if (!presenting_) return;
    const double elapsed = world_.GetTime().realTime - shownAt_;
    const bool skippable = elapsed + TIME_SLACK >= settings_.skipAfterSeconds;
    if (panel_) panel_->Update(settings_.adSeconds - elapsed, skippable);
    if (clickPending_) {
        // Cleared before the listener runs; several clicks between two ticks count as one.
        clickPending_ = false;
        AdShowListener* l = showListener_.Get();
        Report("present", "clicked", showing_, {}, l != nullptr);
        if (l) l->OnAdPresentClicked(showing_);
        if (!presenting_) return;
    }
    // A skip press wins over the natural end when both fall in one tick. A press before the skip
    // delay has passed is dropped below, not saved up.
    if (skipPending_ && skippable) return EndAd(AdEnding::Skipped);
    skipPending_ = false;
    if (elapsed + TIME_SLACK >= settings_.adSeconds) return EndAd(AdEnding::Watched);
    // Tested after the natural end: with 5 s ads and a 3 s delay the ad ends Skipped at 3 s, but
    // with a delay of 5 s or more it ends Watched.
    if (settings_.playerSkips && skippable) return EndAd(AdEnding::Skipped);
    RunAfter(0.0, [this] { Tick(); });
}

void LocalAdService::EndAd(AdEnding ending) {
    // Placement and listener are moved to locals and the world is restored before the callback, so
    // the listener may Present the next ad at once without its state being overwritten here.
    const std::string placement = std::exchange(showing_, {});
    const AdListenerRef<AdShowListener> listener = std::exchange(showListener_, {});
    TakeDown();
    AdShowListener* l = listener.Get();
    Report("present", "ended", placement, AdName(ending), l != nullptr);
    if (l) l->OnAdPresentEnded(placement, ending);
}

void LocalAdService::TakeDown() {
    presenting_ = false;
    clickPending_ = skipPending_ = false;
    if (!panel_) return; // accepted, but its start had not come yet: nothing was changed
    panel_.reset();
    world_.SetTimeScale(savedTimeScale_);
    // The AudioSystem is looked up afresh, since it may have gone while the ad ran. A game that
    // was muted before the ad stays muted.
    if (AudioSystem* audio = world_.GetService<AudioSystem>()) audio->SetMuted(savedMuted_);
}

} // namespace eng
