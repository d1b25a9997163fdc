/*
 * Checks how scene and template JSON is parsed, validated and turned into live objects. A small
 * set of component types, registered by the fixture, gives the loader a field of each kind it has
 * to read. Tests hand text to the fixture's Parse, or load fixture files from disk, then
 * instantiate the result in a test world and inspect objects, references and hooks. Failing input
 * is judged by the collected error list: the file, the JSON pointer and part of the message have
 * to match. Further tests cover templates and their overrides, depth limits, writing fields back
 * to JSON, and checking a file without building it.
 */
#include "engine/scene/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"
#include "tests/support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::LoadError;
using eng::Quaternion;
using eng::SceneFile;
using eng::Vector3;

enum class Mode { Idle, Run, Jump };

} // namespace

// This specialization sits at global scope because the unnamed namespace does not enclose eng, and
// it has to appear before the first use of EnumOf with Mode. The order of the entries matters too:
// the test for an unknown enum value expects the text "allowed: Idle, Run, Jump".
template <> const eng::EnumInfo& eng::EnumOf<Mode>() {
    static const EnumInfo info{"Mode", {{"Idle", 0}, {"Run", 1}, {"Jump", 2}}};
    return info;
}

namespace {

// A plain struct used as an array element, so errors inside it get nested pointers such as
// /path/0/pnt. A member left out of the JSON keeps the initializer given here, which is why the
// second waypoint of the Range scene ends up with wait 0.
struct Waypoint {
    Vector3 point;
    float wait = 0.0f;
    template <class V> void Fields(V& v) {
        v("point", point);
        v("wait", wait);
    }
};

// The text in ASSET_TYPE has to equal the name the fixture registers its loader under. It is also
// the type name expected in the "no TestClip asset" message.
struct TestClip : eng::Asset {
    static constexpr std::string_view ASSET_TYPE = "TestClip";
    std::string data;
};

// The component that the probe's typed references point at. Its single number lets a test tell
// which instance was loaded, for example 5 on the scope and 9 on the guard.
class LoadTarget : public eng::Behavior {
public:
    std::int32_t hp = 0;
    template <class V> void Fields(V& v) { v("hp", hp); }
};

// Adds nothing of its own, so hp comes from the inherited Fields. It exists to show that a
// reference to LoadTarget also accepts a derived type.
class LoadTargetKin : public LoadTarget {};

// Derives from Component directly and not from Behavior, so "enabled" in its JSON has to be
// refused. It is also the wrong-type target for a LoadTarget reference.
class LoadPlain : public eng::Component {
public:
    float weight = 1.0f;
    template <class V> void Fields(V& v) { v("weight", weight); }
};

// The pure virtual Act means no instance can be made, so naming this type in a file has to end in
// an error at its "type" member.
class LoadAbstract : public eng::Behavior {
public:
    virtual void Act() = 0;
};

/// A field of every kind; records what its created hook saw.
class LoadProbe : public eng::Behavior {
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label = "default";
    eng::Vector2 v2;
    Vector3 v3;
    Quaternion q;
    eng::Color tint;
    eng::AnimationCurve curve;
    Mode mode = Mode::Idle;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<LoadTarget> buddy;
    std::vector<eng::Ref<LoadTarget>> squad;
    std::vector<Waypoint> path;
    eng::TemplateRef prefab;
    eng::AssetRef<TestClip> clip;

    // These three are left out of Fields, so a scene file cannot set them; a changed value proves
    // that OnCreated ran. They keep what the hook saw at that moment, because looking at buddy or
    // squad after loading could not show whether they were filled before or after the hook.
    bool createdRan = false;
    LoadTarget* buddyAtCreate = nullptr;
    std::size_t squadAtCreate = 0;

    void OnCreated() override {
        createdRan = true;
        buddyAtCreate = buddy.Get();
        squadAtCreate = squad.size();
    }

    // The strings are the JSON keys and also the last part of the error pointers, so the cases
    // below depend on their exact spelling. The same visit serves reading and writing, which the
    // round-trip test relies on.
    template <class V> void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("tint", tint);
        v("curve", curve);
        v("mode", mode);
        v("target", target);
        v("buddy", buddy);
        v("squad", squad);
        v("path", path);
        v("prefab", prefab);
        v("clip", clip);
    }
};

// Each base is named with its type, and LoadTarget is registered before LoadTargetKin, which
// derives from it. The fixture constructor calls this for each test, so registering the same types
// again in one process has to be harmless.
void RegisterTestTypes() {
    auto& r = eng::TypeRegistry::Instance();
    r.Register<LoadTarget, eng::Behavior>("LoadTarget", "Tests.Scene");
    r.Register<LoadTargetKin, LoadTarget>("LoadTargetKin", "Tests.Scene");
    r.Register<LoadPlain, eng::Component>("LoadPlain", "Tests.Scene");
    r.Register<LoadAbstract, eng::Behavior>("LoadAbstract", "Tests.Scene");
    r.Register<LoadProbe, eng::Behavior>("LoadProbe", "Tests.Scene");
}

