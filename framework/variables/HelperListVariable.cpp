/*
 * Resolves a target setting to the list component on an object, then reads or pushes items through
 * it. The target is resolved again on each call, so a changed target counts from the next one.
 * Reading or writing a value throws without a list, while the type, object and text queries give a
 * fallback.
 */
#include "framework/variables/HelperListVariable.h"

#include "framework/variables/BaseHelperVariable.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/SceneHookLookup.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::HelperListVariable::Target>() {
    // These numbers must match the enum's values, because ToString looks names up by number.
    static const EnumInfo info{"HelperListVariable.Target",
                               {{"Player", 0}, {"Camera", 1}, {"Invoker", 2}, {"SceneObject", 3}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

ListVariables& Required(const HelperListVariable& helper, eng::SceneObject* invoker) {
    ListVariables* list = helper.GetListVariables(invoker);
    // ToString is virtual, so an item helper names its position here, as in "list[First]".
    if (list == nullptr) throw MissingReferenceError("list variable " + helper.ToString() + ": no list there");
    return *list;
}

} // namespace

ListVariables* HelperListVariable::GetListVariables(eng::SceneObject* invoker) const {
    eng::SceneObject* object = nullptr;
    switch (targetType) {
    case Target::Player:
        object = SceneHookLookup::HookPlayer();
        break;
    case Target::Camera:
        object = SceneHookLookup::HookCamera();
        break;
    case Target::Invoker:
        object = invoker;
        break;
    case Target::SceneObject:
        object = targetObject.Get();
        break;
    }
    return object != nullptr ? object->GetComponent<ListVariables>() : nullptr;
}

DataType HelperListVariable::GetDataType(eng::SceneObject* invoker) const {
    const ListVariables* list = GetListVariables(invoker);
    return list != nullptr ? list->type : DataType::Null;
}

std::string HelperListVariable::ToString() const {
    if (targetType == Target::SceneObject) {
        const eng::SceneObject* object = targetObject.Get();
        return object != nullptr ? object->Name() : "(null)";
    }
    return std::string(eng::EnumOf<Target>().NameOf(static_cast<std::int64_t>(targetType)));
}

Boxed HelperGetListVariable::Get(eng::SceneObject* invoker) const {
    // Reading moves the list's cursor to the item found, although this method is const. With Next
    // selected and the cursor at 0 in a list of three, two calls read items 1 and 2.
    const Variable* item = Required(*this, invoker).Get(select, index);
    return item != nullptr ? item->Get() : Boxed();
}

void HelperGetListVariable::Set(const Boxed& value, eng::SceneObject* invoker) const {
    // This inserts a new item and overwrites none: a list of two has three items afterwards.
    Required(*this, invoker).Push(value, select, index);
}

eng::SceneObject* HelperGetListVariable::GetSceneObject(eng::SceneObject* invoker) const {
    ListVariables* list = GetListVariables(invoker);
    return list != nullptr ? &list->Object() : nullptr;
}

std::string HelperGetListVariable::ToString() const {
    return "list[" + std::string(eng::EnumOf<ListVariables::Position>().NameOf(static_cast<std::int64_t>(select))) +
           "]";
}

std::string HelperGetListVariable::ToStringValue(eng::SceneObject* invoker) const {
    // Tested first because Get throws when the list is missing, while this text form should give
    // "null".
    if (GetListVariables(invoker) == nullptr) return "null";
    return BaseHelperVariable::ValueText(Get(invoker));
}

} // namespace Tavrin::Variables
