/*
 * Checks events whose targets are bound as data: a component or scene object, a named operation,
 * and an argument that comes from the event or from a constant. The Lamp operations write to a
 * shared journal, so a test can read back which calls ran, in what order and with which values.
 * The fixture registers the lamp types and empties the journal before each test, and its helpers
 * build the bindings.
 */
#include "engine/core/BoundEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One journal serves all lamps, since bound operations have no other way to reach the test's
// locals.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// A target with a bindable operation of each parameter kind.
class Lamp : public eng::Behavior {
public:
    void Flash() { Journal().push_back(Name() + " flash"); }
    void Dim(float level) { Journal().push_back(fmt::format("{} dim {}", Name(), level)); }
    void Count(std::int32_t n) { Journal().push_back(fmt::format("{} count {}", Name(), n)); }
    void Say(const std::string& text) { Journal().push_back(Name() + " say " + text); }

    // Maps each bindable name to a member function. The parameter kind follows from the function's
    // signature.
    static void Operations(eng::BindableOperations& ops) {
        ops("Flash", &Lamp::Flash);
        ops("Dim", &Lamp::Dim);
        ops("Count", &Lamp::Count);
        ops("Say", &Lamp::Say);
    }
};

/// Inherits its base's operations without listing any.
class KinLamp : public Lamp {};

class BoundEventTest : public test::WorldFixture {
protected:
    // This runs again for each test, so registration has to stand being repeated. Lamp comes
    // before KinLamp, which names it as its base.
    BoundEventTest() {
        auto& r = eng::TypeRegistry::Instance();
        r.Register<Lamp, eng::Behavior>("BoundLamp", "Tests.Core");
        r.Register<KinLamp, Lamp>("BoundKinLamp", "Tests.Core");
        Journal().clear();
    }

    // Finds an operation by name among the component's operations first, then among those of scene
    // objects. The object lookup is needed because names such as "SetActive" are not found through
    // a component type.
    static const eng::BindableOperation& Op(std::string_view name) {
        const eng::BindableOperation* op = eng::TypeOf<Lamp>().FindOperation(name);
        if (!op) op = eng::TypeRegistry::Instance().FindObjectOperation(name);
        if (!op) op = eng::TypeOf<eng::Behavior>().FindOperation(name);
        EXPECT_NE(op, nullptr) << name;
        return *op;
    }
    static eng::Binding On(eng::Component& c, std::string_view op, eng::Binding::Source source = {},
                           eng::BindingValue constant = {}) {
        eng::Binding b;
        b.component = eng::Ref<eng::Component>(&c);
        b.operation = &Op(op);
        b.source = source;
        b.constant = std::move(constant);
        return b;
    }
    // Overload for a scene object as the target. It takes no source, as the argument is a constant
    // here.
    static eng::Binding On(eng::SceneObject& o, std::string_view op, eng::BindingValue constant) {
        eng::Binding b;
        b.object = eng::Ref<eng::SceneObject>(&o);
        b.operation = &Op(op);
        b.source = eng::Binding::Source::Constant;
        b.constant = std::move(constant);
        return b;
    }

    Lamp& MakeLamp(const char* name) { return W().CreateObject(name).AddComponent<Lamp>(); }
};

using Source = eng::Binding::Source;

TEST_F(BoundEventTest, BindingsRunInOrderWithTheEventsArgumentOrAConstantThenTheListeners) {
    Lamp& a = MakeLamp("A");
    Lamp& b = MakeLamp("B");
    eng::BoundEvent<float> level;
    EXPECT_EQ(level.ArgumentKind(), eng::BindingKind::Float);
    // The listener is added before the bindings are set, yet it is expected to run after all of
    // them.
    level.Add([](float v) { Journal().push_back(fmt::format("listener {}", v)); });
    // "Flash" takes no argument, so the event's value is dropped for it. Constants may differ in
    // type from the event's float: "Count" gets an integer and "Say" a string.
    level.Bindings() = {On(b, "Dim", Source::Event),
                        On(a, "Dim", Source::Constant, 0.25f),
                        On(a, "Flash"),
                        On(b, "Count", Source::Constant, 3),
                        On(a, "Say", Source::Constant, std::string("hi")),
                        On(b, "Dim", Source::Event)};
    level.Invoke(0.5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B dim 0.5", "A dim 0.25", "A flash", "B count 3", "A say hi",
                                                   "B dim 0.5", "listener 0.5"}));
    EXPECT_EQ(level.Count(), 1u) << "bindings are not listeners";
}

TEST_F(BoundEventTest, GenericOperationsSwitchObjectsAndBehaviours) {
    Lamp& lamp = MakeLamp("Lamp");
    eng::SceneObject& other = W().CreateObject("Other");
    eng::BoundEvent<> fire;
    // The first call picks the overload for scene objects, the second the one for components.
    fire.Bindings() = {On(other, "SetActive", false), On(lamp, "SetEnabled", Source::Constant, false)};
    fire.Invoke();
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_FALSE(lamp.Enabled());
}

TEST_F(BoundEventTest, ADestroyedTargetIsSkippedAndTheOthersStillRun) {
    Lamp& gone = MakeLamp("Gone");
    Lamp& kept = MakeLamp("Kept");
    eng::SceneObject& goneObject = W().CreateObject("GoneObject");
    eng::BoundEvent<> fire;
    eng::Binding empty; // no operation: does nothing
    fire.Bindings() = {On(gone, "Flash"), On(goneObject, "SetActive", false), empty, On(kept, "Flash")};
    W().Destroy(gone);
    W().Destroy(goneObject);
    // Both targets are marked as destroyed but not yet freed, so this call checks that the mark
    // alone is enough to skip them.
    fire.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Kept flash"}));
    // The object's memory is still valid until the next frame, so its flag can be read to show
    // that "SetActive" did not run.
    EXPECT_TRUE(goneObject.ActiveSelf());
    Frames(1); // freed now
    Journal().clear();
    // Now the targets' memory is gone, and the bindings' references must notice that without
    // touching it.
    fire.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Kept flash"}));
}

TEST_F(BoundEventTest, ATypeFindsItsBasesOperationsAndTheBehaviourOnes) {
    const eng::TypeInfo& kin = eng::TypeOf<KinLamp>();
    EXPECT_TRUE(kin.operations.empty()) << "inherited, not listed again";
    // Comparing pointers shows that the derived type reaches the very entry its base owns, not a
    // copy.
    EXPECT_EQ(kin.FindOperation("Dim"), eng::TypeOf<Lamp>().FindOperation("Dim"));
    ASSERT_NE(kin.FindOperation("SetEnabled"), nullptr);
    EXPECT_EQ(kin.FindOperation("SetEnabled")->parameter, eng::BindingKind::Bool);
    EXPECT_EQ(kin.FindOperation("SetActive"), nullptr) << "an object's operation, not a component's";
    EXPECT_EQ(kin.FindOperation("Explode"), nullptr);
}

} // namespace
