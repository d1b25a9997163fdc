/*
 * Drives a World frame by frame and checks what its objects and components go through: hook order,
 * deferred and immediate destruction, handles, lookups, clocks, fixed steps, frame phases, pausing
 * and teardown. Many tests attach a recording behaviour that writes hook names to a journal, step
 * a few frames and compare the journal or the counters with exact values. Several clear the
 * journal after setup so that only the action under test shows up. The journal has to outlive the
 * World, because teardown still runs hooks that write to it.
 */
#include "engine/core/World.h"
#include "engine/core/Routine.h"
#include "tests/support/WorldFixture.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Behavior;
using eng::Ref;
using eng::SceneObject;

/// Records every hook into a shared journal as "<object>.<hook>".
class Probe : public Behavior {
public:
    // The journal is borrowed and may be null; a probe without one still counts its updates and
    // steps, which is all some tests need.
    explicit Probe(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnFirstFrame() override {
        Note("first");
        if (onFirstFrame) onFirstFrame();
    }
    void OnUpdate() override {
        // Counted before the callback, so an update that throws or destroys its own object is
        // still counted.
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnFixedStep() override { ++fixedSteps; }
    void OnLateUpdate() override { ++lateUpdates; }
    void OnDestroyed() override { Note("destroyed"); }
    void OnQuit() override { Note("quit"); }

    int updates = 0, fixedSteps = 0, lateUpdates = 0;
    std::function<void()> onUpdate;
    std::function<void()> onFirstFrame;

private:
    // The name is read when the hook runs, so the object must still be there even for the
    // destroyed hook.
    void Note(const char* hook) {
        if (journal_) journal_->push_back(Name() + "." + hook);
    }
    std::vector<std::string>* journal_;
};

/// A plain component: no behaviour, no phases.
class Tagged : public eng::Component {};

class WorldTest : public test::WorldFixture {
protected:
    // The World goes first: its teardown runs hooks that write to the journal.
    ~WorldTest() override { world.reset(); }
    std::vector<std::string> j;
};

// A handle reads as null from the Destroy call on, although the object is only freed at the end of
// the next frame stepped. Both moments are checked, before and after the frame that frees it.
TEST_F(WorldTest, RefTurnsFalseAtDestroyAndNeverDangles) {
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    Ref<SceneObject> ro(o);
    Ref<Probe> rp(p);
    Ref<Behavior> rb = rp;
    EXPECT_TRUE(ro);
    EXPECT_TRUE(rb == rp);
    W().Destroy(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_TRUE(rp == nullptr);
    EXPECT_EQ(rp.Get(), nullptr);
    Frames(1); // freed now; the handles must stay safe
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rb);
    EXPECT_EQ(W().ObjectCount(), 0u);
}

// On an active object, created and enabled run inside AddComponent itself; the first-frame hook
// waits for the next step. Updates are only counted, not journalled, so that hook stays the last
// entry.
TEST_F(WorldTest, HooksOfANewComponentAndItsFirstFrames) {
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"A.created", "A.enabled"}));
    Frames(1);
    EXPECT_EQ(j.back(), "A.first");
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.lateUpdates, 1);
    Frames(2);
    EXPECT_EQ(p.updates, 3);
}

TEST_F(WorldTest, ComponentOnInactiveObjectWaitsForActivation) {
    SceneObject& o = W().CreateObject("A");
    o.SetActive(false);
    Probe& p = o.AddComponent<Probe>(&j);
    Frames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(p.updates, 0);
    o.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"A.created", "A.enabled"}));
}

