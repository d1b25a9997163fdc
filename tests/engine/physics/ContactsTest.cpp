/*
 * Runs frames of one fixed step and compares the contact hooks they call, as lines of text in
 * exact order. Recorders on the objects all write to one log owned by the fixture, so the order
 * between objects is checked along with the order of each object's own hooks. A test places or
 * changes objects, calls Frame, which empties the log and runs a frame, and matches the lines that
 * come back. Between them the tests cover which pairs count, how contacts end, the order of
 * reporting, and hooks that destroy objects or throw.
 */
#include "engine/physics/ContactHooks.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::Collider;
using eng::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes each contact hook it is given to a shared log, as "<its object> <hook> <the other's object>", then runs
/// `then`, for tests whose hooks act.
class Recorder final : public eng::Behavior, public eng::ContactHooks {
public:
    // Points at the fixture's log and is not owned. It must be set before any hook runs, since
    // Write uses it without a check; Record does so as it adds the component.
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& hook, Collider& other)> then;

    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionBegin(Collider& other) override { Write("begin", other); }
    void OnCollisionEnd(Collider& other) override { Write("end", other); }

private:
    void Write(const std::string& hook, Collider& other) {
        // The line is written before `then` runs, so a hook that throws or destroys objects still
        // leaves its trace in the log.
        log->push_back(Object().Name() + " " + hook + " " + other.Object().Name());
        if (then) then(hook, other);
    }
};

class ContactsTest : public test::PhysicsFixture {
protected:
    ContactsTest() { W().SetFixedDeltaTime(DT); } // one fixed step a frame

    std::vector<std::string> log;

