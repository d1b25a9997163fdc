// The list actions on lists of scene objects: where they insert and remove, what counts as an empty item, how
// the cursor moves, which object a selection picks, and how a loop paces and ends its runs.
#include "framework/scripting/ActionListVariableAdd.h"
#include "framework/scripting/ActionListVariableClear.h"
#include "framework/scripting/ActionListVariableIterator.h"
#include "framework/scripting/ActionListVariableLoop.h"
#include "framework/scripting/ActionListVariableRemove.h"
#include "framework/scripting/ActionListVariableSelect.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/Actions.h"
#include "framework/core/IActionsList.h"

#include "engine/core/Transform.h"
#include "engine/scene/SceneFile.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Variables;
using Tavrin::Core::ActionArray;
using Strings = std::vector<std::string>;
using P = ListVariables::Position;

/// Notes "target@frame" when it starts, waits `frames` frames, counts the stop requests it gets.
class NoteAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    // Has to be set before the action runs, since both the start and the end are written through
    // it without a null check.
    Strings* notes = nullptr;
    int frames = 0;
    // Counts over the component's whole life and is not reset between runs.
    int stops = 0;

    eng::Routine Execute(eng::SceneObject* target, ActionArray&, int) override {
        // Written before the coroutine is created, so the number is the frame of the Execute call
        // itself, whenever the routine is first advanced.
        notes->push_back((target != nullptr ? target->Name() : "-") + "@" +
                         std::to_string(GetWorld().GetTime().frameCount));
        return Wait(frames, &stops, notes, &GetWorld().GetTime());
    }
    void Stop() override { ++stops; }

private:
    static eng::Routine Wait(int frames, const int* stops, Strings* notes, const eng::Time* time) {
        // The count so far is the baseline, so stops from earlier runs do not cut this one short:
        // with 2 already counted, the wait ends when the count reaches 3. With `frames` at 0 the
        // loop is skipped and the end is noted without waiting.
        const int stopsBefore = *stops;
        for (int i = 0; i < frames && *stops == stopsBefore; ++i)
            co_yield eng::Next;
        // Reached after a full wait and after a stop alike, so a stopped run still leaves an "end"
        // note. A routine that is dropped without being resumed leaves none.
        notes->push_back("end@" + std::to_string(time->frameCount));
        co_yield 0;
    }
};

class ListActionsTest : public test::SceneVariables {
protected:
    ListActionsTest() { Tavrin::RegisterScriptingTypes(); }

    eng::SceneObject& Object(const std::string& name, eng::Vector3 position = {}) {
        eng::SceneObject& o = W().CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    /// A list of scene objects on a new object "wave", declaring `items` (null: an item of no value), so that
    /// the rebuild before its first frame keeps them.
    ListVariables& Wave(const std::vector<eng::SceneObject*>& items) {
        // The variables sit on the list's own object, so destroying that object at the end of a
        // case removes list and items together. The scene objects they refer to stay.
        eng::SceneObject& wave = Object("wave");
        std::vector<eng::Ref<MBVariable>> references;
        for (eng::SceneObject* item : items) {
            auto& holder = wave.AddComponent<MBVariable>();
            // A null item keeps its place in the list as a SceneObject variable with an empty
            // value, and Items shows it as "-".
            holder.variable = Variable("item", DataType::SceneObject, item != nullptr ? Boxed(item) : Boxed());
            references.emplace_back(&holder);
        }
        auto& list = wave.AddComponent<ListVariables>();
        list.references = std::move(references);
        return list;
    }
    /// The items' texts in order ("-" for none).
    static Strings Items(ListVariables& list) {
        Strings out;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            out.push_back(list.Get(i)->Get().ToText().value_or("-"));
        return out;
    }
    /// Runs `action` once as an instant action with no invoker.
    static void Run(Tavrin::Core::IAction& action) {
        ActionArray array;
        // A false result is reported but does not end the test, so the checks that follow in the
        // case still run.
        EXPECT_TRUE(action.InstantExecute(nullptr, array, 0));
    }
    /// A SceneObject local variable "picked" on a new object, and a property writing it.
    VariableProperty Picked() {
        // PickedText finds this object by its name, so a test calls Picked once, before it reads
        // the result.
        eng::SceneObject& holder = Object("holder");
        Locals(holder, {Variable("picked", DataType::SceneObject, Boxed())});
        VariableProperty p(VariableProperty::GetVarType::LocalVariable);
        p.local.name = "picked";
        p.local.targetObject = &holder;
        return p;
    }
    std::string PickedText() {
        return VariablesManager::GetLocal(W().FindObject("holder"), "picked").ToText().value_or("-");
    }
};

TEST_F(ListActionsTest, AddPushesTheObjectAtThePositionAndSkipsAMissingObjectOrList) {
    struct Case {
        P select;
        std::int32_t index;
        bool withItem;
        Strings after;
    };
    // C goes into the list A, B. Index 1 puts it in front of B, and index 9, past the end, appends
    // it. The last case names no object to add and leaves the list as it was.
    const Case cases[] = {
        {P::First, 0, true, {"C", "A", "B"}}, {P::Last, 0, true, {"A", "B", "C"}}, {P::Index, 1, true, {"A", "C", "B"}},
        {P::Index, 9, true, {"A", "B", "C"}}, {P::First, 0, false, {"A", "B"}},
    };
    eng::SceneObject& a = Object("A");
    eng::SceneObject& b = Object("B");
    eng::SceneObject& c = Object("C");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(eng::EnumOf<P>().NameOf(static_cast<std::int32_t>(k.select))) + " " +
                     std::to_string(k.index) + (k.withItem ? "" : " without item"));
        // A fresh list for each case, destroyed at its end, so an insertion from one case cannot
        // show up in the next.
        ListVariables& list = Wave({&a, &b});
        auto& add = list.Object().AddComponent<ActionListVariableAdd>();
        add.listVariables.targetObject = &list.Object();
        add.listVariables.select = k.select;
        add.listVariables.index = k.index;
        // Otherwise the item selector keeps its default and finds no object, as Run passes no
        // invoker to fall back on.
        if (k.withItem) add.item.sceneObject = &c;
        Run(add);
        EXPECT_EQ(Items(list), k.after);
        W().DestroyImmediate(list.Object());
    }
    // Built on the stack without an owning object, and its list selector names no list. The run
    // must still report success.
    ActionListVariableAdd noList;
    noList.item.sceneObject = &c;
    Run(noList); // no list: nothing, and no error
}