TEST_F(WorldTest, HierarchyOffAndOnRunsHooksDepthFirstInSiblingOrder) {
    SceneObject& root = W().CreateObject("R");
    SceneObject& a = W().CreateObject("A");
    SceneObject& a1 = W().CreateObject("A1");
    SceneObject& b = W().CreateObject("B");
    a.GetTransform().SetParent(&root.GetTransform());
    a1.GetTransform().SetParent(&a.GetTransform());
    b.GetTransform().SetParent(&root.GetTransform());
    // All four objects are active here, so created and enabled run at once; B is switched off only
    // afterwards, which keeps it out of the journal when the root is toggled.
    for (SceneObject* o : {&root, &a, &a1, &b})
        o->AddComponent<Probe>(&j);
    b.SetActive(false);
    Frames(1);
    j.clear();

    root.SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"R.disabled", "A.disabled", "A1.disabled"}));
    EXPECT_FALSE(a1.ActiveInHierarchy());
    // Switching off an ancestor changes only the effective state; the object's own flag survives,
    // which lets it come back with the root.
    EXPECT_TRUE(a1.ActiveSelf());
    j.clear();

    root.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"R.enabled", "A.enabled", "A1.enabled"}));
    j.clear();
    b.SetActive(true); // created and enabled; first-frame before its first update
    EXPECT_EQ(j, (std::vector<std::string>{"B.enabled"}));
}

// A is updated first and destroys both objects. Their handles go false at once, but the disabled
// and destroyed hooks run at the end of the frame, in the order of the Destroy calls: B's pair,
// then A's.
TEST_F(WorldTest, DestroyInsideUpdateSkipsTheRestAndFreesAtFrameEnd) {
    SceneObject& a = W().CreateObject("A");
    SceneObject& b = W().CreateObject("B");
    Probe& pa = a.AddComponent<Probe>(&j);
    Probe& pb = b.AddComponent<Probe>(&j);
    Frames(1);
    j.clear();
    Ref<Probe> rb(pb);
    pa.onUpdate = [&] {
        W().Destroy(b);
        W().Destroy(a); // destroying yourself mid-update is fine too
        EXPECT_FALSE(rb);
        EXPECT_EQ(j.size(), 0u); // hooks wait for the end of the frame
    };
    Frames(1);
    EXPECT_EQ(pb.updates, 1); // not updated in the frame it was destroyed (it came after A)
    EXPECT_EQ(j, (std::vector<std::string>{"B.disabled", "B.destroyed", "A.disabled", "A.destroyed"}));
    EXPECT_EQ(W().ObjectCount(), 0u);
}

TEST_F(WorldTest, DestroyingAComponentKeepsTheObject) {
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    o.AddComponent<Tagged>();
    W().Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    Frames(1);
    EXPECT_EQ(o.Components().size(), 2u); // Transform and Tagged
    eng::LogCapture log(W().GetLog());
    W().Destroy(o.GetTransform());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot be destroyed"));
}

