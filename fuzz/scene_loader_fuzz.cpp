// Parses and validates arbitrary bytes as a scene file; builds the scene in a fresh World with the services a run
// of the game has, and steps a few frames, when it is valid. Every type the game's scenes are made of is
// registered, beside probe types that hold each kind of field.
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/RegisterGameTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class FuzzMode { Off, Slow, Fast };

} // namespace

template <> const eng::EnumInfo& eng::EnumOf<FuzzMode>() {
    static const EnumInfo info{"FuzzMode", {{"Off", 0}, {"Slow", 1}, {"Fast", 2}}};
    return info;
}

namespace {

// Frames stepped after a valid scene is built: the first-frame hooks, updates and routines all run.
constexpr int FRAMES = 3;

struct FuzzNote : eng::Asset {
    static constexpr std::string_view ASSET_TYPE = "FuzzNote";
};

struct FuzzStep {
    eng::Vector3 at;
    std::vector<std::int32_t> marks;
    template <class V> void Fields(V& v) {
        v("at", at);
        v("marks", marks);
    }
};

class FuzzTarget : public eng::Behavior {
public:
    std::int32_t hp = 0;
    eng::Ref<eng::SceneObject> other;
    template <class V> void Fields(V& v) {
        v("hp", hp);
        v("other", other);
    }
    void Hurt(std::int32_t by) { hp -= by; }
    void Slow(float) {}
    static void Operations(eng::BindableOperations& ops) {
        ops("Hurt", &FuzzTarget::Hurt);
        ops("Slow", &FuzzTarget::Slow);
    }
};

class FuzzProbe : public eng::Behavior {
public:
    bool on = false;
    float speed = 0.0f;
    std::string label;
    eng::Vector2 v2;
    eng::Quaternion q;
    eng::Color tint;
    eng::AnimationCurve curve;
    FuzzMode mode = FuzzMode::Off;
    eng::Ref<FuzzTarget> target;
    std::vector<eng::Ref<FuzzTarget>> squad;
    std::vector<FuzzStep> steps;
    eng::TemplateRef prefab;
    eng::AssetRef<FuzzNote> note;
    eng::BoundEvent<float> onCreated;
    // Reads its references in the created hook, as game code does, and raises its bound event.
    void OnCreated() override {
        if (target) target->hp += 1;
        for (auto& s : squad)
            if (s) s->hp += 1;
        onCreated.Invoke(speed);
    }
    template <class V> void Fields(V& v) {
        v("on", on);
        v("speed", speed);
        v("label", label);
        v("v2", v2);
        v("q", q);
        v("tint", tint);
        v("curve", curve);
        v("mode", mode);
        v("target", target);
        v("squad", squad);
        v("steps", steps);
        v("prefab", prefab);
        v("note", note);
        v("onCreated", onCreated);
    }
};

bool Setup() {
    RegisterGameTypes();
    auto& r = eng::TypeRegistry::Instance();
    r.Register<FuzzTarget, eng::Behavior>("FuzzTarget", "Fuzz");
    r.Register<FuzzProbe, eng::Behavior>("FuzzProbe", "Fuzz");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    // Declared as a run of the game declares them, so they go away in the same order.
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::Screen screen{1280, 720};
    world.SetService<eng::Screen>(&screen);
    eng::Input input(world);
    eng::PointerDispatcher pointers(world);
    eng::CameraRegistry cameras(world);
    eng::PhysicsWorld physics(world);
    eng::AudioSystem audio(world);
    eng::ResourceLoader res(FUZZ_CONTENT);
    eng::RegisterAudioAssetLoader(res);
    res.RegisterAssetLoader("FuzzNote", [](eng::ResourceLoader& r, std::string_view path) {
        return r.LoadText(path, ".txt") ? std::make_shared<FuzzNote>() : nullptr;
    });
    world.SetService<eng::ResourceLoader>(&res);
    eng::SceneManager scenes(world, res);
    std::unique_ptr<eng::PreferenceStore> prefs = eng::PreferenceStore::InMemory(world.GetLog());
    world.SetService<eng::PreferenceStore>(prefs.get());

    std::vector<eng::LoadError> errors;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = eng::SceneFile::Parse(text, "fuzz.json", res, errors);
    if (!file) {
        if (errors.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (!errors.empty()) __builtin_trap();
    std::size_t before = world.ObjectCount();
    eng::Scene& scene = world.CreateScene("Fuzz");
    world.SetActiveScene(scene);
    auto roots = file->Instantiate(world, scene);
    if (roots.size() != file->RootCount() || world.ObjectCount() < before + file->ObjectCount()) __builtin_trap();
    for (int i = 0; i < FRAMES; ++i)
        world.Step(1.0f / 60.0f);
    // As the game ends a run: everything goes while the services it may reach (the store) are still there.
    world.Quit();
    return 0;
}
