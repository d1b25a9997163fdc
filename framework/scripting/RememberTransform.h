#pragma once

#include "framework/scripting/RememberBase.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <any>
#include <string_view>

namespace Tavrin::Core {

/// Keeps where its object stands through a save and a load: world position, world rotation and local scale, each
/// restored only when asked.
class RememberTransform : public RememberBase {
public:
    /// The saved record.
    struct Memory {
        static constexpr std::string_view RECORD_NAME = "RememberTransform.Memory";
        eng::Vector3 position;    ///< world
        eng::Quaternion rotation; ///< world
        eng::Vector3 scale;       ///< local
        template <class V> void Fields(V& v) {
            v("position", position);
            v("rotation", rotation);
            v("scale", scale);
        }
    };

    bool rememberPosition = true;
    bool rememberRotation = true;
    bool rememberScale = true;

    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<Memory>(); }
    /// The object's pose now; logs "Saving data: " and the scale.
    std::any GetSaveData() override;
    /// Nothing: the scene puts the object where it was authored.
    void ResetData() override {}
    /// Moves the object as the record says, for the parts it remembers; records of another kind are ignored, and
    /// so is any once the component is destroyed.
    void OnLoad(const std::any& generic) override;

    template <class V> void Fields(V& v) {
        v("rememberPosition", rememberPosition);
        v("rememberRotation", rememberRotation);
        v("rememberScale", rememberScale);
    }
};

} // namespace Tavrin::Core
