/*
 * Turns a widget's screen rect into the pixel to press or drag to: its centre, a slider's point
 * for a value, or a stick's handle for a deflection. The functions change nothing and depend only
 * on their arguments.
 */
#include "engine/input/WidgetInfo.h"

namespace eng {

namespace {
float Clamp(float v, float lo, float hi) {
    // Written out so a NaN falls to `lo`: the comparison is false for it.
    return v > lo ? (v < hi ? v : hi) : lo;
}
} // namespace

Vector2 WidgetCentre(const WidgetInfo& widget) {
    return widget.screenRect.Center();
}

Vector2 SliderPoint(const WidgetInfo& widget, float value) {
    const Rect& r = widget.screenRect;
    const float range = widget.maxValue - widget.minValue;
    // Both comparisons are false for a zero or NaN range, so neither is divided by. A reversed
    // range works: from 10 to 0, value 8 gives -2 / -10 = 0.2.
    const float t = range > 0.0f || range < 0.0f ? Clamp((value - widget.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const Vector2 c = r.Center();
    if (widget.horizontal) return {r.xMin() + t * (r.xMax() - r.xMin()), c.y};
    return {c.x, r.yMax() - t * (r.yMax() - r.yMin())};
}

Vector2 StickPoint(const WidgetInfo& widget, Vector2 deflection) {
    const Rect& r = widget.screenRect;
    float radius = widget.stickRadius;
    // Negated so that a NaN radius takes the fallback as well.
    if (!(radius > 0.0f)) {
        const float w = r.xMax() - r.xMin();
        const float h = r.yMax() - r.yMin();
        radius = (w < h ? w : h) * 0.5f;
    }
    const Vector2 c = r.Center();
    return {c.x + Clamp(deflection.x, -1.0f, 1.0f) * radius, c.y - Clamp(deflection.y, -1.0f, 1.0f) * radius};
}

} // namespace eng