/// Loads `<path>.clip` files as TestClip assets.
std::shared_ptr<eng::Asset> LoadClip(eng::ResourceLoader& res, std::string_view path) {
    auto text = res.LoadText(path, ".clip");
    // A null result is how a missing clip is signalled; the "missing asset" case expects it to
    // become an error at the field that named the clip.
    if (!text) return nullptr;
    auto clip = std::make_shared<TestClip>();
    clip->data = *text;
    return clip;
}

// Parse receives its text directly, so this path serves as the label that errors carry in their
// file member.
constexpr const char* SCENE_FILE = "content/scenes/T.json";

class SceneFileTest : public test::WorldFixture {
protected:
    // Types and the clip loader have to be registered before a test parses anything, since
    // component names, fields and asset paths are already checked during parsing. The world gets
    // the same loader object that Parse uses.
    SceneFileTest() : res(SCENE_FIXTURES) {
        RegisterTestTypes();
        res.RegisterAssetLoader("TestClip", LoadClip);
        W().SetService<eng::ResourceLoader>(&res);
    }

    std::optional<SceneFile> Parse(const std::string& text, eng::SceneFileKind kind = eng::SceneFileKind::Scene) {
        // Clearing first means the list holds the errors of the latest call alone, so tests that
        // parse several texts can compare exact counts after each one.
        errors.clear();
        return SceneFile::Parse(text, SCENE_FILE, res, errors, kind);
    }

    std::string ErrorList() const {
        std::string out;
        for (auto& e : errors)
            out += e.ToString() + "\n";
        return out;
    }

    /// The first component of type T on the object at `path` below `root`.
    template <class T> static T* At(eng::SceneObject& root, std::string_view path = {}) {
        // The path is made of object names and not of ids, so an object renamed by an override is
        // found under its new name. An empty path means the root itself. The result is null both
        // when the path leads nowhere and when the object lacks the component.
        eng::Transform* t = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
        return t ? t->Object().GetComponent<T>() : nullptr;
    }

    eng::ResourceLoader res;
    std::vector<LoadError> errors;
};

std::vector<std::string> ChildNames(const eng::SceneObject& o) {
    std::vector<std::string> out;
    for (auto* c : o.GetTransform().Children())
        out.push_back(c->Object().Name());
    return out;
}

