/*
 * Tests the timing rules behind the click, stay and hold igniters on their own, without a world or
 * an input. The caller passes the time into each rule, so the tests choose exact moments instead
 * of stepping frames. Each rule remembers its last click, entry or press between calls, so the
 * calls must be made in order of time.
 */
#include "framework/scripting/IgniterRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavrin::Core;

TEST(IgniterRulesTest, ADoubleClickFiresWithinHalfASecondOfTheRememberedClick) {
    ClickRule rule;
    rule.clickType = ClickRule::ClickType::DoubleClick;
    struct Click {
        float at;
        bool fires;
    };
    // Firing doesn't stop the next click from counting: 0.45 fires right after 0.3. The click at
    // 1.0 comes 0.55 s after the one before and fails, but it is remembered, so 1.4 fires 0.4 s
    // later.
    const Click clicks[] = {{0.0f, false}, {0.3f, true}, {0.45f, true}, {1.0f, false}, {1.4f, true}};
    for (const Click& c : clicks)
        EXPECT_EQ(rule.Click(c.at), c.fires) << "click at " << c.at;
    ClickRule single;
    EXPECT_TRUE(single.Click(0.0f));
    EXPECT_TRUE(single.Click(0.0f));
}

TEST(IgniterRulesTest, AStayFiresOnceWhenLongerThanTheDurationAndReentryRearmsIt) {
    StayRule rule; // duration 2
    // Calls Stay every 0.02 s, as repeated physics steps would, and counts how often it fires.
    auto stay = [&](float from, float to) {
        int fired = 0;
        for (float t = from; t <= to; t += 0.02f)
            fired += rule.Stay(t) ? 1 : 0;
        return fired;
    };
    rule.Enter(0.0f);
    EXPECT_EQ(stay(0.0f, 1.9f), 0);
    rule.Exit(1.9f);
    rule.Enter(3.0f);
    EXPECT_EQ(stay(3.0f, 5.5f), 1) << "a stay of 2.5 s fires once";
    // The same stay goes on without an exit, so 2.5 s more must not fire again.
    EXPECT_EQ(stay(5.5f, 8.0f), 0);
    rule.Exit(8.0f);
    rule.Enter(9.0f);
    EXPECT_EQ(stay(9.0f, 11.5f), 1) << "entering again re-arms it";
}

/// One frame of a key: at `now`, down/held/up this frame.
struct KeyFrame {
    float now;
    bool down, held, up;
};

TEST(IgniterRulesTest, AKeyHeldPastTheHoldTimeFiresOnReleaseOrOnTimeout) {
    struct Case {
        const char* name;
        KeyHoldRule::ReleaseType execute;
        std::vector<KeyFrame> frames;
        std::vector<bool> fires;
    };
    using R = KeyHoldRule::ReleaseType;
    // The hold time lies between 0.4 and 0.6 s and is counted from the down frame. In the second
    // row the early release at 0.3 ends the press, so the later frame at 0.9 fires nothing.
    const Case cases[] = {
        {"released after the hold",
         R::OnKeyUp,
         {{0.0f, true, true, false}, {0.4f, false, true, false}, {0.6f, false, false, true}},
         {false, false, true}},
        {"released too soon",
         R::OnKeyUp,
         {{0.0f, true, true, false}, {0.3f, false, false, true}, {0.9f, false, false, false}},
         {false, false, false}},
        {"timeout fires while held, once",
         R::OnTimeout,
         {{0.0f, true, true, false},
          {0.4f, false, true, false},
          {0.6f, false, true, false},
          {0.7f, false, true, false}},
         {false, false, true, false}},
        {"timeout needs the key held",
         R::OnTimeout,
         {{0.0f, true, true, false}, {0.6f, false, false, true}},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rule for each row, since a press left over from one would change the next.
        KeyHoldRule rule;
        rule.execute = c.execute;
        std::vector<bool> fires;
        for (const KeyFrame& f : c.frames)
            fires.push_back(rule.Step(f.now, f.down, f.held, f.up));
        EXPECT_EQ(fires, c.fires);
    }
}

TEST(IgniterRulesTest, APointerHoldFiresOnUpAfterTheHoldUnlessThePointerLeft) {
    PointerHoldRule rule;
    rule.Down(0.0f);
    EXPECT_TRUE(rule.Up(0.6f));
    rule.Down(1.0f);
    EXPECT_FALSE(rule.Up(1.3f)) << "too short";
    rule.Down(2.0f);
    rule.Exit();
    // A full second has passed since the press, so only the exit can explain the refusal.
    EXPECT_FALSE(rule.Up(3.0f)) << "leaving stops the tracking";

    PointerHoldRule timeout;
    timeout.execute = PointerHoldRule::ReleaseType::OnTimeout;
    timeout.Down(0.0f);
    EXPECT_FALSE(timeout.Frame(0.4f, true));
    EXPECT_TRUE(timeout.Frame(0.6f, true));
    EXPECT_FALSE(timeout.Frame(0.7f, true)) << "once";
    // The timeout has used up the press, so its release doesn't fire as well.
    EXPECT_FALSE(timeout.Up(0.8f));
}

} // namespace
