#include "app/TraceWriter.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

/// Runs whatever the test gives it in its update.
class Script : public eng::Behavior {
public:
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class TraceWriterTest : public test::WorldFixture {
protected:
    TraceWriterTest() : trace(out) {}

    Lines TakeLines() {
        Lines lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        out.str("");
        return lines;
    }

    std::ostringstream out;
    app::TraceWriter trace;
};

TEST_F(TraceWriterTest, WritesWhatHappensInOrderWithFramesAndPaths) {
    eng::SceneObject& zombies = W().CreateObject("Zombies"); // before attaching: not traced
    eng::SceneObject& body = W().CreateObject("Body");
    body.GetTransform().SetParent(&zombies.GetTransform());
    int created = 0;
    W().GetObservers().created = [&](eng::SceneObject&) { ++created; };
    trace.Attach(W());

    W().GetLog().Info("loaded");
    auto& script = W().CreateObject("Driver").AddComponent<Script>();
    script.onUpdate = [&] {
        if (W().GetTime().frameCount != 2) return;
        body.SetActive(false);
        W().SetTimeScale(0.2f);
        W().Destroy(body);
        W().GetLog().Warning("slow");
    };
    Frames(3);
    W().GetLog().Error("bad \"bytes\" \xff");
    EXPECT_EQ(TakeLines(),
              (Lines{
                  R"({"frame":0,"kind":"log","level":"info","text":"loaded"})",
                  R"({"frame":0,"kind":"create","object":"Driver"})",
                  R"({"frame":2,"kind":"active","object":"Zombies/Body","active":false})",
                  R"({"frame":2,"kind":"timescale","value":0.2})",
                  R"({"frame":2,"kind":"destroy","object":"Zombies/Body"})",
                  R"({"frame":2,"kind":"log","level":"warning","text":"slow"})",
                  // Bytes that are no UTF-8 become U+FFFD, so the line stays valid JSON.
                  "{\"frame\":3,\"kind\":\"log\",\"level\":\"error\",\"text\":\"bad \\\"bytes\\\" \xEF\xBF\xBD\"}",
              }));
    EXPECT_EQ(created, 1) << "the observer set before attaching is still called";

    trace.Detach();
    W().CreateObject("Later");
    W().GetLog().Info("unseen");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(created, 2) << "detaching puts the earlier observer back";
}

TEST_F(TraceWriterTest, LaterKindsWriteTheirFieldsInOrderWithShortFloats) {
    trace.Attach(W());
    Frames(9);
    Json fields;
    fields["name"] = "shot";
    fields["value"] = 0.1f;
    fields["fov"] = Json::array({60.0f, 12.5f, 1.0 / 3.0});
    fields["count"] = 3;
    fields["none"] = std::numeric_limits<double>::infinity();
    trace.Write("event", fields);
    trace.Write("tick", nullptr);
    EXPECT_EQ(
        TakeLines(),
        (Lines{
            R"({"frame":9,"kind":"event","name":"shot","value":0.1,"fov":[60,12.5,0.33333334],"count":3,"none":null})",
            R"({"frame":9,"kind":"tick"})"}));
}

TEST_F(TraceWriterTest, PreferenceWrites) {
    auto prefs = eng::PreferenceStore::InMemory(W().GetLog());
    trace.Attach(W());
    trace.Attach(*prefs);
    Frames(4);
    prefs->SetInt("total-ammo", 49);
    prefs->SetFloat("sensitivity", 0.3f);
    EXPECT_EQ(TakeLines(), (Lines{R"({"frame":4,"kind":"pref","key":"total-ammo","value":"49"})",
                                  R"({"frame":4,"kind":"pref","key":"sensitivity","value":"0.3"})"}));
    trace.Detach();
    prefs->SetInt("total-ammo", 48);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(TraceWriterTest, SceneLoadsAndUnloads) {
    namespace fs = std::filesystem;
    const fs::path content = fs::temp_directory_path() / "trace-writer-scenes";
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    for (const char* name : {"Menu", "Range"})
        std::ofstream(content / "scenes" / (std::string(name) + ".json")) << R"({"objects":[{"id":"a","name":"A"}]})";
    {
        eng::ResourceLoader resources(content);
        eng::SceneManager scenes(W(), resources);
        trace.Attach(W());
        trace.Attach(scenes);
        ASSERT_TRUE(scenes.LoadScene("Menu"));
        ASSERT_TRUE(scenes.LoadScene("Range", eng::LoadSceneMode::Additive));
        Frames(12);
        ASSERT_TRUE(scenes.LoadScene("Range"));
        trace.Detach();
    }
    fs::remove_all(content);
    EXPECT_EQ(TakeLines(), (Lines{
                               R"({"frame":0,"kind":"scene","op":"load","name":"Menu","mode":"single"})",
                               R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"additive"})",
                               R"({"frame":12,"kind":"scene","op":"unload","name":"Menu"})",
                               R"({"frame":12,"kind":"scene","op":"unload","name":"Range"})",
                               R"({"frame":12,"kind":"scene","op":"load","name":"Range","mode":"single"})",
                           }));
}

} // namespace