void ExpectQuat(Quaternion expected, Quaternion actual) {
    // Compares the angle between the rotations instead of the four numbers, so small rounding from
    // the Euler conversion passes.
    EXPECT_LT(Quaternion::Angle(expected, actual), 0.01f)
        << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

TEST_F(SceneFileTest, GoodFileBuildsHierarchyPosesFlagsAndFields) {
    auto file = SceneFile::Load(std::string(SCENE_FIXTURES) + "/scenes/Range.json", res, errors);
    ASSERT_TRUE(file) << ErrorList();
    eng::Scene& scene = W().CreateScene("Range");
    // Counted after loading and before instantiating. The expected growth of 5 + 2 = 7 therefore
    // shows that the two Bullet prototype objects are created by Instantiate as well, and not by
    // Load.
    std::size_t before = W().ObjectCount();
    auto roots = file->Instantiate(W(), scene);

    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(scene.Roots(), roots);
    eng::SceneObject& rig = *roots[0];
    EXPECT_EQ(rig.Name(), "Player");
    EXPECT_EQ(roots[1]->Name(), "guard"); // the name defaults to the id
    // Nested children first, then the one linked by "parent".
    EXPECT_EQ(ChildNames(rig), (std::vector<std::string>{"Scope", "hidden", "late"}));
    // 5 objects of the scene, 2 of the Bullet prototype.
    EXPECT_EQ(W().ObjectCount(), before + 7);

    EXPECT_EQ(rig.Tag(), "Player");
    EXPECT_EQ(rig.Layer(), 3);
    const eng::Transform& t = rig.GetTransform();
    EXPECT_EQ(t.LocalPosition().y, 1.6f);
    EXPECT_EQ(t.LocalScale().x, 2.0f);
    ExpectQuat(Quaternion::Euler(0, 90, 0), t.LocalRotation());
    ExpectQuat(Quaternion::Euler(0, 0, 90), rig.GetTransform().Find("Scope")->LocalRotation());

    eng::SceneObject& hidden = rig.GetTransform().Find("hidden")->Object();
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    auto* hiddenTarget = hidden.GetComponent<LoadTarget>();
    ASSERT_NE(hiddenTarget, nullptr);
    EXPECT_FALSE(hiddenTarget->Enabled());
    // The object is inactive and the component is disabled, so the component exists with its data
    // but its creation has not run.
    EXPECT_FALSE(hiddenTarget->IsCreated());

    auto* p = At<LoadProbe>(rig);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->speed, 12.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->v2.y, 2.0f);
    EXPECT_EQ(p->v3.z, 3.0f);
    ExpectQuat(Quaternion::Euler(0, 0, 90), p->q);
    // The alpha is compared exactly with 128/255, about 0.502, so a color channel has to be scaled
    // by 255 and not by 256.
    EXPECT_EQ(p->tint, (eng::Color{1, 0, 0, 128.0f / 255.0f}));
    ASSERT_EQ(p->curve.Length(), 2u);
    EXPECT_EQ(p->curve.Keys()[1].value, 2.0f);
    EXPECT_EQ(p->curve.Keys()[1].outTangent, 0.5f);
    EXPECT_EQ(p->mode, Mode::Jump);

    auto* scopeCam = At<LoadTarget>(rig, "Scope");
    auto* guard = At<LoadTarget>(*roots[1]);
    // A component id given to an object field takes the component's object...
    EXPECT_EQ(p->target.Get(), &scopeCam->Object());
    // ...and an object id given to a component field takes its first component of that type.
    EXPECT_EQ(p->buddy.Get(), scopeCam);
    ASSERT_EQ(p->squad.size(), 3u);
    EXPECT_EQ(p->squad[0].Get(), scopeCam);
    // A null entry keeps its slot as an empty reference. If it were dropped, the guard would move
    // from index 2 to index 1.
    EXPECT_FALSE(p->squad[1]);
    EXPECT_EQ(p->squad[2].Get(), guard);
    EXPECT_EQ(scopeCam->hp, 5);
    EXPECT_EQ(guard->hp, 9);

    ASSERT_EQ(p->path.size(), 2u);
    EXPECT_EQ(p->path[0].wait, 0.5f);
    EXPECT_EQ(p->path[1].point.x, 2.0f);
    EXPECT_EQ(p->path[1].wait, 0.0f);

    ASSERT_TRUE(p->clip);
    EXPECT_EQ(p->clip->data, "bang");
    EXPECT_EQ(p->clip.path, "sounds/shot");

    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->prefab.path, "templates/Bullet");
    eng::SceneObject& proto = *p->prefab.prototype;
    EXPECT_EQ(proto.Name(), "Bullet");
    // A prototype belongs to no scene and cannot be found by name in the world, although it does
    // count in ObjectCount. Otherwise the template itself would show up next to its copies.
    EXPECT_EQ(proto.GetScene(), nullptr);
    EXPECT_EQ(ChildNames(proto), (std::vector<std::string>{"Trail"}));
    EXPECT_EQ(W().FindObject("Bullet"), nullptr);
}

TEST_F(SceneFileTest, HooksRunAfterEveryFieldAndReferenceIsSetButNotForPrototypes) {
    auto file = SceneFile::Load(std::string(SCENE_FIXTURES) + "/scenes/Range.json", res, errors);
    ASSERT_TRUE(file) << ErrorList();
    auto roots = file->Instantiate(W(), W().CreateScene("Range"));
    auto* p = At<LoadProbe>(*roots[0]);
    ASSERT_TRUE(p->createdRan);
    // The buddy lives on an object that comes after the probe in the file.
    EXPECT_EQ(p->buddyAtCreate, At<LoadTarget>(*roots[0], "Scope"));
    // The squad has its full three entries inside the hook, the empty one included, so arrays are
    // complete by then too.
    EXPECT_EQ(p->squadAtCreate, 3u);
    EXPECT_TRUE(p->IsActiveAndEnabled());

    auto* bullet = p->prefab.prototype->GetComponent<LoadTarget>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->hp, 1);
    EXPECT_FALSE(bullet->IsCreated());
    EXPECT_FALSE(bullet->IsActiveAndEnabled());
    // Running frames gives the world a chance to start pending components; the prototype's
    // component has to stay uncreated even then.
    Frames(2);
    EXPECT_FALSE(bullet->IsCreated());
}

// References within the template have to be resolved although no hook runs: the probe's buddy
// names the child "c", which comes later in the text, and gets that child's LoadTarget.
TEST_F(SceneFileTest, BuildPrototypeMakesADetachedObjectWithoutHooks) {
    auto file = Parse(R"({"objects": [{"id": "p", "components": [{"type": "LoadProbe", "buddy": {"ref": "c"}}],
                          "children": [{"id": "c", "components": [{"type": "LoadTarget"}]}]}]})",
                      eng::SceneFileKind::Template);
    ASSERT_TRUE(file) << ErrorList();
    eng::SceneObject& proto = file->BuildPrototype(W());
    EXPECT_EQ(proto.GetScene(), nullptr);
    auto* p = proto.GetComponent<LoadProbe>();
    EXPECT_FALSE(p->createdRan);
    EXPECT_EQ(p->buddy.Get(), At<LoadTarget>(proto, "c"));
    EXPECT_EQ(W().FindFirst<LoadProbe>(), nullptr);
}

