/*
 * Checks a list variable's cursor, notifications, item creation and saving. A table runs short
 * scripts of operations and compares the cursor, the events heard, the items left and the last
 * value read; separate tests cover names, random picks, the static facade and loading. The first
 * frame rebuilds a list from its declarations, so items pushed by hand have to come after it.
 * Reading by position moves the cursor, which makes the order of reads and checks matter.
 */
#include "framework/variables/ListVariables.h"
#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "tests/framework/variables/SceneVariables.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DatabaseVariables;
using Tavrin::Variables::DataType;
using Tavrin::Variables::ListVariables;
using Tavrin::Variables::MissingReferenceError;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::VariablesManager;
using P = ListVariables::Position;

/// One operation on the list: a push of `value` (when there is one), a remove, a read, or a cursor move.
struct Op {
    // SetCursor takes its new value from index; Next and Prev use none of the other fields. A Push
    // needs value, and its index counts only together with P::Index: push_next gives 0 and still
    // lands at 2.
    enum Kind { Push, Remove, Get, SetCursor, Next, Prev } kind;
    P position = P::Index;
    std::int32_t index = 0;
    const char* value = nullptr;
};

struct CursorCase {
    const char* name;
    std::vector<const char*> items;
    // Assigned straight to the list's iterator, without the clamping that SetInterator does.
    std::int32_t cursor;
    std::vector<Op> ops;
    std::vector<std::string> itemsAfter;
    std::int32_t cursorAfter;
    std::vector<std::string> heard; // "kind index prev>next", see ListRecorder
    std::string lastRead;           // the value of the last Get ("-" for none)
};

void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.name;
}

class ListCursor : public test::SceneVariables, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(ListCursor, MovesTheCursorAndNotifiesAsTheRulesSay) {
    const CursorCase& c = GetParam();
    eng::SceneObject& object = W().CreateObject("Wave");
    ListVariables& list = List(object, DataType::String, {});
    Frames(1); // the first frame rebuilds the list from its declarations
    for (const char* item : c.items)
        list.Push(Boxed(item), P::Last);
    list.iterator = c.cursor;
    ListRecorder recorder;
    recorder.Listen(object);
    std::string lastRead;
    for (const Op& op : c.ops) {
        switch (op.kind) {
        case Op::Push:
            // The event carries the index where the item really went. With the cursor at 1, Next
            // inserts at 2; with the cursor at 0, Previous would be -1 and is clamped to 0; index
            // 99 in a list of three becomes 3.
            list.Push(Boxed(op.value), op.position, op.index);
            break;
        case Op::Remove:
            // Taking b away at cursor 1 leaves a, c, and the cursor now stands on c. Taking a away
            // with the cursor at 2 leaves b, c, and the cursor points past the end, so a read of
            // the current item gives none.
            list.Remove(op.position, op.index);
            break;
        case Op::Get: {
            // A successful read moves the cursor to the item it found: Next from 2 wraps to 0 and
            // gives a. A read outside the list returns null and leaves the cursor alone.
            const auto* item = list.Get(op.position, op.index);
            lastRead = item != nullptr ? item->Get().ToText().value_or("-") : "-";
            break;
        }
        case Op::SetCursor:
            // Clamped to the list: with three items, -5 becomes 0 and 9 becomes 2. In an empty
            // list the last index is -1, and that is where the cursor ends.
            list.SetInterator(op.index);
            break;
        case Op::Next:
            // Stepping wraps where SetInterator clamps: from 2 to 0 here, and from 0 to 2 going
            // back.
            list.NextIterator();
            break;
        case Op::Prev:
            list.PrevIterator();
            break;
        }
    }
    EXPECT_EQ(list.iterator, c.cursorAfter);
    EXPECT_EQ(recorder.seen, c.heard);
    std::vector<std::string> items; // reading them moves the cursor, so after it is checked
    for (std::int32_t i = 0; i < list.Count(); ++i)
        items.push_back(*VariablesManager::GetListItem(&list, P::Index, i).ToText());
    EXPECT_EQ(items, c.itemsAfter);
    EXPECT_EQ(lastRead, c.lastRead);
}

using V = std::vector<std::string>;
const std::vector<const char*> ABC{"a", "b", "c"};

