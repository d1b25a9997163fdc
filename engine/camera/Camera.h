#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace eng {

class World;

/// Lists a Rect's members as scene-file keys x, y, width and height (the math type has no Fields of its own).
struct RectFields {
    Rect& rect;
    template <class V> void Fields(V& v) {
        v("x", rect.x);
        v("y", rect.y);
        v("width", rect.width);
        v("height", rect.height);
    }
};

/// A view into the world from its object's pose, looking along the transform's +z with +y up (left-handed).
///
/// Spaces: camera space is the camera's own axes at unit scale (x right, y up, +z the view direction; the
/// object's scale is ignored). Viewport points run 0..1 across the camera's rect, (0, 0) at its bottom-left.
/// Screen points are pixels with the origin at the BOTTOM-LEFT corner of the screen, y up; the input layer's
/// top-left pixels convert with InputToScreenPoint (ScreenSpace.h). A point's z in either is its distance along
/// the view axis (camera-space z). The screen size comes from the World's Screen service (1280 x 720 without).
///
/// Nothing is cached: every query reads the transform, the fields and the screen at the moment of the call. A
/// camera rig drives a rendering camera simply by setting its Transform's pose and `fieldOfView` (after the late
/// updates); the next query and the next drawn frame see it.
///
/// While enabled it is listed in the World's CameraRegistry, when there is one.
class Camera : public Behavior {
public:
    float fieldOfView = 60.0f;         ///< full vertical angle in degrees (perspective)
    float nearClipPlane = 0.3f;        ///< world units along the view axis
    float farClipPlane = 1000.0f;      ///< world units along the view axis
    float depth = 0.0f;                ///< the enabled camera of highest depth is the one shown
    bool orthographic = false;         ///< parallel projection instead of perspective
    float orthographicSize = 5.0f;     ///< half the view's height in world units (orthographic)
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; ///< viewport on the screen, normalised (0..1, bottom-left origin)
    int cullingMask = -1;              ///< layers the camera draws: bit n for layer n; every layer by default

    template <class V> void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        RectFields r{rect};
        v("rect", r);
        v("cullingMask", cullingMask);
    }

    /// The first enabled camera on an active object tagged "MainCamera", objects in hierarchy order; null if none.
    static Camera* Main(World& world);

    /// The viewport in screen pixels: `rect` clipped to 0..1 and scaled by the screen size.
    Rect PixelRect() const;
    /// Width over height of the pixel rect; 1 when the rect has no height.
    float Aspect() const;

    /// Camera space to OpenGL clip space (see Matrix4x4::Perspective and Orthographic).
    Matrix4x4 ProjectionMatrix() const;
    /// World space to camera space: the inverse of the camera's pose without scale.
    Matrix4x4 WorldToCameraMatrix() const;
    /// Camera space to world space.
    Matrix4x4 CameraToWorldMatrix() const;

    /// A world point as a viewport point; z is the distance along the view axis (negative behind the camera).
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    /// A world point as a screen point (pixels, bottom-left origin); z as above.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    /// The world point at viewport (x, y) and distance z along the view axis.
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    /// The world point at screen pixel (x, y) (bottom-left origin) and distance z along the view axis.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

    /// The ray through viewport (x, y) (z ignored): it starts on the near plane and points away from the camera
    /// (along the view axis when orthographic).
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    /// The same for a screen pixel (bottom-left origin).
    Ray ScreenPointToRay(Vector3 screenPoint) const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// Half the view's width and height at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;
};

} // namespace eng