// Wraps component JSON in a scene with one object whose id is "o"; several cases use that id on
// purpose. The text is spliced into the array as it is, so a caller can pass two components
// separated by a comma.
std::string One(const std::string& component) {
    return R"({"objects": [{"id": "o", "components": [)" + component + "]}]}";
}

// Nests objects n0, n1 and so on, each the only child of the one before. Chain(2) gives
// {"objects": [{"id": "n0", "children": [{"id": "n1", "children": []}]}]}: the first loop opens
// two levels, the second closes them, and the last "]}" closes the file.
std::string Chain(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += R"({"id": "n)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// One faulty input with the error it has to produce. The message is only a fragment, so wording
// around it may change. The file differs from the default when the fault lies inside a template
// that the scene names.
struct ErrorCase {
    const char* what;
    std::string text;
    std::string pointer;
    std::string message;           // contained in the error's message
    std::string file = SCENE_FILE; // the error's file ends with this
};

TEST_F(SceneFileTest, EveryKindOfFaultIsReportedWithItsFileAndPointerAndNothingIsBuilt) {
    const std::string c0 = "/objects/0/components/0";
    const std::vector<ErrorCase> cases = {
        {"not JSON", "{\"objects\": [\n  {\"id\": \"a\",}]}", "", "line 2, column 14"},
        {"top level is no object", "[]", "", "expected an object with an \"objects\" array"},
        {"no objects", "{}", "", "expected an object with an \"objects\" array"},
        {"objects is no array", R"({"objects": {}})", "/objects", "expected an array"},
        {"unknown top-level member", R"({"objects": [], "extra": 1})", "/extra", "unknown member 'extra'"},
        {"object is no object", R"({"objects": [3]})", "/objects/0", "expected an object"},
        {"object without id", R"({"objects": [{"name": "x"}]})", "/objects/0", "needs an \"id\""},
        {"unknown object member", R"({"objects": [{"id": "a", "colour": 1}]})", "/objects/0/colour",
         "unknown member 'colour'"},
        {"layer out of range", R"({"objects": [{"id": "a", "layer": 32}]})", "/objects/0/layer", "out of range"},
        {"position of 2 numbers", R"({"objects": [{"id": "a", "position": [1, 2]}]})", "/objects/0/position",
         "expected an array of 3 numbers"},
        {"rotation of 5 numbers", R"({"objects": [{"id": "a", "rotation": [1, 2, 3, 4, 5]}]})", "/objects/0/rotation",
         "3 numbers (Euler degrees) or 4"},
        {"active is no bool", R"({"objects": [{"id": "a", "active": 1}]})", "/objects/0/active", "expected true"},
        {"unknown type", One(R"({"type": "Nope"})"), c0 + "/type", "unknown component type 'Nope'"},
        {"component without type", One(R"({"id": "x"})"), c0, "needs a \"type\""},
        {"abstract type", One(R"({"type": "LoadAbstract"})"), c0 + "/type", "abstract"},
        {"a second transform", One(R"({"type": "Transform"})"), c0 + "/type", "every object has a Transform"},
        {"enabled on a plain component", One(R"({"type": "LoadPlain", "enabled": false})"), c0 + "/enabled",
         "no enabled flag"},
        {"unknown field", One(R"({"type": "LoadProbe", "sped": 1})"), c0 + "/sped", "unknown field 'sped'"},
        {"unknown enum value", One(R"({"type": "LoadProbe", "mode": "Fly"})"), c0 + "/mode",
         "unknown Mode value 'Fly' (allowed: Idle, Run, Jump)"},
        {"number given a string", One(R"({"type": "LoadProbe", "speed": "fast"})"), c0 + "/speed", "expected a number"},
        {"bool given a number", One(R"({"type": "LoadProbe", "flag": 1})"), c0 + "/flag", "expected true or false"},
        {"vector of 2", One(R"({"type": "LoadProbe", "v3": [1, 2]})"), c0 + "/v3", "expected an array of 3 numbers"},
        {"integer out of range", One(R"({"type": "LoadProbe", "count": 3000000000})"), c0 + "/count", "out of range"},
        {"integer with a fraction", One(R"({"type": "LoadProbe", "count": 1.5})"), c0 + "/count",
         "expected an integer"},
        {"colour name", One(R"({"type": "LoadProbe", "tint": "red"})"), c0 + "/tint", "expected a color"},
        {"curve key of 3", One(R"({"type": "LoadProbe", "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0]]}})"),
         c0 + "/curve/keys/1", "expected a key"},
        {"array element of the wrong kind", One(R"({"type": "LoadProbe", "squad": [null, 1]})"), c0 + "/squad/1",
         "expected a reference"},
        {"unknown member of a struct", One(R"({"type": "LoadProbe", "path": [{"pnt": [1, 0, 0]}]})"),
         c0 + "/path/0/pnt", "unknown field 'pnt'"},
        {"dangling reference", One(R"({"type": "LoadProbe", "buddy": {"ref": "x"}})"), c0 + "/buddy",
         "no object or component with id 'x'"},
        {"reference of the wrong type",
         One(R"({"type": "LoadProbe", "buddy": {"ref": "w"}}, {"type": "LoadPlain", "id": "w"})"), c0 + "/buddy",
         "'w' is a LoadPlain, not a LoadTarget"},
        {"object without a matching component", One(R"({"type": "LoadProbe", "buddy": {"ref": "o"}})"), c0 + "/buddy",
         "object 'o' has no component that is a LoadTarget"},
        {"duplicate object id", R"({"objects": [{"id": "a"}, {"id": "b", "children": [{"id": "a"}]}]})",
         "/objects/1/children/0/id", "duplicate id 'a' (first used at /objects/0/id)"},
        {"component id clashing with an object id", One(R"({"type": "LoadTarget", "id": "o"})"), c0 + "/id",
         "duplicate id 'o'"},
        {"parent cycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
         "/objects/1/parent", "parent cycle"},
        {"own parent", R"({"objects": [{"id": "a", "parent": "a"}]})", "/objects/0/parent", "parent cycle"},
        {"dangling parent", R"({"objects": [{"id": "a", "parent": "x"}]})", "/objects/0/parent",
         "no object with id 'x'"},
        {"parent naming a component",
         R"({"objects": [{"id": "a", "components": [{"type": "LoadTarget", "id": "c"}]}, {"id": "b", "parent": "c"}]})",
         "/objects/1/parent", "'c' is a component"},
        {"nested object naming a parent", R"({"objects": [{"id": "a", "children": [{"id": "b", "parent": "a"}]}]})",
         "/objects/0/children/0/parent", "cannot also name a parent"},
        {"hierarchy of 65 levels", Chain(65),
         "/objects/0" +
             [] {
                 std::string p;
                 // Runs 64 times, so the pointer names the object on level 65, the first one past
                 // the limit. The root is level 1 and is already covered by "/objects/0".
                 for (int i = 1; i < 65; ++i)
                     p += "/children/0";
                 return p;
             }(),
         "hierarchy deeper than 64 levels"},
        {"missing template", One(R"({"type": "LoadProbe", "prefab": {"template": "templates/Nope"}})"), c0 + "/prefab",
         "no template file"},
        {"template path leaving the resources", One(R"({"type": "LoadProbe", "prefab": {"template": "../x"}})"),
         c0 + "/prefab", "not a valid resource path"},
        {"invalid template: the field", One(R"({"type": "LoadProbe", "prefab": {"template": "templates/BadBullet"}})"),
         c0 + "/prefab", "template 'templates/BadBullet' is invalid"},
        {"invalid template: its own error",
         One(R"({"type": "LoadProbe", "prefab": {"template": "templates/BadBullet"}})"), c0 + "/type",
         "unknown component type 'NoSuchType'", "res/templates/BadBullet.json"},
        {"template cycle", One(R"({"type": "LoadProbe", "prefab": {"template": "templates/LoopA"}})"), c0 + "/prefab",
         "template cycle: templates/LoopA -> templates/LoopB -> templates/LoopA", "res/templates/LoopB.json"},
        {"missing asset", One(R"({"type": "LoadProbe", "clip": {"asset": "sounds/none"}})"), c0 + "/clip",
         "no TestClip asset 'sounds/none'"},
        {"reference in the wrong shape", One(R"({"type": "LoadProbe", "target": "o"})"), c0 + "/target",
         "expected a reference"},
    };
    eng::Scene& scene = W().CreateScene("S");
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, because the comparison below has to show that this one failed
        // parse left no objects behind, not even from a template it had started to read.
        std::size_t before = W().ObjectCount();
        EXPECT_FALSE(Parse(c.text));
        bool found = false;
        // One matching error is enough, since a fault may be reported in more than one place: a
        // broken template gives an error at the field and another in the template file. The file
        // is matched by its ending because template files lie under the fixture directory.
        for (const LoadError& e : errors)
            found = found || (e.file.ends_with(c.file) && e.pointer == c.pointer &&
                              e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "got:\n" << ErrorList();
        EXPECT_EQ(W().ObjectCount(), before);
        EXPECT_TRUE(scene.Roots().empty());
    }
}

