/*
 * Picks one object from a list by its distance to an origin and stores it in a variable. A single
 * pass measures the present objects from a position read once, keeping the best so far with its
 * distance. The variable is not written when the list or origin is missing or no item qualifies.
 */
#include "framework/scripting/ActionListVariableSelect.h"

#include "engine/core/Transform.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableSelect::Select>() {
    static const EnumInfo info{"ActionListVariableSelect.Select", {{"Nearest", 0}, {"Farthest", 1}}};
    return info;
}

namespace Tavrin::Variables {

bool ActionListVariableSelect::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    ListVariables* list = fromListVariables.GetListVariables(target);
    eng::Transform* origin = to.GetTransform(target);
    if (list == nullptr || origin == nullptr) return true;
    const eng::Vector3 from = origin->Position();

    eng::SceneObject* chosen = nullptr;
    float chosenDistance = 0.0f;
    const std::int32_t count = list->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const Variable* item = list->Get(i);
        if (item == nullptr) continue;
        const Boxed value = item->Get();
        if (!value.Is<eng::Ref<eng::SceneObject>>()) continue;
        eng::SceneObject* object = value.As<eng::Ref<eng::SceneObject>>().Get();
        if (object == nullptr) continue;
        const float distance = eng::Vector3::Distance(from, object->GetTransform().Position());
        // Strict comparisons, so an equally distant later item never replaces an earlier one.
        const bool better = select == Select::Nearest ? distance < chosenDistance : distance > chosenDistance;
        // The first present object is taken whatever its distance, since the starting 0 is not a
        // measured one and no distance is below it. With Nearest and distances 5, 3, 3, the second
        // item replaces the first and the third changes nothing.
        if (chosen == nullptr || better) {
            chosen = object;
            chosenDistance = distance;
        }
    }
    if (chosen != nullptr) assignToVariable.Set(Boxed(chosen), nullptr);
    return true;
}

} // namespace Tavrin::Variables
