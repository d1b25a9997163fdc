/*
 * Lets an action read or write a variable without knowing whether it is global, local or a list
 * item. Each call branches on the selected kind and forwards to that kind's helper, together with
 * the invoker that local and list helpers need to find their object. The helpers of the other two
 * kinds keep their settings but take no part. A kind outside 0 to 2 matches no case and gets the
 * fallback after the switch.
 */
#include "framework/variables/VariableProperty.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::VariableProperty::GetVarType>() {
    static const EnumInfo info{"VariableProperty.GetVarType",
                               {{"GlobalVariable", 0}, {"LocalVariable", 1}, {"ListVariable", 2}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

// With no current world there is no log, so the warning is dropped and the caller goes on
// resolving.
void WarnUnhandledUpgrade() {
    if (eng::World* world = eng::World::Current())
        world->GetLog().Warning("<b>Tavrin Warning:</b> Unhandled method upgrade. Please report this message so "
                                "that the call can be given its invoker.");
}

// An enum with a fixed integer type can hold numbers that name no enumerator, so the constructors
// check the range first.
bool Known(std::int32_t type) {
    return type >= 0 && type <= 2;
}

} // namespace

// The cast works because both enums number their kinds alike: 2 is ListVariable in each. A value
// such as 7 leaves the default, GlobalVariable.
VariableProperty::VariableProperty(Variable::VarType type) {
    if (Known(static_cast<std::int32_t>(type))) variableType = static_cast<GetVarType>(type);
}

VariableProperty::VariableProperty(GetVarType type) {
    if (Known(static_cast<std::int32_t>(type))) variableType = type;
}

Boxed VariableProperty::Get(eng::SceneObject* invoker) {
    switch (variableType) {
    case GetVarType::GlobalVariable:
        return global.Get(invoker);
    case GetVarType::LocalVariable:
        return local.Get(invoker);
    case GetVarType::ListVariable:
        return list.Get(invoker);
    }
    return {};
}

// An unknown kind writes nothing and reports no error.
void VariableProperty::Set(const Boxed& value, eng::SceneObject* invoker) {
    switch (variableType) {
    case GetVarType::GlobalVariable:
        global.Set(value, invoker);
        return;
    case GetVarType::LocalVariable:
        local.Set(value, invoker);
        return;
    case GetVarType::ListVariable:
        list.Set(value, invoker);
        return;
    }
}

std::string VariableProperty::GetVariableID() const {
    switch (variableType) {
    case GetVarType::GlobalVariable:
        return global.name;
    case GetVarType::LocalVariable:
        return local.name;
    case GetVarType::ListVariable:
        // Names the position in the list, not the list itself: two lists read at "First" share
        // this ID. Change notifications for lists are therefore keyed by the carrying object.
        return std::string(eng::EnumOf<ListVariables::Position>().NameOf(static_cast<std::int64_t>(list.select)));
    }
    return "";
}

Variable::VarType VariableProperty::GetVariableType() const {
    switch (variableType) {
    case GetVarType::LocalVariable:
        return Variable::VarType::LocalVariable;
    case GetVarType::ListVariable:
        return Variable::VarType::ListVariable;
    case GetVarType::GlobalVariable:
        break;
    }
    // An unknown kind is reported as global here, although Get returns none for it.
    return Variable::VarType::GlobalVariable;
}

eng::SceneObject* VariableProperty::GetLocalVariableSceneObject(eng::SceneObject* invoker) const {
    return local.GetSceneObject(invoker);
}

// Passes null explicitly to reach the overload with an invoker; without the argument it would call
// itself.
eng::SceneObject* VariableProperty::GetLocalVariableSceneObject() const {
    WarnUnhandledUpgrade();
    return GetLocalVariableSceneObject(nullptr);
}

eng::SceneObject* VariableProperty::GetListVariableSceneObject(eng::SceneObject* invoker) const {
    return list.GetSceneObject(invoker);
}

eng::SceneObject* VariableProperty::GetListVariableSceneObject() const {
    WarnUnhandledUpgrade();
    return GetListVariableSceneObject(nullptr);
}

DataType VariableProperty::GetVariableDataType(eng::SceneObject* invoker) {
    switch (variableType) {
    case GetVarType::GlobalVariable:
        return global.GetDataType(invoker);
    case GetVarType::LocalVariable:
        return local.GetDataType(invoker);
    case GetVarType::ListVariable:
        return list.GetDataType(invoker);
    }
    return DataType::Null;
}

std::string VariableProperty::ToString() const {
    std::string text;
    switch (variableType) {
    case GetVarType::GlobalVariable:
        text = global.ToString();
        break;
    case GetVarType::LocalVariable:
        text = local.ToString();
        break;
    case GetVarType::ListVariable:
        text = list.ToString();
        break;
    }
    // Covers both an unset name and an unknown kind, which leaves the text empty.
    return text.empty() ? "(unknown)" : text;
}

std::string VariableProperty::ToStringValue(eng::SceneObject* invoker) {
    switch (variableType) {
    case GetVarType::GlobalVariable:
        return global.ToStringValue(invoker);
    case GetVarType::LocalVariable:
        return local.ToStringValue(invoker);
    case GetVarType::ListVariable:
        return list.ToStringValue(invoker);
    }
    return "unknown";
}

} // namespace Tavrin::Variables
