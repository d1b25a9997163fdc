#pragma once

#include "engine/math/Rect.h"

#include <functional>
#include <optional>
#include <string_view>

namespace eng {

/// Where a UI object is on the screen and, for sliders and sticks, how to operate it. Input scripts and bots
/// resolve names of UI objects to this, so they press, drag and hold through the same pointer events a
/// player makes.
struct WidgetInfo {
    Rect screenRect;          ///< pixels, top-left origin: x, y is the top left corner, height grows downwards
    float minValue = 0.0f;    ///< a slider's value at the left (horizontal) or bottom (vertical) end of its track
    float maxValue = 1.0f;    ///< a slider's value at the other end
    float value = 0.0f;       ///< a slider's current value, where its handle is
    bool horizontal = true;   ///< a slider's direction
    float stickRadius = 0.0f; ///< a stick's full deflection in pixels; 0 means half the rect's smaller side
};

/// Finds a UI object by name; none when no such object is on the screen.
using WidgetLocator = std::function<std::optional<WidgetInfo>(std::string_view name)>;

/// The middle of the widget's rect, in pixels: where a press lands and where a stick rests.
Vector2 WidgetCentre(const WidgetInfo& widget);

/// The point of a slider's track that stands for `value` (clamped to the slider's range), on the track's centre
/// line. Horizontal sliders grow to the right, vertical ones upwards (towards smaller pixel y). A slider whose
/// range is empty or NaN puts every value at its minimum end.
Vector2 SliderPoint(const WidgetInfo& widget, float value);

/// Where a stick's handle is at `deflection` (x right, y up, each clamped to [-1, 1]): its centre moved by the
/// deflection times the stick's radius, with y flipped to pixel space.
Vector2 StickPoint(const WidgetInfo& widget, Vector2 deflection);

} // namespace eng
