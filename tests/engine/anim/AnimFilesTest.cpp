// Clip, mask and controller files are checked as scene files are: every fault is an error naming the file and the
// JSON pointer of the place, and a file with any fault is not loaded.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/anim/AnimFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One faulty text and the error it must produce. The members are bare pointers, so text built at
// run time has to outlive the case; ControllerFaults keeps its strings in a vector for that
// reason.
struct Case {
    const char* what;
    const char* text;
    const char* error; // the error, after "FILE: "
};

class AnimFilesTest : public animtest::AnimFixture {
protected:
    // Two valid clips for the controller cases to refer to, so that a case fails for the fault it
    // is about and not for an unknown clip. A has a single key on Head, and B has no tracks at
    // all, which is allowed.
    AnimFilesTest() {
        Write("anim/clips/A",
              R"({"length": 1, "loop": true, "tracks": [{"bone": "Head", "times": [0], "rotations": [[0, 0, 0]]}]})");
        Write("anim/clips/B", R"({"length": 0.5})");
    }
    // Writes each text to the same path, loads it through the given callable and expects a failure
    // with the wanted error among those reported. The callable returns whether an asset came back
    // and fills the list of errors. Expectations here do not stop the loop, so one run reports all
    // the cases that fail.
    template <class Load> void Check(const std::vector<Case>& cases, const std::string& path, Load load) {
        for (const Case& c : cases) {
            Write(path, c.text);
            // The path stays the same from case to case, so what the loader remembers of the
            // previous text must go before the new one is read.
            resources.ClearCaches();
            std::vector<std::string> errors;
            EXPECT_FALSE(load(path, errors)) << c.what;
            const std::string want = FileName(path) + ": " + c.error;
            bool found = false;
            // The whole message has to match, file name and pointer included, but its place in the
            // list does not matter and further errors are accepted. A case may therefore cause
            // follow-up errors without failing.
            for (const std::string& e : errors)
                found = found || e == want;
            EXPECT_TRUE(found) << c.what << "\n  wanted: " << want
                               << "\n  got:    " << (errors.empty() ? std::string("no error") : errors.front());
        }
    }
};

// A pointer leads to the exact element at fault: for the times 0, 0.5, 0.4 it is
// /tracks/0/times/2, the first key that goes back. Of two duplicates the later one is named. An
// absent 'bone' is reported at the track that lacks it, and an absent 'length' belongs to the
// root, so no pointer precedes the message.
TEST_F(AnimFilesTest, ClipFaults) {
    // The text for the broken JSON is the JSON library's own wording, so a change of that library
    // can alter it. The input there has 13 characters, which puts the unexpected end at column 14.
    Check(
        {
            {"no length", R"({"loop": true})", "missing 'length'"},
            {"a length of 0", R"({"length": 0})", "/length: must be a finite number of seconds above 0"},
            {"an unknown member", R"({"length": 1, "speed": 2})", "/speed: unknown field 'speed'"},
            {"an unknown bone",
             R"({"length": 1, "tracks": [{"bone": "Tail", "times": [0], "rotations": [[0, 0, 0]]}]})",
             "/tracks/0/bone: unknown HumanBone value 'Tail' (allowed: Hips, Spine, Chest, Neck, Head, LeftUpperArm, "
             "LeftLowerArm, LeftHand, RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, LeftFoot, "
             "RightUpperLeg, RightLowerLeg, RightFoot)"},
            {"a track without its bone", R"({"length": 1, "tracks": [{"times": [0], "rotations": [[0, 0, 0]]}]})",
             "/tracks/0: missing 'bone'"},
            {"a rotation of two numbers",
             R"({"length": 1, "tracks": [{"bone": "Head", "times": [0], "rotations": [[0, 0]]}]})",
             "/tracks/0/rotations/0: expected an array of 3 numbers"},
            {"fewer rotations than times",
             R"({"length": 1, "tracks": [{"bone": "Head", "times": [0, 1], "rotations": [[0, 0, 0]]}]})",
             "/tracks/0/rotations: has 1 values for 2 times"},
            {"keys out of order",
             R"({"length": 1, "tracks": [{"bone": "Head", "times": [0, 0.5, 0.4], "rotations": [[0,0,0], [0,0,0], [0,0,0]]}]})",
             "/tracks/0/times/2: keys must go in ascending time"},
            {"a key after the end",
             R"({"length": 1, "tracks": [{"bone": "Head", "times": [0, 2], "rotations": [[0,0,0], [0,0,0]]}]})",
             "/tracks/0/times/1: must lie within the clip, 0 to 1"},
            {"two tracks of a bone",
             R"({"length": 1, "tracks": [{"bone": "Head", "times": [0], "rotations": [[0,0,0]]}, {"bone": "Head", "times": [0], "rotations": [[0,0,0]]}]})",
             "/tracks/1/bone: a second track of Head"},
            {"a curve without keys", R"({"length": 1, "curves": [{"name": "IK_leftFoot", "times": [], "values": []}]})",
             "/curves/0/times: needs at least one key"},
            {"two curves of a name",
             R"({"length": 1, "curves": [{"name": "W", "times": [0], "values": [1]}, {"name": "W", "times": [0], "values": [1]}]})",
             "/curves/1/name: a second curve 'W'"},
            {"an event without its receiver", R"({"length": 1, "events": [{"time": 0.5}]})",
             "/events/0/function: needs the name of its receiver"},
            {"an event after the end", R"({"length": 1, "events": [{"time": 3, "function": "Event_LeftStep"}]})",
             "/events/0/time: must lie within the clip, 0 to 1"},
            {"not JSON", R"({"length": 1,)",
             "parse error at line 1, column 14: syntax error while parsing object key - "
             "unexpected end of input; expected string literal"},
            {"not an object", R"([1, 2])", "expected an object with the clip's members"},
        },
        "anim/clips/Bad", [this](const std::string& path, std::vector<std::string>& errors) {
            return eng::AnimationClip::Load(resources, path, errors) != nullptr;
        });
}

