/*
 * Checks where the on-screen stick comes from, when it is shown and who gets its direction. The
 * tests load scenes from JSON objects, take the manager from its singleton and follow the stick it
 * holds. A template named in the general settings wins over the default one. Manager and stick
 * stay the same objects across scene loads, while the presence of a player, and later whether that
 * player is controllable, switches the stick's object on or off.
 */
#include "tests/framework/core/InputFixture.h"

#include "framework/core/HookPlayer.h"
#include "framework/core/TouchStick.h"
#include "framework/core/TouchStickManager.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Core::TouchStick;
using Tavrin::Core::TouchStickManager;

/// Stands in for the player character: the manager asks it only whether it may be steered.
struct Player {
    bool controllable = true;
    bool IsControllable() const { return controllable; }
};

// These are bare JSON objects for the scene's object list, so a test can append further ones after
// a comma.
constexpr const char* WITH_PLAYER = R"({"id": "p", "name": "Player", "components": [{"type": "HookPlayer"}]})";
constexpr const char* WITHOUT_PLAYER = R"({"id": "e", "name": "Empty"})";

class TouchStickManagerTest : public test::InputFixture {
protected:
    /// Names of the objects drawn on the screen now.
    std::vector<std::string> Drawn() {
        // The names come in drawing order, so comparing the whole list checks the order as well as
        // what is visible.
        std::vector<std::string> names;
        for (const eng::UiDrawItem& item : eng::UiDrawOrder(W()))
            names.push_back(item.object->Name());
        return names;
    }
};

TEST_F(TouchStickManagerTest, MakesTheStickFromTheDefaultTemplateAndKeepsIt) {
    ASSERT_TRUE(LoadScene("First", WITH_PLAYER));
    TouchStickManager* manager = TouchStickManager::Instance();
    ASSERT_NE(manager, nullptr);
    TouchStick* stick = manager->touchStick.Get();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->Object().Path(), "Tavrin.Core.TouchStickManager(singleton)/TouchStick/Stick");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"TouchStick", "Stick", "Knob"}));

    // The manager and its stick outlive the scene; a scene without a player hides the stick, one with shows it.
    ASSERT_TRUE(LoadScene("Second", WITHOUT_PLAYER));
    ASSERT_EQ(TouchStickManager::Instance(), manager);
    EXPECT_EQ(manager->touchStick.Get(), stick);
    EXPECT_FALSE(stick->Object().ActiveSelf());
    // Only the Stick object is switched off. Its parent, TouchStick, stays active and is still
    // drawn, while the knob disappears along with the stick.
    EXPECT_TRUE(Drawn() == (std::vector<std::string>{"TouchStick"}));
    ASSERT_TRUE(LoadScene("Third", WITH_PLAYER));
    EXPECT_TRUE(stick->Object().ActiveSelf());
}

TEST_F(TouchStickManagerTest, GivesTheDirectionOnlyToAControllablePlayer) {
    ASSERT_TRUE(LoadScene("Level", WITH_PLAYER));
    TouchStickManager& manager = *TouchStickManager::Instance();
    TouchStick& stick = *manager.touchStick.Get();
    stick.SetDirection({0.25f, -0.5f});

    Player player;
    EXPECT_EQ(manager.GetDirection(player), (eng::Vector2{0.25f, -0.5f}));
    EXPECT_TRUE(stick.Object().ActiveSelf());

    player.controllable = false;
    // Asking on behalf of a player who may not be steered has side effects: it hides the stick and
    // clears its direction.
    EXPECT_EQ(manager.GetDirection(player), eng::Vector2::zero);
    EXPECT_FALSE(stick.Object().ActiveSelf()) << "hidden";
    EXPECT_EQ(stick.direction, eng::Vector3::zero) << "and let go";

    player.controllable = true;
    // The old (0.25, -0.5) does not come back, because the refused call above cleared it; the
    // player has to push the stick anew.
    EXPECT_EQ(manager.GetDirection(player), eng::Vector2::zero);
    EXPECT_TRUE(stick.Object().ActiveSelf()) << "shown again";
}

TEST_F(TouchStickManagerTest, TheGeneralSettingsTemplateComesFirst) {
    // Both files are written before the load, so they are in place whenever the manager looks for
    // its template.
    Write("res/Tavrin/Databases/DatabaseGeneral.json", R"({"templateTouchstick": {"template": "Custom/Stick"}})");
    Write("res/Custom/Stick.json", R"({"objects": [{"id": "c", "name": "CustomStick", "components": [
        {"type": "UiRect"}, {"type": "Canvas"}], "children": [{"id": "s", "name": "Pad", "components": [
        {"type": "UiRect"}, {"type": "Image", "id": "img"}, {"type": "TouchStick", "jsContainer": {"ref": "img"}}]}]}]})");
    ASSERT_TRUE(LoadScene("Level", WITH_PLAYER));
    TouchStick* stick = TouchStickManager::Instance()->touchStick.Get();
    ASSERT_NE(stick, nullptr);
    // The stick is found by its component, not taken from the template's root: CustomStick only
    // carries the canvas, and its child Pad has the TouchStick.
    EXPECT_EQ(stick->Object().Name(), "Pad");
}

TEST_F(TouchStickManagerTest, AManagerPlacedInASceneSetsItselfUp) {
    ASSERT_TRUE(
        LoadScene("Placed", std::string(WITH_PLAYER) +
                                R"(, {"id": "m", "name": "Sticks", "components": [{"type": "TouchStickManager"}]})"));
    TouchStickManager* manager = TouchStickManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The name proves that the placed manager became the instance; one made on demand would be
    // named after its type, with "(singleton)" at the end.
    EXPECT_EQ(manager->Object().Name(), "Sticks");
    ASSERT_NE(manager->touchStick.Get(), nullptr);
    EXPECT_TRUE(manager->touchStick->Object().ActiveInHierarchy());

    ASSERT_TRUE(LoadScene("Next", WITHOUT_PLAYER));
    EXPECT_EQ(TouchStickManager::Instance(), manager) << "kept across the load";
    EXPECT_FALSE(manager->touchStick->Object().ActiveSelf());
}

} // namespace
