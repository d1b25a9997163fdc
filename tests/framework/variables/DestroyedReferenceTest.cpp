// A scene object held in a variable, wherever the variable lives, reads as none once the object is destroyed,
// and nothing that reads it touches freed memory (the sanitizer build checks that part).
#include "framework/variables/TextVariable.h"
#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/SceneVariables.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::VariablesManager;
using P = Tavrin::Variables::ListVariables::Position;

enum class Where { Global, Local, ListItem, PathThrough, Shown };

struct DestroyedCase {
    const char* name;
    Where where;
    bool freed; // read after the end of the frame, once the object's memory is gone
};

void PrintTo(const DestroyedCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyedReference : public test::SceneVariables, public ::testing::WithParamInterface<DestroyedCase> {
protected:
    DestroyedReference() {
        Locals(holder, {Variable("target", DataType::SceneObject, Boxed())});
        Locals(zombie, {Variable("health", DataType::Number, Boxed(3))});
        List(listHolder, DataType::SceneObject, {});
        auto& shown = holder.AddComponent<Tavrin::Variables::TextVariable>();
        shown.format = "{0}";
        shown.variable.global.name = "target";
        Frames(1);
        VariablesManager::SetGlobal("target", Boxed(&zombie));
        VariablesManager::SetLocal(&holder, "target", Boxed(&zombie));
        VariablesManager::ListPush(&listHolder, P::Last, Boxed(&zombie));
    }

    /// What the variable reads as, as text ("-" for none).
    std::string Read(Where where) {
        switch (where) {
        case Where::Global:
            return VariablesManager::GetGlobal("target").ToText().value_or("-");
        case Where::Local:
            return VariablesManager::GetLocal(&holder, "target").ToText().value_or("-");
        case Where::ListItem:
            return VariablesManager::GetListItem(&listHolder, P::First).ToText().value_or("-");
        case Where::PathThrough:
            return VariablesManager::GetLocal(&holder, "target/health").ToText().value_or("-");
        case Where::Shown: {
            auto* text = holder.GetComponent<Tavrin::Variables::TextVariable>();
            text->UpdateText();
            return text->text.empty() ? "-" : text->text;
        }
        }
        return "?";
    }

    eng::SceneObject& holder = W().CreateObject("Holder");
    eng::SceneObject& listHolder = W().CreateObject("Wave");
    eng::SceneObject& zombie = W().CreateObject("Zombie");
};

TEST_P(DestroyedReference, ReadsAsNone) {
    const DestroyedCase& c = GetParam();
    const std::string alive = c.where == Where::PathThrough ? "3" : "Zombie";
    EXPECT_EQ(Read(c.where), alive);
    W().Destroy(zombie);
    if (c.freed) Frames(1);
    // Through a destroyed object a path stops at the variable that held it, which now holds none.
    EXPECT_EQ(Read(c.where), "-");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DestroyedReference,
    ::testing::Values(DestroyedCase{"global", Where::Global, false}, DestroyedCase{"global_freed", Where::Global, true},
                      DestroyedCase{"local", Where::Local, false}, DestroyedCase{"local_freed", Where::Local, true},
                      DestroyedCase{"list_item", Where::ListItem, false},
                      DestroyedCase{"list_item_freed", Where::ListItem, true},
                      DestroyedCase{"path", Where::PathThrough, true},
                      DestroyedCase{"text_variable", Where::Shown, true}),
    [](const ::testing::TestParamInfo<DestroyedCase>& p) { return test::ParamName(p.param.name); });

} // namespace