TEST_F(ListActionsTest, ClearRemovesEveryItemOrOnlyTheEmptyOnesKeepingTheOrder) {
    struct Case {
        ActionListVariableClear::ClearType clear;
        Strings after;
    };
    const Case cases[] = {
        {ActionListVariableClear::ClearType::ClearAll, {}},
        {ActionListVariableClear::ClearType::ClearEmpty, {"A", "C", "E"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.clear));
        eng::SceneObject& b = Object("B");
        eng::SceneObject& d = Object("D");
        // Six places with three kinds of empty item: B is destroyed at the end of a frame, D at
        // once, and the fourth never held an object. ClearEmpty has to drop all three and keep A,
        // C, E in that order.
        ListVariables& list = Wave({&Object("A"), &b, &Object("C"), nullptr, &d, &Object("E")});
        W().Destroy(b);
        W().DestroyImmediate(d);
        // B is only marked by Destroy; this frame carries the destruction out before the action
        // looks at the list.
        Frames(1);
        ActionListVariableClear clear;
        clear.clear = k.clear;
        clear.listVariables.targetObject = &list.Object();
        Run(clear);
        EXPECT_EQ(Items(list), k.after);
        W().DestroyImmediate(list.Object());
    }
}

TEST_F(ListActionsTest, IteratorSetsMovesAndCopiesTheCursor) {
    using Op = ActionListVariableIterator::Operation;
    struct Case {
        Op operation;
        float pointer;
        std::int32_t cursorAfter;
        const char* copied; // the variable after the action
    };
    // Three items, the cursor on the last.
    const Case cases[] = {
        {Op::VariableToIterator, 1.0f, 1, "-1"},  {Op::VariableToIterator, 7.0f, 2, "-1"},
        {Op::VariableToIterator, -3.0f, 0, "-1"}, {Op::IteratorToVariable, 0.0f, 2, "2"},
        {Op::IteratorToNext, 0.0f, 0, "-1"},      {Op::IteratorToPrevious, 0.0f, 1, "-1"},
    };
    // The variable starts at -1, a value no cursor takes in these cases. A copied text of "-1"
    // therefore means the operation left the variable alone, and "2" that it wrote the cursor.
    eng::SceneObject& holder = Object("counter");
    Locals(holder, {Variable("cursor", DataType::Number, Boxed(-1.0f))});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.operation)) + " pointer " + std::to_string(k.pointer));
        VariablesManager::SetLocal(&holder, "cursor", Boxed(-1.0f));
        ListVariables& list = Wave({&Object("A"), &Object("B"), &Object("C")});
        // Starting on the last of three items makes the edges visible: next wraps from 2 to 0,
        // previous goes to 1. A pointer of 7 is held to 2 and one of -3 to 0.
        list.SetInterator(2);
        ActionListVariableIterator it;
        it.operation = k.operation;
        it.listVariables.targetObject = &list.Object();
        // The pointer matters just to VariableToIterator; the other operations are given 0, which
        // would show as a wrong cursor if they used it, except for next, which lands on 0 anyway.
        it.pointer = NumberProperty(k.pointer);
        it.variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
        it.variable.local.name = "cursor";
        it.variable.local.targetObject = &holder;
        Run(it);
        EXPECT_EQ(list.iterator, k.cursorAfter);
        EXPECT_EQ(VariablesManager::GetLocal(&holder, "cursor").ToText(), k.copied);
        W().DestroyImmediate(list.Object());
    }
}