    // Goes through here rather than a bare AddComponent, because a Recorder without a log cannot
    // take a hook.
    Recorder& Record(eng::SceneObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    /// A recording object with a kinematic body and a sphere of radius 0.5.
    eng::SphereCollider& Mover(Vector3 position, std::string name = "mover") {
        eng::SphereCollider& sphere = SphereAt(position, std::move(name));
        // A kinematic body stays where the test puts it, so the positions set by hand are the ones
        // the step sees.
        sphere.Object().AddComponent<eng::RigidBody>().isKinematic = true;
        Record(sphere.Object());
        return sphere;
    }
    /// A recording object with a static trigger box of size 2.
    eng::BoxCollider& Volume(Vector3 position, std::string name = "volume") {
        eng::BoxCollider& box = BoxAt(position, std::move(name), {2, 2, 2});
        box.isTrigger = true;
        Record(box.Object());
        return box;
    }
    /// The hooks that one frame runs.
    std::vector<std::string> Frame() {
        // Emptying the log first means that the result holds this frame's hooks alone. It is
        // returned as a copy, so a later frame does not change a result already taken.
        log.clear();
        Frames(1);
        return log;
    }
};

TEST_F(ContactsTest, AMovingBodyEntersAVolumeOnceStaysAtEveryStepAndExitsOnce) {
    Volume({0, 0, 10}); // from z 9 to 11
    eng::Transform& mover = Mover({0, 0, 7}).GetTransform();
    // The sphere reaches from z 6.5 to 7.5, short of the volume's border at 9.
    EXPECT_THAT(Frame(), IsEmpty());
    mover.SetPosition({0, 0, 8.5f}); // touching counts
    // Both sides are told, and the volume comes first because its collider was made first.
    EXPECT_THAT(Frame(), ElementsAre("volume enter mover", "mover enter volume"));
    mover.SetPosition({0, 0, 10});
    EXPECT_THAT(Frame(), ElementsAre("volume stay mover", "mover stay volume"));
    EXPECT_EQ(physics.ContactCount(), 1u);

    // With steps a third as long, one frame holds three of them, and the stay is reported at each
    // step, not once a frame.
    W().SetFixedDeltaTime(DT / 3);
    EXPECT_THAT(Frame(), ElementsAre("volume stay mover", "mover stay volume", "volume stay mover", "mover stay volume",
                                     "volume stay mover", "mover stay volume"));
    W().SetFixedDeltaTime(DT);

    // The sphere's near side is now at 11.6 - 0.5 = 11.1, just past the volume's far border at 11.
    mover.SetPosition({0, 0, 11.6f});
    EXPECT_THAT(Frame(), ElementsAre("volume exit mover", "mover exit volume"));
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(physics.ContactCount(), 0u);
    mover.SetPosition({0, 0, 10});
    EXPECT_THAT(Frame(), ElementsAre("volume enter mover", "mover enter volume")) << "and in again";
}

// With time stopped no fixed step runs, so a move in or out goes unreported. The change is not
// lost: the first step after time resumes finds it and reports it once.
TEST_F(ContactsTest, NothingHappensAtTimeScaleZero) {
    Volume({0, 0, 10});
    eng::Transform& mover = Mover({0, 0, 7}).GetTransform();
    Frames(1);
    W().SetTimeScale(0.0f);
    mover.SetPosition({0, 0, 10});
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_THAT(Frame(), IsEmpty());
    W().SetTimeScale(1.0f);
    EXPECT_THAT(Frame(), ElementsAre("volume enter mover", "mover enter volume"));
    W().SetTimeScale(0.0f);
    // Moved out while time stands still: the contact stays open, and its exit comes only with the
    // next step.
    mover.SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
    W().SetTimeScale(1.0f);
    EXPECT_THAT(Frame(), ElementsAre("volume exit mover", "mover exit volume"));
}

// What makes a pair: colliders "a" (made first) and "b", overlapping.
enum class Body { None, Kinematic, Simulated };
enum class Place { Apart, SameObject, Child }; // where b's collider sits: its own object, a's, or a child of a's
struct Side {
    bool trigger;
    Body body;
};
// One row of the rule table: two sides, where the second sits, and the hooks expected. An empty
// list means that the two must not form a pair at all.
struct RuleCase {
    const char* name;
    Side a;
    Side b;
    Place place;
    std::vector<std::string> events; // of the first step
};
// GoogleTest finds this by its name and signature and prints the case's name in messages instead
// of its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactRulesTest : public ContactsTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(ContactRulesTest, FirstStepReportsWhatTheRulesSay) {
    const RuleCase& c = GetParam();
    auto add = [this](eng::SceneObject& o, Side side) -> Collider& {
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = side.trigger;
        // Without a body the collider is static, and no RigidBody is added at all. The other two
        // kinds differ only in the kinematic flag.
        if (side.body != Body::None) o.AddComponent<eng::RigidBody>().isKinematic = side.body == Body::Kinematic;
        return box;
    };
    eng::SceneObject& a = ObjectAt({0, 0, 0}, "a");
    Record(a);
    add(a, c.a);
    // For SameObject `b` stays `a`, so the second box goes onto the same object and no second
    // recorder is added, which would double the lines.
    eng::SceneObject* b = &a;
    if (c.place != Place::SameObject) {
        b = &ObjectAt({0.5f, 0, 0}, "b");
        if (c.place == Place::Child) b->GetTransform().SetParent(&a.GetTransform());
        Record(*b);
    }
    add(*b, c.b);
    EXPECT_EQ(Frame(), c.events);
    // Checks the physics world's own count besides the hooks, so a pair that is tracked but not
    // reported would be caught too.
    EXPECT_EQ(physics.ContactCount(), c.events.empty() ? 0u : 1u);
}

const Side STATIC_SOLID{false, Body::None};
const Side STATIC_TRIGGER{true, Body::None};
const Side KINEMATIC_SOLID{false, Body::Kinematic};
const Side KINEMATIC_TRIGGER{true, Body::Kinematic};
const Side SIMULATED_SOLID{false, Body::Simulated};
// Side a's line comes first in both lists because its collider is always added first.
const std::vector<std::string> TRIGGER{"a enter b", "b enter a"};
const std::vector<std::string> COLLISION{"a begin b", "b begin a"};

