/*
 * Checks the list a World keeps of transforms that changed, which several readers consume at their
 * own pace. A reader gets an id from AddReader, and a read hands it the transforms changed since
 * its last read, so the tests sometimes read once just to drain what set-up has listed. They cover
 * which changes are listed, how readers stay independent, how the list shrinks, and what
 * destruction removes.
 */
#include "engine/core/TransformChangeList.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Transform;
using eng::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

class TransformChangeListTest : public test::WorldFixture {
protected:
    eng::TransformChangeList& Changes() { return W().TransformChanges(); }
    Transform& Make(const char* name, Transform* parent = nullptr) {
        Transform& t = W().CreateObject(name).GetTransform();
        if (parent) t.SetParent(parent, false);
        return t;
    }
    /// The names of what `reader` reads now.
    std::vector<std::string> Read(int reader) {
        std::vector<std::string> names;
        Changes().Read(reader, [&](Transform& t) { names.push_back(t.Object().Name()); });
        return names;
    }
};

TEST_F(TransformChangeListTest, ListsEachChangedTransformOnceAndLeavesItsDescendantsOut) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Make("still");
    parent.SetPosition({1, 0, 0}); // made before any reader: not listed
    EXPECT_EQ(Changes().Size(), 0u);

    const int reader = Changes().AddReader();
    parent.SetPosition({2, 0, 0});
    // Two changes to the same transform before a read make one entry. The child moves in the world
    // with its parent but is not listed, so a reader has to work out descendants itself.
    parent.SetRotation(eng::Quaternion::AngleAxis(30.0f, Vector3::up));
    EXPECT_THAT(Read(reader), ElementsAre("parent"));
    EXPECT_THAT(Read(reader), IsEmpty());

    child.SetLocalPosition({0, 1, 0});
    parent.SetLocalScale({2, 2, 2});
    // While the reader reads, a transform below a changed one can tell that the changed one is in the batch.
    std::vector<std::string> underChanged;
    Changes().Read(reader, [&](Transform& t) {
        // The null test keeps parent itself, which has no parent, out of IsUnread. The child was
        // changed first, yet its parent still counts as unread while the batch is being handed
        // out.
        if (t.Parent() && Changes().IsUnread(reader, *t.Parent())) underChanged.push_back(t.Object().Name());
    });
    EXPECT_THAT(underChanged, ElementsAre("child"));
    EXPECT_FALSE(Changes().IsUnread(reader, parent));
    Changes().RemoveReader(reader);
}

