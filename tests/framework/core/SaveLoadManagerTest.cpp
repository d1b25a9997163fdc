/*
 * Runs the save manager against the in-memory store and fixed clock of the fixture, and compares
 * the exact text that lands in the store. An object enters through Add, which registers it; Save
 * then asks it for its record, while Load resets it and hands the stored record back. The tests
 * read the outcome from three sides: the keys and commit count of the store, the counters kept by
 * the Saved objects, and the captured log. Since dates come from the fixture's clock, a test has
 * to move that clock itself to get a later save.
 */
#include "framework/core/SaveLoadManager.h"

#include "tests/framework/core/SavesFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::SaveLoadManager;
using test::Saved;

class SaveLoadManagerTest : public test::SavesFixture {};

TEST_F(SaveLoadManagerTest, KeysWriteTheProfileWithAtLeastTwoDigitsAndTheSignOutside) {
    struct Case {
        std::int32_t profile;
        const char* key;
    };
    // The padding counts digits and leaves the sign out, so -3 gives "-03" and not "-3". INT_MIN
    // has no positive counterpart in 32 bits, so its row breaks any formatting that simply negates
    // the number.
    const Case cases[] = {{3, "gamedata:03:variables:global"},      {123, "gamedata:123:variables:global"},
                          {0, "gamedata:00:variables:global"},      {-3, "gamedata:-03:variables:global"},
                          {-123, "gamedata:-123:variables:global"}, {INT_MIN, "gamedata:-2147483648:variables:global"}};
    for (const Case& c : cases)
        EXPECT_EQ(SaveLoadManager::GetKeyName(c.profile, "variables:global"), c.key);
}

TEST_F(SaveLoadManagerTest, ASaveLandsItsRecordsTheTableAndTheKeyListInOneCommit) {
    Add("a", 1);
    Add("b", 2);
    std::vector<std::string> written;
    // The listener gets a view, so the key is copied into a string that outlives the call.
    store->written.Add([&](std::string_view key, std::string_view) { written.emplace_back(key); });
    // Sampled first, because the check is on the difference: four written keys must cost one
    // commit.
    const std::uint64_t commits = store->Commits();
    ASSERT_TRUE(Manager().Save(1));
    EXPECT_EQ(store->Commits(), commits + 1);
    // Vector equality also checks the order: the profile table, then the records in the order of
    // registration, then the key list.
    EXPECT_EQ(written, (std::vector<std::string>{"gamedata:profiles", "gamedata:01:a", "gamedata:01:b",
                                                 "gamedata:01:key-references"}));
    EXPECT_EQ(Stored("gamedata:01:a"), R"({"value":1,"numbers":[0.5]})");
    EXPECT_EQ(Stored("gamedata:profiles"), R"({"keys":[1],"values":[{"date":"2024-05-01 12:00:00"}]})");
    EXPECT_EQ(Stored("gamedata:01:key-references"), R"({"keys":["gamedata:01:a","gamedata:01:b"]})");
    // Saving to a profile also makes it the current one.
    EXPECT_EQ(Manager().GetCurrentProfile(), 1);
}

TEST_F(SaveLoadManagerTest, SavingAgainKeepsOneTableEntryWithTheLaterDateAndEachKeyOnce) {
    Add("a");
    ASSERT_TRUE(Manager().Save(1));
    // 90 seconds after 12:00:00 gives the 12:01:30 expected below, so a date left over from the
    // first save would show.
    clock.now = clock.now.AddSeconds(90);
    Add("b");
    ASSERT_TRUE(Manager().Save(1));
    EXPECT_EQ(Stored("gamedata:profiles"), R"({"keys":[1],"values":[{"date":"2024-05-01 12:01:30"}]})");
    // "a" takes part in both saves, so a key list that were merely appended to would hold it
    // twice.
    EXPECT_EQ(Stored("gamedata:01:key-references"), R"({"keys":["gamedata:01:a","gamedata:01:b"]})");
    EXPECT_EQ(Manager().GetSavesCount(), 1);
}

