// The time-scale registry: the smallest layer wins (capped at 99), the fixed step follows the scale, smooth
// changes ease over game time, and the layers outlive a scene change.
#include "framework/core/TimeManager.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Tavrin::Core::TimeManager;

/// Counts the fixed steps it takes.
class FixedStepProbe : public eng::Behavior {
public:
    int steps = 0;
    void OnFixedStep() override { ++steps; }
};

class TimeManagerTest : public test::WorldFixture {
protected:
    TimeManagerTest() {
        Tavrin::RegisterCoreTypes();
        auto& registry = eng::TypeRegistry::Instance();
        registry.Register<TimeManager, eng::Behavior>("TimeManager", "Tavrin.Core");
        registry.Register<FixedStepProbe, eng::Behavior>("FixedStepProbe", "Tests");
        Fresh();
    }
    /// A new World with one scene, as a test of its own would start.
    void Fresh() {
        // The old World is destroyed before the new one is built; assigning make_unique alone
        // would keep both alive for a moment.
        world.reset();
        world = std::make_unique<eng::World>();
        world->GetLog().SetEcho(false);
        world->CreateScene("Level");
    }
    TimeManager& Time() { return *TimeManager::Instance(); }
};

TEST_F(TimeManagerTest, TheSmallestLayerIsTheScaleAndTheFixedStepFollowsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, float>> layers; // set in this order
        float scale;
        float fixedStep;
        int errors;
    };
    // The fixed step is 0.02 times the scale: 0.25 gives 0.005, and 150 is first cut to 99, which
    // gives 1.98. The scales 0 and -1 leave it at 0.02.
    const Case cases[] = {
        {"one layer", {{0, 0.25f}}, 0.25f, 0.005f, 0},
        {"never above 99", {{0, 150.0f}}, 99.0f, 1.98f, 0},
        {"the smallest of several", {{0, 0.5f}, {3, 0.2f}, {-2, 0.8f}}, 0.2f, 0.004f, 0},
        {"above 1 when every layer is", {{0, 2.0f}, {1, 3.0f}}, 2.0f, 0.04f, 0},
        {"a layer set again is replaced", {{0, 0.2f}, {0, 1.0f}}, 1.0f, 0.02f, 0},
        // The World takes no fixed step of 0; none runs at scale 0 anyway.
        {"0 stops the clock, the step stays", {{0, 0.0f}}, 0.0f, 0.02f, 0},
        {"a negative scale is refused by the World", {{0, -1.0f}}, 1.0f, 0.02f, 1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Layers stay until they are replaced, so in a shared World the 0.25 of the first row
        // would hold down the later ones. The capture follows because it needs the new World's
        // log.
        Fresh();
        eng::LogCapture log(W().GetLog());
        for (const auto& [layer, scale] : tc.layers)
            Time().SetTimeScale(scale, layer);
        EXPECT_FLOAT_EQ(W().TimeScale(), tc.scale);
        EXPECT_FLOAT_EQ(W().GetTime().fixedDeltaTime, tc.fixedStep);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), tc.errors);
    }
}

