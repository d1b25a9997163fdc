#include "app/Runner.h"
#include "app/TraceWriter.h"
#include "app/WindowFrontend.h"
#include "engine/core/SceneObject.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/core/SaveLoadManager.h"
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/SetGlobalFromText.h"
#include "framework/variables/VariablesManager.h"
#include "game/RegisterGameTypes.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The bus's and the variable store's trace lines; the observers are reset with the World.
void TraceFramework(eng::World&, app::TraceWriter* trace) {
    if (!trace) return;
    Tavrin::Core::EventDispatchManager::SetDispatchObserver([trace](std::string_view name, eng::SceneObject* invoker) {
        trace->Write("event", Json{{"name", name}, {"invoker", invoker ? Json(invoker->Path()) : Json(nullptr)}});
    });
    Tavrin::Variables::VariablesManager::SetGlobalChangeObserver([trace](std::string_view name) {
        const std::optional<std::string> text = Tavrin::Variables::VariablesManager::GetGlobal(name).ToText();
        trace->Write("var", Json{{"name", name}, {"value", text ? Json(*text) : Json(nullptr)}});
    });
}

// What the framework starts once the first scene is there.
void StartManagers(eng::World&) {
    Tavrin::Core::SaveLoadManager::InitializeOnLoad();
    Tavrin::Variables::GlobalVariablesManager::InitializeOnLoad();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Runner runner;
    // The game's registration brings the framework's and the engine's types its scenes are made of.
    runner.AddTypeRegistrar(&RegisterGameTypes);
    runner.SetVariableSetter(&Tavrin::Variables::SetGlobalFromText);
    runner.AddRunSetup(&TraceFramework);
    runner.AddAfterFirstLoad(&StartManagers);
    runner.SetFrontendFactory([] { return std::make_unique<app::WindowFrontend>(); });
    return runner.Main(args, std::cout, std::cerr);
}
