/*
 * Holds an ordered list of variables of one type, with a cursor that reads move and that Previous,
 * Current and Next count from. Calls that take a position work out an index and pass it to the
 * overload that takes one, which deals with values out of range. Starting items are copied from
 * the references. Loading replaces the contents through Remove and Push, so listeners hear of each
 * change.
 */
#include "framework/variables/ListVariables.h"

#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ListVariables::Position>() {
    static const EnumInfo info{
        "ListVariables.Position",
        {{"Index", 0}, {"First", 1}, {"Last", 2}, {"Previous", 3}, {"Current", 4}, {"Next", 5}, {"Random", 6}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

/// Which index a position names, given the cursor and the count; false for an unknown position.
bool IndexOf(ListVariables::Position position, std::int32_t index, std::int32_t iterator, std::int32_t count,
             std::int32_t last, eng::Random& random, std::int32_t& out) {
    using P = ListVariables::Position;
    // Only computes an index: the cursor stays put and nothing is checked against the count.
    // Previous with the cursor at 0 gives -1, which Push turns into 0 and Remove ignores.
    switch (position) {
    case P::Index:
        out = index;
        return true;
    case P::First:
        out = 0;
        return true;
    case P::Last:
        // The caller decides what last means. With three items Push passes 3, to append, and
        // Remove passes 2, the final item.
        out = last;
        return true;
    case P::Previous:
        out = iterator - 1;
        return true;
    case P::Current:
        out = iterator;
        return true;
    case P::Next:
        out = iterator + 1;
        return true;
    case P::Random:
        out = random.RangeInt(0, count);
        return true;
    }
    return false;
}

} // namespace

std::int32_t ListVariables::Count() {
    Initialize(false);
    return static_cast<std::int32_t>(variables.size());
}

Variable* ListVariables::Get(std::int32_t index) {
    Initialize(false);
    // Tested before the cursor is set, so an index out of range leaves the cursor where it was.
    if (index < 0 || index >= static_cast<std::int32_t>(variables.size())) return nullptr;
    iterator = index;
    return variables[static_cast<std::size_t>(index)].get();
}

Variable* ListVariables::Get(Position position, std::int32_t index) {
    Initialize(false);
    const auto count = static_cast<std::int32_t>(variables.size());
    switch (position) {
    case Position::Index:
        return Get(index);
    case Position::First:
        return Get(0);
    case Position::Last:
        // An empty list gives -1 here, which the index overload answers with null.
        return Get(count - 1);
    case Position::Previous:
        // The cursor moves before the read and wraps round: from 0 in a list of three it goes to
        // 2, and that item is returned.
        PrevIterator();
        return Get(iterator);
    case Position::Current:
        return Get(iterator);
    case Position::Next:
        NextIterator();
        return Get(iterator);
    case Position::Random:
        return Get(GetWorld().GetRandom().RangeInt(0, count));
    }
    return nullptr;
}

void ListVariables::Push(const Boxed& value, std::int32_t index) {
    Initialize(false);
    auto item = std::make_shared<Variable>();
    // The name takes four draws from the world's generator, so each push shifts the random results
    // that follow.
    item->name = GlobalID::NewGuid(GetWorld().GetRandom(), false);
    item->type = static_cast<std::int32_t>(type);
    item->save = save;
    // The type must be set before this. A value that the type refuses throws here, while the list
    // is still unchanged.
    item->Update(value);
    const auto count = static_cast<std::int32_t>(variables.size());
    // Clamped to 0..count, where count appends: with three items, -1 becomes 0 and 9 becomes 3.
    const std::int32_t at = index < 0 ? 0 : (index > count ? count : index);
    variables.insert(variables.begin() + at, std::move(item));
    VariablesManager::events.OnListAdd(&Object(), at, value);
}

void ListVariables::Push(const Boxed& value, Position position, std::int32_t index) {
    const std::int32_t count = Count();
    std::int32_t at = 0;
    if (IndexOf(position, index, iterator, count, count, GetWorld().GetRandom(), at)) Push(value, at);
}

void ListVariables::Remove(std::int32_t index) {
    Initialize(false);
    if (index < 0 || index >= static_cast<std::int32_t>(variables.size())) return;
    // Copied before the erase, since the list may hold the last reference to the item and the
    // event still needs its value.
    const Boxed kept = variables[static_cast<std::size_t>(index)]->Get();
    variables.erase(variables.begin() + index);
    VariablesManager::events.OnListRemove(&Object(), iterator, kept);
}

void ListVariables::Remove(Position position, std::int32_t index) {
    const std::int32_t count = Count();
    std::int32_t at = 0;
    if (IndexOf(position, index, iterator, count, count - 1, GetWorld().GetRandom(), at)) Remove(at);
}

void ListVariables::SetInterator(std::int32_t value) {
    const std::int32_t last = Count() - 1;
    // With three items last is 2, so -4 becomes 0 and 7 becomes 2.
    iterator = value < 0 ? 0 : (value < last ? value : last);
}

void ListVariables::NextIterator() {
    const std::int32_t count = Count();
    ++iterator;
    // Stepping on from the final item returns to 0, as does a cursor that removals have left
    // beyond the end.
    if (iterator >= count) iterator = 0;
}

void ListVariables::PrevIterator() {
    const std::int32_t count = Count();
    --iterator;
    if (iterator < 0) iterator = count - 1;
}

void ListVariables::RequireInit(bool force) {
    if (initalized && !force) return;
    initalized = true;
    variables.clear();
    // Each item is a new Variable copied from its reference, so the list does not share the
    // referenced object. Unset references are skipped and leave no gap, so later items move up.
    for (const eng::Ref<MBVariable>& reference : references)
        if (reference) variables.push_back(std::make_shared<Variable>(reference->variable));
}

std::string ListVariables::GetUniqueName() {
    return "variables:list:" + gid;
}

std::any ListVariables::GetSaveData() {
    DatabaseVariables::Container container;
    // A list that is not saved still returns a Container, though an empty one, so the record's
    // type is the same either way.
    if (!save) return container;
    // The record shares the live items, so a change made to one before the record is written shows
    // up in it.
    for (const auto& item : variables)
        if (item->CanSave()) container.variables.push_back(item);
    return container;
}

void ListVariables::OnLoad(const std::any& generic) {
    if (!generic.has_value() || !save) return;
    const auto* container = std::any_cast<DatabaseVariables::Container>(&generic);
    if (container == nullptr)
        throw TypeError(GetUniqueName() + ": the loaded record is not a DatabaseVariables.Container");
    // The record may hold this list's own items: take their values before the list is emptied. Each value is tried
    // on an item of the list's type first, so one the type refuses throws before anything has changed.
    std::vector<Boxed> values;
    values.reserve(container->variables.size());
    Variable probe;
    probe.type = static_cast<std::int32_t>(type);
    for (const std::shared_ptr<Variable>& loaded : container->variables) {
        if (!loaded) continue;
        values.push_back(loaded->Get());
        probe.Update(values.back());
    }
    // Emptying the list item by item raises a removal event for each, which clearing the vector
    // would not.
    while (Count() > 0)
        Remove(0);
    // Index i equals the current count at each step, so every push appends and the saved order is
    // kept.
    for (std::size_t i = 0; i < values.size(); ++i)
        Push(values[i], static_cast<std::int32_t>(i));
}

void ListVariables::OnFirstFrame() {
    // Comes before registering, so that this forced initialisation cannot undo a load that follows
    // registration.
    Initialize(true);
    if (!save) return;
    if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance())
        saves->Initialize(this, static_cast<std::int32_t>(Core::SaveLoadManager::Priority::Normal), false);
}

} // namespace Tavrin::Variables
