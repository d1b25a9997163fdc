#include "engine/ui/PointerDispatcher.h"

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::PointerEventData;
using eng::PointerKind;
using eng::Rect;

/// Writes down every pointer event it receives as "kind object@x,y" plus what the data carried.
class Recorder : public eng::Behavior,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("end", d); }

    std::vector<std::string> log;
    std::vector<PointerEventData> data;

private:
    void Note(const char* kind, const PointerEventData& d) {
        log.push_back(std::string(kind) + " " + std::to_string(d.pointerId));
        data.push_back(d);
    }
};

/// Writes down enters and exits as "enter NAME FINGER".
class HoverRecorder : public eng::Behavior, public eng::IPointerEnterHandler, public eng::IPointerExitHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const PointerEventData& d) override { Note("enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Note("exit", d); }

private:
    void Note(const char* kind, const PointerEventData& d) {
        log->push_back(std::string(kind) + " " + Object().Name() + " " + std::to_string(d.pointerId));
    }
};

class ClickOnly : public eng::Behavior, public eng::IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

class PointerDispatcherTest : public test::UiFixture {
protected:
    PointerDispatcherTest() : canvas(MakeCanvas("Canvas")) {}

    /// Counts the clicks of a button.
    int& Clicks(eng::Button& b) {
        counts.push_back(std::make_unique<int>(0));
        int* n = counts.back().get();
        b.onClick.Add([n] { ++*n; });
        return *n;
    }

