#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace eng {

class AudioClip;
class AudioSource;

/// What happened to a voice.
enum class AudioEventKind {
    Play,    ///< a source's main voice started (Play, or playOnAwake)
    Stop,    ///< a voice stopped: Stop, the end of a non-looping clip, the source switched off or destroyed
    Pause,   ///< a voice was paused with its source
    Resume,  ///< a paused voice went on
    OneShot, ///< an extra voice started by PlayOneShot
};

/// "play", "stop", "pause", "resume" or "oneshot".
std::string_view AudioEventKindName(AudioEventKind kind);

/// One sound being played: a source's main clip or one of its one-shots, with the parameters a mixer needs.
/// Values are taken from the source when the voice list is built (once per frame) or when the event happens.
struct Voice {
    /// Unique in one AudioSystem, never reused; a restarted main voice gets a new one.
    std::uint64_t id = 0;
    /// The playing source; empty once it is destroyed.
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    bool oneShot = false;
    /// Wraps at the clip's end (main voices only).
    bool loop = false;
    bool paused = false;
    /// Seconds into the clip.
    double time = 0.0;
    /// Linear gain, at least 0: the source's volume clamped to [0, 1] (times a one-shot's scale), 0 when muted.
    float volume = 1.0f;
    /// Playback rate: 2 plays twice as fast and an octave higher.
    float pitch = 1.0f;
    /// 0 plays flat (2D), 1 fully positioned (3D).
    float spatialBlend = 0.0f;
    /// Distances (world units) over which a positioned voice fades.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    /// The source's world position.
    Vector3 position;
};

/// Where sound is heard from: the AudioListener's transform.
struct ListenerPose {
    /// False when no listener is enabled; positioned voices are then heard from the origin.
    bool present = false;
    Vector3 position;
    Quaternion rotation;
};

/// Where voices go: a device mixer, or a recorder for tests and headless runs. Told of every voice event as it
/// happens, and handed the whole voice list once per frame, so a mixer running on its own thread can copy the
/// list and pull samples from the clips without ever touching the sources.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A voice changed state; `source` is the source it belongs to (during a stop it may be being destroyed).
    virtual void OnVoiceEvent(AudioEventKind kind, const Voice& voice, const AudioSource& source) = 0;
    /// Every live voice with its current parameters and position, at the end of each frame.
    virtual void OnFrame(std::span<const Voice> voices, const ListenerPose& listener) = 0;
};

} // namespace eng
