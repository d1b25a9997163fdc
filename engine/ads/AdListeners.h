#pragma once

#include "engine/ads/AdErrors.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <type_traits>

namespace eng {

/// Hears how starting the ad service went: exactly one of the two, in a later frame.
class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnAdServiceReady() = 0;
    virtual void OnAdServiceFailed(AdInitError error, std::string_view message) = 0;
};

/// Hears how fetching an ad for a placement went: exactly one of the two, in a later frame.
class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdFetched(std::string_view placementId) = 0;
    virtual void OnAdFetchFailed(std::string_view placementId, AdLoadError error, std::string_view message) = 0;
};

/// Hears a presented ad: either one failure, or a start, any number of clicks and one end, each in a later frame.
class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnAdPresentFailed(std::string_view placementId, AdShowError error, std::string_view message) = 0;
    virtual void OnAdPresentStarted(std::string_view placementId) = 0;
    virtual void OnAdPresentClicked(std::string_view placementId) = 0;
    virtual void OnAdPresentEnded(std::string_view placementId, AdEnding ending) = 0;
};

/// A listener that is a component, held weakly: answers that arrive after the component was destroyed (its scene
/// unloaded, say) reach nobody.
template <class L> class AdListenerRef {
public:
    AdListenerRef() = default;
    template <class C>
    requires(std::is_base_of_v<Component, C>&& std::is_base_of_v<L, C>) AdListenerRef(C& component)
        : owner_(static_cast<Component*>(&component)), listener_(&component) {}

    /// The listener, or null once its component is destroyed (and for an empty handle).
    L* Get() const { return owner_ ? listener_ : nullptr; }

private:
    Ref<Component> owner_;
    L* listener_ = nullptr;
};

} // namespace eng
