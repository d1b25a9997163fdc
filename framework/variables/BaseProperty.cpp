/*
 * Supplies the scene-file names of the property sources and the log warning behind the GetValue
 * form that takes no invoker.
 */
#include "framework/variables/BaseProperty.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::PropertyOption>() {
    static const EnumInfo info{
        "BaseProperty.OPTION",
        {{"Value", 0}, {"UseGlobalVariable", 1}, {"UseLocalVariable", 2}, {"UseListVariable", 3}}};
    return info;
}

namespace Tavrin::Variables::detail {

void WarnLegacyGetValue() {
    // Without a current World there is no log to write to, so the warning is dropped and the read
    // continues.
    if (eng::World* world = eng::World::Current())
        world->GetLog().Warning("BaseProperty.GetValue() without an invoker is a legacy form and should not be "
                                "called: pass the invoker (or none)");
}

} // namespace Tavrin::Variables::detail
