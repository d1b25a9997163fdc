#pragma once

#include "engine/nav/BuildInput.h"
#include "engine/nav/BuildSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::nav {

class WalkMesh;

/// The meshes built lately, by their input: asking again for the same input and settings (bit for bit) returns the
/// mesh already built, so reloading an unchanged scene does not run Recast again. Keeps the last CAPACITY.
class MeshCache {
public:
    static constexpr std::size_t CAPACITY = 4;

    /// The process's cache; emptied, with its counts, whenever a World is made (StaticReset).
    static MeshCache& Shared();

    /// The mesh for this input: from the cache, or built (and kept) now; null with the reason in `error` when the
    /// build fails (failures are not kept).
    std::shared_ptr<const WalkMesh> Get(const BuildInput& input, const BuildSettings& settings, std::string& error);

    /// Meshes built (Recast runs) and requests served from the cache since the last Clear.
    int Builds() const { return builds_; }
    int Hits() const { return hits_; }
    std::size_t Size() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        std::uint64_t hash;
        BuildInput input;
        BuildSettings settings;
        std::shared_ptr<const WalkMesh> mesh;
    };
    std::vector<Entry> entries_; // most recently used last
    int builds_ = 0;
    int hits_ = 0;
};

} // namespace eng::nav
