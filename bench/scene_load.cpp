// Loading a scene file of 1,000 objects (parse, validate, build, activate) beside parsing the same text with
// nlohmann-json alone. The goal is at most 20 ms per load.
#include "bench/support/AllocCounter.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The table in EnumOf below has to repeat these values, 0 to 2 in declaration order, because scene
// text gives the axis by name.
enum class Axis { X, Y, Z };

} // namespace

// Sits outside the unnamed namespace because an explicit specialization must be in a namespace
// that encloses its template.
template <> const eng::EnumInfo& eng::EnumOf<Axis>() {
    static const EnumInfo info{"Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
    return info;
}

namespace {

class BenchSpin : public eng::Behavior {
public:
    float speed = 0.0f;
    eng::Vector3 axisVector;
    Axis axis = Axis::Y;
    bool local = true;
    void OnCreated() override { ++created; }
    // Visits the fields under the keys the generated text uses. That text gives no "local", so one
    // field here is absent from the JSON.
    template <class V> void Fields(V& v) {
        v("speed", speed);
        v("axisVector", axisVector);
        v("axis", axis);
        v("local", local);
    }
    int created = 0;
};

class BenchLink : public eng::Behavior {
public:
    eng::Ref<eng::SceneObject> target;
    // A generated list has three entries: another object's spin by component id, a null, and this
    // object's own id, which names the object and not its spin.
    std::vector<eng::Ref<BenchSpin>> spins;
    std::int32_t priority = 0;
    template <class V> void Fields(V& v) {
        v("target", target);
        v("spins", spins);
        v("priority", priority);
    }
};

class BenchLook : public eng::Component {
public:
    std::string label;
    eng::Color tint;
    template <class V> void Fields(V& v) {
        v("label", label);
        v("tint", tint);
    }
};

// Runs at the start of both scene benchmarks, and Google Benchmark may call each function several
// times, so registering the same types again has to be harmless.
void Register() {
    auto& r = eng::TypeRegistry::Instance();
    r.Register<BenchSpin, eng::Behavior>("BenchSpin", "Bench");
    r.Register<BenchLink, eng::Behavior>("BenchLink", "Bench");
    r.Register<BenchLook, eng::Component>("BenchLook", "Bench");
}

/// 100 roots with 9 children each; every object has three components, links point across the scene.
std::string GenerateScene(int objects) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // A root and its nine children. `objects` must be a multiple of this: 1,005 would still give
    // only o0 to o999, while o141 would link to an absent o1000.
    const int perRoot = 10;
    for (int r = 0; r < objects / perRoot; ++r) {
        auto make = [&](int i) {
            std::string id = fmt::format("o{}", i);
            // Spreads the links: with 1,000 objects, o0 points to o13 and o200 to o413. As 7
            // shares no factor with 1,000, every object is the target exactly once, and none
            // points to itself. Many targets come later in the text, so a reference can't be
            // resolved just by looking back.
            int other = (i * 7 + 13) % objects;
            // nlohmann-json turns a braced list into an object when each entry is a pair starting
            // with a string, and into an array otherwise, hence the double braces around "ref".
            return nlohmann::ordered_json{{"id", id},
                                          {"name", fmt::format("Object {}", i)},
                                          {"layer", i % 8},
                                          {"position", {i * 0.5, 1.0, -i * 0.25}},
                                          {"rotation", {0, i % 360, 0}},
                                          {"components",
                                           {{{"type", "BenchSpin"},
                                             {"id", id + "s"},
                                             {"speed", i * 0.1},
                                             {"axisVector", {0, 1, 0}},
                                             {"axis", "Z"}},
                                            {{"type", "BenchLink"},
                                             {"target", {{"ref", fmt::format("o{}", other)}}},
                                             {"spins", {{{"ref", fmt::format("o{}s", other)}}, nullptr, {{"ref", id}}}},
                                             {"priority", i}},
                                            {{"type", "BenchLook"}, {"label", id}, {"tint", "#80c0ffff"}}}}};
        };
        nlohmann::ordered_json root = make(r * perRoot);
        nlohmann::ordered_json children = nlohmann::ordered_json::array();
        for (int c = 1; c < perRoot; ++c)
            children.push_back(make(r * perRoot + c));
        root["children"] = std::move(children);
        list.push_back(std::move(root));
    }
    return nlohmann::ordered_json{{"objects", std::move(list)}}.dump();
}

const std::string& SceneText() {
    // Built on the first call and kept, so the benchmarks read identical bytes and generation
    // stays outside their timed loops.
    static const std::string text = GenerateScene(1000);
    return text;
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        auto json = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SceneParseAndValidate(benchmark::State& state) {
    Register();
    const std::string& text = SceneText();
    eng::ResourceLoader res;
    for (auto _ : state) {
        std::vector<eng::LoadError> errors;
        auto file = eng::SceneFile::Parse(text, "bench.json", res, errors);
        if (!file) state.SkipWithError(errors.empty() ? "no file" : errors[0].ToString().c_str());
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Times parsing, scene creation and instantiation against one World that lives across iterations.
// The scene is unloaded after each pass, otherwise objects would pile up and later passes would
// run in an ever larger World.
void BM_SceneLoad(benchmark::State& state) {
    Register();
    const std::string& text = SceneText();
    eng::ResourceLoader res;
    eng::World world;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        std::uint64_t a0 = bench::AllocCount();
        std::vector<eng::LoadError> errors;
        auto file = eng::SceneFile::Parse(text, "bench.json", res, errors);
        if (!file) {
            state.SkipWithError("scene did not validate");
            break;
        }
        eng::Scene& scene = world.CreateScene("Bench");
        auto roots = file->Instantiate(world, scene);
        benchmark::DoNotOptimize(roots);
        allocs += bench::AllocCount() - a0;
        state.PauseTiming();
        world.UnloadScene(scene);
        // `roots`, `file` and `errors` are destroyed at the end of the loop body, after this call,
        // so their clean-up is part of the measured time.
        state.ResumeTiming();
    }
    state.counters["objects"] = 1000;
    state.counters["allocs_per_load"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneParseAndValidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