// The throwing update is cut short, yet B, updated after it, still gets both of its frames, and
// the log names the object whose hook threw.
TEST_F(WorldTest, AnExceptionInAHookEndsOnlyThatCall) {
    eng::LogCapture log(W().GetLog());
    SceneObject& a = W().CreateObject("Thrower");
    SceneObject& b = W().CreateObject("Other");
    Probe& pa = a.AddComponent<Probe>();
    Probe& pb = b.AddComponent<Probe>();
    pa.onUpdate = [] { throw std::runtime_error("boom"); };
    Frames(2);
    EXPECT_EQ(pb.updates, 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Thrower': boom"));
}

// Each frame lasts 1/60 s, so the 60 frames at scale 1 give 1 / 0.02 = 50 steps and the 60 at
// scale 0.5 give 0.5 / 0.02 = 25. Differences from a base are compared because the component joins
// the fixed steps late.
TEST_F(WorldTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    Frames(1); // first frame: not in the fixed list yet
    int base = p.fixedSteps;
    Frames(60); // one second: 50 steps of 0.02
    EXPECT_EQ(p.fixedSteps - base, 50);
    W().SetTimeScale(0.0f);
    base = p.fixedSteps;
    Frames(120);
    EXPECT_EQ(p.fixedSteps, base);
    // Updates ignore the time scale: 1 + 60 + 120 frames so far.
    EXPECT_EQ(p.updates, 181);
    W().SetTimeScale(0.5f);
    base = p.fixedSteps;
    Frames(60);
    EXPECT_EQ(p.fixedSteps - base, 25);
}

// Sixty frames of 1/60 s move real time by 1 s and scaled time by 0.25 s. A negative scale is
// refused with an error and leaves 0.25 in force.
TEST_F(WorldTest, ClocksAndTimeScale) {
    eng::LogCapture log(W().GetLog());
    W().SetTimeScale(0.25f);
    Frames(60);
    EXPECT_NEAR(W().GetTime().time, 0.25, 1e-6);
    EXPECT_NEAR(W().GetTime().realTime, 1.0, 1e-6);
    EXPECT_EQ(W().GetTime().frameCount, 60u);
    W().SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(W().TimeScale(), 0.25f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Time scale -1"));
    W().SetTimeScale(1.0f);
    W().Step(5.0f); // a hitch is clamped on the scaled clock only
    EXPECT_NEAR(W().GetTime().deltaTime, 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(W().GetTime().unscaledDeltaTime, 5.0f);
}

// Component searches without the extra argument see active objects only. Passing true includes
// inactive ones, which is how the probe on A1 is found again after its parent A is switched off.
TEST_F(WorldTest, LookupsAreIsAAndSelfFirstDepthFirst) {
    SceneObject& root = W().CreateObject("R");
    SceneObject& a = W().CreateObject("A");
    SceneObject& b = W().CreateObject("B");
    SceneObject& a1 = W().CreateObject("A1");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&root.GetTransform());
    a1.GetTransform().SetParent(&a.GetTransform());
    Probe& pa1 = a1.AddComponent<Probe>();
    Probe& pb = b.AddComponent<Probe>();
    EXPECT_EQ(root.GetComponentInChildren<Behavior>(), &pa1); // A's subtree before B
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &pb);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &pa1);
    EXPECT_EQ(a1.GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(a1.GetComponentInParent<Probe>(true), &pa1);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(W().FindAll<Probe>(), (std::vector<Probe*>{&pb}));
    EXPECT_EQ(W().FindFirst<eng::Transform>(), &root.GetTransform());
    EXPECT_EQ(a1.Path(), "R/A/A1");
}

// B is created after A has been freed, so a recycled id would show here. An object and its
// Transform carry different ids too.
TEST_F(WorldTest, InstanceIdsAreUniqueAndNeverReused) {
    SceneObject& a = W().CreateObject("A");
    auto id = a.InstanceId();
    W().Destroy(a);
    Frames(1);
    SceneObject& b = W().CreateObject("B");
    EXPECT_GT(b.InstanceId(), id);
    EXPECT_NE(b.GetTransform().InstanceId(), b.InstanceId());
}

// Both quit hooks run before the first object is destroyed. Being kept across loads does not spare
// K: it is destroyed too, after A.
TEST_F(WorldTest, QuitCallsQuitHooksThenDestroysEverything) {
    SceneObject& a = W().CreateObject("A");
    SceneObject& k = W().CreateObject("K");
    a.AddComponent<Probe>(&j);
    k.AddComponent<Probe>(&j);
    W().KeepAcrossLoads(k);
    Frames(1);
    j.clear();
    W().Quit();
    EXPECT_EQ(j,
              (std::vector<std::string>{"A.quit", "K.quit", "A.disabled", "A.destroyed", "K.disabled", "K.destroyed"}));
    EXPECT_EQ(W().ObjectCount(), 0u);
    Frames(1); // a step after quitting does nothing
    EXPECT_EQ(W().GetTime().frameCount, 1u);
}

// Turning the component off and on before its first frame does not cost it that frame's update.
// Moving its object under an inactive parent disables it inside SetParent, and the update count
// then stays at 1.
TEST_F(WorldTest, EnableDisableAndReparentingUnderAnInactiveParent) {
    SceneObject& off = W().CreateObject("Off");
    off.SetActive(false);
    SceneObject& a = W().CreateObject("A");
    Probe& p = a.AddComponent<Probe>(&j);
    p.SetEnabled(false);
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(p.updates, 1);
    j.clear();
    a.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(a.ActiveInHierarchy());
    EXPECT_EQ(j, (std::vector<std::string>{"A.disabled"}));
    Frames(1);
    EXPECT_EQ(p.updates, 1);
}

TEST_F(WorldTest, FrameHooksRunInTheirPhase) {
    std::vector<std::string> order;
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    Frames(1);
    p.onUpdate = [&] { order.push_back("update"); };
    // Registered before the camera and input hooks, yet it runs after both: the phase decides the
    // order, not the registration.
    W().AddFrameHook(eng::FramePhase::LateLast, [&] { order.push_back("late-last"); });
    // The count read here is 2: one late update from the earlier frame and one from this frame,
    // which shows that the late updates are already done.
    W().AddFrameHook(eng::FramePhase::LateCamera,
                     [&] { order.push_back("late-camera " + std::to_string(p.lateUpdates)); });
    W().AddFrameHook(eng::FramePhase::Input, [&] { order.push_back("input"); });
    W().AddFrameHook(eng::FramePhase::EndOfFrame, [&] { order.push_back("end"); });
    W().PostToMainThread([&] { order.push_back("posted"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "input", "update", "late-camera 2", "late-last", "end"}))
        << "the late-camera hooks run after this frame's late updates";
}

} // namespace

