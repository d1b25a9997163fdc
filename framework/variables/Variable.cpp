/*
 * Stores a value in the typed holder that the variable's type selects and hands it back in boxed
 * form. Update and Get branch on the same type, so a write lands in the holder that the next read
 * uses, and the other holders keep whatever they had. Values of the wrong kind end in Refuse,
 * which throws before anything is assigned. Types outside the known range act like Null: reads
 * give none and writes do nothing.
 */
#include "framework/variables/Variable.h"

#include <fmt/format.h>

#include <utility>

// Files store the type by these names, so renaming one makes existing files fail to load. The
// numbers must match DataType, and the savable range 1 to 8 (String to Sprite) depends on their
// order.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::DataType>() {
    static const EnumInfo info{"Variable.DataType",
                               {{"Null", 0},
                                {"String", 1},
                                {"Number", 2},
                                {"Bool", 3},
                                {"Color", 4},
                                {"Vector2", 5},
                                {"Vector3", 6},
                                {"Texture2D", 7},
                                {"Sprite", 8},
                                {"SceneObject", 9}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

// Never returns, so the assignments that follow a check in Update run only with a value of the
// right kind. A bad write to a Color variable "tint" starts its message with "variable 'tint' of
// type Color".
[[noreturn]] void Refuse(const Variable& variable, const Boxed& value) {
    const std::string_view type = eng::EnumOf<DataType>().NameOf(variable.type);
    throw TypeError(fmt::format("variable '{}' of type {} cannot take a {} value", variable.name, type,
                                Boxed::KindName(value.GetKind())));
}

} // namespace

// The type is set before Update runs, because Update chooses the holder by it. A refused value
// throws out of the constructor, so no variable comes into being.
Variable::Variable(std::string variableName, DataType variableType, const Boxed& value, bool saveFlag)
    : name(std::move(variableName)), type(static_cast<std::int32_t>(variableType)) {
    Update(value);
    save = saveFlag;
}

// Leaves out the tags, which start at 0 in the copy. A new member must be added both here and in
// the assignment below, or copies lose it.
Variable::Variable(const Variable& other)
    : name(other.name), save(other.save), type(other.type), varStr(other.varStr), varNum(other.varNum),
      varBol(other.varBol), varCol(other.varCol), varVc2(other.varVc2), varVc3(other.varVc3), varTxt(other.varTxt),
      varSpr(other.varSpr), varObj(other.varObj) {}

Variable& Variable::operator=(const Variable& other) {
    if (this == &other) return *this;
    name = other.name;
    save = other.save;
    type = other.type;
    varStr = other.varStr;
    varNum = other.varNum;
    varBol = other.varBol;
    varCol = other.varCol;
    varVc2 = other.varVc2;
    varVc3 = other.varVc3;
    varTxt = other.varTxt;
    varSpr = other.varSpr;
    varObj = other.varObj;
    return *this;
}

Boxed Variable::Get() const {
    switch (GetType()) {
    case DataType::String:
        // A held "" is boxed as a text; only a missing text gives none.
        return varStr.value ? Boxed(*varStr.value) : Boxed();
    case DataType::Number:
        return Boxed(varNum.value);
    case DataType::Bool:
        return Boxed(varBol.value);
    case DataType::Color:
        return Boxed(varCol.value);
    case DataType::Vector2:
        return Boxed(varVc2.value);
    case DataType::Vector3:
        return Boxed(varVc3.value);
    case DataType::Texture2D:
        // An empty path means no texture is set, so callers get none and not a reference to
        // nothing. Sprites follow the same rule.
        return varTxt.value.path.empty() ? Boxed() : Boxed(varTxt.value);
    case DataType::Sprite:
        return varSpr.value.path.empty() ? Boxed() : Boxed(varSpr.value);
    case DataType::SceneObject:
        return varObj.value ? Boxed(varObj.value) : Boxed();
    case DataType::Null:
        break;
    }
    return {};
}

void Variable::Update(const Boxed& value) {
    // Each branch computes the new value first, so a refused one leaves the variable as it was.
    switch (GetType()) {
    case DataType::Null:
        return;
    case DataType::Number:
        // The one branch without an exact kind check: ToNumber decides what converts. It runs
        // before the assignment, so if it throws, the old number stays.
        varNum.value = value.ToNumber();
        return;
    case DataType::String:
        // None clears the text, and Get then returns none, not "".
        if (value.IsNone())
            varStr.value.reset();
        else if (value.Is<std::string>())
            varStr.value = value.As<std::string>();
        else
            Refuse(*this, value);
        return;
    case DataType::Bool:
        // None is refused too, as for colours and vectors: these holders have no empty state to
        // store it in.
        if (!value.Is<bool>()) Refuse(*this, value);
        varBol.value = value.As<bool>();
        return;
    case DataType::Color:
        if (!value.Is<eng::Color>()) Refuse(*this, value);
        varCol.value = value.As<eng::Color>();
        return;
    case DataType::Vector2:
        if (!value.Is<eng::Vector2>()) Refuse(*this, value);
        varVc2.value = value.As<eng::Vector2>();
        return;
    case DataType::Vector3:
        if (!value.Is<eng::Vector3>()) Refuse(*this, value);
        varVc3.value = value.As<eng::Vector3>();
        return;
    case DataType::Texture2D:
        if (value.IsNone())
            varTxt.value = {};
        else if (value.Is<Texture2DRef>())
            varTxt.value = value.As<Texture2DRef>();
        else
            Refuse(*this, value);
        return;
    case DataType::Sprite:
        if (value.IsNone())
            varSpr.value = {};
        else if (value.Is<SpriteRef>())
            varSpr.value = value.As<SpriteRef>();
        else
            Refuse(*this, value);
        return;
    case DataType::SceneObject:
        if (value.IsNone())
            varObj.value.Reset();
        else if (value.Is<eng::Ref<eng::SceneObject>>())
            varObj.value = value.As<eng::Ref<eng::SceneObject>>();
        else
            Refuse(*this, value);
        return;
    }
    // An unknown type, as Null, takes no writes.
}

void Variable::Set(DataType newType, const Boxed& value) {
    // Must come before Update, which picks the holder by the type. The old type's holder keeps its
    // value.
    type = static_cast<std::int32_t>(newType);
    Update(value);
}

// Answers for the type alone and does not look at the save flag, so a caller that saves has to
// check both.
bool Variable::CanSave() const {
    switch (GetType()) {
    case DataType::String:
        return varStr.CanSave();
    case DataType::Number:
        return varNum.CanSave();
    case DataType::Bool:
        return varBol.CanSave();
    case DataType::Color:
        return varCol.CanSave();
    case DataType::Vector2:
        return varVc2.CanSave();
    case DataType::Vector3:
        return varVc3.CanSave();
    case DataType::Texture2D:
        return varTxt.CanSave();
    case DataType::Sprite:
        return varSpr.CanSave();
    case DataType::SceneObject:
        return varObj.CanSave();
    case DataType::Null:
        break;
    }
    return false;
}

} // namespace Tavrin::Variables
