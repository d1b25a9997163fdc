// Helper of the save crash test: saves profile 1 in a loop, each save a new generation g written into every saved
// value (four global variables, sixteen local ones, the save's date), and reports each save on standard output once
// Save has returned. Killed by the test at random moments.
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/RegisterVariablesTypes.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/RegisterEventTypes.h"
#include "framework/core/SaveLoadManager.h"

#include "engine/core/ActivationHold.h"
#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ResourceLoader.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::VariablesManager;

constexpr const char* GLOBALS[] = {"last-level", "total-ammo", "total-coins", "level-enemy-count"};
constexpr int LOCALS = 16;

// One unbuffered write per line, so that whatever the killed process acknowledged is in the pipe.
void Acknowledge(long generation) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%ld\n", generation);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s STORE CONTENT FIRST_GENERATION\n", argv[0]);
        return 2;
    }
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::ResourceLoader resources(argv[2]);
    world.SetService<eng::ResourceLoader>(&resources);
    auto store = eng::PreferenceStore::Open(argv[1], world.GetLog());
    world.SetService<eng::PreferenceStore>(store.get());
    eng::FixedClock clock;
    world.SetService<eng::LocalClock>(&clock);
    Tavrin::RegisterEventTypes();
    Tavrin::RegisterVariablesTypes();

    eng::SceneObject& crate = world.CreateObject("Crate");
    {
        eng::ActivationHold hold(world);
        auto& locals = crate.AddComponent<Tavrin::Variables::LocalVariables>();
        locals.gid = "crash-locals";
        for (int i = 0; i < LOCALS; ++i) {
            auto& declared = crate.AddComponent<Tavrin::Variables::MBVariable>();
            declared.variable =
                Tavrin::Variables::Variable("v" + std::to_string(i), Tavrin::Variables::DataType::Number, Boxed(0.0f));
            locals.references.emplace_back(&declared);
        }
    }
    world.Activate(crate);
    Tavrin::Core::SaveLoadManager::InitializeOnLoad();
    Tavrin::Variables::GlobalVariablesManager::InitializeOnLoad();
    world.Step(1.0f / 60.0f); // the locals register
    Tavrin::Core::SaveLoadManager& saves = *Tavrin::Core::SaveLoadManager::Instance();

    const eng::DateTime base{2024, 1, 1, 0, 0, 0};
    for (long g = std::strtol(argv[3], nullptr, 10);; ++g) {
        const Boxed value(static_cast<float>(g));
        for (const char* name : GLOBALS)
            VariablesManager::SetGlobal(name, value);
        for (int i = 0; i < LOCALS; ++i)
            VariablesManager::SetLocal(&crate, "v" + std::to_string(i), value);
        clock.now = base.AddSeconds(g);
        if (!saves.Save(1)) return 4;
        Acknowledge(g);
    }
}
