/*
 * Loads the shipped messages demo and its templates as a player would get them. One test runs the
 * content checker over the files; the other loads the scene, lets its messages appear and switches
 * language, comparing a localized title with a message already on screen. The scene manager is
 * local to that test and is lent to the World as a service.
 */
#include "tests/framework/messages/MessagesFixture.h"

#include "framework/messages/SimpleMessageManager.h"

#include "framework/localization/LocalizationManager.h"

#include "engine/camera/CameraTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Localization::LanguageCode;
using Tavrin::Localization::LocalizationManager;

class MessagesDemoSceneTest : public test::MessagesFixture {
protected:
    MessagesDemoSceneTest() {
        // Registered before either test reads a file, so the engine's component types are known to
        // the checker and the loader.
        eng::RegisterEngineTypes();
        eng::RegisterCameraTypes();
        eng::RegisterGraphicsTypes();
        // Destroyed immediately, not at the end of a frame, so the scene never loads beside a
        // second main camera. The fixture's camera pointer must not be used in these tests.
        W().DestroyImmediate(camera->Object()); // the scene brings its own
    }
};

TEST_F(MessagesDemoSceneTest, TheSceneAndBothTemplatesPassTheChecker) {
    for (const char* file : {"content/scenes/MessagesDemo.json", "content/res/Tavrin/Messages/SimpleMessage.json",
                             "content/res/Tavrin/Messages/FloatingMessage.json"})
        for (const eng::LoadError& e : eng::CheckFile(file, resources))
            ADD_FAILURE() << e.ToString();
}

TEST_F(MessagesDemoSceneTest, BothMessagesShowAndTheLocalisedTitleFollowsTheLanguage) {
    eng::SceneManager scenes(W(), resources);
    W().SetService<eng::SceneManager>(&scenes);
    ASSERT_TRUE(scenes.LoadScene("MessagesDemo"));
    const eng::Text* title = W().FindObject("Title")->GetComponent<eng::Text>();
    EXPECT_EQ(title->text, "MESSAGES");
    // Half a second, in which the scene shows its panel message and the girl's label.
    Frames(30);
    const auto* manager = Tavrin::Messages::SimpleMessageManager::Instance();
    ASSERT_NE(manager->text.Get(), nullptr);
    EXPECT_EQ(manager->text->text, "The zombie is after the girl. Stop it!");
    const eng::SceneObject* label = W().FindObject("FloatingMessage");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTransform().Parent()->Object().Name(), "Girl");
    EXPECT_EQ(label->GetComponentInChildren<eng::Text>()->text, "Help!");

    LocalizationManager::Instance()->ChangeLanguage(LanguageCode::Russian);
    EXPECT_EQ(title->text, "СООБЩЕНИЯ") << "at once";
    LocalizationManager::Instance()->ChangeLanguage(LanguageCode::Greek);
    EXPECT_EQ(title->text, "ΜΗΝΎΜΑΤΑ");
    EXPECT_EQ(manager->text->text, "The zombie is after the girl. Stop it!") << "a message keeps the text it showed";
    // The service points at a local object, so it is taken away before that object goes out of
    // scope.
    W().SetService<eng::SceneManager>(nullptr);
    // The capture began in the fixture's constructor, so these counts cover the load and both
    // language changes as well.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

} // namespace
