/*
 * Checks how a hotspot behaviour is created and when it counts as within its radius. A probe
 * behaviour records what it sees during Initialize, so the tests can tell that Create links the
 * data first. The radius test then changes the trigger and the player step by step around one
 * existing behaviour, whose answer must follow the current state of the world.
 */
#include "framework/scripting/IHPBehaviour.h"
#include "framework/core/HookPlayer.h"
#include "framework/core/IData.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/TypeRegistry.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tavrin::Core::IData;
using Tavrin::Core::IHPBehaviour;

class ProbeData : public IData {};

class ProbeBehaviour : public IHPBehaviour {
public:
    bool dataSetWhenInitialized = false;
    int initializations = 0;
    void Initialize() override {
        ++initializations;
        // Recorded during the call, since looking afterwards could not tell whether the data was
        // linked before or after Initialize.
        dataSetWhenInitialized = _data && _data->instance.Get() == this;
    }
};

class IHPBehaviourTest : public test::WorldFixture {
protected:
    IHPBehaviourTest() {
        Tavrin::RegisterScriptingTypes();
        // The second argument becomes the prefix of the created object's name, giving
        // "Tests.ProbeBehaviour".
        eng::TypeRegistry::Instance().Register<ProbeBehaviour, IHPBehaviour>("ProbeBehaviour", "Tests");
    }
};

TEST_F(IHPBehaviourTest, CreateMakesAConfiguredBehaviourUnderTheHotspot) {
    eng::SceneObject& hotspotObject = W().CreateObject("hotspot");
    // Moved off the origin so that a child placed at the world origin would be noticed.
    hotspotObject.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& hotspot = hotspotObject.AddComponent<eng::Behavior>();
    auto data = std::make_shared<ProbeData>();

    std::shared_ptr<IData> returned = IHPBehaviour::Create<ProbeBehaviour>(hotspot, data);

    EXPECT_EQ(returned, data);
    ASSERT_EQ(hotspotObject.GetTransform().ChildCount(), 1);
    eng::SceneObject& made = hotspotObject.GetTransform().GetChild(0)->Object();
    EXPECT_EQ(made.Name(), "Tests.ProbeBehaviour");
    EXPECT_EQ(made.GetTransform().Position().x, 5.0f) << "local placement kept: it sits at the hotspot";
    auto* behaviour = made.GetComponent<ProbeBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->initializations, 1);
    EXPECT_TRUE(behaviour->dataSetWhenInitialized) << "configured before Initialize";
    EXPECT_EQ(data->hotspot.Get(), &hotspot);
}

TEST_F(IHPBehaviourTest, RadiusRuleHoldsWithoutATriggerOrWithItsRuleOff) {
    eng::SceneObject& hotspotObject = W().CreateObject("hotspot");
    auto& hotspot = hotspotObject.AddComponent<eng::Behavior>();
    IHPBehaviour::Create<ProbeBehaviour>(hotspot, std::make_shared<ProbeData>());
    auto* behaviour = hotspotObject.GetTransform().GetChild(0)->Object().GetComponent<ProbeBehaviour>();
    EXPECT_TRUE(behaviour->IsWithinConstrainedRadius());
    // Added after the behaviour was created, so the trigger cannot have been looked up once at
    // creation. Its distance rule is still off here.
    auto& trigger = hotspotObject.AddComponent<Tavrin::Core::Trigger>();
    EXPECT_TRUE(behaviour->IsWithinConstrainedRadius());
    trigger.minDistance = true;
    EXPECT_FALSE(behaviour->IsWithinConstrainedRadius()) << "no player to measure against";

    eng::SceneObject& player = W().CreateObject("player");
    player.AddComponent<Tavrin::Core::HookPlayer>();
    // The radius is left at its default, and the hotspot is at the origin: a distance of 5 is
    // inside and 5.01 is outside.
    player.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(behaviour->IsWithinConstrainedRadius()) << "the radius itself is within";
    player.GetTransform().SetPosition({0.0f, 0.0f, 5.01f});
    EXPECT_FALSE(behaviour->IsWithinConstrainedRadius());
}

} // namespace
