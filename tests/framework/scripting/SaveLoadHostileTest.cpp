// Stored records that do not read, against every path that reads them: each is logged once with its key, leaves its
// object as a reset made it, and the other objects still load. Nothing escapes.
#include "framework/scripting/RememberTransform.h"

#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/ActivationHold.h"
#include "engine/core/Transform.h"

#include "tests/framework/scripting/SaveGameFixture.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::RememberTransform;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::LocalVariables;
using Tavrin::Variables::MBVariable;
using Tavrin::Variables::VariablesManager;

/// A bad record made from the good one.
struct Damage {
    // Becomes part of the test's name and of its printed parameter.
    const char* name;
    // Takes the good record's text and returns the damaged text; the store is written by the test,
    // not here.
    std::function<std::string(const std::string&)> apply;
    // Set for damage that looks for text of a variable's record, such as its tags or type.
    // RecordCases then leaves out the pose, whose record would otherwise be stored undamaged.
    bool variablesOnly = false;
    /// Decodes, but the load refuses it with a warning rather than an error.
    bool warning = false;
};

/// `text` with the first `from` replaced by `with`.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& with) {
    // Text without a match comes back as it was, so a pattern that no longer fits the stored
    // format makes the test fail for want of a log line.
    if (const std::size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), with);
    return text;
}

/// The first number that is a float field's (a variable's number, a position's x) replaced by `with`.
std::string ReplaceFloat(std::string text, const std::string& with) {
    // Stops at each v or x and compares everything up to the next colon with the wanted field's
    // end. In "value":5 the name read is value plus its closing quote, which matches; in
    // "values":[ it is not, and the search moves on by one character.
    for (std::size_t at = 0; (at = text.find_first_of("vx", at)) != std::string::npos; ++at) {
        const std::size_t colon = text.find(':', at);
        const std::string name = text.substr(at, colon == std::string::npos ? 0 : colon - at);
        // Without a further colon the name is empty and the first test already skips the position,
        // so the character after the colon is read only where there is one.
        if ((name != "value\"" && name != "x\"") || colon + 1 >= text.size()) continue;
        const char first = text[colon + 1];
        // A value that is not a number, such as a text variable's string, is passed over in favour
        // of a later number.
        if (first != '-' && (first < '0' || first > '9')) continue;
        // The number ends at the first character that cannot belong to one, so signs and exponents
        // are replaced along with the digits.
        const std::size_t end = text.find_first_not_of("0123456789.eE+-", colon + 1);
        text.replace(colon + 1, end - colon - 1, with);
        break;
    }
    return text;
}

// Built once and never changed, because each RecordCase keeps a pointer to an element. 1e39 is
// beyond the largest float, about 3.4e38, and 99999999999 is beyond 32 bits, though both are valid
// JSON numbers.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"not_json", [](const std::string&) { return std::string("saved game"); }},
        {"wrong_shape", [](const std::string&) { return std::string("[]"); }},
        {"wrong_type", [](const std::string& t) { return ReplaceFloat(t, "\"a\""); }},
        {"huge_number", [](const std::string& t) { return ReplaceFloat(t, "1e39"); }},
        {"deep_nesting",
         [](const std::string& t) { return ReplaceFloat(t, std::string(250, '[') + std::string(250, ']')); }},
        {"huge_whole_number",
         [](const std::string& t) { return ReplaceFirst(t, R"("tags":0)", R"("tags":99999999999)"); }, true},
        {"unknown_data_type", [](const std::string& t) { return ReplaceFirst(t, R"("type":2)", R"("type":42)"); },
         true},
        {"another_data_type", [](const std::string& t) { return ReplaceFirst(t, R"("type":2)", R"("type":1)"); }, true,
         true},
    };
    return damages;
}

/// The objects a saved game holds here: the global store, an object's local variables and a remembered pose.
class HostileFixture : public test::SaveGameFixture {
protected:
    // This root does not save the open scenes, so a load has none to reopen and can complete
    // within the call.
    HostileFixture() : SaveGameFixture("saves-flat") {}

