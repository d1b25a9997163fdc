#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>

namespace {

class EventTest : public test::WorldFixture {};

TEST_F(EventTest, OrderedSkipsDestroyedTargetsAndToleratesRemovalDuringInvoke) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    eng::SceneObject& gone = W().CreateObject("Gone");
    int second = 0;
    ev.Add([&](int v) {
        calls.push_back(fmt::format("a{}", v));
        ev.Remove(second); // removing a later listener does not disturb the call in progress
    });
    second = ev.Add([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    ev.Add(gone, [&](int v) { calls.push_back(fmt::format("gone{}", v)); });
    ev.Add([&](int v) { calls.push_back(fmt::format("c{}", v)); });
    W().Destroy(gone);
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
    calls.clear();
    Frames(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

} // namespace
