/*
 * Checks how an event calls its listeners: in the order they were added, skipping those tied to
 * destroyed objects. Listeners may add, remove or clear entries, invoke the event again or even
 * destroy it while a call is running. The running call finishes with the list it started with, and
 * changes show from the next call on. Listeners can be removed by the id Add returned or by the
 * pair of object and member function.
 */
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EventTest : public test::WorldFixture {};

TEST_F(EventTest, OrderedSkipsDestroyedTargetsAndToleratesRemovalDuringInvoke) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    eng::SceneObject& gone = W().CreateObject("Gone");
    // The first listener captures this by reference, as the id it removes is known only after the
    // second Add.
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
    // The removal made during the first call now shows: "b" is missing. The listener tied to the
    // freed object stays silent too.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

} // namespace

namespace {

// Two handlers on one object let the tests tell a match on the owner alone from a match on owner
// and handler.
struct Probe {
    std::vector<std::string>* calls;
    std::string name;
    void On(int v) { calls->push_back(fmt::format("{}{}", name, v)); }
    void Other(int v) { calls->push_back(fmt::format("{}-other{}", name, v)); }
};

TEST(EventListeners, IdentityListenersAreRemovedByOwnerAndHandlerIdsByTheirEntry) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    Probe a{&calls, "a"};
    Probe b{&calls, "b"};
    ev.Add(eng::Callback<int>(&a, &Probe::On));
    const int plain = ev.Add([&](int v) { calls.push_back(fmt::format("plain{}", v)); });
    ev.Add(eng::Callback<int>(&a, &Probe::On)); // twice: called twice
    ev.Add(eng::Callback<int>(&a, &Probe::Other));
    const int bOn = ev.Add(eng::Callback<int>(&b, &Probe::On));
    EXPECT_EQ(ev.Count(), 5u);
    EXPECT_TRUE(ev.Contains(eng::Callback<int>(&a, &Probe::On))); // built anew from the same pair
    EXPECT_FALSE(ev.Contains(eng::Callback<int>(&b, &Probe::Other)));

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "plain1", "a1", "a-other1", "b1"}));

    calls.clear();
    // The pair (a, On) was added twice and both entries go, while (a, Other) stays although it has
    // the same owner.
    ev.Remove(eng::Callback<int>(&a, &Probe::On));                // both registrations of the pair, nothing else
    ev.Remove(eng::Callback<int>(nullptr, eng::HandlerId{}, {})); // no identity: the plain listener stays
    ev.Remove(bOn);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain2", "a-other2"}));

    calls.clear();
    ev.Remove(plain);
    ev.Remove(plain); // gone already: nothing
    ev.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-other3"}));
}

TEST(EventListeners, ChangesDuringACallTakeEffectFromTheNextCall) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    int self = 0;
    self = ev.Add([&](int v) {
        calls.push_back(fmt::format("self{}", v));
        ev.Remove(self);
        ev.Add([&](int w) { calls.push_back(fmt::format("added{}", w)); });
        if (v == 1) ev.Invoke(10); // a nested call sees the list as it is now
    });
    ev.Add([&](int v) { calls.push_back(fmt::format("last{}", v)); });
    ev.Invoke(1);
    // The nested call runs after self removed itself and added a listener, so it sees "last" and
    // "added". The outer call still goes by its old list, which has "last" but not "added".
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "last10", "added10", "last1"}));

    calls.clear();
    ev.Add([&](int v) {
        calls.push_back(fmt::format("clear{}", v));
        ev.Clear();
    });
    ev.Invoke(2);
    // The clearing listener was added last, so the others have already run by the time it empties
    // the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"last2", "added2", "clear2"}));
    EXPECT_EQ(ev.Count(), 0u);
    calls.clear();
    ev.Invoke(3);
    EXPECT_TRUE(calls.empty());
}

TEST(EventListeners, AnEventDestroyedByItsListenerFinishesTheCallInProgress) {
    auto ev = std::make_unique<eng::Event<>>();
    std::vector<std::string> calls;
    ev->Add([&] {
        calls.push_back("first");
        // This frees the event in the middle of its own Invoke. The second listener must still
        // run, so the call cannot depend on storage that the event owns alone.
        ev.reset();
    });
    ev->Add([&] { calls.push_back("second"); });
    ev->Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ev, nullptr);
}

} // namespace
