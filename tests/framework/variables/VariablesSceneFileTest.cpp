// Variables declared in scene files and in the variables database: every data type read, bad declarations
// refused with the file and the place.
#include "framework/variables/ListVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/TextVariable.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Schema.h"

#include "tests/framework/variables/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::ListVariables;
using Tavrin::Variables::LocalVariables;
using Tavrin::Variables::TextVariable;
using Tavrin::Variables::VariablesManager;

// The path is relative, so the tests find the fixtures only when run from the directory it starts
// at. It is a plain pointer, so one side of each + must be a std::string, hence the explicit
// conversions below.
constexpr const char* SCENES = "tests/framework/variables/fixtures/scenes/";

class VariablesSceneFileTest : public test::StoreFixture {
protected:
    // Runs the checker alone and builds no objects. Each error becomes one string of file, place
    // and message, so a test can compare whole messages, and a file without errors gives an empty
    // vector.
    std::vector<std::string> Errors(const std::string& file) {
        std::vector<std::string> out;
        for (const eng::LoadError& e : eng::CheckFile(SCENES + file, *resources))
            out.push_back(e.ToString());
        return out;
    }
};

TEST_F(VariablesSceneFileTest, ReadsEveryDataTypeIntoLocalAndListVariables) {
    // Checked before loading, so a mistake in the fixture shows up as its own message and not as a
    // missing object further down.
    EXPECT_EQ(Errors("Locals.json"), std::vector<std::string>{});
    eng::SceneManager scenes(W(), *resources);
    W().SetService<eng::SceneManager>(&scenes);
    ASSERT_TRUE(scenes.LoadSceneFile(std::string(SCENES) + "Locals.json"));
    Frames(1);
    eng::SceneObject* soldier = W().FindObject("Soldier");
    ASSERT_NE(soldier, nullptr);
    struct Declared {
        const char* name;
        DataType type;
        const char* text; // "-" for none
    };
    // All ten values are compared as text, so one table serves every type. Colours are expected as
    // eight hex digits with alpha last, vectors as numbers joined by commas without spaces, assets
    // by their path and scene objects by their name.
    const Declared declared[] = {
        {"callsign", DataType::String, "Echo"},
        {"health", DataType::Number, "100"},
        {"alive", DataType::Bool, "true"},
        {"tint", DataType::Color, "#37B24DFF"},
        {"spot", DataType::Vector2, "0.5,-1"},
        {"home", DataType::Vector3, "1,0,12"},
        {"skin", DataType::Texture2D, "textures/camo"},
        {"badge", DataType::Sprite, "ui/badge"},
        {"buddy", DataType::SceneObject, "Medic"},
        {"nothing", DataType::Null, "-"},
    };
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.name);
        // The type needs its own check because text can't tell types apart: a String "100" and a
        // Number 100 would read the same.
        EXPECT_EQ(VariablesManager::GetLocalType(soldier, d.name), d.type);
        // A Null variable has no text, so the fallback "-" is what matches its row. A typed
        // variable that lost its text would also give "-" and fail against its expected value.
        EXPECT_EQ(VariablesManager::GetLocal(soldier, d.name).ToText().value_or("-"), d.text);
    }
    EXPECT_EQ(soldier->GetComponent<LocalVariables>()->gid, "6f1d2c1e-0a4b-4c55-9d1e-2b3c4d5e6f70");

    eng::SceneObject* wave = W().FindObject("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetComponent<ListVariables>()->type, DataType::SceneObject);
    EXPECT_EQ(VariablesManager::GetListCount(wave), 2);
    // With two items, Last is the second one. The text is optional, and an empty optional compares
    // unequal to the string, so a missing item fails here without a separate check.
    EXPECT_EQ(VariablesManager::GetListItem(wave, ListVariables::Position::Last).ToText(), "Medic");

    auto* label = W().FindObject("HealthLabel")->GetComponent<TextVariable>();
    EXPECT_EQ(label->text, "HP 100");
    // No frame is stepped between this call and the next check, so the label has to follow the
    // change from 100 to 64 within SetLocal itself.
    VariablesManager::SetLocal(soldier, "health", Boxed(64));
    EXPECT_EQ(label->text, "HP 64");
    // The manager is a local of this test while the World belongs to the longer-lived fixture, so
    // the World must let go of the pointer before the manager is destroyed.
    W().SetService<eng::SceneManager>(nullptr);
}