namespace {

class WorldTeardownTest : public test::WorldFixture {};

// A component destroyed in a frame whose object is then freed at once must not be touched again when the
// frame's deferred destroys run.
TEST_F(WorldTeardownTest, ComponentDestroyedThenObjectFreedImmediately) {
    eng::SceneObject& o = W().CreateObject("A");
    auto& c = o.AddComponent<Tagged>();
    // Leaves the component pending while the next line frees it along with its object.
    W().Destroy(c);
    W().DestroyImmediate(o);
    Frames(1);
    eng::SceneObject& p = W().CreateObject("B");
    W().Destroy(p.AddComponent<Tagged>());
    world.reset(); // teardown with the component still pending
}

} // namespace

namespace {

class FrameHookTest : public test::WorldFixture {};

// A hook that adds hooks to its own phase must not run on moved storage; the new ones start next frame.
TEST_F(FrameHookTest, AHookMayAddHooksToItsOwnPhase) {
    std::vector<int> calls;
    // Frame one runs only the outer hook. In frame two it runs again, then the eight it added
    // earlier, giving 9 calls; the eight more it has just added wait for the next frame.
    W().AddFrameHook(eng::FramePhase::LateLast, [&] {
        calls.push_back(0);
        for (int i = 1; i <= 8; ++i)
            W().AddFrameHook(eng::FramePhase::LateLast, [&calls, i] { calls.push_back(i); });
    });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{0}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.front(), 0);
}

} // namespace

namespace {

/// Throws from the hook named in `in`, the first time it runs: a std::exception, or an int when `anyType`.
class Thrower : public Behavior {
public:
    std::string in;
    bool anyType = false;

    void OnCreated() override { Maybe("created"); }
    void OnEnabled() override { Maybe("enabled"); }
    void OnDisabled() override { Maybe("disabled"); }
    void OnFirstFrame() override { Maybe("first frame"); }
    void OnUpdate() override { Maybe("update"); }
    void OnFixedStep() override { Maybe("fixed step"); }
    void OnLateUpdate() override { Maybe("late update"); }
    void OnDestroyed() override { Maybe("destroyed"); }
    void OnQuit() override { Maybe("quit"); }

private:
    void Maybe(const char* hook) {
        if (in != hook || thrown_) return;
        // Set before throwing, since nothing after the throw runs. It keeps a hook that runs
        // again, such as update, from logging a second error.
        thrown_ = true;
        if (anyType) throw 42;
        throw std::runtime_error("boom");
    }
    bool thrown_ = false;
};

class WorldGuardTest : public test::WorldFixture {
protected:
    // Gives each case its own World, so errors logged and objects made by one case cannot count in
    // the next.
    void Fresh() {
        world.reset();
        world = std::make_unique<eng::World>();
        W().GetLog().SetEcho(false);
    }
    /// The one line every guard writes.
    static std::string Line(const std::string& where, const std::string& owner, bool anyType) {
        return "Exception in " + where + " of '" + owner + "': " + (anyType ? "unknown exception" : "boom");
    }
    // Matches the whole text and the error level, so a message with anything added or missing is
    // not counted. Each comparison adds 0 or 1.
    static int Exactly(const eng::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const eng::LogEntry& e : log.Entries())
            n += e.level == eng::LogLevel::Error && e.text == text;
        return n;
    }
};

