/*
 * Mirrors chosen HUD rects and their texts from a snapshot taken at creation. OnCreated fills the
 * snapshot, and Refresh passes the left-handed flag to Mirror, which rewrites the live layout from
 * it. Until the snapshot exists, Mirror has nothing to move.
 */
#include "game/ui/HudLayout.h"

#include "game/ui/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

/// The same row of the alignment on the other side.
eng::TextAlignment Swapped(eng::TextAlignment a) {
    using A = eng::TextAlignment;
    switch (a) {
    case A::UpperLeft:
        return A::UpperRight;
    case A::UpperRight:
        return A::UpperLeft;
    case A::MiddleLeft:
        return A::MiddleRight;
    case A::MiddleRight:
        return A::MiddleLeft;
    case A::LowerLeft:
        return A::LowerRight;
    case A::LowerRight:
        return A::LowerLeft;
    // Centred alignments have no opposite side and stay as they are.
    default:
        return a;
    }
}

// Walks the whole subtree, storing each text's alignment as it is before any swap.
void CollectTexts(eng::Transform& t, std::vector<std::pair<eng::Ref<eng::Text>, eng::TextAlignment>>& out) {
    if (eng::Text* text = t.Object().GetComponent<eng::Text>())
        out.emplace_back(eng::Ref<eng::Text>(text), text->alignment);
    for (eng::Transform* child : t.Children())
        CollectTexts(*child, out);
}

} // namespace

void HudLayout::OnCreated() {
    // The authored layout, once: mirroring is always worked out from it, so switching back and forth never drifts.
    for (const eng::Ref<eng::UiRect>& r : mirrored) {
        eng::UiRect* rect = r.Get();
        if (rect == nullptr) continue;
        authored_.push_back({r, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition});
        CollectTexts(rect->GetTransform(), texts_);
    }
}

void HudLayout::Refresh() {
    Mirror(GameSettings::Get(GetWorld(), GameSettings::Flag::LeftHanded));
}

void HudLayout::Mirror(bool on) {
    for (const Placement& p : authored_) {
        eng::UiRect* rect = p.rect.Get();
        if (rect == nullptr) continue;
        // The authored values go back first, which is all that switching off needs and also
        // restores the y parts.
        rect->anchorMin = p.anchorMin;
        rect->anchorMax = p.anchorMax;
        rect->pivot = p.pivot;
        rect->anchoredPosition = p.anchoredPosition;
        if (!on) continue;
        // Minimum and maximum trade places as they are reflected, which keeps them in order:
        // anchors 0.7 to 0.9 become 0.1 to 0.3.
        rect->anchorMin.x = 1.0f - p.anchorMax.x;
        rect->anchorMax.x = 1.0f - p.anchorMin.x;
        rect->pivot.x = 1.0f - p.pivot.x;
        rect->anchoredPosition.x = -p.anchoredPosition.x;
    }
    for (const auto& [ref, authored] : texts_)
        if (eng::Text* text = ref.Get()) text->alignment = on ? Swapped(authored) : authored;
    mirroredNow_ = on;
}