TEST_F(SceneFileTest, CollectsEveryErrorAndFormatsThem) {
    EXPECT_FALSE(Parse(R"({"objects": [{"id": "a", "layer": -1, "components": [
        {"type": "LoadProbe", "speed": "x", "count": "y"}, {"type": "Nope"}]}, {"id": "a"}]})"));
    // The five are the layer of -1, the string for speed, the string for count, the unknown type
    // "Nope" and the repeated id "a". Parsing has to go on after each fault to find them all.
    EXPECT_EQ(errors.size(), 5u) << ErrorList();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].ToString(), "content/scenes/T.json: /objects/0/layer: layer out of range (0 to 31)");
    EXPECT_EQ((LoadError{"f.json", "", "not JSON"}).ToString(), "f.json: not JSON");
    // A bad template named twice: an error at each field, its own error once.
    EXPECT_FALSE(Parse(One(R"({"type": "LoadProbe", "prefab": {"template": "templates/BadBullet"}},
                            {"type": "LoadProbe", "prefab": {"template": "templates/BadBullet"}})")));
    // Two errors for the two prefab fields plus one for the unknown type inside the template makes
    // 3. Reporting the template's own error at each use would make 4.
    EXPECT_EQ(errors.size(), 3u) << ErrorList();
}

TEST_F(SceneFileTest, TemplateFileNeedsExactlyOneRoot) {
    // The second object stands at the top level of the JSON but names a parent, so it is no root
    // and the template still has exactly one.
    EXPECT_TRUE(Parse(R"({"objects": [{"id": "a"}, {"id": "b", "parent": "a"}]})", eng::SceneFileKind::Template));
    EXPECT_FALSE(Parse(R"({"objects": [{"id": "a"}, {"id": "b"}]})", eng::SceneFileKind::Template));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].pointer, "/objects");
    // The same text that was refused as a template is valid as a scene, so the rule of one root
    // depends on the kind passed in.
    EXPECT_TRUE(Parse(R"({"objects": [{"id": "a"}, {"id": "b"}]})"));
}

