#pragma once

#include "engine/math/Vector2.h"

namespace eng {

/// A 2D rectangle from its corner (x, y) and its width and height, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    /// The rectangle from (xMin, yMin) to (xMax, yMax).
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // With a negative width or height, xMin/xMax (yMin/yMax) still mean the smaller and larger edge.
    constexpr float xMin() const { return width < 0.0f ? x + width : x; }              ///< Left edge.
    constexpr float xMax() const { return width < 0.0f ? x : x + width; }              ///< Right edge.
    constexpr float yMin() const { return height < 0.0f ? y + height : y; }            ///< Bottom edge.
    constexpr float yMax() const { return height < 0.0f ? y : y + height; }            ///< Top edge.
    constexpr Vector2 Position() const { return {x, y}; }                              ///< (x, y).
    constexpr Vector2 Size() const { return {width, height}; }                         ///< (width, height).
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; } ///< Middle point.

    /// True when point lies inside; the min edges count as inside and the max edges do not, so rectangles
    /// tiling a plane never both contain a point.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    /// True when the rectangles share some area (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
};

/// Exact equality of all four fields.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

} // namespace eng
