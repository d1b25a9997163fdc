/*
 * Attaches a trace writer to a test world, makes things happen there and compares the JSON lines
 * it wrote, text for text, with the expected ones. The writer prints into a string stream that the
 * fixture owns, and TakeLines drains that stream, so a second look sees just what was added since.
 * What should stay out of the trace is built before attaching; after that a line carries the frame
 * count at the moment of the happening. Scene loads and preference writes reach the world's events
 * through a RunEventBridge, so those tests set one up as well.
 */
#include "app/TraceWriter.h"

#include "app/RunEventBridge.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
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
        // The component is in the world before a test fills the function in, and calling an empty
        // std::function throws.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class TraceWriterTest : public test::WorldFixture {
protected:
    TraceWriterTest() : trace(out) {}

    // Returns the lines written since the last call. Emptying the stream is what lets a test check
    // a later stretch on its own.
    Lines TakeLines() {
        Lines lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        out.str("");
        return lines;
    }

    // Declared before the writer that prints into it: members are built in this order and
    // destroyed in reverse, so the stream outlives the writer.
    std::ostringstream out;
    app::TraceWriter trace;
};

TEST_F(TraceWriterTest, WritesWhatHappensInOrderWithFramesAndPaths) {
    eng::SceneObject& zombies = W().CreateObject("Zombies"); // before attaching: not traced
    eng::SceneObject& body = W().CreateObject("Body");
    body.GetTransform().SetParent(&zombies.GetTransform());
    int created = 0;
    // A second observer on the same event, added after Zombies and Body exist, so it counts Driver
    // as 1 and Later as 2.
    W().Events().objectCreated.Add([&](eng::SceneObject&) { ++created; });
    trace.Attach(W());

    W().GetLog().Info("loaded");
    auto& script = W().CreateObject("Driver").AddComponent<Script>();
    script.onUpdate = [&] {
        // Frames(3) runs frames 1 to 3; acting in the middle one shows that the lines carry the
        // running frame, not the first or last.
        if (W().GetTime().frameCount != 2) return;
        body.SetActive(false);
        // As a double, 0.2f is about 0.200000003; the line must show the short 0.2.
        W().SetTimeScale(0.2f);
        // The body is already inactive by now, and the destroy line must still give its full path.
        W().Destroy(body);
        W().GetLog().Warning("slow");
    };
    Frames(3);
    // Logged after the third frame, so the count stays at 3. The quotes must come out escaped, and
    // 0xff cannot occur in UTF-8 at all.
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
    EXPECT_EQ(created, 1) << "another observer of the run still hears";

    trace.Detach();
    // Both happenings would have given a line while the writer was attached.
    W().CreateObject("Later");
    W().GetLog().Info("unseen");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(created, 2) << "detaching leaves the other observer";
}

TEST_F(TraceWriterTest, LaterKindsWriteTheirFieldsInOrderWithShortFloats) {
    trace.Attach(W());
    Frames(9);
    // ordered_json keeps keys in the order they were added, which the expected text relies on; a
    // plain nlohmann json would sort them.
    Json fields;
    fields["name"] = "shot";
    // Held as a double, 0.1f is about 0.1000000015, so the writer has to go back to float
    // precision to print 0.1.
    fields["value"] = 0.1f;
    // The last of these is a true double and still comes out as 0.33333334, the short text of the
    // nearest float; 60 loses its fraction.
    fields["fov"] = Json::array({60.0f, 12.5f, 1.0 / 3.0});
    fields["count"] = 3;
    // JSON has no infinity, so the field stays and its value is null.
    fields["none"] = std::numeric_limits<double>::infinity();
    trace.Write("event", fields);
    // Null fields add nothing: the line ends after frame and kind.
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
    // In an optional so that the test can end the bridge early while the store and the writer live
    // on. No scene manager is needed here, hence the null.
    std::optional<app::RunEventBridge> bridge(std::in_place, W(), nullptr, prefs.get());
    Frames(4);
    // The trace gives preference values as text: the int 49 becomes the string "49", the float
    // "0.3".
    prefs->SetInt("total-ammo", 49);
    prefs->SetFloat("sensitivity", 0.3f);
    EXPECT_EQ(TakeLines(), (Lines{R"({"frame":4,"kind":"pref","key":"total-ammo","value":"49"})",
                                  R"({"frame":4,"kind":"pref","key":"sensitivity","value":"0.3"})"}));
    bridge.reset();
    prefs->SetInt("total-ammo", 48);
    EXPECT_TRUE(TakeLines().empty()) << "the bridge gone, the store's writes no longer reach the run's events";
}

