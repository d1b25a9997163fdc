#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {

class SceneObject;
class Text;
class World;

/// The full-screen panel shown over the game while a local ad runs: UI objects in the kept scene under a canvas
/// above every other, so the renderer draws it and the PointerDispatcher hits it like any other UI, headless or in
/// a window. It shows the placement, a countdown and, once the ad may be skipped, a skip control.
class AdInterstitial {
public:
    /// Object names, for input scripts and tests.
    static constexpr std::string_view ROOT = "AdInterstitial";
    static constexpr std::string_view PANEL = "AdPanel"; ///< the ad itself: a press on it is a click on the ad
    static constexpr std::string_view PLACEMENT = "AdPlacement";
    static constexpr std::string_view COUNTDOWN = "AdCountdown";
    static constexpr std::string_view TEST_MODE = "AdTestMode"; ///< only for test ads
    static constexpr std::string_view SKIP_BUTTON = "AdSkipButton";
    /// Above any canvas a scene is expected to have.
    static constexpr std::int32_t SORT_ORDER = 32000;

    /// Builds the panel in `world`'s kept scene, reported to the World's observers as one new object. `onClick`
    /// runs when the ad is pressed, `onSkip` when the skip control is (both in the UI pointer phase).
    AdInterstitial(World& world, std::string_view placementId, bool testMode, std::function<void()> onClick,
                   std::function<void()> onSkip);
    /// Destroys the panel, if it still exists.
    ~AdInterstitial();
    AdInterstitial(const AdInterstitial&) = delete;
    AdInterstitial& operator=(const AdInterstitial&) = delete;

    /// Shows `secondsLeft` rounded up, and the skip control from the first call with `skippable` on.
    void Update(double secondsLeft, bool skippable);
    /// Whether the skip control is shown.
    bool SkipShown() const;
    /// The countdown's text, as shown ("Ad ends in 3").
    std::string_view CountdownText() const;

private:
    World& world_;
    Ref<SceneObject> root_;
    Ref<SceneObject> skip_;
    Ref<Text> countdown_;
};

} // namespace eng
