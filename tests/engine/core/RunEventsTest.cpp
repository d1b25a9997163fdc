/*
 * Checks what a World reports through its event set, in what order two subscribers hear it, and
 * when they stop hearing. Listen hooks lambdas to five events, and the lambdas append text to one
 * shared vector, so the vector's order is the order of delivery across both subscribers. The test
 * compares that vector after a run of changes, after one subscriber is gone, and after the other
 * is cleared.
 */
#include "engine/core/RunEvents.h"
#include "engine/core/ActivationHold.h"

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class RunEventsTest : public test::WorldFixture {
protected:
    /// Listens to the World's own happenings, writing them to `heard` prefixed with `who`.
    void Listen(eng::Subscriptions& into, const std::string& who) {
        eng::RunEvents& e = W().Events();
        // The lambdas hold their own copy of who: the argument is a temporary string built from a
        // literal and is gone once Listen has returned.
        into.Add(e.objectCreated, [this, who](eng::SceneObject& o) { heard.push_back(who + " create " + o.Path()); });
        into.Add(e.objectDestroyed,
                 [this, who](eng::SceneObject& o) { heard.push_back(who + " destroy " + o.Path()); });
        into.Add(e.activeChanged, [this, who](eng::SceneObject& o, bool active) {
            heard.push_back(fmt::format("{} active {} {}", who, o.Path(), active));
        });
        into.Add(e.timeScaleChanged,
                 [this, who](float scale) { heard.push_back(fmt::format("{} timescale {}", who, scale)); });
        into.Add(e.logWritten, [this, who](eng::LogLevel level, std::string_view text) {
            heard.push_back(fmt::format("{} {} {}", who, eng::LogLevelName(level), text));
        });
    }

    Strings heard;
};

TEST_F(RunEventsTest, TheWorldRaisesItsHappeningsToEverySubscriberInOrder) {
    eng::Subscriptions first;
    std::optional<eng::Subscriptions> second(std::in_place);
    Listen(first, "1");
    Listen(*second, "2");

    eng::SceneObject& root = W().CreateObject("Root");
    root.SetActive(false);
    W().SetTimeScale(0.5f);
    W().SetTimeScale(0.5f);  // unchanged: nothing
    W().SetTimeScale(-1.0f); // refused: only its error
    EXPECT_EQ(heard, (Strings{"1 create Root", "2 create Root", "1 active Root false", "2 active Root false",
                              "1 timescale 0.5", "2 timescale 0.5",
                              "1 error Time scale -1 refused: it must be finite and zero or positive",
                              "2 error Time scale -1 refused: it must be finite and zero or positive"}));

    heard.clear();
    second.reset(); // its listeners go with it; the other stays
    // Built while activation is held, as a scene load does: neither the object nor its flag is reported.
    {
        eng::ActivationHold hold(W());
        eng::SceneObject& loaded = W().CreateObject("Loaded");
        loaded.SetActive(false);
    }
    // No frame runs before the comparison, so the destroy event has to come during this call.
    W().Destroy(root);
    W().GetLog().Warning("done");
    EXPECT_EQ(heard, (Strings{"1 destroy Root", "1 warning done"}));

    first.Clear();
    W().CreateObject("Unheard");
    // Still the two lines compared above, since heard was not cleared again.
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