// The rows spell out the rules. A pair needs a body on at least one side, so two static colliders
// never meet. A trigger on either side makes it a trigger pair, otherwise it is a collision, even
// between two kinematic bodies. Colliders that belong to the same body do not pair, whether on its
// object or on a child, but a child with its own body counts as separate.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRulesTest,
    testing::Values(
        RuleCase{"static solids", STATIC_SOLID, STATIC_SOLID, Place::Apart, {}},
        RuleCase{"static trigger and solid", STATIC_TRIGGER, STATIC_SOLID, Place::Apart, {}},
        RuleCase{"static triggers", STATIC_TRIGGER, STATIC_TRIGGER, Place::Apart, {}},
        RuleCase{"kinematic solid and static solid", KINEMATIC_SOLID, STATIC_SOLID, Place::Apart, COLLISION},
        RuleCase{"static solid and kinematic solid", STATIC_SOLID, KINEMATIC_SOLID, Place::Apart, COLLISION},
        RuleCase{"kinematic solid and static trigger", KINEMATIC_SOLID, STATIC_TRIGGER, Place::Apart, TRIGGER},
        RuleCase{"kinematic trigger and static solid", KINEMATIC_TRIGGER, STATIC_SOLID, Place::Apart, TRIGGER},
        RuleCase{"kinematic trigger and static trigger", KINEMATIC_TRIGGER, STATIC_TRIGGER, Place::Apart, TRIGGER},
        RuleCase{"kinematic solids", KINEMATIC_SOLID, KINEMATIC_SOLID, Place::Apart, COLLISION},
        RuleCase{"kinematic triggers", KINEMATIC_TRIGGER, KINEMATIC_TRIGGER, Place::Apart, TRIGGER},
        RuleCase{"simulated body and static solid", SIMULATED_SOLID, STATIC_SOLID, Place::Apart, COLLISION},
        RuleCase{"two parts of one body on its object", KINEMATIC_SOLID, STATIC_TRIGGER, Place::SameObject, {}},
        RuleCase{"a part on a child of the body", KINEMATIC_SOLID, STATIC_TRIGGER, Place::Child, {}},
        RuleCase{"a child with a body of its own", KINEMATIC_SOLID, KINEMATIC_TRIGGER, Place::Child, TRIGGER}),
    [](const testing::TestParamInfo<RuleCase>& p) { return test::ParamName(p.param.name); });

