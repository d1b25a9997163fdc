/*
 * Checks how a per-type manager is found, made, kept and replaced through Instance(). A call hands
 * out the live instance, adopts an active one already in the scenes, or makes a new object, unless
 * the World is quitting. Small probe managers expose one aspect each, and the fixture registers
 * their types and opens a scene before a test asks for them. The instance and the IS_EXITING flag
 * are static per manager type, so several tests look at what carries over between scenes and
 * Worlds.
 */
#include "framework/core/Singleton.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Core::CoroutinesManager;
using Tavrin::Core::Singleton;

/// A manager that counts its set-up calls and carries some state.
class ProbeManager : public Singleton<ProbeManager> {
public:
    // Static, so it counts across objects and Worlds; the fixture sets it back to 0 for each test.
    static inline int creates = 0;
    int state = 0;
    void OnCreate() override {
        Singleton::OnCreate();
        ++creates;
    }
};

/// A manager dropped with its scene.
class SceneBoundManager : public Singleton<SceneBoundManager> {
public:
    // With false the manager stays in the active scene instead of the kept one, and goes when that
    // scene is unloaded.
    bool ShouldNotDestroyOnLoad() override { return false; }
};

/// A manager whose start-up reaches for its own instance.
class SelfReachingManager : public Singleton<SelfReachingManager> {
public:
    SelfReachingManager* seen = nullptr;
    // Runs while the manager is still being made, so Instance() has to know the new object by now.
    // Otherwise this call would make a second one.
    void OnCreated() override { seen = Instance(); }
};

/// Reaches for ProbeManager in its destroyed hook, as components that unregister themselves do.
class LateCaller : public eng::Behavior {
public:
    // The findings live outside the component, which is itself destroyed by the quit that the test
    // wants to observe.
    struct Seen {
        bool called = false;
        bool exiting = false;
        ProbeManager* instance = nullptr;
        std::size_t objectsBefore = 0;
        std::size_t objectsAfter = 0;
    };
    // Must be set before the object is destroyed, as the hook uses it without a check, and its
    // target must outlive that moment.
    Seen* seen = nullptr;
    void OnDestroyed() override {
        seen->called = true;
        seen->exiting = ProbeManager::IS_EXITING;
        // The object count is taken on both sides of the Instance() call, so a manager made by
        // that call would show as a difference.
        seen->objectsBefore = GetWorld().ObjectCount();
        seen->instance = ProbeManager::Instance();
        seen->objectsAfter = GetWorld().ObjectCount();
    }
};

class SingletonTest : public test::WorldFixture {
protected:
    SingletonTest() {
        Tavrin::RegisterCoreTypes();
        auto& registry = eng::TypeRegistry::Instance();
        // The two names given here return in the name of the object that is made, as in
        // "Tests.ProbeManager(singleton)".
        registry.Register<ProbeManager, eng::Behavior>("ProbeManager", "Tests");
        registry.Register<SceneBoundManager, eng::Behavior>("SceneBoundManager", "Tests");
        registry.Register<SelfReachingManager, eng::Behavior>("SelfReachingManager", "Tests");
        ProbeManager::creates = 0;
        // Gives the World an active scene, where a manager that is not kept across scenes will be
        // placed.
        W().CreateScene("Level");
    }

    // Looks at root objects only; a child of the same name is not counted.
    int Count(std::string_view name) {
        int n = 0;
        for (auto* scene : AllScenes())
            for (auto* root : scene->Roots())
                if (root->Name() == name) ++n;
        return n;
    }
    std::vector<eng::Scene*> AllScenes() {
        std::vector<eng::Scene*> out;
        for (auto& s : W().Scenes())
            out.push_back(s.get());
        // The kept scene is added by hand. The tests count a kept manager exactly once, so
        // Scenes() must not list that scene as well.
        out.push_back(&W().KeptScene());
        return out;
    }
};

TEST_F(SingletonTest, FirstAccessMakesOneNamedKeptManager) {
    CoroutinesManager* host = CoroutinesManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Object().Name(), "Tavrin.Core.CoroutinesManager(singleton)");
    EXPECT_EQ(host->Object().GetScene(), &W().KeptScene());
    EXPECT_EQ(CoroutinesManager::Instance(), host);
    EXPECT_EQ(Count("Tavrin.Core.CoroutinesManager(singleton)"), 1);

    ProbeManager* probe = ProbeManager::Instance();
    // One more wake-up of a manager that is already set up; the count below must stay at 1.
    probe->WakeUp();
    EXPECT_EQ(ProbeManager::Instance(), probe);
    EXPECT_EQ(ProbeManager::creates, 1) << "OnCreate runs once";
    EXPECT_FALSE(probe->isExiting());
}

TEST_F(SingletonTest, SurvivesASceneChangeUnlessItAsksNotTo) {
    ProbeManager* kept = ProbeManager::Instance();
    SceneBoundManager* bound = SceneBoundManager::Instance();
    EXPECT_NE(bound->Object().GetScene(), &W().KeptScene());

    // Made before "Level" is unloaded, so there is a scene left to become active.
    W().CreateScene("Next");
    W().UnloadScene(*W().FindScene("Level"));
    EXPECT_EQ(ProbeManager::Instance(), kept);
    EXPECT_FALSE(kept->IsDestroyed());
    SceneBoundManager* again = SceneBoundManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Object().GetScene(), W().FindScene("Next")) << "made anew in the scene now active";
}

