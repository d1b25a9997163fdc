#pragma once

#include "framework/variables/Variable.h"

#include "engine/core/Component.h"

namespace Tavrin::Variables {

/// One declared variable on a scene object, for the LocalVariables or ListVariables component that lists it
/// in its `references`. A new one holds a default Variable.
class MBVariable : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "MBVariable";

    Variable variable;

    template <class V> void Fields(V& v) { v("variable", variable); }
};

} // namespace Tavrin::Variables