    eng::Canvas& canvas;
    std::vector<std::unique_ptr<int>> counts;
};

TEST_F(PointerDispatcherTest, HitsTheTopmostLiveRaycastTarget) {
    eng::Canvas& over = MakeCanvas("Over", 1);
    eng::Canvas& under = MakeCanvas("Under", -1); // made later but drawn earlier: sortOrder decides
    MakeCanvas("Tie", -1);                        // same order as Under, later in the hierarchy: drawn over it
    auto& panel = MakeUi("panel", canvas.Object(), {0, 0, 1000, 1000});
    panel.Object().AddComponent<eng::Image>();
    MakeButton("a", panel.Object(), {100, 100, 200, 100});
    MakeButton("b", panel.Object(), {200, 100, 200, 100}); // later sibling: over a
    auto& label = MakeUi("label", *W().FindObject("b"), {0, 0, 50, 50});
    label.Object().AddComponent<eng::Text>(); // child of b: over b
    MakeButton("top", over.Object(), {900, 900, 100, 100});
    MakeButton("below", under.Object(), {1500, 0, 100, 100});
    MakeButton("tie", *W().FindObject("Tie"), {1500, 0, 100, 100});
    MakeButton("off", panel.Object(), {600, 600, 100, 100}).Object().SetActive(false);
    MakeButton("disabled", panel.Object(), {700, 600, 100, 100}).Object().GetComponent<eng::Image>()->SetEnabled(false);
    MakeButton("ghost", panel.Object(), {800, 600, 100, 100}).Object().GetComponent<eng::Image>()->raycastTarget =
        false;

    struct Case {
        float x, y;
        const char* hit;
    };
    const std::vector<Case> cases = {
        {150, 150, "a"},      {270, 170, "b"},   {210, 110, "label"}, {350, 150, "b"},     {500, 500, "panel"},
        {950, 950, "top"},    {1550, 50, "tie"}, {650, 650, "panel"}, {750, 650, "panel"}, {850, 650, "panel"},
        {1200, 1200, "none"}, {300, 200, "b"},   {100, 100, "a"}, // edges count as inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.x, c.y), c.hit) << c.x << "," << c.y;

    W().FindObject("b")->GetTransform().SetAsFirstSibling(); // now drawn first, under a
    EXPECT_EQ(HitName(270, 170), "a");
    W().FindObject("Tie")->SetActive(false);
    EXPECT_EQ(HitName(1550, 50), "below");
    over.SetEnabled(false);
    EXPECT_EQ(HitName(950, 950), "panel");
}

TEST_F(PointerDispatcherTest, ClickNeedsDownAndUpOnTheSameButton) {
    // Each script runs in one frame on fresh buttons a (100..300) and b (400..600) side by side, with a button
    // "inner" inside a label inside a (the click goes to the nearest click handler above the hit).
    struct Script {
        std::vector<std::pair<PointerKind, float>> events; // kind and x, all at y 150
        int a, b;
    };
    const std::vector<Script> scripts = {
        {{{PointerKind::Down, 150}, {PointerKind::Up, 150}}, 1, 0},
        {{{PointerKind::Down, 150}, {PointerKind::Up, 450}}, 0, 0},
        {{{PointerKind::Down, 450}, {PointerKind::Move, 150}, {PointerKind::Move, 460}, {PointerKind::Up, 460}}, 0, 1},
        {{{PointerKind::Down, 350}, {PointerKind::Up, 150}}, 0, 0},
        {{{PointerKind::Up, 150}}, 0, 0},
        {{{PointerKind::Down, 250}, {PointerKind::Up, 255}}, 1, 0}, // on a's text label: bubbles to a
        {{{PointerKind::Down, 150}, {PointerKind::Up, 150}, {PointerKind::Down, 150}, {PointerKind::Up, 150}}, 2, 0},
    };
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        auto& root = MakeUi("root", canvas.Object(), {0, 0, 1920, 1080});
        eng::Button& a = MakeButton("a", root.Object(), {100, 100, 200, 100});
        eng::Button& b = MakeButton("b", root.Object(), {400, 100, 200, 100});
        MakeUi("text", a.Object(), {140, 0, 60, 100}).Object().AddComponent<eng::Text>();
        int& na = Clicks(a);
        int& nb = Clicks(b);
        for (auto [kind, x] : scripts[s].events)
            Pointer(kind, x, 150);
        Frames(1);
        EXPECT_EQ(na, scripts[s].a) << "script " << s;
        EXPECT_EQ(nb, scripts[s].b) << "script " << s;
        W().DestroyImmediate(root.Object());
        Frames(1); // the mouse is up again in every script's end state
    }
}

TEST_F(PointerDispatcherTest, ButtonThatCannotBeClickedSwallowsTheClick) {
    eng::Button& outer = MakeButton("outer", canvas.Object(), {0, 0, 500, 500});
    eng::Button& inner = MakeButton("inner", outer.Object(), {100, 100, 100, 100});
    int& nOuter = Clicks(outer);
    int& nInner = Clicks(inner);
    inner.interactable = false;
    Tap(150, 150);
    Frames(1);
    inner.interactable = true;
    inner.SetEnabled(false); // a disabled button is no handler: the click goes up to outer
    Tap(150, 150);
    Frames(1);
    EXPECT_EQ(nInner, 0);
    EXPECT_EQ(nOuter, 1);
    // Switched off between the down and the up: no click.
    inner.SetEnabled(true);
    Pointer(PointerKind::Down, 150, 150);
    Frames(1);
    inner.Object().SetActive(false);
    Pointer(PointerKind::Up, 150, 150);
    Frames(1);
    EXPECT_EQ(nInner, 0);
    EXPECT_EQ(nOuter, 1);
}

TEST_F(PointerDispatcherTest, DeliversEachKindToTheNearestHandlerWithItsData) {
    auto& panel = MakeUi("panel", canvas.Object(), {100, 100, 400, 400});
    Recorder& rec = panel.Object().AddComponent<Recorder>();
    MakeUi("icon", panel.Object(), {0, 0, 100, 100}).Object().AddComponent<eng::Image>();
    const int finger = 3;
    Pointer(PointerKind::Down, 150, 150, finger);
    Pointer(PointerKind::Move, 160, 150, finger);
    Frames(1);
    EXPECT_EQ(dispatcher.Pressed(finger), &panel.Object());
    Pointer(PointerKind::Move, 160, 150, finger); // no movement: no drag
    Pointer(PointerKind::Move, 170, 140, finger);
    Pointer(PointerKind::Up, 180, 140, finger);
    Frames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down 3", "begin 3", "drag 3", "drag 3", "up 3", "click 3", "end 3"}));
    ASSERT_EQ(rec.data.size(), 7u);
    EXPECT_EQ(rec.data[0].pressed, &panel.Object());
    EXPECT_EQ(rec.data[3].position, eng::Vector2(170, 140));
    EXPECT_EQ(rec.data[3].pressPosition, eng::Vector2(150, 150));
    EXPECT_EQ(rec.data[3].delta, eng::Vector2(10, -10));
    EXPECT_EQ(rec.data[4].delta, eng::Vector2(10, 0));
    EXPECT_EQ(dispatcher.Pressed(finger), nullptr);

    // A cancelled touch ends its drag without a click; a mouse button other than the left one presses nothing.
    rec.log.clear();
    Pointer(PointerKind::Down, 150, 150, 0);
    Pointer(PointerKind::Move, 155, 150, 0);
    Pointer(PointerKind::Cancel, 155, 150, 0);
    input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Down, {150, 930}, eng::MOUSE_POINTER, 1));
    input.QueueEvent(eng::InputEvent::Pointer(PointerKind::Up, {150, 930}, eng::MOUSE_POINTER, 1));
    Frames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down 0", "begin 0", "drag 0", "up 0", "end 0"}));
}