TEST_F(SingletonTest, DestroyedManagerComesBackFresh) {
    ProbeManager* first = ProbeManager::Instance();
    first->state = 7;
    // The object is marked as destroyed but not freed until the frame below. The first manager
    // therefore still occupies its address, and comparing the two pointers means something.
    W().Destroy(first->Object());

    ProbeManager* second = ProbeManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a destroyed manager is never handed out, even before it is freed";
    EXPECT_EQ(second->state, 0);
    Frames(1); // frees the first
    EXPECT_EQ(ProbeManager::Instance(), second);
    EXPECT_EQ(ProbeManager::creates, 2);

    // No frame passes before the next access here. The third manager is not compared with the
    // second by address, because freed memory may be used again.
    W().DestroyImmediate(second->Object());
    ProbeManager* third = ProbeManager::Instance();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->state, 0);
    EXPECT_EQ(Count("Tests.ProbeManager(singleton)"), 1);
}

TEST_F(SingletonTest, AdoptsAnInstanceAlreadyInTheScenes) {
    eng::SceneObject& placed = W().CreateObject("placed managers");
    auto& a = placed.AddComponent<ProbeManager>();
    eng::SceneObject& other = W().CreateObject("another");
    // A second candidate: the one placed first is expected to be adopted.
    other.AddComponent<ProbeManager>();
    // Counted after both are placed, so any manager made by Instance() would raise the number.
    const std::size_t objects = W().ObjectCount();

    EXPECT_EQ(ProbeManager::Instance(), &a);
    EXPECT_EQ(W().ObjectCount(), objects) << "nothing is made";
    EXPECT_EQ(ProbeManager::creates, 0) << "an adopted instance gets no OnCreate";
    EXPECT_NE(placed.GetScene(), &W().KeptScene()) << "its scene decides whether it survives";
}

TEST_F(SingletonTest, InactiveInstancesAreNotAdopted) {
    eng::SceneObject& placed = W().CreateObject("off");
    auto& off = placed.AddComponent<ProbeManager>();
    // Switched off before the first access, so the search has nothing active to adopt and a new
    // manager is made.
    placed.SetActive(false);
    ProbeManager* made = ProbeManager::Instance();
    EXPECT_NE(made, &off);
    EXPECT_EQ(made->Object().Name(), "Tests.ProbeManager(singleton)");
}

TEST_F(SingletonTest, StartUpThatReachesForItselfFindsItself) {
    SelfReachingManager* m = SelfReachingManager::Instance();
    EXPECT_EQ(m->seen, m);
    EXPECT_EQ(Count("Tests.SelfReachingManager(singleton)"), 1);
}

TEST_F(SingletonTest, NothingIsMadeWhileQuitting) {
    // Both passes need a World of their own, since quitting ends the one in use. The flag is
    // static, so the second pass also relies on the new World clearing it.
    for (bool created : {false, true}) {
        SCOPED_TRACE(created ? "manager made before" : "manager never made");
        world.reset(); // first: a World being torn down must not see its successor as the current one
        world = std::make_unique<eng::World>();
        W().GetLog().SetEcho(false);
        W().CreateScene("Level");
        if (created) ProbeManager::Instance();
        // Declared outside the World's objects and before Quit, so the destroyed hook can still
        // write to it.
        LateCaller::Seen seen;
        W().CreateObject("late caller").AddComponent<LateCaller>().seen = &seen;

        EXPECT_FALSE(ProbeManager::IS_EXITING);
        W().Quit();

        ASSERT_TRUE(seen.called);
        EXPECT_TRUE(seen.exiting);
        EXPECT_EQ(seen.objectsAfter, seen.objectsBefore) << "no manager is recreated during teardown";
        // During teardown an existing manager can still be reached, while one that was never made
        // yields null. After the quit both passes get null.
        EXPECT_EQ(seen.instance != nullptr, created) << "a live manager is still handed out";
        EXPECT_EQ(ProbeManager::Instance(), nullptr);
        EXPECT_TRUE(ProbeManager::IS_EXITING) << "stays set after the quit";
    }
    world.reset();
    world = std::make_unique<eng::World>();
    EXPECT_FALSE(ProbeManager::IS_EXITING) << "a new World starts clean";
    EXPECT_NE(ProbeManager::Instance(), nullptr);
}

TEST_F(SingletonTest, OwnQuitHookSetsTheFlag) {
    ProbeManager* m = ProbeManager::Instance();
    // Calls the hook directly while the World keeps running, so the flag is set but the manager is
    // not destroyed.
    m->OnQuit();
    EXPECT_TRUE(ProbeManager::IS_EXITING);
    EXPECT_FALSE(SceneBoundManager::IS_EXITING) << "per manager type";
    EXPECT_EQ(ProbeManager::Instance(), m) << "an existing instance is still handed out";
}

} // namespace
