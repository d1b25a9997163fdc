/*
 * Checks the JSON schema that describes scene files against types made for the purpose, so that
 * field kinds, ranges and class shapes are known in advance. Each probe type lists its fields
 * through a Fields template, and the schema's property names and kinds come from there. The
 * fixture registers the types first and then builds the schema, which the tests only read. One
 * test follows the references, one compares the definitions with the type registry, and two look
 * at single fields and their bounds.
 */
#include "engine/scene/Schema.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/EngineTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

enum class Gait { Walk, Trot };

} // namespace

// A specialisation of a member of eng must stand in a namespace that encloses eng, so the unnamed
// namespace is closed around it. It also has to come before SchemaProbe, whose gait field makes
// use of it.
template <> const eng::EnumInfo& eng::EnumOf<Gait>() {
    // Static because a reference to it is returned. The schema lists the names in this order, Walk
    // before Trot.
    static const EnumInfo info{"Gait", {{"Walk", 0}, {"Trot", 1}}};
    return info;
}

namespace {

// Has no content of its own. ASSET_TYPE supplies the name that the schema puts in "an asset of
// type SchemaNote".
struct SchemaNote : eng::Asset {
    static constexpr std::string_view ASSET_TYPE = "SchemaNote";
};

struct SchemaStep {
    float length = 0.0f;
    std::vector<SchemaStep> substeps; // a struct that holds itself must not make the schema endless
    // The strings are the keys in the scene file and the property names in the schema, so renaming
    // one changes both and not just the C++ side.
    template <class V> void Fields(V& v) {
        v("length", length);
        v("substeps", substeps);
    }
};

// Empty, because only its name matters: it appears in the description of a typed reference, "a
// reference to a SchemaTarget".
class SchemaTarget : public eng::Behavior {};

// Holds one field for each kind the schema test looks up. A field left out of Fields would be
// missing from the schema's properties.
class SchemaProbe : public eng::Behavior {
public:
    bool on = false;
    std::int32_t n = 0;
    float f = 0.0f;
    std::string s;
    eng::Vector2 v2;
    eng::Vector3 v3;
    eng::Quaternion q;
    eng::Color c;
    eng::AnimationCurve curve;
    Gait gait = Gait::Walk;
    eng::Ref<eng::SceneObject> obj;
    std::vector<eng::Ref<SchemaTarget>> targets;
    std::vector<SchemaStep> steps;
    eng::TemplateRef prefab;
    eng::AssetRef<SchemaNote> note;
    template <class V> void Fields(V& v) {
        v("on", on);
        v("n", n);
        v("f", f);
        v("s", s);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("c", c);
        v("curve", curve);
        v("gait", gait);
        v("obj", obj);
        v("targets", targets);
        v("steps", steps);
        v("prefab", prefab);
        v("note", note);
    }
};

/// Declares ranges for its own fields, as the physics types do.
class SchemaSized : public eng::Component {
public:
    float radius = 1.0f;
    float blend = 0.5f;
    eng::Vector3 size{1, 1, 1};
    SchemaStep step;
    // Fields are named by the strings used in Fields, not by the C++ members. "radius" gets only a
    // lower bound, "blend" gets both, and the bound on "size" applies to each of its three
    // numbers. "step" has none, which lets the test check that nested fields stay unbounded.
    static void Ranges(eng::FieldRanges& r) { r.AtLeast("radius", 0).Between("blend", 0, 1).AtLeast("size", 0); }
    template <class V> void Fields(V& v) {
        v("radius", radius);
        v("blend", blend);
        v("size", size);
        v("step", step);
    }
};

// Derives from Component and not from Behavior, so its schema must not offer an "enabled"
// property.
class SchemaPlain : public eng::Component {
public:
    float w = 0.0f;
    template <class V> void Fields(V& v) { v("w", w); }
};

// The pure virtual method means no instance can be made, so the registry entry has no create
// function and the schema must leave the type out.
class SchemaAbstract : public eng::Component {
public:
    virtual void Do() = 0;
};

class SchemaTest : public ::testing::Test {
protected:
    SchemaTest() {
        eng::RegisterEngineTypes();
        auto& r = eng::TypeRegistry::Instance();
        r.Register<SchemaTarget, eng::Behavior>("SchemaTarget", "Tests.Schema");
        r.Register<SchemaProbe, eng::Behavior>("SchemaProbe", "Tests.Schema");
        r.Register<SchemaPlain, eng::Component>("SchemaPlain", "Tests.Schema");
        r.Register<SchemaSized, eng::Component>("SchemaSized", "Tests.Schema");
        r.Register<SchemaAbstract, eng::Component>("SchemaAbstract", "Tests.Schema");
        // Must come after the registrations: the result is a finished JSON value, and types
        // registered later would not be in it.
        schema = eng::SceneSchema();
    }
    Json schema;
};

/// Every "$ref" in the document, found without recursion.
std::vector<std::string> AllRefs(const Json& root) {
    std::vector<std::string> refs;
    // Holds pointers into root, which must stay alive and unchanged during the walk. Values come
    // off the end first, so the references are not in document order, and repeated ones are kept.
    std::vector<const Json*> stack{&root};
    while (!stack.empty()) {
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_object()) {
            for (auto it = j->begin(); it != j->end(); ++it) {
                // Only a string counts as a reference. Whatever the key, the value is pushed as
                // well, so nested objects are searched and plain values simply drop out.
                if (it.key() == "$ref" && it->is_string()) refs.push_back(it->get<std::string>());
                stack.push_back(&*it);
            }
        } else if (j->is_array()) {
            for (auto& e : *j)
                stack.push_back(&e);
        }
    }
    return refs;
}