TEST_F(SceneFileTest, DepthBoundsHoldWithoutRecursion) {
    // 64 levels are fine.
    ASSERT_TRUE(Parse(Chain(64))) << ErrorList();
    // Nesting far beyond the JSON bound is refused while parsing, without deep recursion.
    std::string deep(100000, '[');
    // The brackets are left unclosed, yet the expected error is about depth: the parser has to
    // stop at its limit, long before it reaches the end of the text.
    EXPECT_FALSE(Parse(R"({"objects": )" + deep));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].pointer, "");
    EXPECT_THAT(errors[0].message, testing::HasSubstr("nested deeper than 200 levels"));
    // A long flat chain of "parent" links is as deep as nesting: reported once, at the first level too deep.
    std::string flat = R"({"objects": [{"id": "n0"})";
    for (int i = 1; i < 20000; ++i)
        flat += R"(, {"id": "n)" + std::to_string(i) + R"(", "parent": "n)" + std::to_string(i - 1) + "\"}";
    EXPECT_FALSE(Parse(flat + "]}"));
    ASSERT_EQ(errors.size(), 1u) << errors.size();
    // n0 is on level 1, so n64 is on level 65 and is the first too deep. The objects n64 to n19999
    // all lie beyond the limit, 19936 of them, but only the first is reported.
    EXPECT_EQ(errors[0].pointer, "/objects/64");
    // A long cycle too.
    std::string ring = R"({"objects": [{"id": "n0", "parent": "n19999"})";
    for (int i = 1; i < 20000; ++i)
        ring += R"(, {"id": "n)" + std::to_string(i) + R"(", "parent": "n)" + std::to_string(i - 1) + "\"}";
    EXPECT_FALSE(Parse(ring + "]}"));
    // n0 names n19999 as its parent and so closes the ring, which puts each of the 20000 objects
    // on the cycle. Unlike a chain that is too deep, a cycle is reported once for each object in
    // it.
    EXPECT_EQ(errors.size(), 20000u);
    EXPECT_EQ(errors[0].message, "parent cycle");
}

