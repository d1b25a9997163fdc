/*
 * Locks or opens the level buttons by the player's progress and starts the level picked. OnCreated
 * saves each button's colours before OnEnabled first paints over them, and OnEnabled restores or
 * replaces them each time the screen is enabled. Select checks the progress again itself, then
 * records it, sets the last level and loads the scene.
 */
#include "game/ui/LevelSelect.h"

#include "game/common/GameNames.h"
#include "game/ui/GameProgress.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

/// The label of a level button: a Text on one of its children.
eng::Text* LabelOf(eng::Button& button) {
    // Only direct children are searched, and the first Text found wins.
    for (eng::Transform* child : button.GetTransform().Children())
        if (auto* text = child->Object().GetComponent<eng::Text>()) return text;
    return nullptr;
}

} // namespace

void LevelSelect::OnCreated() {
    for (const eng::Ref<eng::Button>& b : levels) {
        Look look;
        if (eng::Button* button = b.Get()) {
            if (const auto* image = button->Object().GetComponent<eng::Image>()) look.image = image->color;
            if (const eng::Text* label = LabelOf(*button)) look.label = label->color;
        }
        // Added even for a missing button, so that `authored_` keeps the same indices as `levels`.
        authored_.push_back(look);
    }
}

void LevelSelect::OnEnabled() {
    const std::int32_t reached = GameProgress::HighestReached(GetWorld());
    for (std::size_t i = 0; i < levels.size() && i < authored_.size(); ++i) {
        eng::Button* button = levels[i].Get();
        if (button == nullptr) continue;
        // Index 0 is level 1: with level 3 reached, indices 0 to 2 are open.
        const bool open = static_cast<std::int32_t>(i) + 1 <= reached;
        button->interactable = open;
        if (auto* image = button->Object().GetComponent<eng::Image>())
            image->color = open ? authored_[i].image : lockedColor;
        if (eng::Text* label = LabelOf(*button)) label->color = open ? authored_[i].label : lockedTextColor;
    }
}

void LevelSelect::Select(std::int32_t level) {
    eng::World& world = GetWorld();
    // A binding can pass any number, so the range is tested here and not left to the button's
    // locked state.
    if (level < 1 || level > GameProgress::HighestReached(world)) return;
    // The record first: "last-level" is about to name an earlier level than the furthest one.
    GameProgress::RecordHighest(world);
    // Kept as a float because HighestReached reads the last level as one, from the store and from
    // the global variable alike.
    const auto value = static_cast<float>(level);
    if (auto* prefs = world.GetService<eng::PreferenceStore>()) prefs->SetFloat(GameNames::LAST_LEVEL, value);
    Tavrin::Variables::VariablesManager::SetGlobal(GameNames::LAST_LEVEL, value);
    GameProgress::StartAtNormalSpeed(world);
    if (auto* scenes = world.GetService<eng::SceneManager>()) (void)scenes->LoadScene("Level_" + std::to_string(level));
}

void LevelSelect::Retry() {
    GameProgress::ReloadLevel(GetWorld());
}