// Runs each of the nine hooks twice, once with a std::exception and once with an int, through a
// full life of the object: activation, two frames, off and on, quit. One error line must come out
// of it, and the frames and the quit must finish regardless.
TEST_F(WorldGuardTest, EveryHookOfABehaviourIsGuardedWithTheObjectsName) {
    for (const char* hook : {"created", "enabled", "first frame", "update", "fixed step", "late update", "disabled",
                             "destroyed", "quit"}) {
        for (bool anyType : {false, true}) {
            SCOPED_TRACE(std::string(hook) + (anyType ? ", an int" : ", a std::exception"));
            Fresh();
            // Built after Fresh, as it watches the log of the World just made, and gone before the
            // next round replaces that World.
            eng::LogCapture log(W().GetLog());
            Probe& bystander = W().CreateObject("Bystander").AddComponent<Probe>();
            SceneObject& o = W().CreateObject("Thrower");
            // On an active object, created and enabled would run inside AddComponent, before the
            // hook to throw from has been chosen.
            o.SetActive(false);
            Thrower& t = o.AddComponent<Thrower>();
            t.in = hook;
            t.anyType = anyType;
            o.SetActive(true);
            Frames(2); // first frame, updates, a fixed step, late updates
            EXPECT_EQ(bystander.updates, 2) << "the frame goes on";
            o.SetActive(false);
            o.SetActive(true);
            W().Quit(); // quit, disabled, destroyed
            EXPECT_EQ(Exactly(log, Line(hook, "Thrower", anyType)), 1);
            EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
            EXPECT_TRUE(W().HasQuit());
        }
    }
}

// In each phase a throwing hook is followed by one that records its name. The recorded list shows
// that neither the rest of a phase nor the later phases are lost.
TEST_F(WorldGuardTest, MainThreadWorkAndFrameHooksAreGuarded) {
    for (bool anyType : {false, true}) {
        SCOPED_TRACE(anyType ? "an int" : "a std::exception");
        Fresh();
        eng::LogCapture log(W().GetLog());
        std::vector<std::string> ran;
        auto thrower = [anyType] {
            if (anyType) throw 42;
            throw std::runtime_error("boom");
        };
        W().PostToMainThread(thrower);
        W().PostToMainThread([&] { ran.push_back("posted after"); });
        const std::pair<eng::FramePhase, const char*> phases[] = {
            {eng::FramePhase::Input, "input hook"},
            {eng::FramePhase::FixedStep, "fixed-step hook"},
            {eng::FramePhase::PointerUi, "pointer UI hook"},
            {eng::FramePhase::Animation, "animation hook"},
            {eng::FramePhase::LateCamera, "late-camera hook"},
            {eng::FramePhase::LateLast, "late-last hook"},
            {eng::FramePhase::EndOfFrame, "end-of-frame hook"},
        };
        for (const auto& [phase, name] : phases) {
            W().AddFrameHook(phase, thrower);
            W().AddFrameHook(phase, [&ran, name = std::string(name)] { ran.push_back(name); });
        }
        // One frame is 1/60 s; at the default step of 0.02 s it would be too short for a fixed
        // step, and the fixed-step hook would not run.
        W().SetFixedDeltaTime(1.0f / 60.0f);
        Frames(1);
        EXPECT_FALSE(W().IsStepping());
        EXPECT_EQ(ran, (std::vector<std::string>{"posted after", "input hook", "fixed-step hook", "pointer UI hook",
                                                 "animation hook", "late-camera hook", "late-last hook",
                                                 "end-of-frame hook"}));
        EXPECT_EQ(Exactly(log, Line("main-thread callback", "world", anyType)), 1);
        for (const auto& [phase, name] : phases)
            EXPECT_EQ(Exactly(log, Line(name, "world", anyType)), 1) << name;
    }
}

