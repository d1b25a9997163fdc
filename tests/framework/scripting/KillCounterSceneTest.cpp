// content/scenes/KillCounter.json: three "enemy-shot" events a quarter second apart, a trigger that counts them
// into a local variable with the math action, a text that shows the count and a condition that sees the third.
#include "framework/core/RegisterEventTypes.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KillCounterSceneTest : public test::WorldFixture {
protected:
    KillCounterSceneTest() {
        Tavrin::RegisterScriptingTypes();
        Tavrin::RegisterEventTypes();
    }

    eng::ResourceLoader resources{"content"};
};

TEST_F(KillCounterSceneTest, PassesTheChecker) {
    for (const eng::LoadError& e : eng::CheckFile("content/scenes/KillCounter.json", resources))
        ADD_FAILURE() << e.ToString();
}

TEST_F(KillCounterSceneTest, EachKillIsCountedAndShown) {
    eng::SceneManager scenes(W(), resources);
    W().SetService<eng::SceneManager>(&scenes);
    W().SetService<eng::ResourceLoader>(&resources);
    eng::LogCapture capture(W().GetLog());
    // Shared with the listener, which the World's teardown still calls when the counter goes away.
    auto shown = std::make_shared<std::vector<std::string>>();
    W().Events().uiTextChanged.Add([shown](eng::Component&, std::string_view text) { shown->emplace_back(text); });

    ASSERT_TRUE(scenes.LoadScene("KillCounter"));
    const eng::SceneObject* tally = W().FindObject("Tally");
    ASSERT_NE(tally, nullptr);
    const auto kills = [&] { return Tavrin::Variables::VariablesManager::GetLocal(tally, "kills").ToText(); };
    Frames(20); // past the first kill (a quarter second in), before the second
    EXPECT_EQ(kills(), "1");
    EXPECT_FALSE(capture.Contains(eng::LogLevel::Info, "all three down"));
    Frames(40);

    W().SetService<eng::SceneManager>(nullptr);
    W().SetService<eng::ResourceLoader>(nullptr);
    EXPECT_EQ(kills(), "3");
    EXPECT_EQ(*shown, (std::vector<std::string>{"KILLS 0", "KILLS 1", "KILLS 2", "KILLS 3"}));
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "all three down");
}

} // namespace