    /// Local variables under `gid` on `object`, declaring health 100.
    LocalVariables& Locals(eng::SceneObject& object, const std::string& gid) {
        // The gid and the reference to the variable have to be set before the object is activated,
        // since the saved record is found by them.
        eng::ActivationHold hold(W());
        auto& health = object.AddComponent<MBVariable>();
        health.variable = Tavrin::Variables::Variable("health", Tavrin::Variables::DataType::Number, Boxed(100.0f));
        auto& locals = object.AddComponent<LocalVariables>();
        locals.gid = gid;
        locals.references.emplace_back(&health);
        hold.Release();
        W().Activate(object);
        return locals;
    }

    /// Saves count 5, health 50 and the pose (1, 2, 3) as profile 1, then changes them to 6, 60 and (9, 9, 9).
    void SaveAndChange() {
        // The World owns the object; the pointer lets the tests read it after the load.
        crate = &W().CreateObject("Crate");
        Locals(*crate, "locals");
        crate->AddComponent<RememberTransform>().gid = "pose";
        // The components register in this frame; a save before it would not include them.
        Frames(1);
        VariablesManager::SetGlobal("count", Boxed(5.0f));
        VariablesManager::SetLocal(crate, "health", Boxed(50.0f));
        crate->GetTransform().SetPosition({1, 2, 3});
        // A failure here leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(Manager().Save(1));
        VariablesManager::SetGlobal("count", Boxed(6.0f));
        VariablesManager::SetLocal(crate, "health", Boxed(60.0f));
        // These values differ from both the saved and the declared ones, so a load that did
        // nothing can be told from one that restored or reset.
        crate->GetTransform().SetPosition({9, 9, 9});
    }

    float Count() { return VariablesManager::GetGlobal("count").As<float>(); }
    float Health(eng::SceneObject& object) { return VariablesManager::GetLocal(&object, "health").As<float>(); }

    eng::SceneObject* crate = nullptr;
};

struct RecordCase {
    // The part of the store key after the profile's prefix: pose is stored under gamedata:01:pose.
    std::string target; // the saved object's name
    // Points into the static list that Damages returns, so it stays valid for the whole run.
    const Damage* damage;
    bool lateRegistration; // read when an object registers after a load, not by the load
};

// GoogleTest finds this by argument lookup and prints the sentence instead of the struct's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.damage->name << " record of " << c.target << (c.lateRegistration ? ", registered later" : ", loaded");
}

// The fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HostileRecord : public HostileFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(HostileRecord, IsLoggedOnceAndLeavesItsObjectResetWhileTheOthersLoad) {
    const RecordCase& c = GetParam();
    SaveAndChange();
    const std::string key = "gamedata:01:" + c.target;
    const eng::LogLevel level = c.damage->warning ? eng::LogLevel::Warning : eng::LogLevel::Error;
    // A record that reads but holds a variable of another type is refused by its object, which names itself.
    const std::string named = c.damage->warning ? c.target : key;

    if (c.lateRegistration) {
        // The late object has never been saved, so its record is made from the crate's, which
        // holds health 50. Reading 100 afterwards therefore means that the declared value stood.
        store->SetString(key, c.damage->apply(store->GetString("gamedata:01:variables:local:locals")));
        Manager().Load(1);
        eng::SceneObject& late = W().CreateObject("Late");
        Locals(late, "late");
        Frames(1); // registers, and reads its record
        EXPECT_EQ(Health(late), 100.0f);
        EXPECT_EQ(Logged(level, named), 1);
        // Errors and warnings are added up, so a record reported at both levels, or a complaint
        // about another object, fails the test.
        EXPECT_EQ(log->Count(eng::LogLevel::Error) + log->Count(eng::LogLevel::Warning), 1);
        return;
    }

    // Damaged after the save and before the load, so the other records in the profile remain good.
    store->SetString(key, c.damage->apply(store->GetString(key)));
    bool completed = false;
    Manager().Load(1, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(Logged(level, named), 1);
    EXPECT_EQ(log->Count(eng::LogLevel::Error) + log->Count(eng::LogLevel::Warning), 1);
    const bool global = c.target == "variables:global";
    const bool locals = c.target == "variables:local:locals";
    const bool pose = c.target == "pose";
    // The global count is declared as 1, saved as 5 and changed to 6: the damaged record gives 1,
    // a good one gives 5, and 6 would mean that the load had not touched it.
    EXPECT_EQ(Count(), global ? 1.0f : 5.0f);
    EXPECT_EQ(Health(*crate), locals ? 100.0f : 50.0f);
    EXPECT_EQ(crate->GetTransform().Position(), pose ? eng::Vector3(9, 9, 9) : eng::Vector3(1, 2, 3))
        << "a pose resets to where it stands";
}