TEST_F(ListActionsTest, RemoveTakesTheChosenItemAndLeavesAnEmptyListUntouched) {
    struct Case {
        P select;
        std::int32_t items;
        Strings after;
        // Counted by a recorder on the list's object: 2 for one removal from three items, 0 when
        // there was nothing to remove.
        std::size_t heard; // notifications
    };
    const Case cases[] = {
        {P::First, 3, {"B", "C"}, 2},   {P::Last, 3, {"A", "B"}, 2},
        {P::Current, 3, {"A", "B"}, 2}, // the cursor stayed on the last item pushed
        {P::First, 0, {}, 0},           {P::Last, 0, {}, 0},
    };
    // Made once for all cases, because a removal takes an item out of the list and leaves the
    // scene object alive.
    eng::SceneObject* abc[] = {&Object("A"), &Object("B"), &Object("C")};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(eng::EnumOf<P>().NameOf(static_cast<std::int32_t>(k.select))) + " of " +
                     std::to_string(k.items));
        // Takes the first k.items objects; with 0 both ends of the range are equal and the list is
        // empty.
        ListVariables& list = Wave(std::vector<eng::SceneObject*>(abc, abc + k.items));
        // Sets the cursor that P::Current reads: 2 for three items, so C goes. For an empty list
        // this passes -1.
        list.SetInterator(k.items - 1);
        ListRecorder recorder;
        // Listening starts after the list is filled and the cursor set, so notifications from the
        // setup are not counted.
        recorder.Listen(list.Object());
        ActionListVariableRemove remove;
        remove.listVariables.targetObject = &list.Object();
        remove.listVariables.select = k.select;
        Run(remove);
        EXPECT_EQ(Items(list), k.after);
        EXPECT_EQ(recorder.seen.size(), k.heard);
        W().DestroyImmediate(list.Object());
    }
}

TEST_F(ListActionsTest, SelectPicksTheNearestOrFarthestObjectAndTheEarlierOneOnATie) {
    using S = ActionListVariableSelect::Select;
    struct Case {
        S select;
        bool withTo;
        bool empty;
        const char* picked;
    };
    const Case cases[] = {
        {S::Nearest, true, false, "Near1"},
        {S::Farthest, true, false, "Far1"},
        {S::Nearest, false, false, "-"},
        {S::Nearest, true, true, "-"},
    };
    // Distances count from here, not from the world's origin: Mid 3, Near1 and Near2 2, Far1 and
    // Far2 5. Both ties go to the item that comes first. Measured from zero, Far2 at 6 would beat
    // Far1 at about 5.1.
    eng::SceneObject& origin = Object("origin", {1, 0, 0});
    // Lies exactly on the reference point. At distance 0 it would win every Nearest search if a
    // destroyed object still counted.
    eng::SceneObject& gone = Object("gone", {1, 0, 0});
    const std::vector<eng::SceneObject*> items = {&gone,
                                                  nullptr,
                                                  &Object("Mid", {1, 3, 0}),
                                                  &Object("Near1", {1, 0, 2}),
                                                  &Object("Far1", {1, 0, -5}),
                                                  &Object("Near2", {3, 0, 0}),
                                                  &Object("Far2", {6, 0, 0})};
    ListVariables& full = Wave(items);
    ListVariables& none = Wave({});
    W().DestroyImmediate(gone);
    VariableProperty picked = Picked();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.select)) + (k.withTo ? "" : " without to") +
                     (k.empty ? " empty" : ""));
        // Emptied before each case, so that "-" means this selection picked nothing and not that
        // an earlier pick was overwritten.
        VariablesManager::SetLocal(W().FindObject("holder"), "picked", Boxed());
        ActionListVariableSelect select;
        select.fromListVariables.targetObject = k.empty ? &none.Object() : &full.Object();
        select.select = k.select;
        // Replaces the selector, whose default here is the invoker, with a fresh one that uses
        // sceneObject. In the case without it, sceneObject is set below as well but is not
        // consulted, so there is no point to measure from.
        if (k.withTo) select.to = Tavrin::Core::TargetSceneObject{};
        select.to.sceneObject = &origin;
        select.assignToVariable = picked;
        Run(select); // no invoker, so the default `to` (the invoker) has no object
        EXPECT_EQ(PickedText(), k.picked);
    }
}

