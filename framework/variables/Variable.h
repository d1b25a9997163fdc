#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/VariableHolders.h"

#include "engine/core/Fields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// One variable: a name, a data type, a save flag, tag bits and one typed holder per data type, of which
/// only the one selected by `type` is read or written. A write never changes the type.
class Variable {
public:
    using DataType = Variables::DataType;
    /// Where a variable lives.
    enum class VarType : std::int32_t { GlobalVariable = 0, LocalVariable = 1, ListVariable = 2 };

    static constexpr bool SAVE_BY_DEFAULT = true;

    /// The key in its store.
    std::string name;
    /// Include in saved data (when the type can be saved).
    bool save = SAVE_BY_DEFAULT;
    /// A DataType value; any other value reads as none and takes no writes.
    std::int32_t type = static_cast<std::int32_t>(DataType::Null);
    /// Bit i: carries tag i of the tag table. No effect on behaviour.
    std::int32_t tags = 0;
    VariableStr varStr;
    VariableNum varNum;
    VariableBol varBol;
    VariableCol varCol;
    VariableVc2 varVc2;
    VariableVc3 varVc3;
    VariableTxt varTxt;
    VariableSpr varSpr;
    VariableObj varObj;

    Variable() = default;
    /// Sets name and type, writes `value` with Update (which may throw a TypeError), then sets `save`.
    Variable(std::string name, DataType type, const Boxed& value, bool save = SAVE_BY_DEFAULT);
    /// Copies name, type, save and every holder's value into its own holders; asset and scene-object
    /// references are shared, not duplicated. The tags are not copied: a working copy carries none.
    Variable(const Variable& other);
    /// The same copy as the constructor's; the tags stay as they were.
    Variable& operator=(const Variable& other);
    Variable(Variable&&) noexcept = default;
    Variable& operator=(Variable&&) noexcept = default;
    ~Variable() = default;

    /// The type as a DataType (may be out of range when the data said so).
    DataType GetType() const { return static_cast<DataType>(type); }

    /// The value boxed by type: Number a float, Bool a bool, String its text (none when it holds none), Color and
    /// vectors a copy, asset and scene-object references themselves; none for an empty reference, Null or an
    /// unknown type.
    Boxed Get() const;
    /// Get() unboxed as T: none for none; a value of another kind is a TypeError (Get<float>() of a Number).
    template <class T> std::optional<T> Get() const {
        const Boxed value = Get();
        if (value.IsNone()) return std::nullopt;
        return value.As<T>();
    }
    /// Writes `value` by type: Number by the general numeric conversion; String a text or none; Texture2D,
    /// Sprite and SceneObject a reference of that kind or none; Bool, Color, Vector2 and Vector3 exactly that
    /// kind. A refused value throws a TypeError and leaves the variable unchanged. Null ignores writes.
    void Update(const Boxed& value);
    /// Sets `type`, then Update(value).
    void Set(DataType newType, const Boxed& value);

    /// Whether the selected holder can be saved; false for Null and unknown types.
    bool CanSave() const;
    /// True for the types String to Sprite.
    static bool CanSave(DataType dataType) { return VariableBase::CanSaveType(dataType); }

    template <class V> void Fields(V& v) {
        v("name", name);
        v("save", save);
        // By the value's name in files ("Number"), so an unknown data type is refused on load.
        DataTypeSlot slot(type);
        v.Enum("type", slot);
        v("tags", tags);
        v("varStr", varStr);
        v("varNum", varNum);
        v("varBol", varBol);
        v("varCol", varCol);
        v("varVc2", varVc2);
        v("varVc3", varVc3);
        v("varTxt", varTxt);
        v("varSpr", varSpr);
        v("varObj", varObj);
    }

private:
    /// The integer `type` seen as a DataType field.
    class DataTypeSlot final : public eng::EnumSlot {
    public:
        explicit DataTypeSlot(std::int32_t& type) : type_(type) {}
        const eng::EnumInfo& Info() const override { return eng::EnumOf<DataType>(); }
        std::int64_t Get() const override { return type_; }
        void Set(std::int64_t v) override { type_ = static_cast<std::int32_t>(v); }

    private:
        std::int32_t& type_;
    };
};

} // namespace Tavrin::Variables