TEST_F(TraceWriterTest, SceneLoadsAndUnloads) {
    namespace fs = std::filesystem;
    const fs::path content = fs::temp_directory_path() / "trace-writer-scenes";
    // A run that broke off may have left the folder behind.
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    for (const char* name : {"Menu", "Range"})
        std::ofstream(content / "scenes" / (std::string(name) + ".json")) << R"({"objects":[{"id":"a","name":"A"}]})";
    {
        // The inner block ends the loader, the manager and the bridge before the folder is
        // removed.
        eng::ResourceLoader resources(content);
        eng::SceneManager scenes(W(), resources);
        app::RunEventBridge bridge(W(), &scenes, nullptr);
        trace.Attach(W());
        // Nothing is loaded yet, so this single load has no unload line before it.
        ASSERT_TRUE(scenes.LoadScene("Menu"));
        ASSERT_TRUE(scenes.LoadScene("Range", eng::LoadSceneMode::Additive));
        Frames(12);
        // A single load replaces what is there: Menu and the additive Range go first, in the order
        // they were loaded, and then Range is loaded afresh, all in frame 12.
        ASSERT_TRUE(scenes.LoadScene("Range"));
        // Detaching here keeps whatever the end of the block does out of the stream.
        trace.Detach();
    }
    fs::remove_all(content);
    // Both scene files hold an object, yet no create lines appear: a load is told by its scene
    // line alone.
    EXPECT_EQ(TakeLines(), (Lines{
                               R"({"frame":0,"kind":"scene","op":"load","name":"Menu","mode":"single"})",
                               R"({"frame":0,"kind":"scene","op":"load","name":"Range","mode":"additive"})",
                               R"({"frame":12,"kind":"scene","op":"unload","name":"Menu"})",
                               R"({"frame":12,"kind":"scene","op":"unload","name":"Range"})",
                               R"({"frame":12,"kind":"scene","op":"load","name":"Range","mode":"single"})",
                           }));
}

TEST_F(TraceWriterTest, EventsSoundsAnimatorParametersAndTheFieldOfView) {
    eng::SceneObject& gun = W().CreateObject("Gun");
    eng::SceneObject& muzzle = W().CreateObject("Muzzle");
    muzzle.GetTransform().SetParent(&gun.GetTransform());
    auto& source = muzzle.AddComponent<eng::AudioSource>();
    source.playOnAwake = false;
    source.clip.asset = eng::AudioClip::Make("loop", 100, 100, 1);
    auto& animator = gun.AddComponent<eng::Animator>();
    eng::CameraRegistry cameras(W());
    auto& camera = W().CreateObject("Eye").AddComponent<eng::Camera>();
    // Set before attaching and still reported: the first frame writes the camera and its field of
    // view as starting values.
    camera.fieldOfView = 60;
    trace.Attach(W());

    // The event is raised by hand. An invoker is written as its path, a missing one as null.
    W().Events().namedEventDispatched.Invoke("enemy-shot", &muzzle);
    W().Events().namedEventDispatched.Invoke("ads-initialized", nullptr);
    source.Play();
    source.PlayOneShot(eng::AudioClip::Make("shot", 10, 100, 1));
    source.Pause(); // neither a start nor a stop
    source.UnPause();
    // One Stop ends both sounds, so two lines follow: the main clip first, then the one-shot.
    source.Stop();
    animator.SetFloat("Speed", 1.5f);
    animator.SetFloat("Speed", 1.5f); // unchanged: no line
    animator.SetBool("Scope", true);
    animator.SetInteger("Stance", 2);
    animator.SetTrigger("Fire");
    animator.SetTrigger("Fire"); // still set: no line
    // Clearing a set trigger is a change too, and writes false.
    animator.ResetTrigger("Fire");
    Frames(1);
    camera.fieldOfView = 25;
    // The new angle shows in frame 2; frame 3 finds it unchanged and writes nothing.
    Frames(2);
    EXPECT_EQ(TakeLines(),
              (Lines{
                  R"({"frame":0,"kind":"event","name":"enemy-shot","invoker":"Gun/Muzzle"})",
                  R"({"frame":0,"kind":"event","name":"ads-initialized","invoker":null})",
                  R"({"frame":0,"kind":"sound","op":"start","clip":"loop","object":"Gun/Muzzle","channel":"main"})",
                  R"({"frame":0,"kind":"sound","op":"start","clip":"shot","object":"Gun/Muzzle","channel":"oneshot"})",
                  R"({"frame":0,"kind":"sound","op":"stop","clip":"loop","object":"Gun/Muzzle","channel":"main"})",
                  R"({"frame":0,"kind":"sound","op":"stop","clip":"shot","object":"Gun/Muzzle","channel":"oneshot"})",
                  R"({"frame":0,"kind":"animator","object":"Gun","parameter":"Speed","value":1.5})",
                  R"({"frame":0,"kind":"animator","object":"Gun","parameter":"Scope","value":true})",
                  R"({"frame":0,"kind":"animator","object":"Gun","parameter":"Stance","value":2})",
                  R"({"frame":0,"kind":"animator","object":"Gun","parameter":"Fire","value":true})",
                  R"({"frame":0,"kind":"animator","object":"Gun","parameter":"Fire","value":false})",
                  R"({"frame":1,"kind":"camera","object":"Eye"})",
                  R"({"frame":1,"kind":"fov","value":60})",
                  R"({"frame":2,"kind":"fov","value":25})",
              }));
}