// Runs two Actions against each other: an outer one holding the loop and a per-item one that the
// loop starts for each object. Both report into `notes`, whose order is what the tests check.
class ListLoopTest : public ListActionsTest {
protected:
    /// An Actions whose list holds one NoteAction of `frames` frames.
    Tavrin::Core::Actions& PerItem(int frames) {
        eng::SceneObject& o = Object("per-item");
        auto& actions = o.AddComponent<Tavrin::Core::Actions>();
        // Owned by the world through its object. A later call of PerItem points `note` at the new
        // action.
        note = &o.AddComponent<NoteAction>();
        note->notes = &notes;
        note->frames = frames;
        actions.actionsList->actions.emplace_back(note);
        return actions;
    }
    /// A loop over `list` in an Actions of its own, started now.
    Tavrin::Core::Actions& StartLoop(ListVariables& list, Tavrin::Core::Actions& perItem) {
        eng::SceneObject& o = Object("loop");
        auto& outer = o.AddComponent<Tavrin::Core::Actions>();
        loop = &o.AddComponent<ActionListVariableLoop>();
        loop->listVariables.targetObject = &list.Object();
        loop->actions = &perItem;
        outer.actionsList->actions.emplace_back(loop);
        // Hooked up before Execute, so that even a loop that finishes immediately leaves its
        // "done" note.
        outer.onFinish.Add([this] { notes.push_back("done@" + std::to_string(W().GetTime().frameCount)); });
        outer.Execute();
        return outer;
    }

    Strings notes;
    NoteAction* note = nullptr;
    ActionListVariableLoop* loop = nullptr;
};

TEST_F(ListLoopTest, RunsTheListForEachObjectInTurnWaitingForEachRun) {
    eng::SceneObject& gone = Object("gone");
    ListVariables& list = Wave({&Object("A"), nullptr, &gone, &Object("B")});
    W().DestroyImmediate(gone);
    StartLoop(list, PerItem(2));
    // Enough frames for two runs of two frames each and the gaps around them.
    Frames(12);
    // Items without a present object are passed over; each run starts only once the one before has ended
    // (the frames between are the executor's and the loop's once-per-frame tests).
    ASSERT_EQ(notes.size(), 5u);
    // Splits a note at the "@": "A@3" gives frame 3 here and name "A" below.
    const auto frame = [this](std::size_t i) { return std::stoi(notes[i].substr(notes[i].find('@') + 1)); };
    const auto name = [this](std::size_t i) { return notes[i].substr(0, notes[i].find('@')); };
    EXPECT_EQ((Strings{name(0), name(1), name(2), name(3), name(4)}), (Strings{"A", "end", "B", "end", "done"}));
    // B has to start in a later frame than the one in which A ended, while "done" may share the
    // frame of B's end.
    EXPECT_GT(frame(2), frame(1));
    EXPECT_GE(frame(4), frame(3));
}