TEST_F(SaveLoadManagerTest, LoadResetsEveryObjectAndGivesEachItsStoredRecord) {
    Saved& a = Add("a", 5);
    ASSERT_TRUE(Manager().Save(2));
    // Changed after the save, so a 5 read later can come from nothing but the stored record.
    a.value = 6;
    Saved& unsaved = Add("never-saved", 9);
    // Differs from the value 9, so a 3 after the load proves that ResetData ran.
    unsaved.authored = 3;
    bool called = false;
    std::vector<std::int32_t> loaded;
    Manager().onLoad.Add([&](std::int32_t p) { loaded.push_back(p); });
    Manager().Load(2, [&] { called = true; });
    // Saving scenes is off in this content: the whole load happens inside the call.
    EXPECT_TRUE(called);
    EXPECT_EQ(loaded, std::vector<std::int32_t>{2});
    EXPECT_FALSE(SaveLoadManager::IsLoading);
    EXPECT_TRUE(SaveLoadManager::IsProfileLoaded);
    EXPECT_EQ(a.value, 5);
    // ResetData sets the value to the authored 0, so ending at 5 with one reset means the reset
    // came before OnLoad. In the other order the loaded value would be lost.
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(unsaved.value, 3) << "nothing stored: the authored state";
    EXPECT_EQ(unsaved.resets, 1);
}

TEST_F(SaveLoadManagerTest, ARegistrationOfAKnownNameReplacesTheOldOneAndGetsTheLoadedRecord) {
    Saved& first = Add("shared", 4);
    ASSERT_TRUE(Manager().Save(1));
    Saved& second = Add("shared", 0);
    ASSERT_EQ(Manager().GetStorage().size(), 1u);
    // The size of 1 does not tell which of the two objects was kept; the address does.
    EXPECT_EQ(Manager().GetStorage()[0].target, &second);
    Manager().Load(1);
    EXPECT_EQ(second.value, 4);
    EXPECT_TRUE(first.loads.empty());
}

TEST_F(SaveLoadManagerTest, ALaterRegistrationGetsItsRecordFromMemoryOrFromStorage) {
    Saved& a = Add("a", 1);
    Add("b", 2);
    ASSERT_TRUE(Manager().Save(1));
    Manager().Load(1);
    // "a" goes with its object, which keeps its last state for an object of the same name.
    a.value = 11;
    // The destroyed hook of Saved passes the object to the manager, which is how the 11 gets
    // there. The reference `a` must not be used once the frame has run.
    W().Destroy(a.Object());
    Frames(1);
    Saved& again = Add("a", 0);
    EXPECT_EQ(again.loads, std::vector<std::int32_t>{11}) << "from memory";
    Saved& fresh = Add("b", 0);
    EXPECT_EQ(fresh.loads, std::vector<std::int32_t>{2}) << "from storage";
    // Registered by hand, because Add does not pass the last two arguments. The name is set before
    // Initialize, as Add does, so that GetUniqueName already answers "b".
    Saved& limited = W().CreateObject("limited").AddComponent<Saved>();
    limited.name = "b";
    Manager().Initialize(&limited, 50, true);
    EXPECT_TRUE(limited.loads.empty()) << "limitOnLoad";
}

TEST_F(SaveLoadManagerTest, ADestroyedObjectsRecordIsWrittenByLaterSaves) {
    // The object is destroyed before the first save, so the 7 found in the store can only have
    // been kept by the manager.
    Saved& a = Add("a", 7);
    W().Destroy(a.Object());
    Frames(1);
    ASSERT_TRUE(Manager().Save(3));
    EXPECT_EQ(Stored("gamedata:03:a"), R"({"value":7,"numbers":[0.5]})");
}

TEST_F(SaveLoadManagerTest, AfterDeletingTheActiveProfileASaveWritesOnlyItsTables) {
    Add("a", 1);
    ASSERT_TRUE(Manager().Save(1));
    // The later save makes 2 the active profile, and that makes the deletion below one of the
    // active profile.
    ASSERT_TRUE(Manager().Save(2));
    const std::uint64_t commits = store->Commits();
    Manager().DeleteProfile(2);
    EXPECT_EQ(store->Commits(), commits + 1) << "one batch of deletes";
    EXPECT_EQ(Stored("gamedata:02:a"), "");
    EXPECT_EQ(Stored("gamedata:02:key-references"), "");
    EXPECT_EQ(Stored("gamedata:01:a"), R"({"value":1,"numbers":[0.5]})") << "another profile stays";
    EXPECT_EQ(Manager().GetProfileInfo(2), nullptr);
    EXPECT_TRUE(Manager().GetStorage().empty());
    // The object of "a" is still alive, but the deletion emptied the list of registrations. The
    // save therefore succeeds with an empty key list, and an object has to be registered again to
    // be saved.
    ASSERT_TRUE(Manager().Save(2));
    EXPECT_EQ(Stored("gamedata:02:a"), "");
    EXPECT_EQ(Stored("gamedata:02:key-references"), R"({"keys":[]})");
}

