/*
 * Builds small object trees in a test World, clones them with eng::Instantiate and checks the copy
 * against the original. Holder carries a field of many kinds and writes a line to a shared journal
 * whenever one of its hooks runs, so a test can see both what was copied and what the fields held
 * at that moment. The fixture registers the component types, points the static journal at its own
 * vector and collects the objects announced by objectCreated. Setup adds to both records too, so
 * tests that compare them clear them just before cloning. Placement under a new parent runs as a
 * parameterized suite on the same fixture.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clonetest {

// The values 0 and 1 have to agree with the table in the EnumOf specialization below.
enum class Mode { Idle, Hunt };

/// A group of fields inside a component, with a reference of its own.
struct Aim {
    float spread = 0.0f;
    eng::Ref<eng::SceneObject> focus;
    // Hands the visitor a name together with the field itself. Because Holder keeps Aims in a
    // vector, the focus reference is reached only by visiting the struct inside the list.
    template <class V> void Fields(V& v) {
        v("spread", spread);
        v("focus", focus);
    }
};

// The text is the key under which the last test registers its asset loader; with a different name
// there the loader would not be found.
struct Clip : eng::Asset {
    static constexpr std::string_view ASSET_TYPE = "Clip";
};

/// Every kind of field, and a journal of the hooks with what the fields held when they ran.
class Holder : public eng::Behavior {
public:
    std::int32_t hp = 0;
    float speed = 0.0f;
    std::string label;
    Mode mode = Mode::Idle;
    eng::Vector3 offset{0, 0, 0};
    eng::AnimationCurve curve;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Holder> peer;
    eng::Ref<eng::Transform> anchor;
    std::vector<eng::Ref<eng::SceneObject>> list;
    std::vector<Aim> aims;
    eng::TemplateRef shot;
    eng::AssetRef<Clip> clip;

    template <class V> void Fields(V& v) {
        v("hp", hp);
        v("speed", speed);
        v("label", label);
        v("mode", mode);
        v("offset", offset);
        v("curve", curve);
        v("target", target);
        v("peer", peer);
        v("anchor", anchor);
        v("list", list);
        v("aims", aims);
        v("shot", shot);
        v("clip", clip);
    }

    // Static, because copies are made by the engine and cannot be handed a pointer by the test.
    // Null means that hooks record nothing.
    static inline std::vector<std::string>* journal = nullptr;

    // Writes the fields as they are when the hook runs, so a field filled in too late shows up as
    // its default. With hp 3 and a target named Leaf on the object Root the entry is "Root.created
    // hp=3 target=Leaf"; an empty target is written as "-".
    void OnCreated() override {
        Note("created hp=" + std::to_string(hp) + " target=" + (target ? target->Name() : "-"));
    }
    void OnEnabled() override { Note("enabled"); }

private:
    // Prefixes the entry with the object's name. A copy keeps the name of its original, so the
    // journal cannot tell the two apart, and tests clear it before cloning.
    void Note(const std::string& what) {
        if (journal) journal->push_back(Object().Name() + "." + what);
    }
};

/// Registered with no fields of its own: only the enabled flag is copied.
class Plain : public eng::Behavior {};
/// Never registered.
class Stray : public eng::Behavior {};
/// An unregistered subclass of a registered type: copying it as a Plain would change behaviour.
class StrayPlain : public Plain {};

} // namespace clonetest

// An explicit specialization has to stand in a namespace that encloses eng, hence outside
// clonetest, and before the first use that would instantiate the general template. The table is a
// function static, so the returned reference stays valid for later callers.
template <> const eng::EnumInfo& eng::EnumOf<clonetest::Mode>() {
    static const EnumInfo info{"CloneMode", {{"Idle", 0}, {"Hunt", 1}}};
    return info;
}

namespace {

using clonetest::Holder;
using clonetest::Plain;
using eng::Quaternion;
using eng::SceneObject;
using eng::Transform;
using eng::Vector3;

// Compares within a tolerance, since poses pass through float arithmetic on their way up and down
// the hierarchy. Euler angles are compared as plain numbers too, so 315 and -45 would not match
// although they are the same turn.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class InstantiateTest : public test::WorldFixture {
protected:
    // gtest builds a new fixture for each test, so these registrations are repeated on the shared
    // registry under the same names.
    InstantiateTest() {
        auto& r = eng::TypeRegistry::Instance();
        r.Register<Holder, eng::Behavior>("CloneHolder", "test");
        r.Register<Plain, eng::Behavior>("ClonePlain", "test");
        Holder::journal = &journal;
        // Keeps addresses in the order of the announcements, which lets a test check both which
        // objects were announced and how often.
        W().Events().objectCreated.Add([this](SceneObject& o) { created.push_back(&o); });
    }
    // The journal is a member of this class and goes away before the base fixture does. Clearing
    // the static pointer here keeps hooks that run later from writing into a destroyed vector.
    ~InstantiateTest() override { Holder::journal = nullptr; }

    // The object is created as a root first and then moved under the parent, so the creation can
    // be announced as well. Children end up in the order of the calls, which tests rely on when
    // they use GetChild(0) and GetChild(1).
    SceneObject& Child(SceneObject& parent, const std::string& name) {
        SceneObject& c = W().CreateObject(name);
        c.GetTransform().SetParent(&parent.GetTransform(), false);
        return c;
    }

    std::vector<std::string> journal;
    std::vector<SceneObject*> created;
};

TEST_F(InstantiateTest, DeepCopyRemapsReferencesIntoTheHierarchyAndKeepsOthers) {
    // Root ─ A ─ A1
    //      └ B            Outside is another root.
    SceneObject& outside = W().CreateObject("Outside");
    SceneObject& root = W().CreateObject("Root");
    SceneObject& a = Child(root, "A");
    SceneObject& a1 = Child(a, "A1");
    SceneObject& b = Child(root, "B");
    // Tag, layer and pose get values unlike those of a new object, so a copy that skipped one of
    // them would fail the checks below.
    root.SetTag("Enemy");
    a1.SetLayer(5);
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.GetTransform().SetLocalScale({2, 2, 2});
    a1.GetTransform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));

    Holder& h = root.AddComponent<Holder>();
    Holder& hb = b.AddComponent<Holder>();
    Holder& houtside = outside.AddComponent<Holder>();
    h.hp = 7;
    h.speed = 2.5f;
    h.label = "boss";
    h.mode = clonetest::Mode::Hunt;
    h.offset = {0, 1, 0};
    h.curve = eng::AnimationCurve::Linear(0, 0, 1, 10);
    // Three kinds of reference into the tree: to an object, to a component and to a Transform.
    // They must come out pointing at the counterparts in the copy.
    h.target = a1;
    h.peer = hb;
    h.anchor = a.GetTransform();
    // Mixes the cases in one list: inside the tree, outside it, the root itself, and empty. The
    // copy should hold A's copy, Outside itself, the new root, and null, in that order.
    h.list = {a, outside, root, {}};
    h.aims = {{0.5f, b}, {1.5f, outside}};
    h.shot.path = "templates/shot.json";
    // Any object outside the tree will do as the prototype here. shared_from_this needs the object
    // to be owned by a shared_ptr already, and throws otherwise.
    h.shot.prototype = outside.shared_from_this();
    // The peer lies outside the tree and has to be kept, while the target below points back up to
    // the root and has to be remapped.
    hb.peer = houtside;
    hb.target = root;

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &root);
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->Tag(), "Enemy");
    EXPECT_EQ(copy->GetScene(), root.GetScene());
    Transform& ct = copy->GetTransform();
    // Fatal on failure, because the GetChild calls that follow would have nothing to return.
    ASSERT_EQ(ct.ChildCount(), 2);
    SceneObject& ca = ct.GetChild(0)->Object();
    SceneObject& cb = ct.GetChild(1)->Object();
    ASSERT_EQ(ca.GetTransform().ChildCount(), 1);
    SceneObject& ca1 = ca.GetTransform().GetChild(0)->Object();
    EXPECT_EQ(ca.Name(), "A");
    EXPECT_EQ(cb.Name(), "B");
    EXPECT_EQ(ca1.Name(), "A1");
    // The path is built from the copy's own ancestors. It reads like the original's because the
    // copied root keeps its name without a suffix.
    EXPECT_EQ(ca1.Path(), "Root/A/A1");
    EXPECT_EQ(ca1.Layer(), 5);
    ExpectNear(ca.GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(ca.GetTransform().LocalScale(), {2, 2, 2});
    ExpectNear(ca1.GetTransform().LocalEulerAngles(), {0, 90, 0});

    Holder* ch = copy->GetComponent<Holder>();
    Holder* chb = cb.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    ASSERT_NE(chb, nullptr);
    EXPECT_EQ(ch->hp, 7);
    EXPECT_EQ(ch->speed, 2.5f);
    EXPECT_EQ(ch->label, "boss");
    EXPECT_EQ(ch->mode, clonetest::Mode::Hunt);
    EXPECT_EQ(ch->offset, (Vector3{0, 1, 0}));
    // The curves are compared by what they evaluate to halfway, not by their keys.
    EXPECT_EQ(ch->curve.Evaluate(0.5f), h.curve.Evaluate(0.5f));
    // Addresses are compared, not names: the original A1 has the same name and would pass a name
    // check.
    EXPECT_EQ(ch->target.Get(), &ca1);
    EXPECT_EQ(ch->peer.Get(), chb);
    EXPECT_EQ(ch->anchor.Get(), &ca.GetTransform());
    ASSERT_EQ(ch->list.size(), 4u);
    EXPECT_EQ(ch->list[0].Get(), &ca);
    EXPECT_EQ(ch->list[1].Get(), &outside);
    EXPECT_EQ(ch->list[2].Get(), copy);
    EXPECT_EQ(ch->list[3].Get(), nullptr);
    ASSERT_EQ(ch->aims.size(), 2u);
    EXPECT_EQ(ch->aims[0].spread, 0.5f);
    EXPECT_EQ(ch->aims[0].focus.Get(), &cb);
    EXPECT_EQ(ch->aims[1].focus.Get(), &outside);
    EXPECT_EQ(ch->shot.path, "templates/shot.json");
    EXPECT_EQ(ch->shot.prototype.get(), &outside);
    // A component reference out of the tree still names the original component.
    EXPECT_EQ(chb->peer.Get(), &houtside);
    EXPECT_EQ(chb->target.Get(), copy);

    // The original is untouched.
    EXPECT_EQ(h.target.Get(), &a1);
    EXPECT_EQ(h.peer.Get(), &hb);
    EXPECT_EQ(h.list[0].Get(), &a);
    EXPECT_EQ(h.aims[0].focus.Get(), &b);
    EXPECT_EQ(hb.target.Get(), &root);
    // Still two children, so the copy was placed beside the root and not under it.
    EXPECT_EQ(root.GetTransform().ChildCount(), 2);
}

// Root and leaf point at each other, so no single copying order could have both targets ready in
// time. The journal shows that both were set before the first hook ran.
TEST_F(InstantiateTest, HooksRunAfterEveryFieldIsSetAndObserversHearOfTheRootOnce) {
    SceneObject& root = W().CreateObject("Root");
    SceneObject& leaf = Child(root, "Leaf");
    Holder& h = root.AddComponent<Holder>();
    Holder& hl = leaf.AddComponent<Holder>();
    h.hp = 3;
    h.target = leaf; // the child's copy is made after the root's, so only a two-pass copy resolves this
    hl.hp = 4;
    hl.target = root;
    journal.clear();
    created.clear();

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // The root's component comes before the leaf's, and for each of them creation comes before
    // enabling. The fields must be filled by then: hp=0 or target=- here would mean that hooks ran
    // during the copying.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.created hp=3 target=Leaf", "Root.enabled",
                                                 "Leaf.created hp=4 target=Root", "Leaf.enabled"}));
    // The copied leaf is a new object as well, yet it is not announced; observers get the root and
    // can walk down from there.
    EXPECT_EQ(created, (std::vector<SceneObject*>{copy}));
    Frames(1);
    EXPECT_TRUE(copy->GetComponent<Holder>()->IsActiveAndEnabled());
}

// Covers two separate switches: a component's enabled flag, which holds back OnEnabled, and an
// object's active flag, which holds back creation too.
TEST_F(InstantiateTest, EnabledAndActiveFlagsAreCopied) {
    SceneObject& root = W().CreateObject("Root");
    SceneObject& off = Child(root, "Off");
    root.AddComponent<Holder>().SetEnabled(false);
    // Left enabled beside the disabled Holder, to show that the flag is copied per component and
    // not for the whole object.
    root.AddComponent<Plain>();
    off.AddComponent<Holder>();
    off.SetActive(false);
    journal.clear();

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // The disabled behaviour is created but not enabled; the inactive child's is not even created.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.created hp=0 target=-"}));
    EXPECT_FALSE(copy->GetComponent<Holder>()->Enabled());
    EXPECT_TRUE(copy->GetComponent<Plain>()->IsActiveAndEnabled());
    SceneObject& coff = copy->GetTransform().GetChild(0)->Object();
    EXPECT_FALSE(coff.ActiveSelf());
    // The copied root is active, so this false comes from the child's own flag.
    EXPECT_FALSE(coff.ActiveInHierarchy());

    journal.clear();
    // Activation later makes up for the hooks that were held back, creation first.
    coff.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Off.created hp=0 target=-", "Off.enabled"}));
    EXPECT_FALSE(off.ActiveSelf()); // the original's child stays off
}

TEST_F(InstantiateTest, InactiveOriginalGivesAnInactiveCopyWithoutHooks) {
    SceneObject& root = W().CreateObject("Root");
    root.AddComponent<Holder>().hp = 9;
    // Turned off after hp is set, so the copy must take over the value 9 although its hooks stay
    // silent.
    root.SetActive(false);
    journal.clear();

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Holder>()->hp, 9);
    EXPECT_FALSE(copy->GetComponent<Holder>()->IsCreated());
    copy->SetActive(true);
    // The copied component was waiting, not lost: activation runs both hooks, and they see the
    // copied hp.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.created hp=9 target=-", "Root.enabled"}));
}

TEST_F(InstantiateTest, PrototypeCloneLandsInTheActiveSceneAndLeavesThePrototypeDetached) {
    // The new scene is the active one from here on, as the check for the name "Level" below
    // confirms.
    W().CreateScene("Level");
    // Built the way a template loader builds prototypes: detached, under a hold, never activated.
    eng::ActivationHold hold(W());
    // Detached objects belong to no scene, so the copies cannot take their scene from the original
    // and must get it from the World.
    SceneObject& proto = W().CreateDetachedObject("Bullet");
    SceneObject& trail = W().CreateDetachedObject("Trail");
    trail.GetTransform().SetParent(&proto.GetTransform(), false);
    Holder& ph = proto.AddComponent<Holder>();
    ph.hp = 1;
    ph.target = trail;
    // Ends the hold before cloning. The copies are meant to run their hooks inside Instantiate,
    // while the prototype stays uncreated even after the release.
    hold.Release();
    journal.clear();
    created.clear();

    SceneObject* a = eng::Instantiate(proto, Vector3{5, 0, 0});
    SceneObject* b = eng::Instantiate(proto, Vector3{6, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetScene(), W().ActiveScene());
    EXPECT_EQ(a->GetScene()->Name(), "Level");
    ExpectNear(a->GetTransform().Position(), {5, 0, 0});
    // Each copy points at its own trail; sharing the prototype's, or the other copy's, would fail
    // here.
    EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), &a->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), &b->GetTransform().GetChild(0)->Object());
    // Two copies with two hooks each. The trails carry no Holder and add nothing.
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(created, (std::vector<SceneObject*>{a, b}));
    EXPECT_EQ(proto.GetScene(), nullptr);
    EXPECT_FALSE(ph.IsCreated());
    EXPECT_EQ(ph.target.Get(), &trail);
    // The prototype and the second copy bear the same name. The search passes over the detached
    // prototype and gives the first copy.
    EXPECT_EQ(W().FindObject("Bullet"), a);
}

// One row of the placement table. An empty position means that the original's pose is used, and
// expectedWorld is in world space even when there is a parent.
struct PlacementCase {
    // Doubles as the test's name suffix, so it has to be unique in the suite and made of letters
    // and digits.
    const char* label;
    bool withParent;
    bool worldPositionStays;
    std::optional<Vector3> position;
    Vector3 expectedWorld;
};

// gtest finds this by argument lookup when it prints a parameter; without it the output would be
// the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.label;
}

// InstantiateTest already derives from testing::Test, so the parameter comes in through the
// interface class instead of TestWithParam.
class InstantiatePlacementTest : public InstantiateTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(InstantiatePlacementTest, PlacesTheCopy) {
    // The original sits at local (1,0,0) under a holder at (10,0,0): world (11,0,0). The new parent is at
    // (0,0,100).
    const PlacementCase& c = GetParam();
    SceneObject& holder = W().CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    SceneObject& original = Child(holder, "Gun");
    original.GetTransform().SetLocalPosition({1, 0, 0});
    SceneObject& parent = W().CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 0, 100});

    SceneObject* copy = eng::Instantiate(original, c.position, std::nullopt,
                                         c.withParent ? &parent.GetTransform() : nullptr, c.worldPositionStays);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), c.withParent ? &parent.GetTransform() : nullptr);
    // Without a parent the copy becomes a root of the active scene, although the original is
    // itself a child.
    if (!c.withParent) {
        EXPECT_EQ(copy->GetScene(), W().ActiveScene());
    }
    ExpectNear(copy->GetTransform().Position(), c.expectedWorld);
    // The original must stay where it was, whatever the copy was given.
    ExpectNear(original.GetTransform().Position(), {11, 0, 0});
}

// Without a new parent the world pose is kept even though the flag is false: 10 + 1 = 11. Under
// the new parent the local (1,0,0) gives (1,0,100), unless the flag asks for the world pose. A
// given position is in world space, so the last row expects (3,4,5) and not (3,4,105).
INSTANTIATE_TEST_SUITE_P(
    Cases, InstantiatePlacementTest,
    ::testing::Values(PlacementCase{"RootKeepsWorldPose", false, false, std::nullopt, {11, 0, 0}},
                      PlacementCase{"ParentKeepsLocalPose", true, false, std::nullopt, {1, 0, 100}},
                      PlacementCase{"ParentKeepsWorldPose", true, true, std::nullopt, {11, 0, 0}},
                      PlacementCase{"RootAtGivenPosition", false, false, Vector3{3, 4, 5}, {3, 4, 5}},
                      PlacementCase{"ParentGivenWorldPosition", true, false, Vector3{3, 4, 5}, {3, 4, 5}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(InstantiateTest, GivenRotationIsAWorldRotation) {
    SceneObject& parent = W().CreateObject("Parent");
    parent.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
    SceneObject& original = W().CreateObject("Gun");
    SceneObject* copy = eng::Instantiate(original, std::nullopt, Quaternion::Euler({0, 45, 0}), &parent.GetTransform());
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->GetTransform().EulerAngles(), {0, 45, 0});
    // Both turns are about the y axis, so the local angle is 45 - 90 = -45, which is reported as
    // 315.
    ExpectNear(copy->GetTransform().LocalEulerAngles(), {0, 315, 0});
}

TEST_F(InstantiateTest, DestroyedOriginalOrParentIsRefused) {
    SceneObject& root = W().CreateObject("Root");
    SceneObject& parent = W().CreateObject("Parent");
    W().Destroy(parent);
    eng::LogCapture log(W().GetLog());
    // Taken after the parent's Destroy. Destroyed objects still count until they are freed, so
    // destroying the root below does not change the number.
    std::size_t before = W().ObjectCount();
    EXPECT_EQ(eng::Instantiate(root, std::nullopt, std::nullopt, &parent.GetTransform()), nullptr);
    W().Destroy(root);
    EXPECT_EQ(eng::Instantiate(root), nullptr);
    // One error for the destroyed parent and one for the destroyed original.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Root"));
    // A refused call leaves no half-built copy behind.
    EXPECT_EQ(W().ObjectCount(), before);
}

TEST_F(InstantiateTest, DestroyedPartsAreLeftOut) {
    SceneObject& root = W().CreateObject("Root");
    SceneObject& gone = Child(root, "Gone");
    Child(root, "Kept");
    Plain& p = root.AddComponent<Plain>();
    Holder& h = root.AddComponent<Holder>();
    // Set while the child is still alive. After the Destroy the reference leads to an object that
    // has no counterpart in the copy, and the copied field must read as empty.
    h.target = gone;
    W().Destroy(gone);
    W().Destroy(p);

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // No frame has run yet, so the destroyed child is still waiting to be freed and has to be
    // skipped on purpose.
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    EXPECT_EQ(copy->GetTransform().GetChild(0)->Name(), "Kept");
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<Holder>()->target);
    // Let the frame free them: a component still waiting to be freed when its object goes with the World
    // is read after its object is gone.
    Frames(1);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreSkippedWithAWarning) {
    SceneObject& root = W().CreateObject("Root");
    root.AddComponent<clonetest::Stray>();
    // Its base class is registered, so a lookup that accepted a base type would quietly turn it
    // into a Plain.
    root.AddComponent<clonetest::StrayPlain>();
    root.AddComponent<Holder>().hp = 2;
    eng::LogCapture log(W().GetLog());

    SceneObject* copy = eng::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // One warning for each type. The count matters, because the text "clonetest::Stray" is also
    // the beginning of "clonetest::StrayPlain".
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "clonetest::Stray"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "clonetest::StrayPlain"));
    // Asking for the base type gives the Holder, so no other behaviour stands before it.
    EXPECT_EQ(copy->GetComponent<eng::Behavior>(), copy->GetComponent<Holder>());
    EXPECT_EQ(copy->GetComponent<Holder>()->hp, 2);
    // The Transform and the Holder.
    EXPECT_EQ(copy->Components().size(), 2u);
}

TEST_F(InstantiateTest, LoadedAssetsAreFoundAgainThroughTheResourceLoader) {
    SceneObject& root = W().CreateObject("Root");
    Holder& h = root.AddComponent<Holder>();
    auto clip = std::make_shared<clonetest::Clip>();
    // The path and the loaded object are set by hand. Cloning goes by the path: the copy gets an
    // asset when a loader can supply one for it.
    h.clip.path = "audio/shot";
    h.clip.asset = clip;

    // Without a loader the copy can only name the asset.
    eng::LogCapture log(W().GetLog());
    SceneObject* without = eng::Instantiate(root);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->GetComponent<Holder>()->clip.path, "audio/shot");
    EXPECT_EQ(without->GetComponent<Holder>()->clip.asset, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "audio/shot"));

    // Has no content folder. The loader function registered below answers without reading a file.
    eng::ResourceLoader loader;
    std::vector<std::string> asked;
    loader.RegisterAssetLoader("Clip", [&](eng::ResourceLoader&, std::string_view path) {
        asked.emplace_back(path);
        // Cast to the base so that the lambda returns a shared_ptr to Asset, while still sharing
        // ownership with clip.
        return std::static_pointer_cast<eng::Asset>(clip);
    });
    W().SetService<eng::ResourceLoader>(&loader);
    SceneObject* with = eng::Instantiate(root);
    // The World outlives this test's body but the loader does not, so the service is withdrawn
    // here. It comes before the ASSERT, which would otherwise return early and leave a dangling
    // pointer.
    W().SetService<eng::ResourceLoader>(nullptr);
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(with->GetComponent<Holder>()->clip.asset, clip);
    // Asked once, with the path as stored and no extension.
    EXPECT_EQ(asked, (std::vector<std::string>{"audio/shot"}));
}

} // namespace
