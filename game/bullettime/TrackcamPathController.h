#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rig/Track.h"

/// A camera-track template of the bullet-time sequence: the track that is cloned and the space it needs. The
/// template stays in the level; the sequence clones `path`'s whole object and asks the template whether the track
/// may be used at a place.
class TrackcamPathController : public eng::Behavior {
public:
    /// The track that is cloned; the sequence reads its length in world units.
    eng::Ref<eng::rig::Track> path;
    /// The volume whose centre and size describe the space the track needs; only its fields are read, so it is
    /// normally left disabled and takes no part in physics.
    eng::Ref<eng::BoxCollider> boxCollider;

    template <class V> void Fields(V& v) {
        v("path", path);
        v("boxCollider", boxCollider);
    }

    /// Whether the track may be used at `target`, turned by `orientation`. `distance` (world units from `target`
    /// to the shot's hit point) is part of the contract, though no kind reads it. "ISClear" is the system's own
    /// spelling, kept letter for letter (no file names it).
    virtual bool CheckIfPathISClear(const eng::Transform& target, float distance, eng::Quaternion orientation) = 0;
};
