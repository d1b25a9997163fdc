#pragma once

#include "framework/variables/GlobalID.h"

#include "framework/core/IGameSave.h"

#include <string>

namespace Tavrin::Core {

/// Base of the components that keep a scene object's state through a save and a load, under their gid.
class RememberBase : public Variables::GlobalID, public IGameSave {
public:
    /// Set when the component is destroyed; a record arriving afterwards is ignored.
    bool isDestroyed = false;

    std::string GetUniqueName() override { return gid; }

    /// Registers with the save/load manager, which hands over any record already there for the gid.
    void OnFirstFrame() override;
    /// Sets isDestroyed and hands the last state to the save/load manager for later saves.
    void OnDestroyed() override;

protected:
    RememberBase() = default;
    /// Whether the game runs on: not quitting.
    bool Running() const;
};

} // namespace Tavrin::Core