TEST_F(PointerDispatcherTest, PointersEnterAndLeaveWhatTheyAreOverAndALiftedFingerLeaves) {
    std::vector<std::string> log;
    auto& panel = MakeUi("panel", canvas.Object(), {100, 100, 400, 400});
    panel.Object().AddComponent<eng::Image>();
    panel.Object().AddComponent<HoverRecorder>().log = &log;
    auto& badge = MakeUi("badge", panel.Object(), {0, 0, 100, 100});
    badge.Object().AddComponent<eng::Image>();
    badge.Object().AddComponent<HoverRecorder>().log = &log;
    const int mouse = eng::MOUSE_POINTER;
    Pointer(PointerKind::Move, 50, 50, mouse);   // over nothing
    Pointer(PointerKind::Move, 300, 300, mouse); // the panel
    Pointer(PointerKind::Move, 310, 300, mouse); // still the panel: nothing new
    Pointer(PointerKind::Move, 150, 150, mouse); // the badge on it
    Pointer(PointerKind::Move, 600, 600, mouse); // off everything
    Pointer(PointerKind::Down, 150, 150, 2);     // a finger on the badge...
    Pointer(PointerKind::Up, 150, 150, 2);       // ...leaves when it lifts
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter panel -1", "exit panel -1", "enter badge -1", "exit badge -1",
                                             "enter badge 2", "exit badge 2"}));
}

TEST_F(PointerDispatcherTest, ThrowingHandlerIsLoggedAndEndsOnlyItsOwnCall) {
    auto& ui = MakeUi("b", canvas.Object(), {0, 0, 100, 100});
    ui.Object().AddComponent<eng::Image>();
    ui.Object().AddComponent<ClickOnly>(); // first in line: the button after it still hears the click
    int& n = Clicks(ui.Object().AddComponent<eng::Button>());
    eng::LogCapture log(W().GetLog());
    Tap(50, 50);
    Frames(1);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Exception in pointer handler of 'b': boom"));
}

TEST_F(PointerDispatcherTest, TouchesPressButtonsIndependently) {
    eng::Button& a = MakeButton("a", canvas.Object(), {0, 0, 100, 100});
    eng::Button& b = MakeButton("b", canvas.Object(), {200, 0, 100, 100});
    int& na = Clicks(a);
    int& nb = Clicks(b);
    Pointer(PointerKind::Down, 50, 50, 0);
    Pointer(PointerKind::Down, 250, 50, 1);
    Frames(1);
    EXPECT_EQ(dispatcher.Pressed(0), &a.Object());
    EXPECT_EQ(dispatcher.Pressed(1), &b.Object());
    Pointer(PointerKind::Up, 50, 50, 0);
    Frames(1);
    EXPECT_EQ(na, 1);
    EXPECT_EQ(nb, 0);
    Pointer(PointerKind::Up, 250, 50, 1);
    // Finger 2 goes down on a and lifts over b; the mouse taps a meanwhile.
    Pointer(PointerKind::Down, 50, 50, 2);
    Tap(50, 50);
    Pointer(PointerKind::Move, 250, 50, 2);
    Pointer(PointerKind::Up, 250, 50, 2);
    Frames(1);
    EXPECT_EQ(na, 2);
    EXPECT_EQ(nb, 1);
}

/// Reads a flag during the updates, as game code does.
class ClickReader : public eng::Behavior {
public:
    void OnUpdate() override { seen.push_back(*clicks); }
    const int* clicks = nullptr;
    std::vector<int> seen;
};

TEST_F(PointerDispatcherTest, ScriptedPressReachesTheButtonAfterTheFramesUpdates) {
    eng::Button& b = MakeButton("b", canvas.Object(), {0, 0, 100, 100});
    int& n = Clicks(b);
    ClickReader& reader = W().CreateObject("reader").AddComponent<ClickReader>();
    reader.clicks = &n;
    Frames(1);
    // An input script queues its events from a source, which runs at the start of the frame's input phase.
    const int source = input.AddSource([this] {
        if (W().GetTime().frameCount == 2) Tap(50, 50);
    });
    Frames(1);
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(reader.seen, (std::vector<int>{0, 0, 1}));
    input.RemoveSource(source);
}

TEST_F(PointerDispatcherTest, InstallsTheWidgetLocatorForInputScripts) {
    auto& panel = MakeUi("panel", canvas.Object(), {100, 200, 400, 300});
    MakeButton("ok", panel.Object(), {10, 20, 30, 40});
    std::optional<eng::WidgetInfo> ok = input.LocateWidget("ok");
    ASSERT_TRUE(ok);
    // Bottom-left (110, 220) with height 40: its top edge lies 1080 - 260 pixels from the top.
    EXPECT_EQ(ok->screenRect, Rect(110, 820, 30, 40));
    EXPECT_FLOAT_EQ(ok->stickRadius, 0.0f);
    EXPECT_FALSE(input.LocateWidget("missing"));
    W().FindObject("ok")->SetActive(false);
    EXPECT_FALSE(input.LocateWidget("ok"));

    // A destroyed dispatcher takes its locator with it.
    eng::World other;
    other.GetLog().SetEcho(false);
    eng::Input otherInput(other);
    auto& root = other.CreateObject("root");
    root.AddComponent<eng::UiRect>();
    root.AddComponent<eng::Canvas>();
    auto otherDispatcher = std::make_unique<eng::PointerDispatcher>(other);
    EXPECT_TRUE(otherInput.LocateWidget("root"));
    otherDispatcher.reset();
    EXPECT_FALSE(otherInput.LocateWidget("root"));
}

} // namespace