TEST_F(TimeManagerTest, WithoutLayersTheScaleIs1) {
    // Both values are moved off their defaults, so the recalculation has to put them back rather
    // than find them right already.
    W().SetTimeScale(0.3f);
    W().SetFixedDeltaTime(0.1f);
    Time().RecalculateTimeScale();
    EXPECT_FLOAT_EQ(W().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(W().GetTime().fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, PhysicsTakesAsManyStepsPerRealSecondAtAnyScale) {
    auto& probe = W().CreateObject("probe").AddComponent<FixedStepProbe>();
    // Sixty frames make about one second, which holds 50 steps of 0.02. The tolerance allows for a
    // step falling just before or after the last frame.
    Frames(60);
    EXPECT_NEAR(probe.steps, 50, 1);

    Time().SetTimeScale(0.25f, TimeManager::LAYER_DEFAULT);
    // At scale 0.25 the same frames hold only 0.25 seconds of game time, but the step has shrunk
    // to 0.005, so 0.25 / 0.005 is 50 again.
    probe.steps = 0;
    Frames(60);
    EXPECT_NEAR(probe.steps, 50, 1) << "slow motion stays as smooth";
}

TEST_F(TimeManagerTest, LayerValuesEaseFromFromToToOverTheirDuration) {
    struct Case {
        const char* name;
        // Filled in the order goal, start value, duration, start time: {0.5, 1, 2, 10} eases from
        // 1 to 0.5 between the times 10 and 12.
        TimeManager::TimeData data;
        float now;
        float value;
    };
    // Smoothstep is 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625 of the way from 1 to
    // 0. With no duration the goal holds even before the start time.
    const Case cases[] = {
        {"no duration: at once", {0.5f, 1.0f, 0.0f, 10.0f}, 0.0f, 0.5f},
        {"before its start", {0.5f, 1.0f, 2.0f, 10.0f}, 9.0f, 1.0f},
        {"halfway", {0.5f, 1.0f, 2.0f, 10.0f}, 11.0f, 0.75f},
        {"a quarter in: smoothstep", {0.0f, 1.0f, 4.0f, 0.0f}, 1.0f, 1.0f - 0.15625f},
        {"after its end", {0.5f, 1.0f, 2.0f, 10.0f}, 30.0f, 0.5f},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_FLOAT_EQ(tc.data.Get(tc.now), tc.value);
    }
}

TEST_F(TimeManagerTest, ASmoothChangeIsAppliedEveryFrameUntilItEnds) {
    Frames(10);
    Time().SetSmoothTimeScale(0.5f, 1.0f, 2);
    EXPECT_FLOAT_EQ(W().TimeScale(), 1.0f) << "applied by the next update, not by the call";
    const double end = W().GetTime().time + 1.0;
    float previous = 1.0f;
    int frames = 0;
    // The time is checked before the frame runs, so the last frame may end past the goal time. The
    // cap of 1000 ends the loop should the clock stop.
    while (W().GetTime().time <= end && frames < 1000) {
        Frames(1);
        ++frames;
        EXPECT_LE(W().TimeScale(), previous);
        previous = W().TimeScale();
    }
    EXPECT_GT(frames, 60) << "game time slows as the scale eases down";
    // Last applied in the last frame not past the end, so a hair above the goal.
    EXPECT_NEAR(W().TimeScale(), 0.5f, 1e-3f);

    // A manager still recomputing would pull this back to 0.5 within the next three frames.
    W().SetTimeScale(1.0f); // by other means
    Frames(3);
    EXPECT_FLOAT_EQ(W().TimeScale(), 1.0f) << "past its end the manager no longer recomputes";
}

TEST_F(TimeManagerTest, ASmoothChangeStartsFromTheLayersCurrentValue) {
    Time().SetTimeScale(0.5f, 1);
    Time().SetSmoothTimeScale(1.0f, 1.0f, 1);
    // The easing starts flat: one frame at scale 0.5 adds only about 0.0001, whereas a start from
    // 1 would read 1.
    Frames(1);
    EXPECT_GT(W().TimeScale(), 0.5f);
    EXPECT_LT(W().TimeScale(), 0.51f) << "from 0.5, not from 1";
}

TEST_F(TimeManagerTest, LayersOutliveASceneChange) {
    Time().SetTimeScale(0.25f, 4);
    TimeManager* manager = &Time();
    EXPECT_EQ(manager->Object().GetScene(), &W().KeptScene());

    W().CreateScene("Next");
    W().UnloadScene(*W().FindScene("Level"));
    Frames(1);
    // This check is fatal because the next line reads through the old pointer, which would dangle
    // if the manager had gone with its scene.
    ASSERT_EQ(TimeManager::Instance(), manager);
    EXPECT_EQ(manager->timeScales.count(4), 1u);
    Time().SetTimeScale(1.0f, TimeManager::LAYER_DEFAULT);
    EXPECT_FLOAT_EQ(W().TimeScale(), 0.25f) << "the layer set before the change still holds the scale down";
}

} // namespace
