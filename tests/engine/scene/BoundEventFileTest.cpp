// Bound events in scene files: bindings read, raised, written back, cloned and refused.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Schema.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// Where the lamps write what they were told; the fixture clears it.
std::vector<std::string>& Journal() {
    // Built on first use and shared by every lamp in the process, so lines from one test would
    // still be there in the next if nobody cleared them.
    static std::vector<std::string> journal;
    return journal;
}

// A target for bindings. Each call leaves a line that starts with the object's path, such as
// "Rig/Bulb flash", so one comparison shows which lamp was called, in what order and with what
// value.
class FileLamp : public eng::Behavior {
public:
    void Flash() { Journal().push_back(Object().Path() + " flash"); }
    void Dim(float level) { Journal().push_back(fmt::format("{} dim {}", Object().Path(), level)); }
    // The names given here are what a binding's "operation" must match. Their order shows too: the
    // error for an unknown operation lists Flash, Dim and then SetEnabled, which is not declared
    // here.
    static void Operations(eng::BindableOperations& ops) {
        ops("Flash", &FileLamp::Flash);
        ops("Dim", &FileLamp::Dim);
    }
};

/// Holds one event of each arity.
class FileSwitch : public eng::Behavior {
public:
    eng::BoundEvent<> fire;
    // Passes a number, so a binding here may say "argument": "event"; on `fire`, which passes
    // nothing, the same text is an error.
    eng::BoundEvent<float> level;
    // The strings are the JSON keys, used when a scene is read and when JsonFieldWriter visits the
    // fields, so renaming one changes both the file format and the expected pointers.
    template <class V> void Fields(V& v) {
        v("fire", fire);
        v("level", level);
    }
};

// Parse gets its text from memory; this path only labels it and must come back unchanged in
// LoadError::file.
constexpr const char* SCENE_FILE = "content/scenes/T.json";

// Registers the two test types, lends the world a resource loader and starts with an empty
// journal. Tests then compose a scene with Scene and load it with Build, or parse it themselves
// when they expect errors.
class BoundEventFileTest : public test::WorldFixture {
protected:
    BoundEventFileTest() : res(SCENE_FIXTURES) {
        auto& r = eng::TypeRegistry::Instance();
        // Scene text uses the short name "FileLamp", while the schema's key also contains the
        // "Tests.Scene" part.
        r.Register<FileLamp, eng::Behavior>("FileLamp", "Tests.Scene");
        r.Register<FileSwitch, eng::Behavior>("FileSwitch", "Tests.Scene");
        W().SetService<eng::ResourceLoader>(&res);
        Journal().clear();
    }
    // The loader is a member of this class and is destroyed before the base fixture, so the world
    // has to let go of its pointer first.
    ~BoundEventFileTest() override { W().SetService<eng::ResourceLoader>(nullptr); }

    /// A scene of a switch (id "switch") whose events hold `fire` and `level`, a lamp below it ("lamp"), an
    /// object "bare" with a plain lamp, and a lamp outside the switch's hierarchy ("far").
    static std::string Scene(const std::string& fire, const std::string& level = "[]") {
        // Doubled braces are fmt's escape for a literal one; the two single pairs take `fire` and
        // `level`. The lamp on "bare" has no id of its own, so a binding can reach it only through
        // its object.
        return fmt::format(R"({{"objects": [
          {{"id": "rig", "name": "Rig", "components": [{{"type": "FileSwitch", "id": "switch", "fire": {}, "level": {}}}],
            "children": [{{"id": "bulb", "name": "Bulb", "components": [{{"type": "FileLamp", "id": "lamp"}}]}},
                         {{"id": "bare", "name": "Bare", "components": [{{"type": "FileLamp"}}]}}]}},
          {{"id": "far", "name": "Far", "components": [{{"type": "FileLamp", "id": "farlamp"}}]}}]}})",
                           fire, level);
    }

    // On a parse error this records each error as a test failure and returns an empty list.
    // ADD_FAILURE doesn't end the test, so callers must assert the number of roots before
    // indexing.
    std::vector<eng::SceneObject*> Build(const std::string& text) {
        errors.clear();
        auto file = eng::SceneFile::Parse(text, SCENE_FILE, res, errors);
        if (!file) {
            for (const auto& e : errors)
                ADD_FAILURE() << e.ToString();
            return {};
        }
        return file->Instantiate(W(), W().CreateScene("T"));
    }

    eng::ResourceLoader res;
    std::vector<eng::LoadError> errors;
};