TEST_F(TransformChangeListTest, EveryWayOfChangingATransformListsIt) {
    Transform& other = Make("other");
    other.SetPosition({0, 3, 0});
    const int reader = Changes().AddReader();
    const std::vector<std::pair<const char*, std::function<void(Transform&)>>> changes = {
        {"SetLocalPosition",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         }},
        {"SetLocalRotation", [](Transform& t) { t.SetLocalRotation(eng::Quaternion::AngleAxis(10, Vector3::up)); }},
        {"SetLocalScale",
         [](Transform& t) {
             t.SetLocalScale({2, 2, 2});
         }},
        {"SetLocalEulerAngles",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 20, 0});
         }},
        {"SetPosition",
         [](Transform& t) {
             t.SetPosition({4, 5, 6});
         }},
        {"SetRotation", [](Transform& t) { t.SetRotation(eng::Quaternion::AngleAxis(40, Vector3::right)); }},
        {"SetEulerAngles",
         [](Transform& t) {
             t.SetEulerAngles({10, 0, 0});
         }},
        {"SetPositionAndRotation",
         [](Transform& t) {
             t.SetPositionAndRotation({1, 1, 1}, {0, 0, 0, 1});
         }},
        {"SetForward",
         [](Transform& t) {
             t.SetForward({1, 0, 0});
         }},
        {"LookAt",
         [](Transform& t) {
             t.LookAt({0, 0, 10});
         }},
        {"Translate",
         [](Transform& t) {
             t.Translate({0, 0, 1});
         }},
        {"Rotate by Euler angles",
         [](Transform& t) {
             t.Rotate({0, 15, 0});
         }},
        {"Rotate about an axis", [](Transform& t) { t.Rotate(Vector3::up, 15.0f); }},
        {"RotateAround",
         [](Transform& t) {
             t.RotateAround({5, 0, 0}, Vector3::up, 90.0f);
         }},
        {"SetParent", [&other](Transform& t) { t.SetParent(&other); }},
        {"SetParent to the root", [](Transform& t) { t.SetParent(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        Transform& t = Make(what);
        // Parented first so that moving to the root is a real change. The text is compared as
        // std::string because == on two char pointers would compare addresses.
        if (std::string(what) == "SetParent to the root") t.SetParent(&other);
        // Drains what creating and parenting have listed, so the next read shows the effect of
        // change alone.
        Read(reader);
        change(t);
        // One element even for calls that set two values, such as SetPositionAndRotation, and no
        // entry for other when it gains a child.
        EXPECT_THAT(Read(reader), ElementsAre(what)) << what;
    }
    Changes().RemoveReader(reader);
}

TEST_F(TransformChangeListTest, ReadersSeeEveryChangeWhateverTheOthersRead) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    const int first = Changes().AddReader();
    const int second = Changes().AddReader();
    a.SetPosition({1, 0, 0});
    EXPECT_THAT(Read(first), ElementsAre("a"));
    a.SetPosition({2, 0, 0}); // read by the first already: listed again, once for the second
    b.SetPosition({1, 0, 0});
    EXPECT_THAT(Read(first), ElementsAre("a", "b"));
    EXPECT_THAT(Read(second), ElementsAre("a", "b"));
    EXPECT_EQ(Changes().Size(), 0u) << "read by both, the list is empty";

    // A reader that reads rarely keeps what it has not read while the other reads after every change.
    Transform& c = Make("c");
    // Even i moves c and odd i moves a, so c comes before a both at the first moves (0 and 1) and
    // at the last (998 and 999). The second reader, which reads nothing here, gets the 1000 moves
    // as two entries.
    for (int i = 0; i < 1000; ++i) {
        (i % 2 ? a : c).SetPosition({static_cast<float>(i), 0, 0});
        Read(first);
    }
    EXPECT_LT(Changes().Size(), 200u) << "holes are closed as they pile up";
    EXPECT_THAT(Read(second), ElementsAre("c", "a"));

    // A late reader starts from now.
    b.SetPosition({5, 0, 0});
    const int late = Changes().AddReader();
    EXPECT_THAT(Read(late), IsEmpty());
    EXPECT_THAT(Read(first), ElementsAre("b"));
    Changes().RemoveReader(first);
    // The second reader has not read b's last move; removing it must let that entry go, or the
    // size below would not be zero.
    Changes().RemoveReader(second);
    Changes().RemoveReader(late);
    EXPECT_EQ(Changes().Size(), 0u);
    a.SetPosition({0, 0, 0});
    EXPECT_EQ(Changes().Size(), 0u) << "nothing is listed without a reader";
}

TEST_F(TransformChangeListTest, DestroyedTransformsLeaveTheList) {
    const int reader = Changes().AddReader();
    Transform& gone = Make("gone");
    Transform& below = Make("below", &gone);
    Transform& later = Make("later");
    Transform& kept = Make("kept");
    Read(reader);
    gone.SetPosition({1, 0, 0});
    below.SetPosition({1, 0, 0});
    later.SetPosition({1, 0, 0});
    kept.SetPosition({1, 0, 0});
    // below has an entry of its own, and it must go together with its parent's.
    W().DestroyImmediate(gone.Object());
    W().Destroy(later.Object()); // freed at the end of the frame
    EXPECT_THAT(Read(reader), ElementsAre("later", "kept"));
    // Listed again after being read, so that an entry is pending when the frame frees the object;
    // otherwise the empty read would prove nothing.
    later.SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_THAT(Read(reader), IsEmpty());
    Changes().RemoveReader(reader);
}

} // namespace