TEST_F(ContactsTest, ABodyAddedOrDestroyedLaterStartsOrEndsItsContacts) {
    Volume({0, 0, 0});
    eng::SphereCollider& sphere = SphereAt({0, 0, 0.5f}, "sphere");
    Record(sphere.Object());
    EXPECT_THAT(Frame(), IsEmpty()) << "a static sphere in a static volume";
    // The body alone turns the static sphere into one that can pair; its collider is not touched.
    // The contact that was held back until now starts as a fresh enter.
    auto& body = sphere.Object().AddComponent<eng::RigidBody>();
    EXPECT_THAT(Frame(), ElementsAre("volume enter sphere", "sphere enter volume"));
    // Taking the body away ends the contact although the two shapes still overlap, since both
    // sides are static again.
    W().Destroy(body);
    EXPECT_THAT(Frame(), ElementsAre("volume exit sphere", "sphere exit volume"));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(ContactsTest, LeavingThePhysicsWorldEndsEveryContactWithAnExit) {
    struct Case {
        const char* what;
        std::function<void(eng::SphereCollider& mover, eng::BoxCollider& volume)> leave;
        std::vector<std::string> events; // of the next step
    };
    // Who hears the exit depends on what is left. Disabling or destroying only a collider leaves
    // its object and recorder running, so both sides are told. When the whole object is switched
    // off or destroyed, its own hook no longer runs and only the other side is told.
    const std::vector<Case> cases = {
        {"mover's collider disabled",
         [](auto& m, auto&) { m.SetEnabled(false); },
         {"volume exit mover", "mover exit volume"}},
        {"mover switched off", [](auto& m, auto&) { m.Object().SetActive(false); }, {"volume exit mover"}},
        {"mover's parent switched off",
         [](auto& m, auto&) { m.GetTransform().Parent()->Object().SetActive(false); },
         {"volume exit mover"}},
        {"mover's collider destroyed",
         [this](auto& m, auto&) { W().Destroy(m); },
         {"volume exit mover", "mover exit volume"}},
        {"mover destroyed", [this](auto& m, auto&) { W().Destroy(m.Object()); }, {"volume exit mover"}},
        {"mover destroyed at once",
         [this](auto& m, auto&) { W().DestroyImmediate(m.Object()); },
         {"volume exit mover"}},
        {"mover's parent destroyed at once",
         [this](auto& m, auto&) { W().DestroyImmediate(m.GetTransform().Parent()->Object()); },
         {"volume exit mover"}},
        {"volume disabled", [](auto&, auto& v) { v.SetEnabled(false); }, {"volume exit mover", "mover exit volume"}},
        {"volume destroyed at once",
         [this](auto&, auto& v) { W().DestroyImmediate(v.Object()); },
         {"mover exit volume"}},
    };
    for (const Case& c : cases) {
        eng::BoxCollider& volume = Volume({0, 0, 10});
        eng::SceneObject& parent = ObjectAt({0, 0, 0}, "parent");
        // Kept as Refs because some cases destroy the volume or the parent themselves. A Ref to a
        // destroyed object tests false, so the cleanup below skips it.
        const eng::Ref<eng::SceneObject> left[] = {&volume.Object(), &parent};
        eng::SphereCollider& mover = Mover({0, 0, 10});
        mover.GetTransform().SetParent(&parent.GetTransform());
        ASSERT_THAT(Frame(), ElementsAre("volume enter mover", "mover enter volume")) << c.what;
        c.leave(mover, volume);
        EXPECT_EQ(Frame(), c.events) << c.what;
        // The exit must come once. A second quiet frame shows that the pair has been dropped and
        // not merely left unreported.
        EXPECT_THAT(Frame(), IsEmpty()) << c.what;
        EXPECT_EQ(physics.ContactCount(), 0u) << c.what;
        for (const eng::Ref<eng::SceneObject>& o : left)
            if (o) W().DestroyImmediate(*o);
        Frames(1);
    }
}

TEST_F(ContactsTest, SolidsBeginAndEndWithoutStays) {
    // The wall reaches from z 9 to 11 and the sphere below to 8.6 + 0.5 = 9.1, so they overlap by
    // 0.1.
    Record(BoxAt({0, 0, 10}, "wall", {2, 2, 2}).Object());
    eng::SphereCollider& mover = Mover({0, 0, 8.6f});
    EXPECT_THAT(Frame(), ElementsAre("wall begin mover", "mover begin wall"));
    // Still in contact, yet silent: solid pairs report their beginning and their end but, unlike
    // triggers, nothing in between.
    EXPECT_THAT(Frame(), IsEmpty());
    // Made a trigger in contact: the collision ends and the trigger pair begins.
    mover.isTrigger = true;
    // The old pair is closed with the kind of hook that opened it, before the new kind opens, so
    // begins match ends and enters match exits.
    EXPECT_THAT(Frame(), ElementsAre("wall end mover", "mover end wall", "wall enter mover", "mover enter wall"));
    mover.SetEnabled(false);
    EXPECT_THAT(Frame(), ElementsAre("wall exit mover", "mover exit wall"));
    // Changed while the collider is disabled, so there is no contact to convert. Once enabled, it
    // simply begins as a solid.
    mover.isTrigger = false;
    mover.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("wall begin mover", "mover begin wall"));
    W().DestroyImmediate(mover.Object());
    EXPECT_THAT(Frame(), ElementsAre("wall end mover"));
}

