#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/variables/Boxed.h"
#include "framework/variables/VariableProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin::Core {

/// Executes its trigger, with its own object as invoker, whenever the referenced variable changes: a global
/// variable by name, a local variable on the object the reference resolves to (for its own object), or any
/// change of the referenced list.
class IgniterVariable : public Igniter {
public:
    Variables::VariableProperty variable;

    /// Subscribes to the variable's change notification.
    void OnFirstFrame() override;
    /// Removes the subscription.
    void OnDestroyed() override;

    template <class V> void Fields(V& v) { v("variable", variable); }

private:
    void OnVariableChanged(std::string_view name);
    void OnListChanged(std::int32_t index, const Variables::Boxed& previous, const Variables::Boxed& next);

    enum class Listening { None, Global, Local, List };
    Listening listening_ = Listening::None;
    std::string name_;
    /// The instance number of the object listened to (0: none); the object may be gone when the igniter goes.
    std::uint64_t objectId_ = 0;
};

} // namespace Tavrin::Core
