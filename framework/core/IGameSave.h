#pragma once

#include "framework/core/SaveRecord.h"

#include <any>
#include <string>

namespace Tavrin::Core {

/// Contract of an object whose state takes part in saving and loading. Records travel as `std::any`: an
/// empty one means "none".
class IGameSave {
public:
    virtual ~IGameSave() = default;

    /// Key of the object's record, unique in the game ("variables:global").
    virtual std::string GetUniqueName() = 0;
    /// Type of the record that GetSaveData gives and OnLoad takes: how it is written and read back
    /// (`SaveRecordType::Of<Record>()`).
    virtual const SaveRecordType& GetSaveDataType() = 0;
    /// The object's current record; empty means nothing to save. It must hold GetSaveDataType's type.
    virtual std::any GetSaveData() = 0;
    /// Returns the object to its authored start state.
    virtual void ResetData() = 0;
    /// Applies a record read back from storage or kept in memory.
    virtual void OnLoad(const std::any& generic) = 0;

protected:
    IGameSave() = default;
    IGameSave(const IGameSave&) = default;
    IGameSave& operator=(const IGameSave&) = default;
};

} // namespace Tavrin::Core
