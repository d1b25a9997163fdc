#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tavrin::Core {

class IHPBehaviour;

/// Settings of one hotspot behaviour, shared between the hotspot and the behaviour it made. The hotspot is
/// named here by its component; the hotspot type itself comes with the UI button actions.
class IData {
public:
    virtual ~IData() = default;

    /// The hotspot component the behaviour belongs to.
    eng::Ref<eng::Behavior> hotspot;
    /// The behaviour component made for these settings.
    eng::Ref<IHPBehaviour> instance;
    bool enabled = false;
};

} // namespace Tavrin::Core