// Six kinds of damage meet all three targets and three meet only the two variable records, which
// makes 24 loaded cases; with one late registration for each of the nine kinds there are 33.
std::vector<RecordCase> RecordCases() {
    std::vector<RecordCase> cases;
    for (const Damage& d : Damages()) {
        for (const char* target : {"variables:global", "variables:local:locals", "pose"})
            if (!d.variablesOnly || std::string(target) != "pose") cases.push_back({target, &d, false});
        // The late object holds local variables, so every kind of damage applies to it.
        cases.push_back({"variables:local:late", &d, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileRecord, ::testing::ValuesIn(RecordCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& p) {
                             // The same damage occurs with several targets, so the target and the
                             // way of reading are needed to keep the names unique.
                             return test::ParamName(p.param.damage->name, p.param.target,
                                                    p.param.lateRegistration ? "registered_later" : "loaded");
                         });

/// The manager's own tables: the profiles, a profile's key list and its scenes.
struct TableCase {
    const char* name;
    const char* key;
    // Replaces the whole stored value, unlike Damage, which starts from a good record.
    std::string text;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name << " " << c.key;
}

class HostileTable : public HostileFixture, public ::testing::WithParamInterface<TableCase> {};

TEST_P(HostileTable, IsLoggedOnceAndTheGameStillSavesAndLoads) {
    const TableCase& c = GetParam();
    const std::string key = c.key;
    // The profile table has to be in the store before the first call to Manager, which makes the
    // manager and reads it. The key list is damaged only after a save has written it.
    if (key == "gamedata:profiles") {
        // Read when the manager is made.
        store->SetString(key, c.text);
        EXPECT_EQ(Manager().GetSavesCount(), 0);
        EXPECT_EQ(Logged(eng::LogLevel::Error, key), 1);
        SaveAndChange();
        EXPECT_EQ(Manager().GetSavesCount(), 1);
    } else {
        // Read by the next save, which writes a fresh list, and by a delete, which removes it.
        SaveAndChange();
        store->SetString(key, c.text);
        // Saves the changed values, so profile 1 holds count 6 from here on.
        ASSERT_TRUE(Manager().Save(1));
        EXPECT_EQ(Logged(eng::LogLevel::Error, key), 1);
        // The pose's key is back, so the new list was built from the registered objects and not
        // from the unreadable text.
        EXPECT_NE(store->GetString(key).find("gamedata:01:pose"), std::string::npos);
        store->SetString(key, c.text);
        // The second read of the damaged list gives the second error, and the list's own key is
        // removed even though its contents could not be read.
        Manager().DeleteProfile(1);
        EXPECT_EQ(Logged(eng::LogLevel::Error, key), 2);
        EXPECT_FALSE(store->HasKey(key));
        // Gives the load below something to read after the delete; the key is gone by now, so no
        // third error is logged.
        ASSERT_TRUE(Manager().Save(1));
    }
    Manager().Load(1);
    EXPECT_EQ(Count(), key == "gamedata:profiles" ? 5.0f : 6.0f);
    EXPECT_EQ(log->Count(eng::LogLevel::Error), key == "gamedata:profiles" ? 1 : 2);
}

// The brackets balance, so the text is valid JSON and only its depth is unusual.
const std::string DEEP = std::string(250, '[') + std::string(250, ']');

INSTANTIATE_TEST_SUITE_P(
    Table, HostileTable,
    ::testing::Values(
        TableCase{"unequal_arrays", "gamedata:profiles", R"({"keys":[1,2],"values":[{"date":"2024-05-01 12:00:00"}]})"},
        TableCase{"key_not_a_number", "gamedata:profiles",
                  R"({"keys":["one"],"values":[{"date":"2024-05-01 12:00:00"}]})"},
        TableCase{"huge_key", "gamedata:profiles", R"({"keys":[1e10],"values":[{"date":"2024-05-01 12:00:00"}]})"},
        TableCase{"not_a_date", "gamedata:profiles", R"({"keys":[1],"values":[{"date":"yesterday"}]})"},
        TableCase{"truncated", "gamedata:profiles", R"({"keys":[1],"values":[{"da)"},
        TableCase{"deep_nesting", "gamedata:profiles", R"({"keys":)" + DEEP + "}"},
        TableCase{"truncated", "gamedata:01:key-references", R"({"keys":["gamedata:01:po)"},
        TableCase{"wrong_type", "gamedata:01:key-references", R"({"keys":[1]})"},
        TableCase{"deep_nesting", "gamedata:01:key-references", R"({"keys":)" + DEEP + "}"}),
    [](const ::testing::TestParamInfo<TableCase>& p) {
        // Truncated and deep_nesting occur for two keys, so the part after the last colon is
        // added: gamedata:01:key-references gives key-references.
        return test::ParamName(p.param.name, std::string(p.param.key).substr(std::string(p.param.key).rfind(':') + 1));
    });

/// The scenes record, read at the start of a load that reopens scenes.
class HostileScenes : public test::SaveGameFixture, public ::testing::WithParamInterface<TableCase> {};

// Uses the fixture's default root, which saves the open scenes. The record is replaced while
// another scene is open, so the test can tell a load that leaves the scenes alone from one that
// reopens them.
TEST_P(HostileScenes, IsLoggedOnceTheOpenScenesStayAndTheObjectsStillLoad) {
    ASSERT_TRUE(Scenes().LoadScene("SaveMain"));
    StartManagers();
    Frames(1);
    VariablesManager::SetGlobal("count", Boxed(5.0f));
    ASSERT_TRUE(Manager().Save(1));
    VariablesManager::SetGlobal("count", Boxed(6.0f));
    // Closes SaveMain, so a load that could read its record would have to bring it back.
    ASSERT_TRUE(Scenes().LoadScene("Elsewhere"));
    store->SetString(GetParam().key, GetParam().text);
    bool completed = false;
    Manager().Load(1, [&] { completed = true; });
    EXPECT_TRUE(completed) << "no scene to wait for";
    EXPECT_EQ(Logged(eng::LogLevel::Error, GetParam().key), 1);
    EXPECT_EQ(Errors(), 1);
    EXPECT_NE(W().FindObject("Elsewhere"), nullptr);
    // The value saved was 5 and the one before the load 6, so the global record was read in spite
    // of the scenes record.
    EXPECT_EQ(VariablesManager::GetGlobal("count").As<float>(), 5.0f);
}

// All cases share one key, so the name alone is unique. The texts give a cut-off string, a number
// in place of a scene name, a string in place of a list, and nesting too deep to read.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileScenes,
    ::testing::Values(TableCase{"truncated", "gamedata:01:scenes-data", R"({"mainScene":"Save)"},
                      TableCase{"wrong_type", "gamedata:01:scenes-data", R"({"mainScene":3,"additiveScenes":[]})"},
                      TableCase{"not_a_list", "gamedata:01:scenes-data",
                                R"({"mainScene":"SaveMain","additiveScenes":"SaveExtra"})"},
                      TableCase{"deep_nesting", "gamedata:01:scenes-data", R"({"mainScene":)" + DEEP + "}"}),
    [](const ::testing::TestParamInfo<TableCase>& p) { return test::ParamName(p.param.name); });

} // namespace
