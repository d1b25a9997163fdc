/*
 * Exercises branching: a Conditions object tests its clauses in order, runs the actions of the
 * first that holds and falls back to default actions when none does. The fixture wires clauses
 * from plain true and false values and keeps two records, which clauses were tested and which
 * action lists ran, so a test can tell a clause that was skipped from one that failed. Further
 * tests take the condition types one by one, then the waiting form of an interaction and a trigger
 * that starts one.
 */
#include "framework/scripting/Conditions.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/Clause.h"
#include "framework/scripting/ConditionActiveObject.h"
#include "framework/scripting/ConditionEnabledComponent.h"
#include "framework/scripting/ConditionExistsObject.h"
#include "framework/scripting/ConditionPattern.h"
#include "framework/scripting/ConditionSceneLoaded.h"
#include "framework/scripting/ConditionSimple.h"
#include "framework/scripting/ConditionTag.h"
#include "framework/scripting/IConditionsList.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/Log.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;
using Value = ConditionPattern::Value;

/// Records the parameters each run hands it.
class ParameterProbe : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    // One entry per run: an empty vector means the action never ran, while {0} means it ran
    // without parameters.
    std::vector<std::size_t> counts;

    bool InstantExecute(eng::SceneObject*, ActionArray&, int, const ActionParameters& parameters) override {
        counts.push_back(parameters.size());
        return true;
    }
};

// Stands for a condition whose own code fails, to show that the exception does not leave the list.
class Throwing : public ICondition {
public:
    using ICondition::Check;
    bool Check() override { throw std::runtime_error("bad condition"); }
};

class ConditionsTest : public test::WorldFixture {
protected:
    ConditionsTest() { Tavrin::RegisterScriptingTypes(); }

    /// A clause on its own object whose list holds `values` as simple conditions (empty: no conditions), running
    /// a recording action named `name` (empty: no actions).
    Clause& MakeClause(const std::vector<bool>& values, const std::string& name) {
        eng::SceneObject& object = W().CreateObject("clause " + name);
        auto& clause = object.AddComponent<Clause>();
        auto& list = object.AddComponent<IConditionsList>();
        for (bool v : values) {
            auto& c = object.AddComponent<ConditionSimple>();
            c.satisfied = v;
            list.conditions.emplace_back(&c);
        }
        clause.conditionsList = eng::Ref<IConditionsList>(&list);
        if (!name.empty()) {
            // The builder is kept in the fixture so that it lives as long as the clause whose
            // reference points into it.
            lists.emplace_back(std::make_unique<test::ListBuilder>(W(), "actions " + name));
            lists.back()->Record(trace, name);
            clause.actions = eng::Ref<Actions>(&lists.back()->Actions());
        }
        // Raised whenever the clause is tested, whether it then holds or not, so failed clauses
        // are recorded here as well.
        clause.onCheckConditions.Add([this, name] { checked.push_back(name); });
        return clause;
    }
    // Without a default name there is no fallback, and an interaction in which no clause holds
    // runs nothing.
    Conditions& MakeConditions(const std::vector<Clause*>& clauses, const std::string& defaultName = "") {
        auto& conditions = W().CreateObject("conditions").AddComponent<Conditions>();
        for (Clause* c : clauses)
            conditions.clauses.emplace_back(c);
        if (!defaultName.empty()) {
            lists.emplace_back(std::make_unique<test::ListBuilder>(W(), "default"));
            lists.back()->Record(trace, defaultName);
            conditions.defaultActions = eng::Ref<Actions>(&lists.back()->Actions());
        }
        return conditions;
    }

    test::Trace trace;
    std::vector<std::string> checked;
    // Held by pointer, so a builder stays at its address while the vector grows.
    std::vector<std::unique_ptr<test::ListBuilder>> lists;
};