// The quit comes from a fixed step, ahead of the late phase, so the late hook is skipped in that
// frame. The second frame does nothing, because the World has already quit.
TEST_F(WorldGuardTest, AQuitInsideTheFrameEndsTheFrame) {
    int late = 0;
    W().SetFixedDeltaTime(DT); // a fixed step in every frame
    W().AddFrameHook(eng::FramePhase::FixedStep, [this] { W().Quit(); });
    W().AddFrameHook(eng::FramePhase::LateLast, [&late] { ++late; });
    Frames(2);
    EXPECT_TRUE(W().HasQuit());
    EXPECT_FALSE(W().IsStepping());
    EXPECT_EQ(late, 0);
    EXPECT_EQ(W().GetTime().frameCount, 1u) << "the frame that was cut short is counted, none after it";
}

// A behaviour's pending first frame must not outlive it: it may be freed before its first-frame pass.
TEST_F(WorldTest, ABehaviourFreedBeforeItsFirstFrameIsNeverTouched) {
    struct Case {
        const char* name;
        bool immediate; // freed at once by a hook earlier in the same pass, else at the end of the frame
    };
    for (const Case& tc :
         {Case{"created and destroyed in an update", false}, Case{"freed by an earlier first-frame hook", true}}) {
        SCOPED_TRACE(tc.name);
        world.reset();
        j.clear();
        world = std::make_unique<eng::World>();
        W().GetLog().SetEcho(false);
        SceneObject& spawner = W().CreateObject("Spawner");
        Probe& p = spawner.AddComponent<Probe>(&j);
        if (tc.immediate) {
            // Made after the spawner, so the spawner's first-frame hook runs first and frees the
            // victim while its own first frame is still due in the same pass.
            SceneObject& victim = W().CreateObject("Late");
            victim.AddComponent<Probe>(&j);
            p.onFirstFrame = [this, &victim] { W().DestroyImmediate(victim); };
        } else {
            p.onUpdate = [this, &p] {
                p.onUpdate = nullptr;
                SceneObject& late = W().CreateObject("Late"); // after this frame's first-frame pass
                late.AddComponent<Probe>(&j);
                W().Destroy(late);
            };
        }
        Frames(3);
        for (const std::string& line : j)
            EXPECT_NE(line, "Late.first");
        EXPECT_EQ(W().ObjectCount(), 1u);
        world.reset(); // before the journal the hooks write to
    }
}

TEST_F(WorldTest, NonFiniteTimeScalesAreRefusedAndHugeOnesCannotHangAFrame) {
    eng::LogCapture log(W().GetLog());
    Probe& p = W().CreateObject("A").AddComponent<Probe>();
    Frames(1);
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        W().SetTimeScale(0.5f);
        W().SetTimeScale(bad);
        EXPECT_EQ(W().TimeScale(), 0.5f) << bad;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Time scale inf refused"));

    // 1e30 of scaled time cannot even be counted down by fixed steps of 0.02 s.
    W().SetTimeScale(1e30f);
    int base = p.fixedSteps;
    Frames(3);
    // Each frame runs up to the limit and drops the rest; the limit is 32 at this point, so three
    // frames give 96 steps.
    EXPECT_EQ(p.fixedSteps - base, 3 * W().MaximumFixedSteps());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << "the dropped backlog is reported once, not every frame";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "at most 32 run per frame"));

    W().SetTimeScale(10.0f);
    W().SetMaximumFixedSteps(4);
    base = p.fixedSteps;
    Frames(3); // 8.3 steps due each frame
    EXPECT_EQ(p.fixedSteps - base, 12);
    W().SetTimeScale(1.0f);
    base = p.fixedSteps;
    Frames(60);
    EXPECT_EQ(p.fixedSteps - base, 50) << "nothing of the dropped backlog is made up later";

    W().SetMaximumFixedSteps(0);
    EXPECT_EQ(W().MaximumFixedSteps(), 4);
    // The clamped hitch needs 0.333 / 0.02 = 16 whole steps, which a limit of 4 would cut short.
    W().SetMaximumFixedSteps(eng::FixedStepAccumulator::DEFAULT_MAXIMUM_STEPS);
    base = p.fixedSteps;
    W().Step(5.0f); // a hitch, clamped to a third of a second: every step it needs still runs
    EXPECT_EQ(p.fixedSteps - base, 16);

    // Infinite values are refused as well, so the default step and maximum stay in force.
    W().SetFixedDeltaTime(std::numeric_limits<float>::infinity());
    W().SetMaximumDeltaTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(W().GetTime().fixedDeltaTime, 0.02f);
    EXPECT_EQ(W().GetTime().maximumDeltaTime, 1.0f / 3.0f);
}

