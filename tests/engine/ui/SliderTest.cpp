/*
 * Drives a slider with queued pointer events and checks the value it takes, the changes it raises,
 * the anchors of its handle and what input scripts learn about it. The press, drag and release
 * helpers each queue one event and then run a frame, because an event reaches the slider only
 * while a frame runs. Points come from a fixed 400-pixel track starting at pixel 100, so a
 * fraction of the track translates directly into an expected value. Sliders built within one test
 * report into the same list of changes.
 */
#include "engine/ui/Slider.h"

#include "engine/input/WidgetInfo.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::PointerKind;
using eng::Slider;
using Dir = eng::Slider::Direction;

class SliderTest : public test::UiFixture {
protected:
    SliderTest() : canvas(MakeCanvas("Canvas")) {}

    /// A slider over (100, 100) to (500, 140) when horizontal, (100, 100) to (140, 500) when vertical.
    Slider& MakeSlider(Dir dir, float min = 0, float max = 1, bool whole = false) {
        const bool horizontal = dir == Dir::LeftToRight || dir == Dir::RightToLeft;
        auto& ui =
            MakeUi("slider", canvas.Object(), horizontal ? eng::Rect{100, 100, 400, 40} : eng::Rect{100, 100, 40, 400});
        // The image gives the pointer something to hit; without a raycast target on the object, a
        // press would find no slider.
        ui.Object().AddComponent<eng::Image>();
        Slider& s = ui.Object().AddComponent<Slider>();
        s.direction = dir;
        s.minValue = min;
        s.maxValue = max;
        s.wholeNumbers = whole;
        // Added after the range and direction are set, so setup records nothing. The list is never
        // emptied here; a test clears it before checking a new stretch.
        s.onValueChanged.Add([this](float v) { changes.push_back(v); });
        return s;
    }
    /// The point at fraction f from the left (horizontal) or bottom (vertical) end, in the middle across.
    static eng::Vector2 At(const Slider& s, float f) {
        // The fraction is purely geometric and ignores reversal: 0.25 on a horizontal slider is x
        // = 200, which reads as 0.25 left to right but 0.75 right to left.
        return s.Horizontal() ? eng::Vector2{100 + 400 * f, 120} : eng::Vector2{120, 100 + 400 * f};
    }
    void Press(eng::Vector2 p) {
        Pointer(PointerKind::Down, p.x, p.y);
        Frames(1);
    }
    void Drag(eng::Vector2 p) {
        Pointer(PointerKind::Move, p.x, p.y);
        Frames(1);
    }
    void Release() {
        // Lifts where the pointer already is, so the release cannot move the value. MousePosition
        // is already in top-left pixels, hence no trip through Pointer, which would flip y.
        input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Up, input.MousePosition()));
        Frames(1);
    }

    eng::Canvas& canvas;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueFollowsThePressAlongItsDirection) {
    struct Case {
        Dir dir;
        float min, max;
        bool whole;
        float fraction, value;
    };
    // The value is min + (max - min) * fraction, with the fraction turned into 1 - fraction when
    // reversed. A range may run downwards: 10 to 0 at 0.25 gives 10 - 2.5 = 7.5. An empty range, 3
    // to 3, gives 3 wherever it is pressed. Whole numbers round to the nearest, so 3.3 becomes 3
    // and 3.7 becomes 4.
    const std::vector<Case> cases = {
        {Dir::LeftToRight, 0, 1, false, 0.25f, 0.25f}, {Dir::RightToLeft, 0, 1, false, 0.25f, 0.75f},
        {Dir::BottomToTop, 0, 10, false, 0.3f, 3.0f},  {Dir::TopToBottom, 0, 10, false, 0.3f, 7.0f},
        {Dir::LeftToRight, 0, 10, true, 0.33f, 3.0f},  {Dir::LeftToRight, 0, 10, true, 0.37f, 4.0f},
        {Dir::LeftToRight, -5, 5, false, 1.0f, 5.0f},  {Dir::RightToLeft, -5, 5, false, 1.0f, -5.0f},
        {Dir::LeftToRight, 10, 0, false, 0.25f, 7.5f}, {Dir::LeftToRight, 3, 3, false, 0.6f, 3.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Slider& s = MakeSlider(c.dir, c.min, c.max, c.whole);
        Press(At(s, c.fraction));
        Release();
        EXPECT_NEAR(s.Value(), c.value, 1e-4f) << "case " << i;
        // The next case builds its slider over the same pixels, so this one has to go first.
        W().DestroyImmediate(s.Object());
    }
}

TEST_F(SliderTest, DragFollowsAndClampsAndOnlyChangesAreRaised) {
    Slider& s = MakeSlider(Dir::LeftToRight);
    Press(At(s, 0.5f));
    Release();
    Press(At(s, 0.5f)); // the same value again: nothing to tell
    Drag(At(s, 0.75f));
    Drag({900, 700}); // far past the end, off the slider: clamped, still the slider's drag
    Drag({950, 20});
    Release();
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.75f, 1.0f}));

    changes.clear();
    // Starting from 1, the first call changes nothing and raises nothing, 0.2 is raised, 0.9 is
    // stored silently, NaN is ignored, and 5 is clamped to 1, which differs from 0.9 and so is
    // raised.
    s.SetValue(1.0f);
    s.SetValue(0.2f);
    s.SetValueWithoutNotify(0.9f);
    EXPECT_FLOAT_EQ(s.Value(), 0.9f);
    s.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.Value(), 0.9f);
    s.SetValue(5.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.2f, 1.0f}));

    // Whole numbers: moves within one step raise nothing.
    changes.clear();
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    // On the 0 to 10 range these points read 4.1, 4.4 and 5.2, which round to 4, 4 and 5; the
    // middle one raises nothing.
    Press(At(s, 0.41f));
    Drag(At(s, 0.44f));
    Drag(At(s, 0.52f));
    Release();
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 5.0f}));

    s.interactable = false;
    Press(At(s, 0.9f));
    Release();
    EXPECT_FLOAT_EQ(s.Value(), 5.0f);
}