TEST_F(ListLoopTest, AStopOrTheListsDisappearanceEndsTheLoopAtOnce) {
    struct Case {
        const char* name;
        bool stop; // else the per-item Actions is destroyed
        int stopsOfTheRunningAction;
    };
    const Case cases[] = {{"stop", true, 1}, {"destroyed per-item list", false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        notes.clear();
        ListVariables& list = Wave({&Object("A"), &Object("B")});
        // A hundred frames is far more than the six that follow, so A cannot end by itself and
        // hide a stop that did not work.
        Tavrin::Core::Actions& perItem = PerItem(100);
        Tavrin::Core::Actions& outer = StartLoop(list, perItem);
        Frames(3);
        // The outer stop has to travel through the loop and the per-item list down to the
        // NoteAction. Destroying the per-item Actions sends no stop; the loop has to notice that
        // its list is gone.
        if (k.stop)
            outer.Stop();
        else
            W().Destroy(perItem);
        // Destroy takes effect at the end of the first of these frames, and the others give the
        // loop time to see it.
        Frames(3);
        EXPECT_FALSE(outer.actionsList->isExecuting);
        // Just the Actions component was destroyed. Its object and the NoteAction on it live on,
        // so `note` can still be read.
        EXPECT_EQ(note->stops, k.stopsOfTheRunningAction);
        // After a stop the notes are A, end, done. After the destruction the waiting routine is
        // not resumed, so "end" is missing and two remain.
        ASSERT_EQ(notes.size(), k.stop ? 3u : 2u) << "A (ended by the stop), then done: B never runs";
        EXPECT_EQ(notes.front().substr(0, 2), "A@");
        EXPECT_EQ(notes.back().substr(0, 5), "done@");
        // In the other case perItem refers to a destroyed component and must not be read.
        if (k.stop) {
            EXPECT_FALSE(perItem.actionsList->isExecuting);
        }
        W().DestroyImmediate(list.Object());
        W().DestroyImmediate(outer.Object());
        Frames(1);
    }
}

TEST_F(ListActionsTest, SceneFilesLoadEveryListActionWithItsFieldsAndRefuseUnknownEnumValues) {
    std::vector<eng::LoadError> errors;
    const auto file = eng::SceneFile::Parse(
        R"({"objects": [{"id": "o", "components": [
            {"type": "ActionListVariableAdd", "listVariables": {"targetType": "Invoker", "select": "Last"},
             "item": {"target": "Player"}},
            {"type": "ActionListVariableClear", "clear": "ClearEmpty", "listVariables": {"targetObject": {"ref": "o"}}},
            {"type": "ActionListVariableIterator", "operation": "IteratorToPrevious",
             "pointer": {"value": 2}},
            {"type": "ActionListVariableRemove", "listVariables": {"select": "Index", "index": 3}},
            {"type": "ActionListVariableSelect", "select": "Farthest", "to": {"target": "Camera"}},
            {"type": "ActionListVariableLoop", "source": "VariableWithConditions",
             "variable": {"local": {"name": "squad"}}}]}]})",
        "Lists.json", *resources, errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    // The file holds one object with six components, so one root comes back and carries every
    // action checked below.
    const auto roots = file->Instantiate(W(), W().CreateScene("Lists"));
    ASSERT_EQ(roots.size(), 1u);
    eng::SceneObject& o = *roots[0];
    EXPECT_EQ(o.GetComponent<ActionListVariableAdd>()->listVariables.select, P::Last);
    EXPECT_EQ(o.GetComponent<ActionListVariableAdd>()->item.target, Tavrin::Core::TargetSceneObject::Target::Player);
    EXPECT_EQ(o.GetComponent<ActionListVariableClear>()->clear, ActionListVariableClear::ClearType::ClearEmpty);
    // The reference "o" names the very object that holds the component, so it must resolve to the
    // instance just made.
    EXPECT_EQ(o.GetComponent<ActionListVariableClear>()->listVariables.targetObject.Get(), &o);
    EXPECT_EQ(o.GetComponent<ActionListVariableIterator>()->operation,
              ActionListVariableIterator::Operation::IteratorToPrevious);
    EXPECT_EQ(o.GetComponent<ActionListVariableRemove>()->listVariables.index, 3);
    EXPECT_EQ(o.GetComponent<ActionListVariableSelect>()->select, ActionListVariableSelect::Select::Farthest);
    auto* loop = o.GetComponent<ActionListVariableLoop>();
    EXPECT_EQ(loop->source, ActionListVariableLoop::Source::VariableWithConditions);
    EXPECT_EQ(loop->variable.variableType, VariableProperty::GetVarType::LocalVariable) << "the default stays";
    EXPECT_EQ(loop->variable.local.name, "squad");
    // The defaults of what the file leaves out.
    EXPECT_EQ(o.GetComponent<ActionListVariableRemove>()->listVariables.targetType,
              HelperListVariable::Target::SceneObject);
    EXPECT_EQ(o.GetComponent<ActionListVariableIterator>()->pointer.GetInt(nullptr), 2);

    // Emptied so that the count below covers the second parse alone.
    errors.clear();
    (void)eng::SceneFile::Parse(
        R"({"objects": [{"id": "o", "components": [{"type": "ActionListVariableSelect", "select": "Closest"}]}]})",
        "BadLists.json", *resources, errors);
    // The unknown value gives exactly one error, made of the file name, the path to the field
    // inside the JSON, the enum's type and the values it accepts.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "BadLists.json: /objects/0/components/0/select: unknown "
                                    "ActionListVariableSelect.Select value 'Closest' (allowed: Nearest, Farthest)");
}

} // namespace
