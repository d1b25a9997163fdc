/*
 * Exercises the named-event bus: how names are normalised, who is called and in what order, and
 * what happens when listeners change the bus, throw or are removed during a dispatch. Probe
 * objects act as listener owners and append to a log shared through the fixture, so the tests
 * mostly compare that log with an expected sequence. The bus is a singleton tied to the current
 * world, so a pointer to it goes stale when the world or the manager object is destroyed and must
 * be fetched again.
 */
#include "framework/core/EventDispatchManager.h"
#include "framework/core/ActionDispatchEvent.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/RegisterEventTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::ActionDispatchEvent;
using Tavrin::Core::EventCallback;
using Tavrin::Core::EventDispatchManager;
using Tavrin::Core::HandlerId;

/// A listener owner that writes "<id>:<invoker>" for each call, with hooks to act while being called.
struct Probe {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void()> during;

    // The line is written before the hook runs, so in the log a listener comes ahead of anything
    // its hook dispatches.
    void OnEvent(eng::SceneObject* invoker) {
        log->push_back(id + ":" + (invoker != nullptr ? invoker->Name() : "none"));
        if (during) during();
    }
    void OnOther(eng::SceneObject*) { log->push_back(id + ":other"); }
    // Logs first, so the test can tell that the listener was reached before the exception left it.
    void Throw(eng::SceneObject*) {
        log->push_back(id + ":throw");
        throw std::runtime_error("listener failed");
    }

    // The probe's address is part of the callback's identity. A probe must therefore stay where it
    // is, and alive, while it is subscribed; a copy would count as a different owner.
    EventCallback Callback() { return EventCallback(this, &Probe::OnEvent); }
};

class EventDispatchManagerTest : public test::WorldFixture {
protected:
    EventDispatchManagerTest() {
        Tavrin::RegisterEventTypes();
        bus = EventDispatchManager::Instance();
    }

    // The probe is constructed directly in the caller's variable, so callbacks taken from it
    // afterwards carry its final address.
    Probe MakeProbe(std::string id) { return Probe{&log, std::move(id), {}}; }

    EventDispatchManager* bus = nullptr;
    std::vector<std::string> log;
};

// Trimming has to come before hyphenation, or the outer spaces of "  NO AMMO LEFT  " would turn
// into hyphens. Inside the name each space becomes its own hyphen, so two spaces give two, while
// an inner tab stays as it is.
TEST_F(EventDispatchManagerTest, NamesAreTrimmedHyphenatedAndLowerCased) {
    struct Case {
        const char* raw;
        const char* normal;
    };
    const Case cases[] = {
        {"Enemy Shot", "enemy-shot"},
        {"  NO AMMO LEFT  ", "no-ammo-left"},
        {"\t\n padded \r\v\f", "padded"},
        {"inner\ttab", "inner\ttab"},
        {"under_score--dash", "under_score--dash"},
        {"Two  Spaces", "two--spaces"},
        {"\u00a0no-break\u3000", "no-break"},     // Unicode spaces are trimmed at the ends...
        {"a\u00a0B", "a\u00a0b"},                 // ...but only U+0020 becomes a hyphen
        {"\u2003\u2028Em Line\u205f", "em-line"}, // em space, line separator, medium mathematical space
        {"ÉTÉ Über", "été-über"},
        {"ΟΔΟΣ", "οδος"}, // final sigma: invariant lower-casing follows the letter's context
        {"İ", "i\u0307"}, // dotted capital I lowers to i + combining dot, not the Turkish i
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        log.clear();
        Probe probe = MakeProbe("p");
        bus->Subscribe(c.raw, probe.Callback());
        // Subscribing with the raw form and dispatching the normal one, then unsubscribing and
        // dispatching the other way round, shows that all three calls normalise their argument.
        bus->Dispatch(c.normal, nullptr);
        EXPECT_EQ(log.size(), 1u) << "the raw form and the normal form name the same event";
        bus->Unsubscribe(c.normal, probe.Callback());
        bus->Dispatch(c.raw, nullptr);
        EXPECT_EQ(log.size(), 1u) << "unsubscribed through the normal form";

        // The key outlives its last listener, so it can still be found here, and only in its
        // normal form.
        const std::vector<std::string> keys = bus->GetSubscribedKeys();
        EXPECT_NE(std::find(keys.begin(), keys.end(), c.normal), keys.end());
        if (std::string(c.raw) != c.normal) {
            EXPECT_EQ(std::find(keys.begin(), keys.end(), c.raw), keys.end());
        }
    }
}

