#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tavrin::Variables {

/// A scene object setting: a constant or a variable read at run time.
class SceneObjectProperty final : public BaseProperty<eng::Ref<eng::SceneObject>> {
public:
    SceneObjectProperty() = default;
    explicit SceneObjectProperty(eng::Ref<eng::SceneObject> constant) : BaseProperty(std::move(constant)) {}

    std::string GetValueName() const override {
        const eng::SceneObject* object = value.Get();
        return object != nullptr ? object->Name() : std::string("(none)");
    }
};

} // namespace Tavrin::Variables
