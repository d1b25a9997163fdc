/*
 * Gives each audio event kind a short fixed lowercase name.
 */
#include "engine/audio/AudioBackend.h"

namespace eng {

std::string_view AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
    case AudioEventKind::Play:
        return "play";
    case AudioEventKind::Stop:
        return "stop";
    case AudioEventKind::Pause:
        return "pause";
    case AudioEventKind::Resume:
        return "resume";
    case AudioEventKind::OneShot:
        return "oneshot";
    }
    // Reached when the value matches no enumerator, such as an integer cast to the enum.
    return "?";
}

} // namespace eng