TEST_F(EventDispatchManagerTest, ListenersRunInSubscriptionOrderWithTheSameInvoker) {
    eng::SceneObject& zombie = W().CreateObject("zombie");
    Probe a = MakeProbe("a");
    Probe b = MakeProbe("b");
    // Two spellings, one event: both probes land in the same list, with b first because it
    // subscribed first. The OnOther registration belongs to another event and must leave no line.
    bus->Subscribe("enemy-shot", b.Callback());
    bus->Subscribe("Enemy Shot", a.Callback());
    bus->Subscribe("other", EventCallback(&a, &Probe::OnOther));

    bus->Dispatch("enemy-shot", &zombie);
    bus->Dispatch("ENEMY SHOT", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:zombie", "a:zombie", "b:none", "a:none"}));
}

TEST_F(EventDispatchManagerTest, DispatchCallsTheListenersRegisteredWhenItBegan) {
    Probe a = MakeProbe("a");
    Probe b = MakeProbe("b");
    Probe c = MakeProbe("c");
    // a removes itself and b (later in the list) and adds c: this dispatch still calls a and b, not c.
    a.during = [&] {
        // Removing the running listener and a later one while the list is being walked works
        // because the dispatch uses the set as it was at the start. The changes show in the second
        // dispatch, where c alone is left.
        bus->Unsubscribe("e", a.Callback());
        bus->Unsubscribe("e", b.Callback());
        bus->Subscribe("e", c.Callback());
    };
    bus->Subscribe("e", a.Callback());
    bus->Subscribe("e", b.Callback());

    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "b:none"}));
    log.clear();
    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:none"}));
}

// The outer dispatch walks [a, b]. a logs, adds c and dispatches again over [a, b, c]: a logs and
// returns at once, b logs, c logs and removes a. Back in the outer hook b is removed, yet the
// outer walk still calls it, giving a, a, b, c, b. Only c remains for the last dispatch.
TEST_F(EventDispatchManagerTest, NestedDispatchesEachKeepTheirOwnListeners) {
    Probe a = MakeProbe("a");
    Probe b = MakeProbe("b");
    Probe c = MakeProbe("c");
    int depth = 0;
    // The outer call changes the set, then dispatches again; the inner call sees the changed set and
    // changes it once more while the outer one still walks its original listeners.
    a.during = [&] {
        // Lets only the first call act. Without this guard a would dispatch again from within its
        // own nested call and never stop.
        if (depth++ > 0) return;
        bus->Subscribe("e", c.Callback());
        bus->Dispatch("e", nullptr);
        bus->Unsubscribe("e", b.Callback());
    };
    c.during = [&] { bus->Unsubscribe("e", a.Callback()); };
    bus->Subscribe("e", a.Callback());
    bus->Subscribe("e", b.Callback());

    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "a:none", "b:none", "c:none", "b:none"}));
    log.clear();
    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c:none"}));
}

TEST_F(EventDispatchManagerTest, ListenerIdentityIsOwnerAndHandler) {
    Probe a = MakeProbe("a");
    Probe other = MakeProbe("x");
    bus->Subscribe("e", EventCallback(&a, &Probe::OnEvent));
    bus->Subscribe("e", EventCallback(&a, &Probe::OnEvent));
    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "a:none"})) << "subscribed twice: runs twice";

    log.clear();
    bus->Unsubscribe("e", EventCallback(&other, &Probe::OnEvent)); // same handler, another owner
    bus->Unsubscribe("e", EventCallback(&a, &Probe::OnOther));     // same owner, another handler
    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log.size(), 2u) << "neither matches";

    log.clear();
    bus->Unsubscribe("e", EventCallback(&a, &Probe::OnEvent)); // built anew from the same pair
    bus->Unsubscribe("e", EventCallback(&a, &Probe::OnEvent)); // not registered any more: nothing
    bus->Dispatch("e", nullptr);
    EXPECT_TRUE(log.empty()) << "one Unsubscribe removed both registrations";

    // A callable under a caller-chosen key matches a rebuilt one with the same owner and key.
    int calls = 0;
    // Each call wraps a new lambda, and callables cannot be compared with each other, so owner and
    // key alone decide whether two callbacks match.
    auto keyed = [&](std::uintptr_t key) {
        return EventCallback(&a, HandlerId::Key(key), [&calls](eng::SceneObject*) { ++calls; });
    };
    bus->Subscribe("k", keyed(1));
    bus->Subscribe("k", keyed(2));
    // Removes the registration under key 1 and leaves key 2, although owner and behaviour are the
    // same; hence a single call.
    bus->Unsubscribe("k", keyed(1));
    bus->Dispatch("k", nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatchManagerTest, ThrowingListenerEndsTheDispatchAndReachesTheCaller) {
    Probe a = MakeProbe("a");
    Probe thrower = MakeProbe("t");
    Probe c = MakeProbe("c");
    bus->Subscribe("e", a.Callback());
    bus->Subscribe("e", EventCallback(&thrower, &Probe::Throw));
    bus->Subscribe("e", c.Callback());

    // The bus does not catch listener exceptions: this one ends the walk, and the code that raised
    // the event has to deal with it.
    EXPECT_THROW(bus->Dispatch("e", nullptr), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "t:throw"})) << "c is not called";

    log.clear();
    bus->Unsubscribe("e", EventCallback(&thrower, &Probe::Throw));
    bus->Dispatch("e", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "c:none"})) << "the bus works on after the failure";
}

