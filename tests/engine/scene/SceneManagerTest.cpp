/*
 * Drives a scene manager against a live world and small JSON scene files on disk, and checks what
 * ends up loaded, in which order it is reported and what a refused request leaves behind. The
 * fixture writes the files, and its listeners turn the manager's load and unload notifications
 * into strings in one shared list, which the tests compare as a whole. A load asked for between
 * frames is applied before the call returns. One asked for inside a frame, or while another load
 * is being applied, waits for a frame's end, so those tests step the world with Frames and look
 * again. Scripts on an object kept across loads watch the world from inside a frame.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::LoadSceneMode;
using eng::LogLevel;
using eng::Scene;
using eng::SceneObject;

/// Runs whatever the test gives it in the update and late-update phases.
class Script : public eng::Behavior {
public:
    void OnUpdate() override {
        // Counted before the callback runs, so a callback already sees the current frame included.
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override {
        if (onLate) onLate();
    }
    void OnDestroyed() override { destroyed = true; }
    int updates = 0;
    bool destroyed = false;
    // Either may stay empty. The hooks test them first because calling an empty std::function
    // throws.
    std::function<void()> onUpdate, onLate;
};

/// Put on every root of the test scenes: reports its hooks where the notifications go.
class Marker : public eng::Behavior {
public:
    // Static because the scene loader creates the markers from JSON, where a test has no way to
    // pass them a pointer. While it is null the hooks record nothing.
    static inline std::vector<std::string>* journal = nullptr;
    void OnCreated() override { Note("created"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* hook) {
        // Gives entries such as "MenuRoot destroyed", in the same plain form as "unload Menu", so
        // both kinds can share one list.
        if (journal) journal->push_back(Name() + " " + hook);
    }
};

/// Scene files written into a fresh content folder per test.
class SceneManagerTest : public test::WorldFixture {
protected:
    // The initialisers lean on the declaration order of the members: content first, then resources
    // built from it, then the manager built from resources. The folder name joins process id and
    // test name, so tests running in parallel processes don't delete each other's files.
    SceneManagerTest()
        : content(fs::temp_directory_path() / ("scenemgr-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          resources(content), manager(W(), resources) {
        // The fixture is built anew for each test, so this registration is repeated within one
        // process. It has to come before the first load, as the scene files name the type
        // "SceneMgrMarker".
        eng::TypeRegistry::Instance().Register<Marker, eng::Behavior>("SceneMgrMarker", "test");
        fs::remove_all(content); // left over by a run that crashed
        fs::create_directories(content / "scenes");
        WriteScene("Menu", {"MenuRoot"});
        WriteScene("Hud", {"HudRoot", "HudExtra"});
        WriteScene("Range", {"RangeRoot"});
        // Entries read "load Menu single" or "load Hud additive". Tests that count on an empty
        // list clear it after their own setup loads.
        manager.sceneLoaded.Add([this](Scene& s, LoadSceneMode m) {
            events.push_back("load " + s.Name() + " " + std::string(eng::LoadSceneModeName(m)));
        });
        manager.sceneUnloaded.Add([this](Scene& s) { events.push_back("unload " + s.Name()); });
    }
    ~SceneManagerTest() override { fs::remove_all(content); }

    /// Marker hooks and notifications in one list.
    void Journal() {
        // Drops what the setup loads left, so the list starts with the step under test.
        events.clear();
        Marker::journal = &events;
    }
    // The markers can outlive this fixture's members, since the world comes from the base class.
    // Without the reset, a marker destroyed later would append to a vector that is already gone.
    void TearDown() override { Marker::journal = nullptr; }

    /// A scene file with one root object per name.
    static std::string SceneText(const std::vector<std::string>& roots) {
        std::string text = R"({"objects": [)";
        // For {"A", "B"} this gives two objects with ids A and B, separated by ", ". Names go in
        // unescaped, so they must not hold quotes or backslashes.
        for (std::size_t i = 0; i < roots.size(); ++i)
            text += (i ? ", " : "") + std::string(R"({"id": ")") + roots[i] +
                    R"(", "components": [{"type": "SceneMgrMarker"}]})";
        return text + "]}";
    }
    /// Two faults: an unknown component type and a parent that does not exist.
    static std::string BrokenText() {
        return R"({"objects": [{"id": "a", "components": [{"type": "NoSuchType"}]},
                               {"id": "b", "parent": "nowhere"}]})";
    }

    void WriteFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a following load reads it.
        std::ofstream(file) << text;
    }
    void WriteScene(const std::string& name, const std::vector<std::string>& roots) {
        WriteFile(content / "scenes" / (name + ".json"), SceneText(roots));
    }

    /// A root of the active scene, kept across loads, with a script on it.
    Script& KeptScript() {
        // Needs an active scene, so tests load one before calling this.
        SceneObject& o = W().CreateObject("Kept");
        W().KeepAcrossLoads(o);
        return o.AddComponent<Script>();
    }

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        // Keeps the order of the world's own list. The tests compare it exactly, as in {"Menu",
        // "Hud"} after Hud was added to Menu.
        for (auto& s : W().Scenes())
            out.push_back(s->Name());
        return out;
    }

    fs::path content;
    eng::ResourceLoader resources;
    eng::SceneManager manager;
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, SingleReplacesEveryLoadedSceneAndKeptObjectsRunOn) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    Script& kept = KeptScript();
    ASSERT_TRUE(manager.LoadScene("Hud", LoadSceneMode::Additive));
    Frames(2);
    SceneObject* menuRoot = W().FindObject("MenuRoot");
    ASSERT_NE(menuRoot, nullptr);
    // The raw pointer must not be used once the scene is replaced. The Ref can still be asked, and
    // turns false when its object is destroyed.
    eng::Ref<SceneObject> menuRef(menuRoot);

    ASSERT_TRUE(manager.LoadScene("Range"));
    // Both old scenes are reported as unloaded, in the order they were loaded, before the new one
    // is reported as loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"load Menu single", "load Hud additive", "unload Menu", "unload Hud",
                                                "load Range single"}));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Range"}));
    EXPECT_EQ(manager.ActiveSceneName(), "Range");
    EXPECT_EQ(manager.ActiveScene(), manager.GetSceneByName("Range"));
    EXPECT_EQ(manager.ActiveScene()->Path(), (content / "scenes" / "Range.json").generic_string());
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(W().FindObject("HudRoot"), nullptr);
    ASSERT_NE(W().FindObject("RangeRoot"), nullptr);
    EXPECT_EQ(W().FindObject("RangeRoot")->GetScene(), manager.ActiveScene());

    EXPECT_FALSE(kept.destroyed);
    // Comparing addresses shows that the very same object came through, not a copy of it.
    EXPECT_EQ(W().FindObject("Kept"), &kept.Object());
    int before = kept.updates;
    Frames(3);
    EXPECT_EQ(kept.updates, before + 3);
}

TEST_F(SceneManagerTest, NotificationsFollowTheHooksOfTheirScene) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    ASSERT_TRUE(manager.LoadScene("Hud", LoadSceneMode::Additive));
    // Started only after the setup loads, so the list holds no "created" entries for Menu and Hud.
    Journal();
    ASSERT_TRUE(manager.LoadScene("Range"));
    // Scene by scene, the roots' destroyed hooks come before that scene's unload notification, and
    // RangeRoot is created before its load is announced. A listener for sceneLoaded can therefore
    // rely on the scene's objects having had their created hook.
    EXPECT_EQ(events,
              (std::vector<std::string>{"MenuRoot destroyed", "unload Menu", "HudRoot destroyed", "HudExtra destroyed",
                                        "unload Hud", "RangeRoot created", "load Range single"}));
}

TEST_F(SceneManagerTest, AdditiveLeavesTheActiveSceneAndUnloadsOnRequest) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    ASSERT_TRUE(manager.LoadScene("Hud", LoadSceneMode::Additive));
    EXPECT_EQ(manager.ActiveSceneName(), "Menu");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu", "Hud"}));
    ASSERT_NE(W().FindObject("HudExtra"), nullptr);
    EXPECT_EQ(W().FindObject("HudExtra")->GetScene(), manager.GetSceneByName("Hud"));

    eng::LogCapture log(W().GetLog());
    EXPECT_TRUE(manager.UnloadScene("Hud"));
    EXPECT_EQ(W().FindObject("HudRoot"), nullptr);
    EXPECT_EQ(manager.GetSceneByName("Hud"), nullptr);
    EXPECT_FALSE(manager.UnloadScene("Hud"));
    EXPECT_FALSE(manager.UnloadScene("Menu")); // the only one left
    // Two refusals, two errors: Hud is no longer loaded, and Menu is the last scene. The
    // successful unload before them logs no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(events.back(), "unload Hud");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
}

// Follows one kept script through four frames. In frame 2 it asks for Range and Hud, yet its
// update and late update still see Menu. Both loads are applied after that, giving "loaded" twice,
// and frames 3 and 4 see Range and Hud. The unload asked for in frame 4 likewise shows only after
// that frame's late update.
TEST_F(SceneManagerTest, ChangesRequestedDuringAFrameTakeEffectAtItsEnd) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    Script& kept = KeptScript();
    std::vector<std::string> seen;
    // Records a phase with the roots found at that moment, for example "late range hud". The
    // callbacks hold references to locals of this test, so no frame may run after its body
    // returns.
    auto look = [&](const char* phase) {
        seen.push_back(std::string(phase) + (W().FindObject("MenuRoot") ? " menu" : "") +
                       (W().FindObject("RangeRoot") ? " range" : "") + (W().FindObject("HudRoot") ? " hud" : ""));
    };
    kept.onUpdate = [&] {
        if (W().GetTime().frameCount == 2) {
            // True here means the request was accepted. The scene itself arrives at the frame's
            // end.
            EXPECT_TRUE(manager.LoadScene("Range"));
            EXPECT_TRUE(manager.LoadScene("Hud", LoadSceneMode::Additive));
        }
        if (W().GetTime().frameCount == 4) {
            EXPECT_TRUE(manager.UnloadScene("Hud"));
        }
        look("update");
    };
    kept.onLate = [&] { look("late"); };
    manager.sceneLoaded.Add([&](Scene&, LoadSceneMode) { seen.push_back("loaded"); });

    Frames(1);
    EXPECT_EQ(manager.ActiveSceneName(), "Menu");
    Frames(1);
    EXPECT_EQ(manager.ActiveSceneName(), "Range");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Range", "Hud"}));
    Frames(2);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Range"}));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"update menu", "late menu", "update menu", "late menu", "loaded", "loaded",
                                        "update range hud", "late range hud", "update range hud", "late range hud"}));
}

TEST_F(SceneManagerTest, AsyncLoadIsDoneAtTheEndOfTheNextFrame) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    Frames(1);

    // Asked between frames: done at the end of the next one.
    auto between = manager.LoadSceneAsync("Hud", LoadSceneMode::Additive);
    ASSERT_NE(between, nullptr);
    EXPECT_FALSE(between->isDone);
    // A pending load reports 0.9 and reaches 1.0 only together with isDone. The scene pointer
    // stays null until then.
    EXPECT_FLOAT_EQ(between->progress, 0.9f);
    EXPECT_EQ(between->scene, nullptr);
    EXPECT_EQ(W().FindObject("HudRoot"), nullptr);
    Frames(1);
    EXPECT_TRUE(between->isDone);
    EXPECT_FLOAT_EQ(between->progress, 1.0f);
    EXPECT_EQ(between->scene, manager.GetSceneByName("Hud"));
    EXPECT_EQ(manager.ActiveSceneName(), "Menu");

    // Asked during frame N: still pending after it, done at the end of N+1.
    Script& kept = KeptScript();
    std::shared_ptr<eng::AsyncLoad> during;
    std::uint64_t doneInFrame = 0;
    kept.onUpdate = [&] {
        // The update runs every frame, so the check keeps the second frame from asking again.
        if (!during) during = manager.LoadSceneAsync("Range");
    };
    manager.sceneLoaded.Add([&](Scene& s, LoadSceneMode) {
        if (s.Name() == "Range") doneInFrame = W().GetTime().frameCount;
    });
    Frames(1);
    ASSERT_NE(during, nullptr);
    EXPECT_FALSE(during->isDone);
    // Between frames the counter still holds the number of the frame just run, so this is the
    // frame in which the load was requested.
    const std::uint64_t requested = W().GetTime().frameCount;
    Frames(1);
    EXPECT_TRUE(during->isDone);
    EXPECT_EQ(doneInFrame, requested + 1);
    EXPECT_EQ(manager.ActiveSceneName(), "Range");
    EXPECT_EQ(manager.GetSceneByName("Hud"), nullptr); // the single load replaced it
}

TEST_F(SceneManagerTest, RefusedNamesAreLoggedWithTheSceneAndChangeNothing) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    // This file and the one below really exist, so names that point to them are refused for their
    // form and not because nothing is there.
    WriteFile(content / "secret.json", SceneText({"Secret"}));
    WriteFile(content / "scenes" / "sub" / "Deep.json", SceneText({"Deep"}));
    events.clear();
    struct Case {
        const char* name;
        const char* message;
    };
    // Only the first name is checked for the "no file" reason, as it is well formed but has no
    // file. The others hold a separator, are ".." or are empty.
    for (const Case& c : {Case{"Nope", "Scene 'Nope' couldn't be loaded: no file "},
                          Case{"../secret", "Scene '../secret' couldn't be loaded"},
                          Case{"sub/Deep", "Scene 'sub/Deep' couldn't be loaded"},
                          Case{"sub\\Deep", "Scene 'sub\\Deep' couldn't be loaded"},
                          Case{"..", "Scene '..' couldn't be loaded"}, Case{"", "Scene '' couldn't be loaded"}}) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log(W().GetLog());
        EXPECT_FALSE(manager.LoadScene(c.name));
        EXPECT_EQ(manager.LoadSceneAsync(c.name, LoadSceneMode::Additive), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
        // Gives a request that was wrongly queued the chance to show itself before the scenes are
        // compared.
        Frames(2);
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
        EXPECT_NE(W().FindObject("MenuRoot"), nullptr);
    }
    EXPECT_TRUE(events.empty());
    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(manager.LoadScene("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (content / "scenes" / "Nope.json").generic_string()));
}

// A scene file, or the scenes folder, linked from outside the content folder is refused; links inside it work.
TEST_F(SceneManagerTest, ScenesLinkedFromOutsideTheContentAreRefused) {
    // A sibling folder whose path begins with the full text of the content path. Comparing the two
    // as plain strings would take it for being inside, so containment has to be decided by whole
    // path components.
    const fs::path outside = content.string() + "-outside";
    fs::remove_all(outside);
    WriteFile(outside / "Secret.json", SceneText({"Secret"}));
    fs::create_symlink(outside / "Secret.json", content / "scenes" / "Secret.json");
    fs::create_symlink("Menu.json", content / "scenes" / "MenuAlias.json");
    {
        eng::LogCapture log(W().GetLog());
        EXPECT_FALSE(manager.LoadScene("Secret"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Secret' couldn't be loaded: its file leads outside the "
                                                  "content folder"));
        EXPECT_EQ(W().FindObject("Secret"), nullptr);
    }
    EXPECT_TRUE(manager.LoadScene("MenuAlias"));
    EXPECT_NE(W().FindObject("MenuRoot"), nullptr);

    // Now the folder itself is the link. Secret.json can be found through it, so the refusal comes
    // from where the folder leads.
    fs::rename(content / "scenes", content / "own-scenes");
    fs::create_directory_symlink(outside, content / "scenes");
    EXPECT_FALSE(manager.LoadScene("Secret"));
    // Removes the link and leaves the folder it points to alone.
    fs::remove(content / "scenes");
    fs::create_directory_symlink("own-scenes", content / "scenes");
    EXPECT_TRUE(manager.LoadScene("Range"));
    EXPECT_NE(W().FindObject("RangeRoot"), nullptr);
    fs::remove_all(outside);
}

TEST_F(SceneManagerTest, BrokenSceneFileLeavesTheCurrentSceneInPlace) {
    ASSERT_TRUE(manager.LoadScene("Menu"));
    WriteFile(content / "scenes" / "Broken.json", BrokenText());
    events.clear();

    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(manager.LoadScene("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Broken' couldn't be loaded"));
    // The file holds two faults, an unknown type and a missing parent, so 2 errors and 1 summary
    // make at least 3. Reading must therefore go on after the first fault.
    EXPECT_GE(log.Count(LogLevel::Error), 3); // each error, then the summary

    // Also when asked during a frame: refused at once, nothing happens at the frame's end.
    Script& kept = KeptScript();
    bool asked = false;
    kept.onUpdate = [&] {
        // Asks in the first of the three frames only. The other two would reveal a change that had
        // been queued after all.
        if (asked) return;
        asked = true;
        EXPECT_FALSE(manager.LoadScene("Broken"));
        EXPECT_EQ(manager.LoadSceneAsync("Broken"), nullptr);
    };
    Frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
    EXPECT_NE(W().FindObject("MenuRoot"), nullptr);
}

TEST_F(SceneManagerTest, SceneFileFromAnyPathIsNamedAfterItsStem) {
    // Lies beside the content folder, not in it. Unlike LoadScene, which takes a name,
    // LoadSceneFile takes a path and accepts this one.
    fs::path elsewhere = content.parent_path() / (content.filename().string() + "-cli") / "Test_Range.json";
    WriteFile(elsewhere, SceneText({"CliRoot"}));
    EXPECT_TRUE(manager.LoadSceneFile(elsewhere, LoadSceneMode::Single));
    EXPECT_EQ(manager.ActiveSceneName(), "Test_Range");
    EXPECT_NE(W().FindObject("CliRoot"), nullptr);
    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(manager.LoadSceneFile(elsewhere.parent_path() / "Missing.json", LoadSceneMode::Single));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing.json"));
    EXPECT_EQ(manager.ActiveSceneName(), "Test_Range");
    fs::remove_all(elsewhere.parent_path());
}

TEST_F(SceneManagerTest, LoadAskedForWhileALoadIsAppliedWaitsForTheNextFrameEnd) {
    manager.sceneLoaded.Add([&](Scene& s, LoadSceneMode) {
        // The name check keeps Hud's own notification from asking for Hud again.
        if (s.Name() == "Menu") {
            EXPECT_TRUE(manager.LoadScene("Hud", LoadSceneMode::Additive));
        }
    });
    ASSERT_TRUE(manager.LoadScene("Menu"));
    // The request was accepted during Menu's notification but not carried out there, so no second
    // load runs inside the first.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
    Frames(1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu", "Hud"}));
}

TEST_F(SceneManagerTest, RegistersAsAServiceWhileItLives) {
    EXPECT_EQ(W().GetService<eng::SceneManager>(), &manager);
    {
        eng::SceneManager second(W(), resources);
        EXPECT_EQ(W().GetService<eng::SceneManager>(), &second);
    }
    // The later manager took the place of the fixture's. When it goes the service is empty, and
    // the earlier one is not put back although it still exists.
    EXPECT_EQ(W().GetService<eng::SceneManager>(), nullptr);
}

} // namespace
