#pragma once

#include "framework/scripting/RememberBase.h"

#include <any>
#include <cstdint>
#include <string_view>

namespace Tavrin::Core {

/// Keeps whether its object is active, inactive or destroyed through a save and a load. Its state follows the
/// object's own active flag, and a load switches the object on or off, or destroys it, as it was saved.
class RememberActive : public RememberBase {
public:
    enum class State : std::int32_t { Active = 0, Inactive = 1, Destroyed = 2 };

    /// The saved record.
    struct Memory {
        static constexpr std::string_view RECORD_NAME = "RememberActive.Memory";
        State state = State::Active;
        template <class V> void Fields(V& v) { v("state", state); }
    };

    /// Whether the object was active when the component was made; a reset returns it to that.
    bool defaultState = false;
    State state = State::Active;

    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<Memory>(); }
    std::any GetSaveData() override { return Memory{state}; }
    /// Active or inactive as the object was made.
    void ResetData() override;
    /// Switches the object on or off, or destroys it; records of another kind are ignored, and so is any once
    /// the component is destroyed.
    void OnLoad(const std::any& generic) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Track();
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::RememberActive::State>();