TEST_F(BoundEventFileTest, BindingsFromTheFileCallTheirTargetsInOrder) {
    auto roots = Build(Scene(R"([{"target": {"ref": "farlamp"}, "operation": "Dim", "argument": {"constant": 0.25}},
                                 {"target": {"ref": "bare"}, "operation": "Flash"},
                                 {"target": {"ref": "bulb"}, "operation": "SetActive", "argument": {"constant": false}},
                                 {"target": {"ref": "lamp"}, "operation": "Flash"}])",
                             R"([{"target": {"ref": "lamp"}, "operation": "Dim", "argument": "event"},
                                 {"target": {"ref": "lamp"}, "operation": "Dim", "argument": {"constant": 2}}])"));
    // The roots are Rig and Far, in file order; Bulb and Bare are children of Rig.
    ASSERT_EQ(roots.size(), 2u);
    auto& sw = *roots[0]->GetComponent<FileSwitch>();
    sw.fire.Invoke();
    // An object id takes the object's own operation, else its first component offering the operation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Far dim 0.25", "Rig/Bare flash", "Rig/Bulb flash"}));
    // The third binding switched Bulb off before the fourth ran, and "Rig/Bulb flash" was still
    // written: an inactive target is called all the same.
    EXPECT_FALSE(roots[0]->GetTransform().Find("Bulb")->Object().ActiveSelf());

    // Leaves only the calls made by `level` for the next comparison.
    Journal().clear();
    sw.level.Invoke(0.5f);
    // The first binding forwards the event's 0.5, the second ignores it and passes its constant 2.
    // Bulb is still inactive here.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Rig/Bulb dim 0.5", "Rig/Bulb dim 2"}));

    // Written back in the shape it was read.
    eng::JsonFieldWriter writer([](eng::SceneObject* o, eng::Component*) {
        // The writer leaves the naming of references to this callback. It ignores the component
        // and gives the object's name, which is why the lamp read as "lamp" is expected back as
        // "Bulb".
        return nlohmann::ordered_json{{"ref", o->Name()}};
    });
    eng::TypeOf<FileSwitch>().visitFields(sw, writer);
    // The text is compared exactly, so the order of the keys matters as well. The constant read as
    // 2 returns as 2.0 because Dim takes a float.
    EXPECT_EQ(writer.Result()["level"].dump(),
              R"([{"target":{"ref":"Bulb"},"operation":"Dim","argument":"event"},)"
              R"({"target":{"ref":"Bulb"},"operation":"Dim","argument":{"constant":2.0}}])");
    EXPECT_EQ(writer.Result()["fire"][2].dump(),
              R"({"target":{"ref":"Bulb"},"operation":"SetActive","argument":{"constant":false}})");
}

// The three bindings cover a component inside the cloned hierarchy, a component outside it and an
// object inside it.
TEST_F(BoundEventFileTest, AClonePointsItsBindingsAtTheCopiesInsideItsHierarchy) {
    auto roots = Build(Scene(R"([{"target": {"ref": "lamp"}, "operation": "Flash"},
                                 {"target": {"ref": "farlamp"}, "operation": "Flash"},
                                 {"target": {"ref": "bulb"}, "operation": "SetActive", "argument": {"constant": false}}])"));
    ASSERT_EQ(roots.size(), 2u);
    eng::SceneObject* copy = eng::Instantiate(*roots[0]);
    ASSERT_NE(copy, nullptr);
    // Renamed so that the journal's paths tell the copy's Bulb from the original's.
    copy->SetName("Copy");
    copy->GetComponent<FileSwitch>()->fire.Invoke();
    // The lamp under the switch was swapped for its copy, while Far, outside the cloned hierarchy,
    // is still the original.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Copy/Bulb flash", "Far flash"}));
    EXPECT_FALSE(copy->GetTransform().Find("Bulb")->Object().ActiveSelf());
    EXPECT_TRUE(roots[0]->GetTransform().Find("Bulb")->Object().ActiveSelf()) << "the original's is untouched";
}

// One faulty scene and the single error it must give. `fire` and `level` are JSON text for Scene,
// normally arrays of bindings.
struct BadBinding {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::string fire;
    std::string level;
    // Compared in full, whereas `message` only has to occur somewhere in the error's text.
    std::string pointer;
    std::string message;
};

// GoogleTest finds this by argument type and prints the case's name in place of the whole struct.
void PrintTo(const BadBinding& c, std::ostream* os) {
    *os << c.name;
}

class BoundEventLoadErrorTest : public BoundEventFileTest, public ::testing::WithParamInterface<BadBinding> {};