TEST_F(SceneFileTest, FlatLayoutMatchesNestedLayout) {
    // c2 comes before its parent in the text, and g names a parent that is itself nested, so
    // parents can only be resolved once all ids are known. The nested c1 still comes first among
    // the children; c2 and c3 follow in file order.
    auto file = Parse(R"({"objects": [
        {"id": "c2", "parent": "a"}, {"id": "a", "children": [{"id": "c1"}]}, {"id": "c3", "parent": "a"},
        {"id": "g", "parent": "c1"}]})");
    ASSERT_TRUE(file) << ErrorList();
    auto roots = file->Instantiate(W(), W().CreateScene("S"));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(ChildNames(*roots[0]), (std::vector<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(ChildNames(roots[0]->GetTransform().Find("c1")->Object()), (std::vector<std::string>{"g"}));
}

TEST_F(SceneFileTest, WrittenFieldsReadBackToTheSameValues) {
    auto file = SceneFile::Load(std::string(SCENE_FIXTURES) + "/scenes/Range.json", res, errors);
    ASSERT_TRUE(file) << ErrorList();
    auto roots = file->Instantiate(W(), W().CreateScene("Range"));
    auto* original = At<LoadProbe>(*roots[0]);
    // These values have no exact binary form or are very small, so a writer that rounds to a few
    // digits would fail the exact comparisons below.
    original->speed = 0.1f;
    original->v3 = {1.0f / 3.0f, -0.5f, 1e-7f};

    // Supplies the id to write for a reference: "guard" for the guard, and "copy" for any other
    // object, such as the scope. It dereferences the object, so the writer must not call it for
    // the empty squad entry.
    eng::JsonFieldWriter writer([](eng::SceneObject* o, eng::Component*) {
        return nlohmann::ordered_json{{"ref", o->Name() == "guard" ? "guard" : "copy"}};
    });
    eng::TypeOf<LoadProbe>().visitFields(*original, writer);
    nlohmann::ordered_json component = writer.Result();
    // The float has to be written in its short form. Widening it to double first would print
    // 0.10000000149011612.
    EXPECT_EQ(component["speed"].dump(), "0.1");
    // The type is not one of the visited fields, so it has to be added by hand before the
    // component can be parsed again.
    component["type"] = "LoadProbe";
    // The JSON library turns a braced list of pairs that start with a string into an object. The
    // extra pair of braces around the guard's component therefore makes an array of one. The first
    // object gets a LoadTarget of its own so that references to "copy" have something to resolve
    // to.
    nlohmann::ordered_json scene{{"objects",
                                  {{{"id", "copy"}, {"components", {component, {{"type", "LoadTarget"}}}}},
                                   {{"id", "guard"}, {"components", {{{"type", "LoadTarget"}}}}}}}};

    auto again = Parse(scene.dump());
    ASSERT_TRUE(again) << ErrorList() << scene.dump(2);
    auto copies = again->Instantiate(W(), W().CreateScene("Copy"));
    auto* copy = At<LoadProbe>(*copies[0]);
    EXPECT_EQ(copy->flag, original->flag);
    EXPECT_EQ(copy->count, original->count);
    EXPECT_EQ(copy->speed, original->speed);
    EXPECT_EQ(copy->label, original->label);
    EXPECT_EQ(copy->v2.x, original->v2.x);
    EXPECT_EQ(copy->v3.x, original->v3.x);
    EXPECT_EQ(copy->v3.z, original->v3.z);
    ExpectQuat(original->q, copy->q);
    EXPECT_EQ(copy->tint, original->tint);
    EXPECT_EQ(copy->curve.Keys()[1].inTangent, original->curve.Keys()[1].inTangent);
    EXPECT_EQ(copy->mode, original->mode);
    EXPECT_EQ(copy->path.size(), original->path.size());
    EXPECT_EQ(copy->path[0].wait, original->path[0].wait);
    EXPECT_EQ(copy->prefab.prototype, original->prefab.prototype); // the cached prototype
    EXPECT_EQ(copy->clip.asset, original->clip.asset);             // the cached asset
    ASSERT_EQ(copy->squad.size(), 3u);
    // The original entry pointed at the scope. The lambda wrote it as "copy", so it now leads to
    // the LoadTarget on the copied object itself.
    EXPECT_EQ(copy->squad[0].Get(), At<LoadTarget>(*copies[0]));
    EXPECT_FALSE(copy->squad[1]);
    EXPECT_EQ(copy->squad[2].Get(), At<LoadTarget>(*copies[1]));
}

TEST_F(SceneFileTest, ReferencesFollowIsA) {
    // Covers three ways to reach a derived component: by its own id "kin", through the object "k"
    // that holds one, and through "o", where LoadProbe and LoadPlain have to be passed over. One
    // type is written with its namespace, Tests.Scene, to show that the qualified name works too.
    auto file = Parse(R"({"objects": [{"id": "o", "components": [
        {"type": "LoadProbe", "buddy": {"ref": "kin"}, "squad": [{"ref": "k"}, {"ref": "o"}]},
        {"type": "LoadPlain"}, {"type": "Tests.Scene.LoadTargetKin", "id": "kin"}]},
        {"id": "k", "components": [{"type": "LoadTargetKin"}]}]})");
    ASSERT_TRUE(file) << ErrorList();
    auto roots = file->Instantiate(W(), W().CreateScene("S"));
    auto* p = At<LoadProbe>(*roots[0]);
    auto* kin = roots[0]->GetComponent<LoadTargetKin>();
    EXPECT_EQ(p->buddy.Get(), kin);
    EXPECT_EQ(p->squad[0].Get(), roots[1]->GetComponent<LoadTargetKin>());
    EXPECT_EQ(p->squad[1].Get(), kin); // first component of the object that is a LoadTarget
}

TEST_F(SceneFileTest, CheckFileReportsWithoutBuilding) {
    EXPECT_TRUE(eng::CheckFile(std::string(SCENE_FIXTURES) + "/scenes/Range.json", res).empty());
    auto missing = eng::CheckFile(std::string(SCENE_FIXTURES) + "/scenes/Nope.json", res);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].message, "no such file");
    // The Range scene names a template, so a count of zero shows that checking it builds neither
    // its objects nor the prototype.
    EXPECT_EQ(W().ObjectCount(), 0u);
}

