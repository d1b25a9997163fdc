/*
 * Sends the message text to the log method that matches the chosen level, then finishes in the
 * same call.
 */
#include "framework/core/ActionDebugMessage.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionDebugMessage::LogType>() {
    static const EnumInfo info{"ActionDebugMessage.LogType", {{"NORMAL", 0}, {"WARNING", 1}, {"ERROR", 2}}};
    return info;
}

namespace Tavrin::Core {

bool ActionDebugMessage::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    eng::Log& log = GetWorld().GetLog();
    const std::string_view text = message;
    // There is no default case: a level outside 0 to 2 writes nothing, and the action still
    // reports that it has finished.
    switch (logType) {
    case LogType::NORMAL:
        log.Info(text);
        break;
    case LogType::WARNING:
        log.Warning(text);
        break;
    case LogType::ERROR:
        log.Error(text);
        break;
    }
    return true;
}

} // namespace Tavrin::Core
