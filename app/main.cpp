#include "app/Runner.h"
#include "app/TraceWriter.h"
#include "app/WindowFrontend.h"
#include "engine/core/SceneObject.h"
#include "framework/core/SaveLoadManager.h"
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/SetGlobalFromText.h"
#include "framework/variables/VariablesManager.h"
#include "game/RegisterGameTypes.h"
#include "game/common/GameNames.h"
#include "game/enemies/LiveZombies.h"
#include "game/ui/GamePause.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The variable store's, the live texts' and the touch stick's trace lines.
void TraceFramework(eng::World& world, app::TraceWriter* trace) {
    if (!trace) return;
    trace->Follow(world.Events().globalVariableChanged, [trace](std::string_view name) {
        using Tavrin::Variables::VariablesManager;
        const Tavrin::Variables::Boxed value = VariablesManager::GetGlobal(name);
        const std::optional<std::string> text = value.ToText();
        Json fields{{"name", name}, {"value", text ? Json(*text) : Json(nullptr)}};
        // Names like "Body" repeat in a scene; the path says which object it is.
        if (VariablesManager::GetGlobalType(name) == Tavrin::Variables::DataType::SceneObject) {
            const eng::SceneObject* object =
                value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
            fields["object"] = object ? Json(object->Path()) : Json(nullptr);
        }
        trace->Write("var", std::move(fields));
    });
    trace->Follow(world.Events().uiTextChanged, [trace](eng::Component& widget, std::string_view text) {
        trace->Write("text", Json{{"object", widget.Object().Path()}, {"text", text}});
    });
    trace->Follow(world.Events().touchStickMoved, [trace](eng::Component& stick, eng::Vector2 direction) {
        trace->Write("stick",
                     Json{{"object", stick.Object().Path()}, {"direction", Json::array({direction.x, direction.y})}});
    });
    trace->Follow(world.Events().gameSaved, [trace](std::int32_t profile) {
        trace->Write("save", Json{{"profile", profile}});
    });
    trace->Follow(world.Events().gameLoaded, [trace](std::int32_t profile) {
        trace->Write("load", Json{{"profile", profile}});
    });
}

// What the framework starts once the first scene is there.
void StartManagers(eng::World&) {
    Tavrin::Core::SaveLoadManager::InitializeOnLoad();
    Tavrin::Variables::GlobalVariablesManager::InitializeOnLoad();
}

// The bot aims at the zombies still standing.
std::vector<app::BotTarget> BotTargets(eng::World& world) {
    std::vector<app::BotTarget> out;
    for (const ZombieAim& zombie : LiveZombies(world))
        out.push_back({zombie.point, zombie.radius});
    return out;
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
    runner.AddSummaryCount(
        {"kill", {std::string(GameNames::ENEMY_SHOT), std::string(GameNames::ENEMY_SHOT_BUT_CONTINUE)}});
    runner.SetBotTargets(&BotTargets);
    runner.SetFrontendFactory([] {
        auto frontend = std::make_unique<app::WindowFrontend>();
        // The window losing the player pauses the game; Escape opens its pause menu where there is one.
        frontend->SetFocusListener(&GamePause::OnFocusChanged);
        frontend->SetBackKeyTaker(&GamePause::TakesBackKey);
        frontend->SetFullscreenPreference(std::string(GameNames::SETTINGS_FULLSCREEN));
        return frontend;
    });
    return runner.Main(args, std::cout, std::cerr);
}