// Each row reads as name, items, starting cursor, operations, then the four results: items,
// cursor, events, last read. A change to the list is heard twice, once as add or rmv and once as
// any, with "-" standing for the value that does not exist before a push or after a removal.
INSTANTIATE_TEST_SUITE_P(
    Table, ListCursor,
    ::testing::Values(
        CursorCase{"next_wraps", ABC, 2, {{Op::Next}}, V{"a", "b", "c"}, 0, {}, ""},
        CursorCase{"prev_wraps", ABC, 0, {{Op::Prev}}, V{"a", "b", "c"}, 2, {}, ""},
        CursorCase{"set_below", ABC, 1, {{Op::SetCursor, P::Index, -5}}, V{"a", "b", "c"}, 0, {}, ""},
        CursorCase{"set_beyond", ABC, 0, {{Op::SetCursor, P::Index, 9}}, V{"a", "b", "c"}, 2, {}, ""},
        CursorCase{"read_last_moves", ABC, 0, {{Op::Get, P::Last}}, V{"a", "b", "c"}, 2, {}, "c"},
        CursorCase{"read_next", ABC, 2, {{Op::Get, P::Next}}, V{"a", "b", "c"}, 0, {}, "a"},
        CursorCase{"read_previous", ABC, 1, {{Op::Get, P::Previous}}, V{"a", "b", "c"}, 0, {}, "a"},
        CursorCase{"read_outside_stays", ABC, 1, {{Op::Get, P::Index, 7}}, V{"a", "b", "c"}, 1, {}, "-"},
        // A removal notifies with the cursor's value as its index and leaves the cursor where it was.
        CursorCase{"remove_current",
                   ABC,
                   1,
                   {{Op::Remove, P::Current}, {Op::Get, P::Current}},
                   V{"a", "c"},
                   1,
                   {"rmv 1 b>-", "any 1 b>-"},
                   "c"},
        CursorCase{"remove_first_cursor_at_end",
                   ABC,
                   2,
                   {{Op::Remove, P::First}, {Op::Get, P::Current}},
                   V{"b", "c"},
                   2,
                   {"rmv 2 a>-", "any 2 a>-"},
                   "-"},
        CursorCase{"remove_last", ABC, 0, {{Op::Remove, P::Last}}, V{"a", "b"}, 0, {"rmv 0 c>-", "any 0 c>-"}, ""},
        CursorCase{"remove_outside", ABC, 0, {{Op::Remove, P::Index, 3}}, V{"a", "b", "c"}, 0, {}, ""},
        // Pushes clamp their index to the list; the cursor stays.
        CursorCase{"push_next",
                   ABC,
                   1,
                   {{Op::Push, P::Next, 0, "x"}},
                   V{"a", "b", "x", "c"},
                   1,
                   {"add 2 ->x", "any 2 ->x"},
                   ""},
        CursorCase{"push_previous_at_0",
                   ABC,
                   0,
                   {{Op::Push, P::Previous, 0, "x"}},
                   V{"x", "a", "b", "c"},
                   0,
                   {"add 0 ->x", "any 0 ->x"},
                   ""},
        CursorCase{"push_index_beyond",
                   ABC,
                   0,
                   {{Op::Push, P::Index, 99, "x"}},
                   V{"a", "b", "c", "x"},
                   0,
                   {"add 3 ->x", "any 3 ->x"},
                   ""},
        CursorCase{"push_first",
                   ABC,
                   2,
                   {{Op::Push, P::First, 0, "x"}},
                   V{"x", "a", "b", "c"},
                   2,
                   {"add 0 ->x", "any 0 ->x"},
                   ""},
        // An empty list.
        CursorCase{"empty_read_first", {}, 0, {{Op::Get, P::First}}, V{}, 0, {}, "-"},
        CursorCase{"empty_push_next", {}, 0, {{Op::Push, P::Next, 0, "x"}}, V{"x"}, 0, {"add 0 ->x", "any 0 ->x"}, ""},
        CursorCase{"empty_set_cursor", {}, 0, {{Op::SetCursor, P::Index, 0}}, V{}, -1, {}, ""},
        CursorCase{"empty_remove", {}, 0, {{Op::Remove, P::First}, {Op::Remove, P::Last}}, V{}, 0, {}, ""}),
    [](const ::testing::TestParamInfo<CursorCase>& p) { return test::ParamName(p.param.name); });

class ListVariablesTest : public test::SceneVariables {
protected:
    eng::SceneObject& object = W().CreateObject("Wave");
};

TEST_F(ListVariablesTest, ItemsAreFreshVariablesOfTheListsTypeWithTheirOwnNames) {
    ListVariables& list = List(object, DataType::Number, {Boxed(1.0f)});
    // Set before the pushes: new items take over the list's save flag, as checked below.
    list.save = false;
    Frames(1);
    list.Push(Boxed(7), P::Last);
    list.Push(Boxed(7), P::Last);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(0)->name, "item") << "declared items keep their names";
    const std::string a = list.Get(1)->name;
    const std::string b = list.Get(2)->name;
    EXPECT_NE(a, b);
    for (const std::string& name : {a, b}) {
        // A generated name is 32 lowercase hex digits, so two items with equal values can still be
        // told apart.
        EXPECT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    }
    EXPECT_EQ(list.Get(1)->GetType(), DataType::Number);
    EXPECT_FALSE(list.Get(1)->save);
    EXPECT_EQ(VariablesManager::GetListItem(&object, P::Last).GetKind(), Boxed::Kind::Float);
    EXPECT_THROW(list.Push(Boxed("seven"), P::Last), TypeError);
    EXPECT_EQ(list.Count(), 3) << "a refused value inserts nothing";
    EXPECT_FALSE(VariablesManager::ExistsLocal(&object, "item")) << "a list's items have no names to find";
}

