/*
 * Saves slot 1, changes the objects, loads the slot and checks which changes are undone. Make
 * gives a component the fixed gid it is saved under, and the fixture supplies the save manager,
 * the scenes and the log. The last test does the same across a scene change, where the load takes
 * several frames and reports through a callback.
 */
#include "framework/scripting/RememberActive.h"
#include "framework/scripting/RememberTransform.h"

#include "engine/core/Transform.h"

#include "tests/framework/scripting/SaveGameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavrin::Core::RememberActive;
using Tavrin::Core::RememberTransform;

class RememberTest : public test::SaveGameFixture {
protected:
    RememberTest() : SaveGameFixture("saves-flat") {}

    template <class R> R& Make(const std::string& name, const std::string& gid) {
        R& r = W().CreateObject(name).AddComponent<R>();
        r.gid = gid;
        return r;
    }
};

TEST_F(RememberTest, AnObjectSavedInactiveComesBackInactiveAndResetsToHowItWasMade) {
    RememberActive& saved = Make<RememberActive>("saved", "r-saved");
    Frames(1);
    saved.Object().SetActive(false);
    EXPECT_EQ(saved.state, RememberActive::State::Inactive);
    ASSERT_TRUE(Manager().Save(1));
    // Undone before the load, so that the inactive state found afterwards must come from the
    // record.
    saved.Object().SetActive(true);
    // Created after the save, so slot 1 holds nothing for it.
    RememberActive& later = Make<RememberActive>("later", "r-later"); // made active, never saved
    Frames(1);
    later.Object().SetActive(false);
    Manager().Load(1);
    EXPECT_FALSE(saved.Object().ActiveSelf());
    EXPECT_EQ(saved.state, RememberActive::State::Inactive);
    EXPECT_TRUE(later.Object().ActiveSelf()) << "no record: back to how it was made";
}

TEST_F(RememberTest, OnlyWhatATransformRemembersIsRestored) {
    RememberTransform& r = Make<RememberTransform>("crate", "r-pose");
    r.rememberPosition = false;
    r.rememberScale = false;
    eng::Transform& t = r.Object().GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetRotation(eng::Quaternion::Euler(0, 45, 0));
    t.SetLocalScale({2, 2, 2});
    // Read back from the transform, so the exact comparison below is not upset by rounding.
    const eng::Quaternion saved = t.Rotation();
    Frames(1);
    ASSERT_TRUE(Manager().Save(1));
    t.SetPosition({9, 9, 9});
    t.SetRotation(eng::Quaternion::Euler(0, 0, 0));
    t.SetLocalScale({5, 5, 5});
    Manager().Load(1);
    EXPECT_EQ(t.Rotation(), saved);
    EXPECT_EQ(t.Position(), (eng::Vector3{9, 9, 9}));
    EXPECT_EQ(t.LocalScale(), (eng::Vector3{5, 5, 5}));
    // The record carries the scale although rememberScale is off: the flags decide what a load
    // applies, not what is saved.
    EXPECT_EQ(Logged(eng::LogLevel::Info, "Saving data: (2, 2, 2)"), 1);
    EXPECT_EQ(Logged(eng::LogLevel::Info, "On Load Memory Transform: (2, 2, 2)"), 1);
}

TEST_F(RememberTest, RecordsOfAnotherKindOrForADestroyedComponentAreIgnored) {
    RememberActive& r = Make<RememberActive>("r", "r-kind");
    // OnLoad takes a std::any; one holding another type and an empty one both have to leave the
    // object active.
    r.OnLoad(RememberTransform::Memory{});
    r.OnLoad(std::any());
    EXPECT_TRUE(r.Object().ActiveSelf());
    // Marks the object without freeing it yet, so `r` can still be called as long as no frame
    // runs.
    W().Destroy(r.Object());
    r.OnLoad(RememberActive::Memory{RememberActive::State::Inactive});
    EXPECT_TRUE(r.Object().ActiveSelf()) << "marked destroyed, freed at the frame's end";
}

class RememberSceneTest : public test::SaveGameFixture {};

TEST_F(RememberSceneTest, AnObjectDestroyedBeforeTheSaveIsDestroyedAgainWhenItsSceneComesBack) {
    ASSERT_TRUE(Scenes().LoadScene("SaveMain"));
    StartManagers();
    Frames(1);
    W().Destroy(Find("Lid"));
    // Lets the destruction happen before the save, so the slot records Lid as gone.
    Frames(1);
    ASSERT_TRUE(Manager().Save(1));
    ASSERT_TRUE(Scenes().LoadScene("Elsewhere"));
    bool done = false;
    Manager().Load(1, [&] { done = true; });
    // Waits up to five frames for the callback, which writes to the local `done`.
    for (int i = 0; i < 5 && !done; ++i)
        Frames(1);
    ASSERT_TRUE(done);
    Frames(1); // the destroy lands at the frame's end
    EXPECT_EQ(W().FindObject("Lid"), nullptr);
    // Crate shows that the scene really is back, so Lid is not missing merely because nothing was
    // loaded.
    EXPECT_NE(W().FindObject("Crate"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