// Holds nest: the end of the inner one leaves the outer in force. A hold releases once, whether by
// Release, by leaving scope or by an exception passing through.
TEST_F(WorldTest, ActivationHoldsNestAndReleaseOnEveryWayOut) {
    SceneObject& o = W().CreateObject("A");
    {
        eng::ActivationHold outer(W());
        {
            eng::ActivationHold inner(W());
            o.AddComponent<Probe>(&j);
        }
        EXPECT_TRUE(W().ActivationHeld());
        outer.Release();
        outer.Release(); // once only
        EXPECT_FALSE(W().ActivationHeld());
    }
    EXPECT_FALSE(W().ActivationHeld());
    EXPECT_TRUE(j.empty()) << "no hooks while held";
    // Letting go of the hold does not run the hooks that were put off; the object has to be
    // activated explicitly.
    W().Activate(o);
    EXPECT_EQ(j, (std::vector<std::string>{"A.created", "A.enabled"}));
    try {
        eng::ActivationHold hold(W());
        throw std::runtime_error("a loader failing half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(W().ActivationHeld());
}

TEST_F(WorldTest, DestroyingTheWorldTearsDownLikeQuitWithoutTheQuitHooks) {
    W().CreateObject("A").AddComponent<Probe>(&j);
    SceneObject& k = W().CreateObject("K");
    k.AddComponent<Probe>(&j);
    W().KeepAcrossLoads(k);
    Frames(1);
    j.clear();
    world.reset();
    EXPECT_EQ(j, (std::vector<std::string>{"A.disabled", "A.destroyed", "K.disabled", "K.destroyed"}));
}

// Sets the flag only once the wait is over. The wait is moved on from the coroutine's own copy,
// but the flag is a bare pointer, so what it points to must outlive the routine.
eng::Routine WaitThenMark(eng::YieldValue wait, bool* done) {
    co_yield std::move(wait);
    *done = true;
}

// Both waits last 1 s, or 60 frames. Thirty run before the pause, the 600 paused frames add
// nothing, and after it 29 more leave both waiting until the thirtieth ends them.
TEST_F(WorldTest, APauseStopsBothClocksAndEveryTimedWaitWhileFramesGoOn) {
    SceneObject& o = W().CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    std::vector<bool> changes;
    W().Events().pausedChanged.Add([&changes](bool paused) { changes.push_back(paused); });
    bool gameDone = false;
    bool realDone = false;
    W().Routines().Start(WaitThenMark(eng::WaitSeconds{1.0}, &gameDone));
    W().Routines().Start(WaitThenMark(eng::WaitRealSeconds{1.0}, &realDone));
    Frames(30);
    const eng::Time before = W().GetTime();
    const int fixedBefore = p.fixedSteps;

    W().SetPaused(true);
    W().SetPaused(true);
    Frames(600);
    const eng::Time& paused = W().GetTime();
    EXPECT_EQ(paused.time, before.time);
    EXPECT_EQ(paused.realTime, before.realTime);
    EXPECT_EQ(paused.deltaTime, 0.0f);
    EXPECT_EQ(paused.unscaledDeltaTime, 0.0f);
    EXPECT_EQ(paused.frameCount, before.frameCount + 600);
    EXPECT_EQ(p.fixedSteps, fixedBefore) << "no physics while paused";
    EXPECT_EQ(p.updates, 630) << "frames still run: the UI answers";
    EXPECT_FALSE(gameDone);
    EXPECT_FALSE(realDone) << "a real-time wait waits too";

    W().SetPaused(false);
    Frames(29);
    EXPECT_FALSE(gameDone || realDone) << "both waits go on from where they were: half a second was left";
    Frames(1);
    EXPECT_TRUE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "one event per change";
}

} // namespace
