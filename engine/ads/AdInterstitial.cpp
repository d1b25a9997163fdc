/*
 * Builds and runs a full-screen ad panel out of ordinary UI objects. The constructor assembles a
 * canvas root with a clickable panel, labels and a hidden skip button, then activates and
 * announces the whole tree at once. After that, Update drives the countdown and reveals the
 * button. The objects can be destroyed from elsewhere in the meantime, so each later method checks
 * that its target still exists.
 */
#include "engine/ads/AdInterstitial.h"
#include "engine/core/ActivationHold.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace eng {

namespace {

const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

/// A child of `parent` with a rect anchored at `anchor` (parent fractions), its pivot there too.
SceneObject& Child(World& world, SceneObject& parent, std::string_view name, Vector2 anchor, Vector2 size,
                   Vector2 offset = {}) {
    SceneObject& o = world.CreateObject(std::string(name), &world.KeptScene());
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = o.AddComponent<UiRect>();
    // Anchor and pivot share one point, so the offset runs from that point of the parent to the
    // same point of the child: the skip button, at {1, 1} with {-24, -24}, keeps its corner 24
    // units in from the parent's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = offset;
    return o;
}

/// A child covering all of `parent`.
SceneObject& Cover(World& world, SceneObject& parent, std::string_view name) {
    SceneObject& o = Child(world, parent, name, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& rect = *o.GetComponent<UiRect>();
    // Anchors at opposite corners with a zero sizeDelta make the rect exactly as large as the
    // parent.
    rect.anchorMax = {1.0f, 1.0f};
    return o;
}

/// A label that lets pointers through to the panel beneath it.
Text& Label(SceneObject& o, std::string text, std::int32_t size, Color color,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

} // namespace

AdInterstitial::AdInterstitial(World& world, std::string_view placementId, bool testMode, std::function<void()> onClick,
                               std::function<void()> onSkip)
    : world_(world) {
    // Built whole before anyone sees it, then reported as one object, as a loaded template would be.
    ActivationHold hold(world_);
    SceneObject& root = world_.CreateObject(std::string(ROOT), &world_.KeptScene());
    root.AddComponent<UiRect>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = SORT_ORDER;
    canvas.referenceWidth = 1280.0f;
    canvas.referenceHeight = 720.0f;

    SceneObject& panel = Cover(world_, root, PANEL);
    panel.AddComponent<Image>().color = Color{0.06f, 0.06f, 0.09f, 1.0f};
    auto& ad = panel.AddComponent<Button>();
    ad.onClick.Add(ad, std::move(onClick));

    Label(Child(world_, root, PLACEMENT, {0.5f, 0.5f}, {1100.0f, 80.0f}, {0.0f, 40.0f}), std::string(placementId), 48,
          WHITE);
    countdown_ = &Label(Child(world_, root, COUNTDOWN, {0.5f, 0.5f}, {1100.0f, 50.0f}, {0.0f, -40.0f}), "", 28,
                        Color{0.8f, 0.8f, 0.85f, 1.0f});
    if (testMode)
        Label(Child(world_, root, TEST_MODE, {0.0f, 1.0f}, {300.0f, 40.0f}, {24.0f, -24.0f}), "Test ad", 24,
              Color{1.0f, 0.85f, 0.2f, 1.0f}, TextAlignment::MiddleLeft);

    SceneObject& skip = Child(world_, root, SKIP_BUTTON, {1.0f, 1.0f}, {160.0f, 56.0f}, {-24.0f, -24.0f});
    skip.AddComponent<Image>().color = Color{0.25f, 0.25f, 0.3f, 1.0f};
    auto& skipButton = skip.AddComponent<Button>();
    skipButton.onClick.Add(skipButton, std::move(onSkip));
    Label(Cover(world_, skip, "AdSkipLabel"), "Skip", 28, WHITE);
    skip.SetActive(false);
    skip_ = &skip;
    root_ = &root;
    // Left to its scope, the hold would last past the two calls below, to the end of the
    // constructor, so it is released first.
    hold.Release();
    world_.Activate(root);
    world_.NotifyCreated(root);
}

AdInterstitial::~AdInterstitial() {
    if (SceneObject* root = root_.Get()) world_.Destroy(*root);
}

void AdInterstitial::Update(double secondsLeft, bool skippable) {
    // Rounding up shows 3 for 2.1 seconds left, and zero or less shows 0, so no negative count
    // appears.
    if (Text* t = countdown_.Get())
        t->text = fmt::format("Ad ends in {}", secondsLeft > 0.0 ? static_cast<long long>(std::ceil(secondsLeft)) : 0);
    // One way only: a later call with `skippable` off leaves the button shown.
    if (SceneObject* skip = skip_.Get(); skip && skippable && !skip->ActiveSelf()) skip->SetActive(true);
}

bool AdInterstitial::SkipShown() const {
    const SceneObject* skip = skip_.Get();
    // Also false when a parent is inactive, not just the button itself.
    return skip && skip->ActiveInHierarchy();
}

std::string_view AdInterstitial::CountdownText() const {
    const Text* t = countdown_.Get();
    // The view points into the label's own string, so it holds only until the next Update or the
    // label's destruction.
    return t ? std::string_view(t->text) : std::string_view();
}

} // namespace eng
