#pragma once

#include "engine/ads/AdListeners.h"
#include "engine/core/Event.h"

#include <string_view>

namespace eng {

/// One request made of the ad service, or one answer it delivered, as observers (the trace) see it.
struct AdActivity {
    std::string_view operation; ///< "start", "fetch" or "present"
    /// "request" for the call itself; for answers "ready" or "failed" (start), "fetched" or "failed" (fetch),
    /// "failed", "started", "clicked" or "ended" (present).
    std::string_view step;
    std::string_view placementId; ///< empty for "start"
    /// The error's name for "failed", the ending's ("WATCHED", "SKIPPED") for "ended", the game id for a start
    /// request; else empty.
    std::string_view outcome;
    bool delivered = true; ///< for answers: false when the listener was destroyed before it arrived
};

/// The advertising service the game shows interstitials through: start it once with the account's game id, fetch
/// an ad for a placement, present the fetched ad. Every answer is delivered in step 2 of a later frame (the
/// World's main-thread queue), never inside the call that asked. Found as the World's AdService service.
class AdService {
public:
    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService() = default;

    /// Starts the service for `gameId` (test ads only with `testMode`); `listener` hears ready or failed.
    virtual void StartService(std::string_view gameId, bool testMode, AdListenerRef<AdInitListener> listener) = 0;
    /// Fetches an ad for `placementId`; `listener` hears fetched or failed.
    virtual void Fetch(std::string_view placementId, AdListenerRef<AdLoadListener> listener) = 0;
    /// Presents the ad fetched for `placementId` over the game, which is paused (time scale 0) and silent while it
    /// shows; `listener` hears a failure, or the start, clicks and the end.
    virtual void Present(std::string_view placementId, AdListenerRef<AdShowListener> listener) = 0;

    /// Raised for every request (when it is made) and every answer (just before the listener hears it).
    Event<const AdActivity&> activity;
};

} // namespace eng