// Calls Parse directly because Build would turn the expected error into a test failure.
TEST_P(BoundEventLoadErrorTest, IsOneErrorNamingTheFileAndPointer) {
    const BadBinding& c = GetParam();
    auto file = eng::SceneFile::Parse(Scene(c.fire, c.level), SCENE_FILE, res, errors);
    EXPECT_FALSE(file);
    // Exactly one: a fault must not set off follow-up errors. Being an assertion, it also keeps
    // errors[0] from being read when the list is empty.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, SCENE_FILE);
    EXPECT_EQ(errors[0].pointer, c.pointer);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// The FileSwitch on Rig, the first component of the first object in Scene. Moving either there
// changes every expected pointer.
const std::string AT = "/objects/0/components/0";

// A wrong member is reported at its own key, as in "/fire/0/operation", but a missing one at the
// binding that lacks it, "/fire/0". EventPassesAnotherKind uses `level` because only that event
// passes a value that can be of the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundEventLoadErrorTest,
    ::testing::Values(
        BadBinding{"UnknownOperation", R"([{"target": {"ref": "lamp"}, "operation": "Explode"}])", "[]",
                   AT + "/fire/0/operation",
                   "FileLamp has no bindable operation 'Explode' (bindable: Flash, Dim, "
                   "SetEnabled)"},
        BadBinding{"UnknownOperationOfAnObject", R"([{"target": {"ref": "far"}, "operation": "Explode"}])", "[]",
                   AT + "/fire/0/operation", "object 'far' has no bindable operation 'Explode'"},
        BadBinding{"DanglingTarget", R"([{"target": {"ref": "nobody"}, "operation": "Flash"}])", "[]",
                   AT + "/fire/0/target", "no object or component with id 'nobody'"},
        BadBinding{"TargetNotAReference", R"([{"target": "lamp", "operation": "Flash"}])", "[]", AT + "/fire/0/target",
                   "expected a reference"},
        BadBinding{"MissingOperation", R"([{"target": {"ref": "lamp"}}])", "[]", AT + "/fire/0",
                   "a binding needs an \"operation\""},
        BadBinding{"EventPassesNothing", R"([{"target": {"ref": "lamp"}, "operation": "Dim", "argument": "event"}])",
                   "[]", AT + "/fire/0/argument", "the event passes no argument; 'Dim' takes a number"},
        BadBinding{"EventPassesAnotherKind", "[]",
                   R"([{"target": {"ref": "bulb"}, "operation": "SetActive", "argument": "event"}])",
                   AT + "/level/0/argument", "the event passes a number; 'SetActive' takes true or false"},
        BadBinding{"ConstantOfAnotherKind",
                   R"([{"target": {"ref": "lamp"}, "operation": "Dim", "argument": {"constant": "bright"}}])", "[]",
                   AT + "/fire/0/argument/constant", "expected a number"},
        BadBinding{"ArgumentToAnOperationWithoutParameter",
                   R"([{"target": {"ref": "lamp"}, "operation": "Flash", "argument": {"constant": 1}}])", "[]",
                   AT + "/fire/0/argument", "'Flash' takes no argument"},
        BadBinding{"MissingArgument", R"([{"target": {"ref": "lamp"}, "operation": "Dim"}])", "[]", AT + "/fire/0",
                   "'Dim' takes a number"},
        BadBinding{"ArgumentOfAnotherShape", R"([{"target": {"ref": "lamp"}, "operation": "Dim", "argument": 0.5}])",
                   "[]", AT + "/fire/0/argument", "expected \"event\" or {\"constant\": value}"},
        BadBinding{"UnknownMember", R"([{"target": {"ref": "lamp"}, "operation": "Flash", "when": 1}])", "[]",
                   AT + "/fire/0/when", "unknown member 'when'"},
        BadBinding{"NotAnArray", R"({"target": {"ref": "lamp"}, "operation": "Flash"})", "[]", AT + "/fire",
                   "expected an array of bindings"}),
    [](const ::testing::TestParamInfo<BadBinding>& p) { return std::string(p.param.name); });

TEST_F(BoundEventFileTest, TheSchemaDescribesBindings) {
    // Depends on the fixture's constructor having registered the two types, since their
    // definitions are looked up below.
    const nlohmann::ordered_json schema = eng::SceneSchema();
    const auto& defs = schema["$defs"];
    const auto& fire = defs["component.Tests.Scene.FileSwitch"]["properties"]["fire"];
    // The event's items refer to one shared binding definition, which is checked further down.
    EXPECT_EQ(fire["items"]["$ref"], "#/$defs/binding");
    EXPECT_EQ(defs["component.Tests.Scene.FileSwitch"]["properties"]["level"]["description"],
              "a bound event passing a number");
    const auto& binding = defs["binding"];
    EXPECT_EQ(binding["required"], nlohmann::ordered_json::array({"target", "operation"}));
    // One list holds the names from all kinds of target: Dim and Flash come from FileLamp,
    // SetActive is an object's. Each is searched for singly, so other names may be present in any
    // order.
    const auto& names = binding["properties"]["operation"]["enum"];
    for (const char* op : {"Dim", "Flash", "SetActive", "SetEnabled"})
        EXPECT_NE(std::find(names.begin(), names.end(), op), names.end()) << op;
}

} // namespace
