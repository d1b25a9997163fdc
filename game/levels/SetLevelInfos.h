#pragma once

#include "framework/core/IAction.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tavrin::Core {

/// Fills the level screen: half a second of game time after it runs, switches on the screen's "LevelText" and
/// "PlayButton" (or, past the last level, "StartFromBeginning") and puts the mission text of the last level
/// reached into the local "level-info" of parentInfoObject. The list goes on at once.
class SetLevelInfos : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Mission texts by level number, as the game ships them.
    static constexpr std::array<std::string_view, 9> gameInfos{
        "Level 0, this shouldnt be visible",
        "A zombie is trying to eat an innocent girl.\nKill her before she eats",
        "Kill the zombie on the roof before he kills the guy",
        "We have a very important soldier on the roof.\nA zombie is trying to kill him, but he'll jump from the "
        "building and die if he tries to catch him.\nSave him before he jumps",
        "2 zombies are approaching to innocent people, kill them before they do",
        "Kill 3 zombies before the guy jumps from the building",
        "Kill the zombie before it reaches to the explosives",
        "Kill 4 zombies before they reach out to the girl",
        "Congratulations, you've finished all levels!\nIf you want to start from beginning click the button below"};

    /// Owns the local String "level-info" that the level screen shows.
    eng::Ref<eng::SceneObject> parentInfoObject;
    /// The level screen; its direct children "LevelText", "PlayButton" and "StartFromBeginning" are switched on.
    eng::Ref<eng::SceneObject> uiCanvas;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// "last-level" truncated toward zero (see LastLevelNumber).
    std::int32_t getLastLevel() const;

    template <class V> void Fields(V& v) {
        v("parentInfoObject", parentInfoObject);
        v("uiCanvas", uiCanvas);
    }
};

} // namespace Tavrin::Core
