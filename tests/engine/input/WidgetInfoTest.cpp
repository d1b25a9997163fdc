#include "engine/input/WidgetInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using eng::Rect;
using eng::Vector2;
using eng::WidgetInfo;

// A 200x20 track whose top left corner is at (100, 50): its centre line is y = 60.
WidgetInfo Slider(float minValue, float maxValue, bool horizontal = true) {
    WidgetInfo w;
    w.screenRect = horizontal ? Rect(100, 50, 200, 20) : Rect(100, 50, 20, 200);
    w.minValue = minValue;
    w.maxValue = maxValue;
    w.horizontal = horizontal;
    return w;
}

TEST(WidgetInfo, SliderPointsAlongTheTrack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        WidgetInfo widget;
        float value;
        Vector2 expected;
    };
    const Case cases[] = {
        {Slider(0, 100), 0, {100, 60}},
        {Slider(0, 100), 25, {150, 60}},
        {Slider(0, 100), 100, {300, 60}},
        {Slider(0, 100), 150, {300, 60}}, // clamped to the track's ends
        {Slider(0, 100), -5, {100, 60}},
        {Slider(0, 100), nan, {100, 60}},
        {Slider(10, 10), 10, {100, 60}}, // empty range: the minimum end
        {Slider(100, 0), 25, {250, 60}}, // reversed range
        // Vertical tracks grow upwards, towards smaller pixel y: the minimum is at the bottom edge.
        {Slider(0, 100, false), 0, {110, 250}},
        {Slider(0, 100, false), 25, {110, 200}},
        {Slider(0, 100, false), 100, {110, 50}},
    };
    for (const Case& c : cases) {
        const Vector2 p = eng::SliderPoint(c.widget, c.value);
        EXPECT_EQ(p.x, c.expected.x) << c.value;
        EXPECT_EQ(p.y, c.expected.y) << c.value;
    }
}

TEST(WidgetInfo, StickPointsFlipYAndClampTheDeflection) {
    WidgetInfo stick;
    stick.screenRect = Rect(0, 400, 200, 100); // centre (100, 450); default radius 50
    struct Case {
        float radius;
        Vector2 deflection;
        Vector2 expected;
    };
    const Case cases[] = {
        {0, {0, 0}, {100, 450}},  {0, {1, 0}, {150, 450}},  {0, {0, 1}, {100, 400}},
        {0, {-1, -1}, {50, 500}}, {0, {3, -2}, {150, 500}}, {80, {0.5f, 0.5f}, {140, 410}},
    };
    for (const Case& c : cases) {
        stick.stickRadius = c.radius;
        const Vector2 p = eng::StickPoint(stick, c.deflection);
        EXPECT_EQ(p.x, c.expected.x) << c.deflection.x << "," << c.deflection.y;
        EXPECT_EQ(p.y, c.expected.y) << c.deflection.x << "," << c.deflection.y;
    }
    EXPECT_EQ(eng::WidgetCentre(stick).x, 100);
    EXPECT_EQ(eng::WidgetCentre(stick).y, 450);
}

} // namespace