TEST_F(SliderTest, HandleMovesWithTheValue) {
    for (Dir dir : {Dir::LeftToRight, Dir::RightToLeft, Dir::BottomToTop, Dir::TopToBottom}) {
        Slider& s = MakeSlider(dir, 0, 4);
        eng::UiRect& handle = MakeUi("handle", s.Object(), {0, 0, 20, 20});
        s.handleRect = &handle;
        // No frame runs before the anchors are read, so the silent setter itself has to place the
        // handle. Value 1 of 0 to 4 lies a quarter of the way along, or at 0.75 when reversed.
        s.SetValueWithoutNotify(1.0f);
        const int axis = s.Horizontal() ? 0 : 1;
        const float expected = s.Reversed() ? 0.75f : 0.25f;
        EXPECT_FLOAT_EQ(handle.anchorMin[axis], expected);
        EXPECT_FLOAT_EQ(handle.anchorMax[axis], expected);
        EXPECT_FLOAT_EQ(handle.anchorMin[1 - axis], 0.0f); // the other axis is left alone
        W().DestroyImmediate(s.Object());
    }
}

TEST_F(SliderTest, InputScriptsSetValuesThroughTheLocatedWidget) {
    for (Dir dir : {Dir::LeftToRight, Dir::RightToLeft, Dir::BottomToTop, Dir::TopToBottom}) {
        Slider& s = MakeSlider(dir, 0, 10, true);
        s.SetValueWithoutNotify(6);
        std::optional<eng::WidgetInfo> info = input.LocateWidget("slider");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->horizontal, s.Horizontal());
        EXPECT_FLOAT_EQ(info->value, 6.0f);
        // The widget info is read once, at value 6, and still serves all three targets. Each
        // target differs from the value before it, so a press that did nothing would show.
        for (float target : {0.0f, 3.0f, 10.0f}) {
            const eng::Vector2 p = eng::SliderPoint(*info, target); // top-left pixels, as a script presses
            input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Down, p));
            input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Up, p));
            Frames(1);
            EXPECT_FLOAT_EQ(s.Value(), target) << static_cast<int>(dir);
        }
        W().DestroyImmediate(s.Object());
    }
}

} // namespace