TEST_F(AnimFilesTest, MaskFaults) {
    // Head stands at indexes 0 and 2, and the error points to the repeat at 2. An empty object is
    // a fault as well: a mask has to say which bones it covers.
    Check({{"a bone twice", R"({"bones": ["Head", "Neck", "Head"]})", "/bones/2: Head is listed twice"},
           {"no bones", R"({})", "missing 'bones'"}},
          "anim/masks/Bad", [this](const std::string& path, std::vector<std::string>& errors) {
              return eng::AvatarMask::Load(resources, path, errors) != nullptr;
          });
}

// Builds one controller per fault from small helpers, then pairs it with its error by position.
// The helpers keep the rest of the file valid, so a text differs from a loadable controller mainly
// in the part under test.
TEST_F(AnimFilesTest, ControllerFaults) {
    // One parameter each of three kinds, so that conditions, blend trees and speed parameters can
    // name one that exists but has the wrong kind: Jump for a blend tree, Gear for a speed.
    const std::string params =
        R"("parameters": [{"name": "Speed", "kind": "Float"}, {"name": "Jump", "kind": "Trigger"}, {"name": "Gear", "kind": "Int"}])";
    // Wraps the body in a single layer, which is why the pointers for these texts begin with
    // /layers/0.
    auto controller = [&](const std::string& layerBody) {
        return "{" + params + R"(, "layers": [{"name": "Base", )" + layerBody + "}]}";
    };
    // Idle carries the transition under test in place of %T, and Walk is there as a valid target.
    // Both play clip A, so the states themselves have no fault.
    const std::string two = R"({"name": "Idle", "clip": {"asset": "anim/clips/A"}, "transitions": [%T]},
                               {"name": "Walk", "clip": {"asset": "anim/clips/A"}})";
    // Works on a copy of the template and replaces the two characters of %T. The transition ends
    // up first in the first state, hence /layers/0/states/0/transitions/0 in the errors.
    auto withTransition = [&](const std::string& t) {
        std::string states = two;
        states.replace(states.find("%T"), 2, t);
        return controller(R"("states": [)" + states + "]");
    };
    // The order must match the errors array below. Some texts carry an extra member to keep a
    // second fault out: the negative duration comes with hasExitTime, since a transition with
    // neither a condition nor an exit time is an error by itself. The last two are written in full
    // because the helper's fixed parameters and single layer would get in their way.
    const std::vector<std::string> texts = {
        withTransition(R"({"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater"}]})"),
        withTransition(R"({"to": "Walk", "conditions": [{"parameter": "Pace", "mode": "Greater"}]})"),
        withTransition(R"({"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "If"}]})"),
        withTransition(R"({"to": "Walk", "conditions": [{"parameter": "Jump", "mode": "Equals"}]})"),
        withTransition(R"({"to": "Walk"})"),
        withTransition(R"({"to": "Walk", "duration": -1, "hasExitTime": true})"),
        controller(R"("states": [{"name": "Idle", "clip": {"asset": "anim/clips/Nope"}}])"),
        controller(R"("states": [{"name": "Idle"}])"),
        controller(
            R"("states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}, "blendTree": {"parameter": "Speed", "children": [{"clip": {"asset": "anim/clips/A"}}]}}])"),
        controller(
            R"("states": [{"name": "Move", "blendTree": {"parameter": "Speed", "children": [{"threshold": 1, "clip": {"asset": "anim/clips/A"}}, {"threshold": 0, "clip": {"asset": "anim/clips/B"}}]}}])"),
        controller(
            R"("states": [{"name": "Move", "blendTree": {"parameter": "Jump", "children": [{"clip": {"asset": "anim/clips/A"}}]}}])"),
        controller(
            R"("states": [{"name": "Move", "blendTree": {"parameter": "Speed", "children": [{"threshold": 0, "parameter": "Speed", "children": []}]}}])"),
        controller(R"("states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}, "speedParameter": "Gear"}])"),
        controller(R"("defaultState": "Nope", "states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}}])"),
        controller(
            R"("states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}}, {"name": "Idle", "clip": {"asset": "anim/clips/A"}}])"),
        controller(R"("states": [])"),
        R"({"parameters": [{"name": "Speed"}, {"name": "Speed"}], "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}}]}]})",
        R"({"layers": []})",
    };
    // Entry i belongs to texts[i]. The loop below runs to the size of texts, so a text added
    // without its error would read past the end of this array.
    const char* errors[] = {
        "/layers/0/states/0/transitions/0/to: unknown state 'Run'",
        "/layers/0/states/0/transitions/0/conditions/0/parameter: unknown parameter 'Pace'",
        "/layers/0/states/0/transitions/0/conditions/0/mode: If does not test a Float parameter",
        "/layers/0/states/0/transitions/0/conditions/0/mode: Equals does not test a Trigger parameter",
        "/layers/0/states/0/transitions/0: needs a condition or an exit time",
        "/layers/0/states/0/transitions/0/duration: must be a finite number of seconds, at least 0",
        "/layers/0/states/0/clip: no AnimationClip asset at 'anim/clips/Nope'",
        "/layers/0/states/0: needs a clip or a blend tree",
        "/layers/0/states/0: has both a clip and a blend tree",
        "/layers/0/states/0/blendTree/children/1/threshold: thresholds must go up from child to child",
        "/layers/0/states/0/blendTree/parameter: parameter 'Jump' is a Trigger, not a Float",
        "/layers/0/states/0/blendTree/children/0/children: a blend tree needs at least one child",
        "/layers/0/states/0/speedParameter: parameter 'Gear' is a Int, not a Float",
        "/layers/0/defaultState: unknown state 'Nope'",
        "/layers/0/states/1/name: a second state 'Idle'",
        "/layers/0/states: a layer needs at least one state",
        "/parameters/1/name: a second parameter 'Speed'",
        "/layers: needs at least one layer",
    };
    std::vector<Case> cases;
    // The error doubles as the label of the case. c_str() points into the strings of texts, so
    // that vector must not change or go away until Check has returned.
    for (std::size_t i = 0; i < texts.size(); ++i)
        cases.push_back({errors[i], texts[i].c_str(), errors[i]});
    Check(cases, "anim/controllers/Bad", [this](const std::string& path, std::vector<std::string>& found) {
        return eng::AnimatorController::Load(resources, path, found) != nullptr;
    });
}

