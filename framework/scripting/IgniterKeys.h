#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterRules.h"

#include "engine/core/Fields.h"
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace eng {
class Input;
} // namespace eng

namespace Tavrin::Core {

/// The mouse buttons of the mouse-button igniters, by their key codes.
enum class IgniterMouseButton : std::int32_t { Left = 323, Right = 324, Middle = 325 };

/// Base of the igniters that read the keyboard and mouse once per frame (the Input phase has run by then). They
/// fire with their own object as invoker.
class IgniterInput : public Igniter {
public:
    void OnUpdate() override;

protected:
    /// This frame's input; not called without an Input service.
    virtual void Frame(const eng::Input& input) = 0;
    /// Now on the clock `mode` names, in seconds.
    float Now(TimeMode mode) const;
};

/// Fires when `keyCode` goes down this frame.
class IgniterKeyDown : public IgniterInput {
public:
    eng::KeyCode keyCode = eng::KeyCode::Space;
    template <class V> void Fields(V& v) { v("keyCode", keyCode); }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires when `keyCode` goes up this frame.
class IgniterKeyUp : public IgniterInput {
public:
    eng::KeyCode keyCode = eng::KeyCode::Space;
    template <class V> void Fields(V& v) { v("keyCode", keyCode); }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires in every frame in which `key` is held.
class IgniterWhileKeyDown : public IgniterInput {
public:
    eng::KeyCode key = eng::KeyCode::Space;
    template <class V> void Fields(V& v) { v("key", key); }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires when `keyCode` is held longer than holdTime, on its release or at the timeout (KeyHoldRule).
class IgniterKeyHold : public IgniterInput {
public:
    eng::KeyCode keyCode = eng::KeyCode::Space;
    TimeMode timeMode = TimeMode::Game;
    KeyHoldRule hold;

    template <class V> void Fields(V& v) {
        v("keyCode", keyCode);
        v("holdTime", hold.holdTime);
        v("timeMode", timeMode);
        v("execute", hold.execute);
    }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires when the mouse button goes down this frame.
class IgniterMouseDown : public IgniterInput {
public:
    IgniterMouseButton mouseButton = IgniterMouseButton::Left;
    template <class V> void Fields(V& v) { v("mouseButton", mouseButton); }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires when the mouse button goes up this frame.
class IgniterMouseUp : public IgniterInput {
public:
    IgniterMouseButton mouseButton = IgniterMouseButton::Left;
    template <class V> void Fields(V& v) { v("mouseButton", mouseButton); }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires in every frame in which the mouse button is held.
class IgniterWhileMouseDown : public IgniterInput {
public:
    IgniterMouseButton mouseButton = IgniterMouseButton::Left;
    template <class V> void Fields(V& v) { v("mouseButton", mouseButton); }

protected:
    void Frame(const eng::Input& input) override;
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::IgniterMouseButton>();
