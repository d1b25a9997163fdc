/*
 * Records the game time of the first frame, then compares each update with it until the fall has
 * been triggered.
 */
#include "framework/characters/RagdollAtStart.h"

#include "framework/characters/Character.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Tavrin::Characters {

void RagdollAtStart::Ranges(eng::FieldRanges& r) {
    r.AtLeast("delay", 0.0f);
}

void RagdollAtStart::OnFirstFrame() {
    start_ = GetWorld().GetTime().time;
}

void RagdollAtStart::OnUpdate() {
    // With a delay of 2 and a start at 10.5, updates return early until the time reaches 12.5.
    if (fired_ || GetWorld().GetTime().time - start_ < static_cast<double>(delay)) return;
    // Set before the lookup, so an object without a Character is not searched again every frame.
    fired_ = true;
    if (Character* character = Object().GetComponent<Character>()) character->SetRagdoll(true, autoStandUp);
}

} // namespace Tavrin::Characters
