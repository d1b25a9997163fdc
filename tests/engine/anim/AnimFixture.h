/*
 * Shared support for the animation tests: free functions that build clips and controllers straight
 * from records in code, and a fixture that gives a test a world ready for animation. The builders
 * hand their records to the engine's own `FromRecord` and turn reported errors into test failures,
 * so tests can use the result directly. The fixture registers the animation types and asset
 * loaders, then publishes its loader as a world service; `Model` puts a humanoid with an animator
 * into that world.
 */
#pragma once

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ResourceLoader.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace animtest {

/// One key of a bone track: a time and Euler degrees.
struct Key {
    float time;
    eng::Vector3 euler;
};
// `MakeClip` splits the keys into two parallel lists, so entry i of the record's times belongs to
// entry i of its rotations.
struct Track {
    eng::HumanBone bone;
    std::vector<Key> keys;
};

/// A clip made in code; it must be valid (a fault fails the test that made it).
inline std::shared_ptr<eng::AnimationClip> MakeClip(std::string name, float length, bool loop,
                                                    std::vector<Track> tracks,
                                                    std::vector<eng::ClipRecord::Curve> curves = {},
                                                    std::vector<eng::ClipRecord::Event> events = {}) {
    eng::ClipRecord r;
    r.length = length;
    r.loop = loop;
    for (const Track& t : tracks) {
        eng::ClipRecord::Track out{t.bone, {}, {}};
        for (const Key& k : t.keys) {
            out.times.push_back(k.time);
            out.rotations.push_back(k.euler);
        }
        r.tracks.push_back(std::move(out));
    }
    r.curves = std::move(curves);
    r.events = std::move(events);
    std::vector<std::string> errors;
    auto clip = eng::AnimationClip::FromRecord(std::move(name), r, "code", errors);
    // The message is evaluated just when the check fails, so `front()` is not called on an empty
    // list. The check does not stop the test: the caller still receives whatever `FromRecord`
    // returned.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return clip;
}

/// A clip that holds one bone at one rotation.
inline std::shared_ptr<eng::AnimationClip> Hold(std::string name, float length, eng::HumanBone bone, eng::Vector3 euler,
                                                bool loop = true) {
    return MakeClip(std::move(name), length, loop, {{bone, {{0.0f, euler}}}});
}

// A null clip gives a reference with an empty name and no asset instead of a crash on `Name()`.
inline eng::AssetRef<eng::AnimationClip> Ref(const std::shared_ptr<eng::AnimationClip>& clip) {
    return {clip ? clip->Name() : std::string(), clip};
}

/// A state of a controller record that plays a clip.
inline eng::ControllerRecord::State StateOf(std::string name, const std::shared_ptr<eng::AnimationClip>& clip) {
    eng::ControllerRecord::State s;
    s.name = std::move(name);
    s.clip = Ref(clip);
    return s;
}

inline std::shared_ptr<eng::AnimatorController> MakeController(const eng::ControllerRecord& record) {
    std::vector<std::string> errors;
    auto c = eng::AnimatorController::FromRecord(record, "code", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return c;
}

// The value goes into the float slot; the bool and int slots before and after it stay at false and
// 0.
inline eng::AnimatorParameter FloatParameter(std::string name, float value = 0.0f) {
    return {std::move(name), eng::AnimatorParameterKind::Float, false, value, 0};
}

inline eng::ControllerRecord::Condition When(std::string parameter, eng::AnimConditionMode mode,
                                             float threshold = 0.0f) {
    return {std::move(parameter), mode, threshold};
}

/// A World with the animation types, a content folder of its own for files the test writes (removed after), and a
/// resource loader over it that knows the animation assets.
class AnimFixture : public test::WorldFixture {
protected:
    AnimFixture() : root(MakeRoot()), resources(root) {
        eng::RegisterAnimTypes();
        eng::RegisterAnimAssetLoaders(resources);
        W().SetService<eng::ResourceLoader>(&resources);
    }
    ~AnimFixture() override {
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    /// Writes `<root>/res/<path>.json`.
    void Write(const std::string& path, const std::string& text) {
        // `path` may contain folders: "a/b" becomes `<root>/res/a/b.json`, and the missing folder
        // `a` is made first.
        const std::filesystem::path file = root / "res" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a test may load the file right after.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string FileName(const std::string& path) const { return (root / "res" / (path + ".json")).generic_string(); }

    /// A humanoid model with an animator playing `controller`.
    eng::Animator& Model(std::shared_ptr<eng::AnimatorController> controller, const char* name = "Model",
                         eng::Vector3 position = {}) {
        eng::SceneObject& o = W().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<eng::Humanoid>(eng::Humanoid::DEFAULT_HEIGHT);
        auto& a = o.AddComponent<eng::Animator>();
        // The controller may be null: tests that drive the animator through a graph of their own
        // pass `nullptr`.
        a.SetController(std::move(controller));
        return a;
    }

    // The size of a rotation without its direction: a thigh at -20 degrees and one at 20 both read
    // as 20.
    static float Degrees(eng::Quaternion q) { return eng::Quaternion::Angle(eng::Quaternion::identity, q); }

    // Must stay declared before `resources`: members are initialised in declaration order, and the
    // loader is built from this path.
    std::filesystem::path root;
    eng::ResourceLoader resources;

private:
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // fixtures within one process apart: process 4321 gets folders ending in 4321-0, 4321-1 and so
    // on.
    static std::filesystem::path MakeRoot() {
        static int next = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("tavrin-anim-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        std::filesystem::create_directories(dir / "res");
        return dir;
    }
};

} // namespace animtest