TEST_F(SaveLoadManagerTest, TheLastSaveIsTheLatestDateAndTheFirstInTheTableOnATie) {
    EXPECT_EQ(Manager().GetLastSave(), -1);
    // The callback fails the test if it runs: with no save to load, LoadLast must return false
    // without calling it.
    EXPECT_FALSE(Manager().LoadLast([] { ADD_FAILURE() << "no load, no callback"; }));
    ASSERT_TRUE(Manager().Save(5));
    ASSERT_TRUE(Manager().Save(3)); // the same second
    // Profile 5 was saved first, yet 3 wins the tie, so the table is ordered by profile number and
    // not by the time of saving.
    EXPECT_EQ(Manager().GetLastSave(), 3);
    clock.now = clock.now.AddSeconds(1);
    // Profile 5 now carries 12:00:01 against 12:00:00 for profile 3, so the date decides before
    // the order in the table does.
    ASSERT_TRUE(Manager().Save(5));
    EXPECT_EQ(Manager().GetLastSave(), 5);
    bool called = false;
    EXPECT_TRUE(Manager().LoadLast([&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(SaveLoadManager::LoadedProfile, 5);
}

TEST_F(SaveLoadManagerTest, ARecordOfTheWrongTypeAbortsTheSaveAndWritesNothing) {
    // Registered ahead of the bad object, so a manager that wrote records one by one would already
    // have stored this one when the failure comes.
    Add("good", 1);
    Saved& bad = Add("bad", 2);
    // GetSaveData now returns a std::string where GetSaveDataType promises a SavedRecord.
    bad.wrongRecord = true;
    const std::uint64_t commits = store->Commits();
    EXPECT_FALSE(Manager().Save(1));
    // The message holds the type name as libstdc++ spells it, so the expected text depends on that
    // standard library.
    EXPECT_EQ(Logged(eng::LogLevel::Error, "Unable to serialize: std::__cxx11::basic_string"), 1);
    EXPECT_EQ(store->Commits(), commits);
    EXPECT_FALSE(store->HasKey("gamedata:profiles"));
    EXPECT_FALSE(store->HasKey("gamedata:01:good"));
}

TEST_F(SaveLoadManagerTest, AnObjectThatThrowsOnLoadIsResetAndTheOthersStillLoad) {
    Saved& a = Add("a", 1);
    Saved& b = Add("b", 2);
    ASSERT_TRUE(Manager().Save(1));
    // Both values are cleared, so the 2 found in `b` afterwards must come from the load.
    a.value = b.value = 0;
    // Neither the stored 1 nor the cleared 0, so -1 can only be the result of a reset.
    a.authored = -1;
    a.throwOnLoad = true;
    bool called = false;
    Manager().Load(1, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(a.value, -1);
    EXPECT_EQ(a.resets, 2) << "once by the load, once after the throw";
    EXPECT_EQ(b.value, 2);
    EXPECT_EQ(Logged(eng::LogLevel::Error, "cannot take it"), 1);
}

TEST_F(SaveLoadManagerTest, ChangingTheProfileTellsThePreviousAndTheNewOne) {
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    Manager().eventOnChangeProfile.Add([&](std::int32_t from, std::int32_t to) { changes.emplace_back(from, to); });
    Manager().SetCurrentProfile(4);
    // Setting the profile that is already current raises no event, hence two entries below and not
    // three. The first pair starts at 0, the profile before any change.
    Manager().SetCurrentProfile(4);
    ASSERT_TRUE(Manager().Save(7));
    EXPECT_EQ(changes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}, {4, 7}}));
}

TEST_F(SaveLoadManagerTest, WithoutAProviderNothingIsSavedAndALoadStillCompletes) {
    resources = std::make_unique<eng::ResourceLoader>("tests/framework/core/fixtures/none");
    // The World still points to the loader that the line above destroyed, so the new one has to be
    // set before anything asks for it. Add then makes the first use of the manager, after the
    // swap.
    W().SetService<eng::ResourceLoader>(resources.get());
    Saved& a = Add("a", 1);
    EXPECT_FALSE(Manager().Save(1));
    EXPECT_EQ(Logged(eng::LogLevel::Error, "profile 1 is not saved: there is no storage provider"), 1);
    bool called = false;
    Manager().Load(1, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(a.resets, 1);
    // One error comes from the refused save and the other from the load, which still resets the
    // object and calls back.
    EXPECT_EQ(log->Count(eng::LogLevel::Error), 2) << "one line each";
}

} // namespace
