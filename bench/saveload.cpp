// A profile of 100 variables (every saveable data type in turn, on one object's local variables) saved and loaded
// through the save/load manager: the record's encode + decode (and each alone), beside nlohmann's own parse + dump of
// the same text, the peer a tree-building codec would cost at least; a whole Save into a store in memory and in a
// file (one store commit each, counted); a whole Load. Ratios are printed after the table.
#include "bench/support/AllocCounter.h"
#include "framework/core/RegisterEventTypes.h"
#include "framework/core/SaveLoadManager.h"
#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/RegisterVariablesTypes.h"

#include "bench/support/RatioReporter.h"
#include "engine/core/ActivationHold.h"
#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/RecordJson.h"
#include "engine/scene/ResourceLoader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tavrin::Core::SaveLoadManager;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;

// The benchmark names and the printed ratios speak of 100, so they have to change along with this
// number.
constexpr int VARIABLES = 100;

/// A content folder of its own: the storage provider, and general settings that do not save scenes.
class BenchContent {
public:
    BenchContent() {
        // The X characters are a template that mkdtemp overwrites in place with a unique suffix,
        // hence the mutable string. Each instance gets its own folder, so parallel runs do not
        // collide.
        std::string pattern = (fs::temp_directory_path() / "saveload-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        fs::create_directories(root_ / "res/Tavrin/Databases");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can read it.
        std::ofstream(root_ / "res/Tavrin/provider.tavrin.default.json") << R"({"type": "DataProviderDefault"})";
        std::ofstream(root_ / "res/Tavrin/Databases/DatabaseGeneral.json") << R"({"saveScenes": false})";
    }
    ~BenchContent() { fs::remove_all(root_); }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// Gives a value whose kind fits the type and, for all but Bool, varies with i: for i = 10, f is
// 1.0 and the string is "text 10". Types without a case of their own get the float.
Boxed ValueOf(DataType type, int i) {
    const float f = static_cast<float>(i) * 0.1f;
    switch (type) {
    case DataType::String:
        return Boxed("text " + std::to_string(i));
    case DataType::Bool:
        return Boxed(i % 2 == 0);
    case DataType::Color:
        return Boxed(eng::Color{f, 0.5f, 0.25f, 1.0f});
    case DataType::Vector2:
        return Boxed(eng::Vector2{f, -f});
    case DataType::Vector3:
        return Boxed(eng::Vector3{f, 2.0f, -f});
    case DataType::Texture2D:
        return Boxed(Tavrin::Variables::Texture2DRef{"textures/t" + std::to_string(i)});
    case DataType::Sprite:
        return Boxed(Tavrin::Variables::SpriteRef{"ui/s" + std::to_string(i)});
    default:
        return Boxed(f);
    }
}

/// A World whose one saved object holds the 100 variables, registered with the manager.
class Game {
public:
    // A null storeFile selects the store in memory. The path is read only during construction, so
    // the caller's object need not live longer.
    explicit Game(const fs::path* storeFile) : resources_(content_.Root()) {
        world_.GetLog().SetEcho(false);
        world_.SetService<eng::ResourceLoader>(&resources_);
        store = storeFile ? eng::PreferenceStore::Open(*storeFile, world_.GetLog())
                          : eng::PreferenceStore::InMemory(world_.GetLog());
        world_.SetService<eng::PreferenceStore>(store.get());
        world_.SetService<eng::LocalClock>(&clock_);
        // Runs again for every Game, and the library may call one benchmark function several times
        // to settle its iteration count, so registering must bear repetition.
        Tavrin::RegisterEventTypes();
        Tavrin::RegisterVariablesTypes();
        eng::SceneObject& object = world_.CreateObject("Holder");
        {
            // The hold lasts for this block, so the identifier and all references are filled in
            // before Activate is called below.
            eng::ActivationHold hold(world_);
            locals = &object.AddComponent<Tavrin::Variables::LocalVariables>();
            locals->gid = "bench-locals";
            for (int i = 0; i < VARIABLES; ++i) {
                // The remainder cycles through eight types: i = 0 gives 1, i = 7 gives 8 and i = 8
                // gives 1 again. In 100 variables the first four types appear 13 times and the
                // others 12.
                const auto type = static_cast<DataType>(1 + i % 8); // String to Sprite
                auto& declared = object.AddComponent<Tavrin::Variables::MBVariable>();
                declared.variable =
                    Tavrin::Variables::Variable("variable-" + std::to_string(i), type, ValueOf(type, i));
                // The list points at the components on the object rather than copying them, in
                // order of i.
                locals->references.emplace_back(&declared);
            }
        }
        world_.Activate(object);
        world_.Step(1.0f / 60.0f); // registers
        // Fetched once the step has run, and kept as a plain pointer that this class does not
        // delete.
        manager = SaveLoadManager::Instance();
    }

    // The world is handed a raw pointer, so ownership stays here. Public because the save loop
    // reads the commit count from it.
    std::unique_ptr<eng::PreferenceStore> store;
    Tavrin::Variables::LocalVariables* locals = nullptr;
    SaveLoadManager* manager = nullptr;

private:
    // Must stay above resources_: members are initialised in declaration order, and the loader is
    // built from this folder's path. It also means the folder is deleted after the loader is gone.
    BenchContent content_;
    eng::World world_;
    eng::ResourceLoader resources_;
    // A set date in place of the machine's clock, so the time of a run does not enter into what is
    // saved.
    eng::FixedClock clock_{eng::DateTime{2024, 5, 1, 12, 0, 0}};
};

// Expects the count read just before the loop and should be called right after it, so that nothing
// else is included. The library divides by the iterations: 500 allocations over 100 iterations
// show as 5.
void CountAllocs(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::AllocCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_EncodeDecode100(benchmark::State& state) {
    Game game(nullptr);
    // Taken once, outside the loop: collecting the values from the variables is not part of the
    // measured time.
    std::any record = game.locals->GetSaveData();
    const Tavrin::Core::SaveRecordType& type = game.locals->GetSaveDataType();
    std::size_t bytes = 0;
    // As the manager reads records: into a parse document it keeps.
    eng::RecordDocument scratch;
    const std::uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        const std::optional<std::string> text = type.Encode(record);
        std::string error;
        const std::any back = type.Decode(*text, error, &scratch);
        // An empty result marks a failed decode, with the reason in error.
        if (!back.has_value()) state.SkipWithError(error.c_str());
        bytes = text->size();
        benchmark::DoNotOptimize(back);
    }
    CountAllocs(state, before);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeDecode100);

void BM_Encode100(benchmark::State& state) {
    Game game(nullptr);
    std::any record = game.locals->GetSaveData();
    const Tavrin::Core::SaveRecordType& type = game.locals->GetSaveDataType();
    for (auto _ : state)
        benchmark::DoNotOptimize(type.Encode(record));
}
BENCHMARK(BM_Encode100);

void BM_Decode100(benchmark::State& state) {
    Game game(nullptr);
    std::any record = game.locals->GetSaveData();
    const Tavrin::Core::SaveRecordType& type = game.locals->GetSaveDataType();
    // Encoded once in advance, so the loop times decoding alone.
    const std::string text = *type.Encode(record);
    eng::RecordDocument scratch;
    for (auto _ : state) {
        // A fresh string for each decode, as in the combined benchmark, to keep the two
        // comparable.
        std::string error;
        benchmark::DoNotOptimize(type.Decode(text, error, &scratch));
    }
}
BENCHMARK(BM_Decode100);

// The same text through nlohmann's plain ordered_json, parse + dump, building no record: the library's own floor.
void BM_PlainJsonParseDump100(benchmark::State& state) {
    Game game(nullptr);
    std::any record = game.locals->GetSaveData();
    // The game is built just to obtain this text, so that both sides of the printed ratio work on
    // identical input.
    const std::string text = *game.locals->GetSaveDataType().Encode(record);
    for (auto _ : state) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(json.dump());
    }
}
BENCHMARK(BM_PlainJsonParseDump100);

// Shared by the memory and file benchmarks, so the difference between their times comes from the
// store. Each pass saves under the same number, 1, so the passes after the first meet an existing
// save.
void SaveLoop(benchmark::State& state, Game& game) {
    const std::uint64_t commits = game.store->Commits();
    const std::uint64_t before = bench::AllocCount();
    for (auto _ : state)
        if (!game.manager->Save(1)) state.SkipWithError("the save failed");
    CountAllocs(state, before);
    // Commits are counted as a difference from the start of the loop and averaged; 1 means that
    // each save reached the store in a single commit.
    state.counters["commits/op"] =
        benchmark::Counter(static_cast<double>(game.store->Commits() - commits), benchmark::Counter::kAvgIterations);
}

void BM_Save100(benchmark::State& state) {
    Game game(nullptr);
    SaveLoop(state, game);
}
BENCHMARK(BM_Save100);

// Keeps the store's file in a second temporary folder, apart from the content folder that Game
// makes for itself.
void BM_Save100File(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "saveload-bench-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    {
        const fs::path file = fs::path(pattern) / "prefs.sqlite3";
        Game game(&file);
        SaveLoop(state, game);
    }
    // Comes after the inner block, whose end destroys the Game and with it the open store, so the
    // file is no longer in use when its folder is removed.
    fs::remove_all(pattern);
}
BENCHMARK(BM_Save100File);

void BM_Load100(benchmark::State& state) {
    Game game(nullptr);
    // Loading needs something to read, so one save is made before the loop and stays outside the
    // timing.
    if (!game.manager->Save(1)) state.SkipWithError("the save failed");
    for (auto _ : state)
        game.manager->Load(1);
}
BENCHMARK(BM_Load100);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios of time per operation\n");
    // The first benchmark named is divided by the second, so 2.0 means it takes twice as long. The
    // strings must match the registered function names exactly.
    reporter.PrintRatio("record encode + decode / plain JSON parse + dump", "BM_EncodeDecode100",
                        "BM_PlainJsonParseDump100");
    reporter.PrintRatio("record decode / record encode", "BM_Decode100", "BM_Encode100");
    // Shows how much a whole save costs beyond turning the record into text and back.
    reporter.PrintRatio("save into memory / record encode + decode", "BM_Save100", "BM_EncodeDecode100");
    // Both run the same loop, so what exceeds 1 is the price of the file.
    reporter.PrintRatio("save into a file / save into memory", "BM_Save100File", "BM_Save100");
    reporter.PrintRatio("load / record encode + decode", "BM_Load100", "BM_EncodeDecode100");
}