TEST_F(TraceWriterTest, WatchedObjectsPoseInFramesWhereItChanges) {
    eng::SceneObject& zombies = W().CreateObject("Zombies");
    // Two objects of one name: the path reaches the child under the second.
    eng::SceneObject* zombie = nullptr;
    for (int i = 0; i < 2; ++i) {
        // The second pass overwrites the pointer, so the body goes under the second Zombie. The
        // first has no Body child, and a lookup that stopped there would find nothing.
        zombie = &W().CreateObject("Zombie");
        zombie->GetTransform().SetParent(&zombies.GetTransform());
    }
    eng::SceneObject& body = W().CreateObject("Body");
    body.GetTransform().SetParent(&zombie->GetTransform(), false);
    body.GetTransform().SetLocalPosition({0, 1, 0});
    // The body's local offset of (0, 1, 0) on top of this gives the world position [10,1,0.5]
    // expected in frame 0.
    zombies.GetTransform().SetPosition({10, 0, 0.5f});
    trace.Attach(W());
    // Nowhere names no object; watching it must neither fail nor write a line.
    trace.Watch({"Zombies/Zombie/Body", "Nowhere"});
    // Sampled by hand to get a pose at frame 0; the later ones come from running frames.
    trace.SampleWatches();
    Frames(2);                                         // nothing moved
    // The body sits on the axis of the turn, so its position stays [10,1,0.5] and the rotation
    // alone changes.
    zombies.GetTransform().SetEulerAngles({0, 90, 0}); // the parent turns: the child's world pose changes
    Frames(1);
    W().Destroy(body);
    Frames(2); // gone: nothing; made again in the same place: written again
    eng::SceneObject& again = W().CreateObject("Body");
    again.GetTransform().SetParent(&zombie->GetTransform(), false);
    again.GetTransform().SetLocalPosition({0, 1, 0});
    // Five frames have passed, so the new body is first seen in frame 6. Its pose equals the last
    // one written; the gap is what gets it written again.
    Frames(1);
    // Creating and destroying the body adds lines of other kinds, which are left out of the
    // comparison.
    Lines poses;
    for (const std::string& line : TakeLines())
        if (line.find("\"pose\"") != std::string::npos) poses.push_back(line);
    EXPECT_EQ(
        poses,
        (Lines{
            R"({"frame":0,"kind":"pose","object":"Zombies/Zombie/Body","position":[10,1,0.5],"rotation":[0,0,0]})",
            R"({"frame":3,"kind":"pose","object":"Zombies/Zombie/Body","position":[10,1,0.5],"rotation":[0,90,0]})",
            R"({"frame":6,"kind":"pose","object":"Zombies/Zombie/Body","position":[10,1,0.5],"rotation":[0,90,0]})",
        }));
}

/// A stream buffer that takes `room` bytes, then fails every write, as a full disk does.
class FullDevice : public std::streambuf {
public:
    explicit FullDevice(std::size_t room) : room_(room) {}
    std::string written;

protected:
    // No put area is set, so characters come here one at a time and a write can be cut in the
    // middle of a line.
    int_type overflow(int_type c) override {
        // A call with eof brings no character; answering anything but eof reports success.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        // Returning eof makes the ostream set its badbit, which is how the failure becomes visible
        // outside the buffer.
        if (written.size() >= room_) return traits_type::eof();
        written += traits_type::to_char_type(c);
        return c;
    }

private:
    std::size_t room_;
};

TEST_F(TraceWriterTest, AWriteThatFailsStopsTheTraceAndSaysSo) {
    // Declared in the order device, stream, writer, so that the writer goes first and the device
    // last.
    FullDevice device(100);
    std::ostream full(&device);
    app::TraceWriter cut(full);
    cut.Attach(W());
    // This line takes 64 characters and a line break, 65 of the 100 bytes, and leaves 35.
    W().GetLog().Info("first line fits");
    EXPECT_FALSE(cut.Failed());
    const std::size_t first = device.written.size();
    // The JSON around the text needs about 50 bytes by itself, so the write breaks off when the
    // device reaches 100.
    W().GetLog().Info("the second line does not fit in what is left of the device's room");
    EXPECT_TRUE(cut.Failed());
    EXPECT_EQ(device.written.size(), 100u) << "cut mid-line";
    W().GetLog().Info("x");
    EXPECT_EQ(device.written.size(), 100u) << "nothing more once failed";
    // Shows that the first line had not already filled the device.
    EXPECT_LT(first, 100u);
}

} // namespace