TEST_F(SceneFileTest, TemplateInstancesBuildTheirOwnCopiesWithTheSceneOverrides) {
    // Overrides are keyed by the ids used inside the template, and such an id may belong to a
    // component (walker.probe) or to an object (eye). From outside, an inner id is reached as
    // instance id, slash, inner id, so "w2/eye" is the eye of the second walker.
    auto file = Parse(R"({"objects": [
      {"id": "w1", "template": "templates/Walker", "position": [1, 0, 0],
       "overrides": {"walker.probe": {"count": 7}, "eye": {"name": "LeftEye"}},
       "children": [{"id": "w1.extra", "name": "Extra"}]},
      {"id": "w2", "template": "templates/Walker", "name": "Second"},
      {"id": "watcher", "components": [{"type": "LoadProbe", "target": {"ref": "w2/eye"},
                                        "buddy": {"ref": "w1/eye.hp"}}]}]})");
    ASSERT_TRUE(file) << ErrorList();
    auto roots = file->Instantiate(W(), W().CreateScene("S"));
    ASSERT_EQ(roots.size(), 3u);
    eng::SceneObject& first = *roots[0];
    eng::SceneObject& second = *roots[1];
    EXPECT_EQ(first.Name(), "Walker") << "the template's name unless the instance gives one";
    EXPECT_EQ(second.Name(), "Second");
    EXPECT_EQ(first.GetTransform().LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(second.GetTransform().LocalPosition(), (Vector3{0, 0, 5})) << "the template's own position";
    // The template's own children come first and the instance's extra child after them. The second
    // walker still has "Eye", so renaming the eye in one instance leaves the other as it was.
    EXPECT_EQ(ChildNames(first), (std::vector<std::string>{"LeftEye", "Extra"}));
    EXPECT_EQ(ChildNames(second), (std::vector<std::string>{"Eye"}));

    LoadProbe* p1 = At<LoadProbe>(first);
    LoadProbe* p2 = At<LoadProbe>(second);
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->count, 7);
    // Holds the template's value, which shows that the count of 7 was applied to the first copy
    // and not to data shared by both.
    EXPECT_EQ(p2->count, 1);
    EXPECT_EQ(p1->target.Get(), &At<LoadTarget>(first, "LeftEye")->Object()) << "each copy points into itself";
    EXPECT_EQ(p2->target.Get(), &At<LoadTarget>(second, "Eye")->Object());
    LoadProbe* watcher = At<LoadProbe>(*roots[2]);
    EXPECT_EQ(watcher->target.Get(), &At<LoadTarget>(second, "Eye")->Object()) << "the scene reaches inside by id";
    EXPECT_EQ(watcher->buddy.Get(), At<LoadTarget>(first, "LeftEye"));
}

// An instance's faults have to point into the scene's own JSON, through "template", "overrides" or
// "components", even when the value is checked against something the template defines.
TEST_F(SceneFileTest, FaultsOfAnInstanceNameThePlaceInTheSceneFile) {
    struct Case {
        const char* what;
        const char* object;
        const char* pointer;
        const char* message;
    };
    // An empty message matches any text, because searching for an empty string succeeds at
    // position 0. The broken template case therefore checks the file and pointer alone.
    const Case cases[] = {
        {"missing template", R"({"id": "w", "template": "templates/Nope"})", "/objects/0/template", "no template"},
        {"broken template", R"({"id": "w", "template": "templates/BadBullet"})", "/objects/0/template", ""},
        {"unknown inner id", R"({"id": "w", "template": "templates/Walker", "overrides": {"nope": {"count": 2}}})",
         "/objects/0/overrides/nope", "has no object or component with id 'nope'"},
        {"bad override value",
         R"({"id": "w", "template": "templates/Walker", "overrides": {"walker.probe": {"count": "many"}}})",
         "/objects/0/overrides/walker.probe/count", "expected"},
        {"reserved override",
         R"({"id": "w", "template": "templates/Walker", "overrides": {"walker.probe": {"type": "LoadTarget"}}})",
         "/objects/0/overrides/walker.probe/type", "cannot be overridden"},
        {"appended component", R"({"id": "w", "template": "templates/Walker", "components": [{"type": "Nope"}]})",
         "/objects/0/components/0/type", "unknown component type"},
        {"no id", R"({"template": "templates/Walker"})", "/objects/0", "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Parse(std::string(R"({"objects": [)") + c.object + "]}"));
        bool found = false;
        // The file has to equal the scene's path exactly here, so an error that names the
        // template's file does not count as a match.
        for (const LoadError& e : errors)
            found = found ||
                    (e.file == SCENE_FILE && e.pointer == c.pointer && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << ErrorList();
    }
}

} // namespace
