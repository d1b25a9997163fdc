#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/Variable.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Variables {

/// An ordered list of values of one data type on a scene object, with a cursor. Its declared items are the
/// MBVariables it lists in `references`; its name map stays empty, so it never matches a variable name.
/// Saved as "variables:list:{gid}" when `save` is set.
class ListVariables : public LocalVariables {
public:
    static constexpr const char* TYPE_NAME = "ListVariables";

    /// Where in the list an operation acts.
    enum class Position : std::int32_t {
        Index = 0,
        First = 1,
        Last = 2,
        Previous = 3,
        Current = 4,
        Next = 5,
        Random = 6
    };

    /// Whether the list takes part in saving.
    bool save = true;
    /// The data type of every item.
    DataType type = DataType::SceneObject;
    /// The cursor; every successful read moves it to the item read.
    std::int32_t iterator = 0;

    using LocalVariables::Get;
    /// The item at `index` (moving the cursor there), or null outside the list.
    Variable* Get(std::int32_t index);
    /// Index → `index`, First, Last, Previous/Next (moving the cursor first, wrapping), Current, Random.
    Variable* Get(Position position, std::int32_t index = 0);
    /// Inserts a new item (named by a fresh 32-digit GUID, of the list's type and save flag) holding `value`
    /// at `index` clamped to 0..count, then notifies the add. A value the type refuses throws a TypeError and
    /// inserts nothing.
    void Push(const Boxed& value, std::int32_t index);
    /// At `index` for Index, 0 for First, count for Last, cursor - 1, cursor or cursor + 1 for Previous,
    /// Current and Next, a random index below count for Random.
    void Push(const Boxed& value, Position position = Position::Last, std::int32_t index = 0);
    /// Removes the item at `index` when there is one, then notifies the removal with the cursor's value as its
    /// index. The cursor itself stays.
    void Remove(std::int32_t index);
    /// The index as for Push, except Last: count - 1.
    void Remove(Position position = Position::First, std::int32_t index = 0);
    /// The cursor to `value`, at least 0 and at most count - 1 (so -1 for an empty list).
    void SetInterator(std::int32_t value);
    /// One on, wrapping to 0 past the end.
    void NextIterator();
    /// One back, wrapping to count - 1 before the start.
    void PrevIterator();

    /// The number of items.
    std::int32_t Count();

    /// Rebuilds the items from copies of the declared ones (empty slots skipped), when not built or with `force`.
    void RequireInit(bool force = false) override;

    std::string GetUniqueName() override;
    /// With `save`: a Container of every item that can be saved (the items' own save flags are not consulted).
    std::any GetSaveData() override;
    /// With `save`: removes every item from the front, then pushes each loaded item's value at its own index.
    void OnLoad(const std::any& generic) override;

    void OnFirstFrame() override;

    template <class V> void Fields(V& v) {
        v("save", save);
        // "type" names the component in a scene file, so the item type is written as "dataType".
        v("dataType", type);
    }

private:
    std::vector<std::shared_ptr<Variable>> variables; // the items
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ListVariables::Position>();
