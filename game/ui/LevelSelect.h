#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <vector>

/// A choice of the levels already reached (GameProgress::HighestReached): `levels` are the buttons of levels 1, 2,
/// ... in order; those beyond the highest level reached are locked (not interactable, drawn in `lockedColor` with
/// their label in `lockedTextColor`).
/// A button binds Select with its level's number, which makes it the level to play ("last-level", in the store
/// and the global variable, as SetUserPrefs writes it) and loads it; Retry plays the current one again.
class LevelSelect : public eng::Behavior {
public:
    std::vector<eng::Ref<eng::Button>> levels;
    eng::Color lockedColor{0.17f, 0.19f, 0.21f, 1.0f};
    /// The colour of a locked button's label (a Text on a child of it).
    eng::Color lockedTextColor{1.0f, 1.0f, 1.0f, 0.25f};

    template <class V> void Fields(V& v) {
        v("levels", levels);
        v("lockedColor", lockedColor);
        v("lockedTextColor", lockedTextColor);
    }
    static void Operations(eng::BindableOperations& ops) {
        ops("Select", &LevelSelect::Select);
        ops("Retry", &LevelSelect::Retry);
    }

    /// Plays `level` when it has been reached; nothing otherwise.
    void Select(std::int32_t level);
    /// Plays the level being played again from its start.
    void Retry();

    void OnCreated() override;
    /// Locks and unlocks the buttons for the progress as it is now.
    void OnEnabled() override;

private:
    struct Look {
        eng::Color image = eng::Color::white;
        eng::Color label = eng::Color::white;
    };
    std::vector<Look> authored_;
};
