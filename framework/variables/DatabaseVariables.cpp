/*
 * Loads the declarations asset, and words the warning about a saved variable whose type no longer
 * matches its declaration.
 */
#include "framework/variables/DatabaseVariables.h"

#include "engine/core/World.h"

namespace Tavrin::Variables {

std::shared_ptr<DatabaseVariables> DatabaseVariables::Load() {
    return LoadDatabase<DatabaseVariables>(false);
}

void LogTypeChanged(const std::string& record, const Variable& declared, const Variable& loaded) {
    eng::World* world = eng::World::Current();
    // The log belongs to the world, so with no current world the warning is dropped.
    if (world == nullptr) return;
    const eng::EnumInfo& types = eng::EnumOf<DataType>();
    world->GetLog().Warning("{}: variable '{}' was saved as {} but is declared as {}; it keeps its value", record,
                            declared.name, types.NameOf(loaded.type), types.NameOf(declared.type));
}

} // namespace Tavrin::Variables