// Many pairs at once, made and moved in a scrambled order: the hooks run ends first, then beginnings and stays,
// each in the order of the pairs' older collider, then the younger.
TEST_F(ContactsTest, ManyPairsReportInTheOrderOfTheirColliders) {
    // Volumes v0..v3 side by side along x, each 2 wide, centred at x 0, 2, 4, 6; movers made as m2, m0, m3, m1.
    for (int i = 0; i < 4; ++i)
        Volume({2.0f * static_cast<float>(i), 0, 0}, "v" + std::to_string(i));
    std::vector<eng::Transform*> movers(4);
    // Made in a scrambled order but stored by number, so the cases can name a mover by its index
    // while its age follows this list: m2 is the oldest, then m0, m3 and m1. They wait at y 50,
    // clear of the volumes.
    for (int i : {2, 0, 3, 1})
        movers[static_cast<std::size_t>(i)] = &Mover({0, 50, 0}, "m" + std::to_string(i)).GetTransform();
    struct StepCase {
        std::vector<std::pair<int, float>> moves; // mover, x
        std::vector<std::string> events;          // the volumes' side only
    };
    // Pairs are sorted by volume, then by the mover's age, so v1 lists m2 before m3 before m1. In
    // the second step both exits come before m3's enter into v0, while enters and stays share one
    // run sorted by pair. A mover at x 1 spans 0.5 to 1.5 and so overlaps v0, which ends at 1, and
    // v1, which starts there.
    const std::vector<StepCase> steps = {
        // m1 and m3 into v1, m0 into v3, m2 on the border of v0 and v1: inside both.
        {{{1, 2}, {3, 2}, {0, 6}, {2, 1}}, {"v0 enter m2", "v1 enter m2", "v1 enter m3", "v1 enter m1", "v3 enter m0"}},
        // m3 leaves v1 for v0; m2 leaves v0.
        {{{3, 0}, {2, 2}}, {"v0 exit m2", "v1 exit m3", "v0 enter m3", "v1 stay m2", "v1 stay m1", "v3 stay m0"}},
        // Everything out at once.
        {{{0, 100}, {1, 100}, {2, 100}, {3, 100}}, {"v0 exit m3", "v1 exit m2", "v1 exit m1", "v3 exit m0"}},
    };
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (auto [mover, x] : steps[s].moves)
            movers[static_cast<std::size_t>(mover)]->SetPosition({x, 0, 0});
        std::vector<std::string> volumes;
        // Movers at the same place also touch each other and report that, and they log their own
        // side of each volume pair. Keeping only the lines that start with v leaves the order
        // under test.
        for (const std::string& line : Frame())
            if (line[0] == 'v') volumes.push_back(line);
        EXPECT_EQ(volumes, steps[s].events) << "step " << s;
    }
}

TEST_F(ContactsTest, HooksMayDestroyWhatTheStepStillReports) {
    eng::LogCapture capture(W().GetLog());
    eng::BoxCollider& volume = Volume({0, 0, 0});
    eng::SphereCollider& first = Mover({0, 0, 0}, "first");
    eng::SphereCollider& second = Mover({0, 0, 0.5f}, "second");
    // The volume's hook frees both movers on the first enter, before their own hooks and the second pair's run.
    bool done = false;
    volume.Object().GetComponent<Recorder>()->then = [&](const std::string&, Collider&) {
        // The hook runs again for the second pair and for the exits, when both movers are already
        // gone. The flag makes sure that they are destroyed only once.
        if (std::exchange(done, true)) return;
        W().DestroyImmediate(second.Object());
        W().DestroyImmediate(first.Object());
    };
    // The first's own hook throws: logged, and the rest still run.
    first.Object().GetComponent<Recorder>()->then = [](const std::string&, Collider&) {
        throw std::runtime_error("no");
    };
    // The volume still hears of both movers by name, although they were destroyed during its first
    // hook. The movers' own hooks are dropped, and so is the collision between the two, which
    // overlap each other but come after the volume's pairs.
    EXPECT_THAT(Frame(), ElementsAre("volume enter first", "volume enter second"));
    // The contacts opened in the last step still get their exits in the next one, on the volume's
    // side alone.
    EXPECT_THAT(Frame(), ElementsAre("volume exit first", "volume exit second"));
    EXPECT_THAT(Frame(), IsEmpty());
    // The throwing hook set on the first mover never ran, as its object was gone before its turn,
    // so no error was logged.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);

    // This mover lives long enough for its own hook to run and throw, which the one before did
    // not.
    eng::SphereCollider& thrower = Mover({0, 0, 0}, "thrower");
    thrower.Object().GetComponent<Recorder>()->then = [](const std::string&, Collider&) {
        throw std::runtime_error("no");
    };
    // The volume's hook refers to movers that no longer exist, so it is removed before more
    // contacts are reported.
    volume.Object().GetComponent<Recorder>()->then = nullptr;
    EXPECT_THAT(Frame(), ElementsAre("volume enter thrower", "thrower enter volume"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in trigger enter of 'thrower': no"));
    // A throwing hook neither breaks the contact nor stops later reports: the pair goes on to its
    // stay, and the thrower is still called.
    EXPECT_THAT(Frame(), ElementsAre("volume stay thrower", "thrower stay volume"));
}

} // namespace