// Dispatch, Subscribe and Unsubscribe each create the key when they first meet a name, even if
// nobody listens. Later mentions in another spelling reuse it, so "nobody listens" adds no fourth
// key and does not change the order.
TEST_F(EventDispatchManagerTest, SubscribedKeysKeepFirstMentionOrderAndEmptyEntries) {
    Probe a = MakeProbe("a");
    bus->Dispatch("Nobody Listens", nullptr);
    bus->Subscribe("ammo-earned", a.Callback());
    bus->Unsubscribe("Never Subscribed", a.Callback());
    bus->Unsubscribe("ammo-earned", a.Callback());
    bus->Dispatch("nobody listens", nullptr);
    EXPECT_EQ(bus->GetSubscribedKeys(),
              (std::vector<std::string>{"nobody-listens", "ammo-earned", "never-subscribed"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatchManagerTest, ObserverSeesEveryDispatchFirstAndIsResetWithTheWorld) {
    eng::SceneObject& invoker = W().CreateObject("shooter");
    Probe a = MakeProbe("a");
    bus->Subscribe("no-ammo-left", a.Callback());
    // The observer gets the normalised name and is told before any listener runs. It also hears of
    // "silent", which has none.
    W().Events().namedEventDispatched.Add([this](std::string_view name, eng::SceneObject* who) {
        log.push_back("observed " + std::string(name) + ":" + (who != nullptr ? who->Name() : "none"));
    });
    bus->Dispatch(" No Ammo Left", &invoker);
    bus->Dispatch("silent", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"observed no-ammo-left:shooter", "a:shooter", "observed silent:none"}));

    // The old world is destroyed before the new one is built, so the two never exist together.
    // From here on `bus` and `invoker` dangle and must not be used.
    world.reset();
    world = std::make_unique<eng::World>();
    world->GetLog().SetEcho(false);
    log.clear();
    EventDispatchManager* fresh = EventDispatchManager::Instance();
    ASSERT_NE(fresh, nullptr);
    fresh->Dispatch("silent", nullptr);
    EXPECT_TRUE(log.empty()) << "a new World starts without an observer";
    EXPECT_EQ(fresh->GetSubscribedKeys(), (std::vector<std::string>{"silent"}));
}

TEST_F(EventDispatchManagerTest, DestroyedManagerIsRecreatedEmpty) {
    Probe a = MakeProbe("a");
    bus->Subscribe("e", a.Callback());
    EXPECT_EQ(bus->Object().Name(), "Tavrin.Core.EventDispatchManager(singleton)");
    // The manager is freed with its object when the frame ends, taking its subscriptions along;
    // `bus` is invalid after that.
    W().Destroy(bus->Object());
    Frames(1);

    EventDispatchManager* fresh = EventDispatchManager::Instance();
    ASSERT_NE(fresh, nullptr);
    fresh->Dispatch("e", nullptr);
    EXPECT_TRUE(log.empty());
    // The new manager knows "e" from the dispatch just above, not from the old subscription, as
    // the empty log shows.
    EXPECT_EQ(fresh->GetSubscribedKeys(), (std::vector<std::string>{"e"}));
}

TEST_F(EventDispatchManagerTest, ActionDispatchEventRaisesItsNameWithTheListTarget) {
    eng::SceneObject& holder = W().CreateObject("actions");
    eng::SceneObject& target = W().CreateObject("target");
    ActionDispatchEvent& action = holder.AddComponent<ActionDispatchEvent>();
    EXPECT_EQ(action.eventName, "my-event");

    Probe a = MakeProbe("a");
    bus->Subscribe("my-event", a.Callback());
    bus->Subscribe("enemy-shot", EventCallback(&a, &Probe::OnOther));
    // The action is called directly, without a list running it. The empty array and the index 0
    // are there to complete the arguments.
    Tavrin::Core::ActionArray actions;
    EXPECT_TRUE(action.InstantExecute(&target, actions, 0));
    // The name is read when the action runs, so the change takes effect on the next call. The null
    // target is passed on as well, and the action still reports success.
    action.eventName = "Enemy Shot";
    EXPECT_TRUE(action.InstantExecute(nullptr, actions, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a:target", "a:other"}));
}

} // namespace
