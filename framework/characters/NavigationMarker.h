#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <string>

namespace Tavrin::Characters {

/// Marks a destination for characters: its object's position, and its forward as the facing to take on
/// arrival; `stopThreshold` is the arrival distance it asks for. The colour and label are for the editor.
class NavigationMarker : public eng::Behavior {
public:
    static constexpr float GIZMO_MESH_SCALE = 0.5f;
    static constexpr float MESH_VERTICAL_OFFSET = 0.1f;

    eng::Color color{0.0f, 0.75f, 1.0f, 1.0f};
    std::string label;
    /// Arrival distance, metres.
    float stopThreshold = 0.0f;

    template <class V> void Fields(V& v) {
        v("color", color);
        v("label", label);
        v("stopThreshold", stopThreshold);
    }
};

} // namespace Tavrin::Characters
