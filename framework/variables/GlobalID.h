#pragma once

#include "engine/core/Component.h"
#include "engine/math/Random.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tavrin::Variables {

/// Base of components with a stable identifier stored with the scene, under which they save.
class GlobalID : public eng::Behavior {
public:
    static constexpr std::size_t GUID_LENGTH = 16;

    /// The stable identifier; a component added at run time gets a new one when it is created.
    std::string gid;
    /// Set when the application begins to quit.
    bool exitingApplication = false;

    const std::string& GetID() const { return gid; }
    /// When `gid` is empty: a new random GUID, lower-case hex in groups 8-4-4-4-12.
    void CreateGuid();

    /// A random (version 4) GUID from `random`: 36 characters with hyphens, or the 32 digits alone.
    static std::string NewGuid(eng::Random& random, bool withHyphens = true);

    void OnCreated() override;
    void OnQuit() override;

    template <class V> void Fields(V& v) { v("gid", gid); }

protected:
    GlobalID() = default;
};

} // namespace Tavrin::Variables