TEST_F(VariablesSceneFileTest, BadDeclarationsNameTheFileAndThePlace) {
    const std::string file = std::string(SCENES) + "BadVariables.json";
    const std::vector<std::string> errors = Errors("BadVariables.json");
    // The messages list the allowed names in exactly this order, so a DataType added, renamed or
    // moved has to be changed here too. The bare list is kept apart because the two kinds of type
    // error wrap it differently.
    const std::string names = "Null, String, Number, Bool, Color, Vector2, Vector3, Texture2D, Sprite, SceneObject";
    const std::string types = "(allowed: " + names + ")";
    // Positions in a place count from zero: /objects/0/components/2 is the third component of the
    // first object. Components 0 to 4 each carry one mistake, covering an unknown type name, wrong
    // value shapes, a type that is not a name, and a list's dataType.
    const std::vector<std::string> expected = {
        file + ": /objects/0/components/0/variable/type: unknown Variable.DataType value 'Numbr' " + types,
        file + ": /objects/0/components/1/variable/varBol/value: expected true or false",
        file + ": /objects/0/components/2/variable/varVc3/value: expected an array of 3 numbers",
        file + ": /objects/0/components/3/variable/type: expected the name of a Variable.DataType value (" + names +
            ")",
        file + ": /objects/0/components/4/dataType: unknown Variable.DataType value 'List' " + types,
    };
    // Each message is looked up on its own, so the order in which the checker reports them does
    // not matter and every missing one is named.
    for (const std::string& e : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), e), errors.end()) << "missing: " << e;
    // Five listed messages plus one for the dangling reference make six. The count catches surplus
    // errors, which the lookups above would let through.
    EXPECT_EQ(errors.size(), expected.size() + 1) << "and the dangling reference";
}

TEST_F(VariablesSceneFileTest, ABadDatabaseIsLoggedWithTheFileAndThePlaceAndLeavesTheStoreEmpty) {
    W().SetService<eng::ResourceLoader>(nullptr);
    Content("broken");
    // Capture begins before the first question to the store, since that question is what makes the
    // database load and log its errors.
    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(VariablesManager::ExistsGlobal("total-ammo"));
    std::vector<std::string> errors;
    for (const auto& e : log.Entries())
        if (e.level == eng::LogLevel::Error) errors.push_back(e.text);
    const std::string file = "tests/framework/variables/fixtures/broken/res/Tavrin/Databases/DatabaseVariables.json";
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(errors.size(), 2u);
    // Searched for within the entry and not compared whole, so text around the message is allowed.
    // The index after references is the entry's position in the database.
    EXPECT_NE(errors[0].find(file + ": /variables/references/0/variable/varNum/value: expected a number"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(file + ": /variables/references/1/variable/type: unknown Variable.DataType value "
                                    "'Boolean'"),
              std::string::npos)
        << errors[1];
}

TEST_F(VariablesSceneFileTest, TheSchemaDescribesTheVariables) {
    // The words are searched for in the schema's text with their quotes, so each must be a
    // complete JSON string and not part of a longer one. Where in the schema it stands is not
    // checked.
    const std::string schema = eng::SceneSchema().dump();
    for (const char* word : {"\"LocalVariables\"", "\"ListVariables\"", "\"MBVariable\"", "\"TextVariable\"",
                             "\"varNum\"", "\"dataType\"", "\"SceneObjectPath\""})
        EXPECT_NE(schema.find(word), std::string::npos) << word;
}

} // namespace
