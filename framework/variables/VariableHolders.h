#pragma once

#include "framework/variables/AssetPathRef.h"
#include "framework/variables/DataType.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Tavrin::Variables {

/// Base of a variable's typed value holders.
class VariableBase {
public:
    virtual ~VariableBase() = default;

    /// Whether values of this holder can be saved.
    virtual bool CanSave() const { return true; }
    /// True for the types String to Sprite (1 to 8).
    static bool CanSaveType(DataType type) {
        const auto t = static_cast<std::int32_t>(type);
        return t >= 1 && t <= 8;
    }
    static DataType GetDataType() { return DataType::Null; }

protected:
    VariableBase() = default;
    VariableBase(const VariableBase&) = default;
    VariableBase& operator=(const VariableBase&) = default;
};

/// A holder of one value of type T, serialised as its field `value`.
template <class T> class VariableGeneric : public VariableBase {
public:
    T value{};

    VariableGeneric() = default;
    explicit VariableGeneric(T initial) : value(std::move(initial)) {}

    const T& Get() const { return value; }
    void Set(T v) { value = std::move(v); }

    template <class V> void Fields(V& v) { v("value", value); }
};

/// Text, or none (a new holder's value), which is not the empty text. Files write the text as `value`; one that
/// leaves it out declares none.
class VariableStr : public VariableGeneric<std::optional<std::string>> {
public:
    static DataType GetDataType() { return DataType::String; }

    template <class V> void Fields(V& v) {
        // During the visit none is a text no file can hold (a lone 0xFF byte is not UTF-8, and files are parsed
        // as UTF-8): what a file leaves out stays none, and a copy made through the visit keeps none as none.
        static constexpr std::string_view NONE = "\xFF";
        std::string text = value ? *value : std::string(NONE);
        v("value", text);
        if (text == NONE)
            value.reset();
        else
            value = std::move(text);
    }
    /// Saved records write none as null, so it comes back as none and not as "".
    template <class V> void SaveFields(V& v) { v("value", value); }
};

class VariableNum : public VariableGeneric<float> {
public:
    static DataType GetDataType() { return DataType::Number; }
};

class VariableBol : public VariableGeneric<bool> {
public:
    static DataType GetDataType() { return DataType::Bool; }
};

/// A colour, white by default.
class VariableCol : public VariableGeneric<eng::Color> {
public:
    VariableCol() : VariableGeneric(eng::Color::white) {}
    static DataType GetDataType() { return DataType::Color; }
};

class VariableVc2 : public VariableGeneric<eng::Vector2> {
public:
    static DataType GetDataType() { return DataType::Vector2; }
};

class VariableVc3 : public VariableGeneric<eng::Vector3> {
public:
    static DataType GetDataType() { return DataType::Vector3; }
};

/// A texture by resource path; files write the path as `value`.
class VariableTxt : public VariableGeneric<Texture2DRef> {
public:
    static DataType GetDataType() { return DataType::Texture2D; }
    template <class V> void Fields(V& v) { v("value", value.path); }
};

/// A sprite by resource path; files write the path as `value`.
class VariableSpr : public VariableGeneric<SpriteRef> {
public:
    static DataType GetDataType() { return DataType::Sprite; }
    template <class V> void Fields(V& v) { v("value", value.path); }
};

/// A scene object; never saved.
class VariableObj : public VariableGeneric<eng::Ref<eng::SceneObject>> {
public:
    static DataType GetDataType() { return DataType::SceneObject; }
    bool CanSave() const override { return false; }
};

} // namespace Tavrin::Variables