TEST_F(SchemaTest, IsValidJsonWhoseReferencesAllResolve) {
    Json reread = Json::parse(schema.dump());
    EXPECT_EQ(reread, schema);
    EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
    auto refs = AllRefs(schema);
    EXPECT_FALSE(refs.empty());
    for (const std::string& r : refs) {
        // An assertion, because the next line cuts off exactly these 8 characters:
        // "#/$defs/vector2" becomes "vector2", which must be a key of $defs.
        ASSERT_TRUE(r.starts_with("#/$defs/")) << r;
        EXPECT_TRUE(schema["$defs"].contains(r.substr(8))) << r;
    }
    const Json& object = schema["$defs"]["object"];
    EXPECT_EQ(object["required"], Json::array({"id"}));
    EXPECT_EQ(object["additionalProperties"], false);
    EXPECT_EQ(object["properties"]["layer"]["maximum"], 31);
}

TEST_F(SchemaTest, ListsEveryConcreteRegisteredType) {
    const Json& defs = schema["$defs"];
    std::vector<std::string> choices;
    for (auto& c : defs["component"]["oneOf"])
        choices.push_back(c["$ref"].get<std::string>());
    for (const eng::TypeInfo* t : eng::TypeRegistry::Instance().All()) {
        std::string def = "component." + t->fullName;
        // Transform is left out by name, although other types need only a create function to count
        // as concrete.
        bool concrete = t->create && t->name != "Transform";
        SCOPED_TRACE(def);
        // Checked in both directions: a concrete type needs its definition and its entry in the
        // component choice, and another type may have neither.
        EXPECT_EQ(defs.contains(def), concrete);
        EXPECT_EQ(std::find(choices.begin(), choices.end(), "#/$defs/" + def) != choices.end(), concrete);
    }
    // The loop takes its expectation from the registry. These two lines name the outcome for one
    // known type of each sort.
    EXPECT_FALSE(defs.contains("component.Tests.Schema.SchemaAbstract"));
    EXPECT_TRUE(defs.contains("component.Tests.Schema.SchemaPlain"));
}

