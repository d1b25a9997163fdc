#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterKeys.h"
#include "framework/scripting/IgniterRules.h"
#include "framework/variables/VariableProperty.h"

#include "engine/graphics/VisibilityHandler.h"
#include "engine/input/KeyCode.h"
#include "engine/pointer/ScenePointerHandlers.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>

namespace Tavrin::Core {

/// The pointer buttons of the pointer igniters: left 0, right 1, middle 2.
enum class IgniterPointerButton : std::int32_t { Left = 0, Right = 1, Middle = 2 };

/// Fires when the mouse pointer comes over the object's collider.
class IgniterMouseEnter : public Igniter, public eng::IScenePointerEnterHandler {
public:
    void OnScenePointerEnter(const eng::ScenePointerData& data) override;
};

/// Fires when the mouse pointer leaves the object's collider.
class IgniterMouseExit : public Igniter, public eng::IScenePointerExitHandler {
public:
    void OnScenePointerExit(const eng::ScenePointerData& data) override;
};

/// Fires when `keyCode` goes down while the pointer is over the object's collider.
class IgniterHoverPressKey : public IgniterInput,
                             public eng::IScenePointerEnterHandler,
                             public eng::IScenePointerExitHandler {
public:
    eng::KeyCode keyCode = eng::KeyCode::E;
    bool isMouseOver = false;

    void OnScenePointerEnter(const eng::ScenePointerData& data) override;
    void OnScenePointerExit(const eng::ScenePointerData& data) override;

    template <class V> void Fields(V& v) { v("keyCode", keyCode); }

protected:
    void Frame(const eng::Input& input) override;
};

/// The key-hold rule counted only while the pointer is over the object's collider; leaving cancels the press.
class IgniterHoverHoldKey : public IgniterInput,
                            public eng::IScenePointerEnterHandler,
                            public eng::IScenePointerExitHandler {
public:
    eng::KeyCode keyCode = eng::KeyCode::E;
    TimeMode timeMode = TimeMode::Game;
    KeyHoldRule hold;
    bool isMouseOver = false;

    void OnScenePointerEnter(const eng::ScenePointerData& data) override;
    void OnScenePointerExit(const eng::ScenePointerData& data) override;

    template <class V> void Fields(V& v) {
        v("keyCode", keyCode);
        v("holdTime", hold.holdTime);
        v("timeMode", timeMode);
        v("execute", hold.execute);
    }

protected:
    void Frame(const eng::Input& input) override;
};

/// Fires when `key` goes up and the main camera's ray through the pointer hits a collider of its own object,
/// after writing the hit object into storeCollider (read for its own object).
class IgniterCursorRaycast : public IgniterInput {
public:
    eng::KeyCode key = eng::KeyCode::MouseLeft;
    Variables::VariableProperty storeCollider;

    template <class V> void Fields(V& v) {
        v("key", key);
        v("storeCollider", storeCollider);
    }

protected:
    void Frame(const eng::Input& input) override;
};

/// Base of the click igniters: a pointer click of `Button` on the object, filtered by the click rule.
class IgniterMouseClick : public Igniter, public eng::IScenePointerClickHandler {
public:
    ClickRule click;

    void OnFirstFrame() override { TouchEventSystem(); }
    void OnScenePointerClick(const eng::ScenePointerData& data) override;

    template <class V> void Fields(V& v) { v("clickType", click.clickType); }

protected:
    explicit IgniterMouseClick(int button) : button_(button) {}

private:
    int button_;
};

class IgniterMouseLeftClick : public IgniterMouseClick {
public:
    IgniterMouseLeftClick() : IgniterMouseClick(0) {}
};
class IgniterMouseRightClick : public IgniterMouseClick {
public:
    IgniterMouseRightClick() : IgniterMouseClick(1) {}
};
class IgniterMouseMiddleClick : public IgniterMouseClick {
public:
    IgniterMouseMiddleClick() : IgniterMouseClick(2) {}
};

/// Base of the pointer-hold igniters: a press of the igniter's button on the object held longer than holdTime
/// (PointerHoldRule, on the scaled game clock).
class IgniterMouseHold : public Igniter,
                         public eng::IScenePointerDownHandler,
                         public eng::IScenePointerUpHandler,
                         public eng::IScenePointerExitHandler {
public:
    PointerHoldRule hold;

    void OnFirstFrame() override { TouchEventSystem(); }
    void OnScenePointerDown(const eng::ScenePointerData& data) override;
    void OnScenePointerUp(const eng::ScenePointerData& data) override;
    void OnScenePointerExit(const eng::ScenePointerData& data) override;
    void OnUpdate() override;

    template <class V> void Fields(V& v) {
        v("holdTime", hold.holdTime);
        v("execute", hold.execute);
    }

protected:
    explicit IgniterMouseHold(int button) : button_(button) {}

private:
    float Now() const;
    int button_;
};

class IgniterMouseHoldLeft : public IgniterMouseHold {
public:
    IgniterMouseHoldLeft() : IgniterMouseHold(0) {}
};
class IgniterMouseHoldRight : public IgniterMouseHold {
public:
    IgniterMouseHoldRight() : IgniterMouseHold(1) {}
};
class IgniterMouseHoldMiddle : public IgniterMouseHold {
public:
    IgniterMouseHoldMiddle() : IgniterMouseHold(2) {}
};

/// Fires on a pointer click with `mouseButton` on the object, after writing the world position the pointer's
/// ray hits now into storeWorldPosition (read for its own object).
class IgniterRaycastMousePosition : public Igniter, public eng::IScenePointerClickHandler {
public:
    void OnFirstFrame() override { TouchEventSystem(); }
    IgniterPointerButton mouseButton = IgniterPointerButton::Left;
    Variables::VariableProperty storeWorldPosition;

    void OnScenePointerClick(const eng::ScenePointerData& data) override;

    template <class V> void Fields(V& v) {
        v("mouseButton", mouseButton);
        v("storeWorldPosition", storeWorldPosition);
    }
};

/// Fires when a pointer comes over the object: a UI element it carries, or its collider.
class IgniterOnMouseEnterUI : public Igniter, public eng::IPointerEnterHandler, public eng::IScenePointerEnterHandler {
public:
    void OnFirstFrame() override { TouchEventSystem(); }
    void OnPointerEnter(const eng::PointerEventData&) override { ExecuteTrigger(); }
    void OnScenePointerEnter(const eng::ScenePointerData&) override { ExecuteTrigger(); }
};

/// Fires when a pointer leaves the object: a UI element it carries, or its collider.
class IgniterOnMouseExitUI : public Igniter, public eng::IPointerExitHandler, public eng::IScenePointerExitHandler {
public:
    void OnFirstFrame() override { TouchEventSystem(); }
    void OnPointerExit(const eng::PointerEventData&) override { ExecuteTrigger(); }
    void OnScenePointerExit(const eng::ScenePointerData&) override { ExecuteTrigger(); }
};

/// Fires when the object's renderer comes into view of a camera.
class IgniterVisible : public Igniter, public eng::IVisibilityHandler {
public:
    void OnEnteredView() override { ExecuteTrigger(); }
};

/// Fires when the object's renderer is in no camera's view any more.
class IgniterInvisible : public Igniter, public eng::IVisibilityHandler {
public:
    void OnLeftView() override { ExecuteTrigger(); }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::IgniterPointerButton>();
