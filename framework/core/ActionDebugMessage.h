#pragma once

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <string>

namespace Tavrin::Core {

/// Writes `message` to the World's log at the chosen level, as it is (the log line is the text).
class ActionDebugMessage : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Level of the line.
    enum class LogType { NORMAL = 0, WARNING = 1, ERROR = 2 };

    LogType logType = LogType::NORMAL;
    std::string message = "debug message";

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("logType", logType);
        v("message", message);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionDebugMessage::LogType>();