TEST_F(SchemaTest, TestTypeFieldsHaveTheirKinds) {
    const Json& probe = schema["$defs"]["component.Tests.Schema.SchemaProbe"];
    EXPECT_EQ(probe["required"], Json::array({"type"}));
    EXPECT_EQ(probe["additionalProperties"], false);
    const Json& p = probe["properties"];
    // A scene file may give the short name or the one with its namespace.
    EXPECT_EQ(p["type"]["enum"], Json::array({"SchemaProbe", "Tests.Schema.SchemaProbe"}));
    EXPECT_EQ(p["enabled"]["type"], "boolean");
    EXPECT_EQ(p["on"]["type"], "boolean");
    EXPECT_EQ(p["n"]["type"], "integer");
    // The largest 32-bit signed value, 2^31 - 1, matching the std::int32_t field.
    EXPECT_EQ(p["n"]["maximum"], 2147483647);
    EXPECT_EQ(p["f"]["type"], "number");
    EXPECT_EQ(p["s"]["type"], "string");
    EXPECT_EQ(p["v2"]["$ref"], "#/$defs/vector2");
    EXPECT_EQ(p["v3"]["$ref"], "#/$defs/vector3");
    EXPECT_EQ(p["q"]["$ref"], "#/$defs/rotation");
    EXPECT_EQ(p["c"]["$ref"], "#/$defs/color");
    EXPECT_EQ(p["curve"]["$ref"], "#/$defs/curve");
    EXPECT_EQ(p["gait"]["$ref"], "#/$defs/enum.Gait");
    EXPECT_EQ(schema["$defs"]["enum.Gait"]["enum"], Json::array({"Walk", "Trot"}));
    EXPECT_EQ(p["obj"]["$ref"], "#/$defs/ref");
    EXPECT_EQ(p["targets"]["type"], "array");
    EXPECT_EQ(p["targets"]["items"]["$ref"], "#/$defs/ref");
    EXPECT_EQ(p["targets"]["items"]["description"], "a reference to a SchemaTarget");
    // Structs are written out in place and not through a $ref, so the path goes down through items
    // and properties. The second level shows that substeps is described too, even though the
    // struct contains itself.
    const Json& step = p["steps"]["items"];
    EXPECT_EQ(step["type"], "object");
    EXPECT_EQ(step["properties"]["length"]["type"], "number");
    EXPECT_EQ(step["properties"]["substeps"]["items"]["properties"]["length"]["type"], "number");
    EXPECT_EQ(p["prefab"]["$ref"], "#/$defs/template");
    EXPECT_EQ(p["note"]["$ref"], "#/$defs/asset");
    EXPECT_EQ(p["note"]["description"], "an asset of type SchemaNote");
    // A plain component has no enabled flag.
    EXPECT_FALSE(schema["$defs"]["component.Tests.Schema.SchemaPlain"]["properties"].contains("enabled"));
}

TEST_F(SchemaTest, DeclaredRangesBoundTheirFieldsAsTheLoaderDoes) {
    const Json& p = schema["$defs"]["component.Tests.Schema.SchemaSized"]["properties"];
    EXPECT_EQ(p["radius"]["minimum"], 0);
    EXPECT_FALSE(p["radius"].contains("maximum")) << "no upper bound";
    EXPECT_EQ(p["blend"]["minimum"], 0);
    EXPECT_EQ(p["blend"]["maximum"], 1);
    // Without a range a Vector3 is a $ref to the shared vector3 definition, as in SchemaProbe.
    // Here it is spelled out as an array of its own, so that the bound can sit on its items
    // without touching other vectors.
    EXPECT_EQ(p["size"]["type"], "array");
    EXPECT_EQ(p["size"]["items"]["minimum"], 0);
    EXPECT_EQ(p["size"]["minItems"], 3);
    EXPECT_FALSE(p["step"]["properties"]["length"].contains("minimum")) << "a nested record's fields are not ranged";
}

} // namespace