TEST_F(ListVariablesTest, RandomPicksComeFromTheWorldsSeededSource) {
    auto picks = [&](std::uint64_t seed) {
        // Seeding again at the start of each run makes the sequence repeatable, and the reads
        // change nothing but the cursor, so both runs of seed 11 pick from the same four items.
        W().SetSeed(seed);
        ListVariables& list = *object.GetComponent<ListVariables>();
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(*list.Get(P::Random)->Get().ToText());
        return out;
    };
    List(object, DataType::String, {Boxed("a"), Boxed("b"), Boxed("c"), Boxed("d")});
    const auto first = picks(11);
    EXPECT_EQ(picks(11), first);
    EXPECT_NE(picks(12), first);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 4u) << "every item can be picked";
}

TEST_F(ListVariablesTest, TheFacadeFailsForAMissingListOnAnObjectAndClearsFromTheEnd) {
    eng::SceneObject& bare = W().CreateObject("Bare");
    EXPECT_THROW((void)VariablesManager::GetListCount(&bare), MissingReferenceError);
    EXPECT_THROW(VariablesManager::ListPush(&bare, P::Last, Boxed()), MissingReferenceError);
    // The cast selects the overload for objects, since a bare nullptr fits the list overload as
    // well. The two differ: a null object is an error, a null list counts as empty.
    EXPECT_THROW((void)VariablesManager::GetListItem(static_cast<const eng::SceneObject*>(nullptr), P::First),
                 MissingReferenceError);
    EXPECT_EQ(VariablesManager::GetListCount(static_cast<ListVariables*>(nullptr)), 0);
    EXPECT_NO_THROW(VariablesManager::ListClear(static_cast<ListVariables*>(nullptr)));

    List(object, DataType::String, {Boxed("a"), Boxed("b")});
    Frames(1);
    // A plain integer here is a position, so the list becomes z, a, b. Clearing takes b, a, z, and
    // since the cursor stays at 0, each event carries index 0.
    VariablesManager::ListPush(&object, 0, Boxed("z"));
    ListRecorder recorder;
    recorder.Listen(object);
    VariablesManager::ListClear(&object);
    EXPECT_EQ(VariablesManager::GetListCount(&object), 0);
    EXPECT_EQ(recorder.seen, (V{"rmv 0 b>-", "any 0 b>-", "rmv 0 a>-", "any 0 a>-", "rmv 0 z>-", "any 0 z>-"}));
}

TEST_F(ListVariablesTest, SavesAndLoadsOnlyWhenMarkedForSaving) {
    ListVariables& saved = List(object, DataType::String, {Boxed("a"), Boxed("b")});
    eng::SceneObject& other = W().CreateObject("Scratch");
    ListVariables& scratch = List(other, DataType::String, {Boxed("s")});
    // Turned off before the frame runs, so that this list is not among those registered when the
    // storage is read.
    scratch.save = false;
    Frames(1);
    const auto& storage = Tavrin::Core::SaveLoadManager::Instance()->GetStorage();
    std::vector<std::string> registered;
    for (const auto& s : storage)
        registered.push_back(s.target->GetUniqueName());
    EXPECT_EQ(registered, V{"variables:list:" + saved.gid});

    DatabaseVariables::Container record = std::any_cast<DatabaseVariables::Container>(saved.GetSaveData());
    ASSERT_EQ(record.variables.size(), 2u);
    saved.Push(Boxed("c"), P::Last);
    ListRecorder recorder;
    recorder.Listen(object);
    // Loading replaces the whole content: a, b and c are removed, then a and b pushed, five
    // changes with two events each.
    saved.OnLoad(record);
    EXPECT_EQ(saved.Count(), 2);
    EXPECT_EQ(*saved.Get(1)->Get().ToText(), "b");
    EXPECT_EQ(recorder.seen.size(), 10u) << "three removals and two pushes, each heard twice";

    // A list not marked for saving still answers, with an empty container, and ignores a record
    // given to it.
    EXPECT_TRUE(std::any_cast<DatabaseVariables::Container>(scratch.GetSaveData()).variables.empty());
    scratch.OnLoad(record);
    EXPECT_EQ(scratch.Count(), 1);
}

// The first entry alone would be accepted, so the whole record has to be checked before the list
// is touched; removing and pushing in one pass would lose the old items when y fails.
TEST_F(ListVariablesTest, ARecordWithAnItemTheTypeRefusesChangesNothing) {
    ListVariables& list = List(object, DataType::Number, {Boxed(1.0f), Boxed(2.0f)});
    DatabaseVariables::Container record;
    record.variables = {std::make_shared<Variable>("x", DataType::Number, Boxed(5.0f)),
                        std::make_shared<Variable>("y", DataType::String, Boxed("not a number"))};
    ListRecorder recorder;
    recorder.Listen(object);
    EXPECT_THROW(list.OnLoad(record), Tavrin::Variables::TypeError);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->Get().As<float>(), 1.0f);
    EXPECT_TRUE(recorder.seen.empty()) << "refused before the first removal";
}

} // namespace
