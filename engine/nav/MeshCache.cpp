/*
 * Serves meshes from a small list ordered by last use, matching on hash, settings and full input,
 * and builds on a miss.
 */
#include "engine/nav/MeshCache.h"

#include "engine/core/StaticReset.h"
#include "engine/nav/WalkMesh.h"

namespace eng::nav {

namespace {
const StaticReset RESET_CACHE{[] { MeshCache::Shared().Clear(); }};
} // namespace

MeshCache& MeshCache::Shared() {
    static MeshCache cache;
    return cache;
}

std::shared_ptr<const WalkMesh> MeshCache::Get(const BuildInput& input, const BuildSettings& settings,
                                               std::string& error) {
    const std::uint64_t hash = input.Hash(settings);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The hash quickly rules out most entries; the full comparison keeps a collision from
        // returning another input's mesh.
        if (it->hash != hash || !(it->settings == settings) || !it->input.SameAs(input)) continue;
        ++hits_;
        Entry hit = std::move(*it);
        entries_.erase(it);
        entries_.push_back(std::move(hit));
        return entries_.back().mesh;
    }
    std::shared_ptr<const WalkMesh> mesh = WalkMesh::Build(input, settings, error);
    if (!mesh) return nullptr;
    ++builds_;
    // The front is the least recently used entry. Callers still holding its mesh keep it alive.
    if (entries_.size() >= CAPACITY) entries_.erase(entries_.begin());
    entries_.push_back({hash, input, settings, mesh});
    return mesh;
}

void MeshCache::Clear() {
    entries_.clear();
    builds_ = 0;
    hits_ = 0;
}

} // namespace eng::nav