TEST_F(ConditionsTest, TheFirstClauseThatHoldsRunsAndLaterOnesAreNotTested) {
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> clauses; // the conditions of each clause, in order
        std::vector<std::string> ran;
        std::vector<std::string> checked;
    };
    // In "second holds", c0 fails on its second condition, so both clauses are tested but only c1
    // runs. In "no clauses" nothing is tested and the default runs.
    const Case cases[] = {
        {"both hold", {{true}, {true, true}}, {"c0"}, {"c0"}},
        {"second holds", {{true, false}, {true}}, {"c1"}, {"c0", "c1"}},
        {"an empty list holds", {{false}, {}}, {"c1"}, {"c0", "c1"}},
        {"none holds", {{false}, {true, false}}, {"default"}, {"c0", "c1"}},
        {"no clauses", {}, {"default"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture serves the whole table, so the records of the previous case must go first.
        trace.lines.clear();
        checked.clear();
        std::vector<Clause*> clauses;
        // Clauses are named c0, c1 and so on by position, which is what the expected columns refer
        // to.
        for (std::size_t i = 0; i < c.clauses.size(); ++i)
            clauses.push_back(&MakeClause(c.clauses[i], "c" + std::to_string(i)));
        int interactions = 0;
        Conditions& conditions = MakeConditions(clauses, "default");
        conditions.onInteract.Add([&] { ++interactions; });
        conditions.Interact();
        EXPECT_EQ(trace.Names(), c.ran);
        EXPECT_EQ(checked, c.checked);
        // The interaction event comes once per call, whichever branch was taken and even when
        // there was no clause to test.
        EXPECT_EQ(interactions, 1);
    }
}

TEST_F(ConditionsTest, AHoldingClauseWithoutActionsEndsTheSearchWithNothingRun) {
    // An empty name gives a clause that holds but has no actions to run.
    Clause& empty = MakeClause({true}, "");
    int executed = 0;
    empty.onExecuteActions.Add([&] { ++executed; });
    // Both the later clause and the default would leave a line in the trace, so an empty trace
    // proves that the search ended at the first clause.
    Conditions& conditions = MakeConditions({&empty, &MakeClause({true}, "later")}, "default");
    conditions.Interact();
    EXPECT_TRUE(trace.lines.empty()) << "neither the later clause nor the default actions";
    EXPECT_EQ(executed, 0) << "no event without actions";
}

TEST_F(ConditionsTest, ParametersReachAMatchingClauseButNotTheDefaultActions) {
    // One clause serves both branches: when it holds its list runs, and when it does not the
    // default list runs instead.
    for (bool holds : {true, false}) {
        SCOPED_TRACE(holds ? "clause" : "default");
        test::ListBuilder clauseList(W()), defaultList(W());
        auto& inClause = clauseList.Add<ParameterProbe>();
        auto& inDefault = defaultList.Add<ParameterProbe>();
        Clause& clause = MakeClause({holds}, "");
        clause.actions = eng::Ref<Actions>(&clauseList.Actions());
        Conditions& conditions = MakeConditions({&clause});
        conditions.defaultActions = eng::Ref<Actions>(&defaultList.Actions());
        // Two parameters are passed, so the clause's probe records 2. The default's probe records
        // 0: it ran, but was handed none.
        conditions.Interact(nullptr, ActionParameters{std::any(1), std::any(2)});
        EXPECT_EQ(inClause.counts, holds ? std::vector<std::size_t>{2} : std::vector<std::size_t>{});
        EXPECT_EQ(inDefault.counts, holds ? std::vector<std::size_t>{} : std::vector<std::size_t>{0});
    }
}

TEST_F(ConditionsTest, AListStopsAtTheFirstFalseSoAPatternAfterItNeverAdvances) {
    eng::SceneObject& object = W().CreateObject("list");
    auto& list = object.AddComponent<IConditionsList>();
    auto& no = object.AddComponent<ConditionSimple>();
    no.satisfied = false;
    auto& pattern = object.AddComponent<ConditionPattern>();
    // The false condition stands in front, so the pattern is reached only if the list fails to
    // stop there.
    list.conditions = {eng::Ref<ICondition>(&no), eng::Ref<ICondition>(&pattern)};
    // Three checks on purpose: the default pattern has two entries, so after two advances a
    // wrapped index would be back at 0 and hide the mistake.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list.Check(nullptr, {}));
    EXPECT_EQ(pattern.patternIndex, 0);

    // The same pattern now follows an empty reference. It is reached, answers with its first
    // entry, True, and moves its index to 1.
    list.conditions = {eng::Ref<ICondition>(), eng::Ref<ICondition>(&pattern)};
    EXPECT_TRUE(list.Check(nullptr, {})) << "an empty entry is satisfied";
    EXPECT_EQ(pattern.patternIndex, 1);
}

TEST_F(ConditionsTest, AConditionThatThrowsIsLoggedAndFails) {
    eng::SceneObject& object = W().CreateObject("list");
    auto& list = object.AddComponent<IConditionsList>();
    list.conditions.emplace_back(&object.AddComponent<Throwing>());
    eng::LogCapture log(W().GetLog());
    // The exception must end inside Check, as a false answer and one logged error, and not reach
    // the caller.
    EXPECT_FALSE(list.Check(nullptr, {}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(ConditionsTest, APatternAnswersInItsRhythm) {
    struct Case {
        const char* name;
        std::vector<Value> pattern;
        std::vector<bool> answers;
    };
    // The expected answers run longer than the pattern, so they also show it starting over: three
    // entries give six answers in two equal rounds. An empty pattern answers false each time.
    const Case cases[] = {
        {"default", {Value::True, Value::False}, {true, false, true, false}},
        {"false false true", {Value::False, Value::False, Value::True}, {false, false, true, false, false, true}},
        {"empty", {}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new component per case, because the position in the pattern is state that carries over
        // between checks.
        auto& pattern = W().CreateObject("pattern").AddComponent<ConditionPattern>();
        pattern.pattern = c.pattern;
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            answers.push_back(pattern.Check(nullptr, {}));
        EXPECT_EQ(answers, c.answers);
    }
    // Built on its own to read the field's initial value, which the cases above overwrite.
    EXPECT_EQ(ConditionPattern{}.pattern, (std::vector<Value>{Value::True, Value::False}));
}

TEST_F(ConditionsTest, ObjectConditionsReadTheSelectedObject) {
    eng::SceneObject& invoker = W().CreateObject("invoker");
    invoker.SetTag("Enemy");
    eng::SceneObject& off = W().CreateObject("off");
    off.SetActive(false);
    eng::SceneObject& holder = W().CreateObject("holder");

    auto& exists = holder.AddComponent<ConditionExistsObject>();
    EXPECT_FALSE(exists.Check(&invoker)) << "the default selector names no object";
    // From here the object tested is the one handed to Check, so a null invoker means that no
    // object is selected.
    exists.target.target = TargetSceneObject::Target::Invoker;
    EXPECT_TRUE(exists.Check(&invoker));
    EXPECT_FALSE(exists.Check(nullptr));

    auto& tag = holder.AddComponent<ConditionTag>();
    tag.targetSceneObject.target = TargetSceneObject::Target::Invoker;
    tag.conditionTag = "Enemy";
    EXPECT_TRUE(tag.Check(&invoker));
    // This object was never given the tag.
    EXPECT_FALSE(tag.Check(&off));
    EXPECT_FALSE(tag.Check(nullptr));

    auto& active = holder.AddComponent<ConditionActiveObject>();
    active.target.target = TargetSceneObject::Target::Invoker;
    EXPECT_TRUE(active.Check(&invoker));
    EXPECT_FALSE(active.Check(&off));
    // isActive is the state asked for, not a switch: set to false, the condition holds for an
    // object that is off.
    active.isActive = Tavrin::Variables::BoolProperty{false};
    EXPECT_TRUE(active.Check(&off));
    EXPECT_FALSE(active.Check(nullptr)) << "false without an object, whatever isActive says";

    // This condition looks at the component in its own field, so the invoker passed to Check can
    // be null throughout.
    auto& enabled = holder.AddComponent<ConditionEnabledComponent>();
    EXPECT_FALSE(enabled.Check(nullptr)) << "no component";
    // Asking for the disabled state must not turn a missing component into a yes.
    enabled.state = ConditionEnabledComponent::State::IsDisabled;
    EXPECT_FALSE(enabled.Check(nullptr)) << "no component, in either state";
    // Any component will do as the thing observed; its own answer as a condition plays no part.
    auto& probe = invoker.AddComponent<ConditionSimple>();
    enabled.component = eng::Ref<eng::Component>(&probe);
    EXPECT_FALSE(enabled.Check(nullptr));
    probe.SetEnabled(false);
    EXPECT_TRUE(enabled.Check(nullptr));
    // Enabled again first, so that the inactive object alone accounts for the last answer.
    probe.SetEnabled(true);
    invoker.SetActive(false);
    EXPECT_TRUE(enabled.Check(nullptr)) << "enabled on an inactive object is off";

    // Compares by name with the loaded scenes; the World's active scene supplies a name that is
    // sure to match.
    auto& loaded = holder.AddComponent<ConditionSceneLoaded>();
    loaded.sceneName = W().ActiveScene()->Name();
    EXPECT_TRUE(loaded.Check(nullptr));
    loaded.sceneName = "Nowhere";
    EXPECT_FALSE(loaded.Check(nullptr));
}

TEST_F(ConditionsTest, TheWaitingInteractionEndsWhenTheChosenListEnds) {
    test::ListBuilder list(W());
    // A scripted list that takes some frames, so the interaction has something to wait for.
    list.Script(trace, "slow", 3);
    Clause& clause = MakeClause({true}, "");
    clause.actions = eng::Ref<Actions>(&list.Actions());
    int executed = 0;
    clause.onExecuteActions.Add([&] { ++executed; });
    Conditions& conditions = MakeConditions({&clause});
    // The interaction runs as a routine here, and its handle shows whether it is still waiting for
    // the list.
    eng::RoutineHandle run =
        CoroutinesManager::Instance()->StartRoutine(conditions.InteractCoroutine(nullptr), nullptr);
    // The list has started within the same call, before a frame has passed.
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"slow"}));
    EXPECT_TRUE(run.Running());
    // Enough frames for the list to finish and for the waiting interaction to notice it.
    Frames(5);
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(executed, 0) << "the waiting path raises no clause event";
}

TEST_F(ConditionsTest, ATriggerInteractsWithItsConditionsItemsForItsInvoker) {
    eng::SceneObject& invoker = W().CreateObject("invoker");
    Clause& clause = MakeClause({true}, "branch");
    Conditions& conditions = MakeConditions({&clause});
    auto& trigger = W().CreateObject("trigger").AddComponent<Trigger>();
    // The trigger holds one real item followed by an empty one, and must get through both.
    trigger.items.emplace_back(conditions);
    trigger.items.emplace_back(); // an empty Conditions item is skipped
    trigger.Execute(&invoker, {});
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"branch"}));
    // The first builder is the one MakeClause added for "branch". Its action saw the invoker, so
    // the target passed from the trigger through the conditions and the clause to the list.
    EXPECT_EQ(lists[0]->Object().GetComponent<test::RecordAction>()->lastTarget, &invoker);
}

} // namespace