// Follows a fault up through three files: the clip's length is refused, so the controller finds no
// clip, so the scene finds no controller. The scene's own error list gets just the last link,
// while the details of the clip and the controller go to the world's log. The second half loads a
// sound controller to show that the same kind of scene then works.
TEST_F(AnimFilesTest, ASceneNamingABadControllerIsNotLoadedAndTheLogNamesTheFaultInTheController) {
    Write("anim/controllers/Bad",
          R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "clip": {"asset": "anim/clips/Broken"}}]}]})");
    Write("anim/clips/Broken", R"({"length": -1})");
    // Set up before the parse, because loading the scene is what writes the clip and controller
    // errors to the log.
    eng::LogCapture log(W().GetLog());
    std::vector<eng::LoadError> errors;
    const auto file = eng::SceneFile::Parse(
        R"({"objects": [{"id": "m", "name": "Model", "components": [{"type": "Animator", "controller": {"asset": "anim/controllers/Bad"}}]}]})",
        "Scene.json", resources, errors);
    EXPECT_FALSE(file);
    // Stops the test here if the count is wrong, so the index below cannot run past the list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "Scene.json: /objects/0/components/0/controller: no AnimatorController asset 'anim/controllers/Bad'");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             FileName("anim/clips/Broken") + ": /length: must be a finite number of seconds above 0"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, FileName("anim/controllers/Bad") +
                                                       ": /layers/0/states/0/clip: no AnimationClip asset at "
                                                       "'anim/clips/Broken'"));

    // A new path next to the refused one, using clip A from the fixture. The default of 0.5 is
    // there to be found again on the Animator.
    Write("anim/controllers/Good",
          R"({"parameters": [{"name": "Speed", "kind": "Float", "defaultFloat": 0.5}],
              "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": {"asset": "anim/clips/A"}}]}]})");
    // The list still holds the error from the first scene; cleared, it can only show errors of the
    // next parse if that one fails.
    errors.clear();
    const auto good = eng::SceneFile::Parse(
        R"({"objects": [{"id": "m", "name": "Model", "components": [{"type": "Humanoid"}, {"type": "Animator", "controller": {"asset": "anim/controllers/Good"}, "updateMode": "UnscaledTime"}]}]})",
        "Scene.json", resources, errors);
    ASSERT_TRUE(good) << errors.front().ToString();
    auto roots = good->Instantiate(W(), W().CreateScene("S"));
    const eng::Animator* a = roots[0]->GetComponent<eng::Animator>();
    // The controller is checked along with the component, since the parameter read next comes from
    // it.
    ASSERT_TRUE(a && a->RuntimeController());
    // The scene gives no value for Speed, so the controller's default must come through.
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);
    // The enum arrives in the scene file as the name UnscaledTime and has to reach the component's
    // field on instantiation.
    EXPECT_EQ(a->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
}

} // namespace
