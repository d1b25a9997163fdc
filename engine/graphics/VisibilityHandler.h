#pragma once

namespace eng {

/// A component on the object of a ShapeRenderer that implements this hears, from the World's RendererVisibility,
/// when what the renderer draws comes into the view of an enabled camera and when it is in none any more.
/// Behaviours hear it only while active and enabled. Both default to nothing, so a component takes the one it
/// needs.
class IVisibilityHandler {
public:
    virtual ~IVisibilityHandler() = default;
    /// The renderer is now inside the view of at least one enabled camera (it was in none at the last evaluation).
    virtual void OnEnteredView() {}
    /// The renderer is in no enabled camera's view any more: it left every view, or it was switched off.
    virtual void OnLeftView() {}
};

} // namespace eng
