#pragma once

#include "engine/core/Component.h"
#include "engine/nav/BuildSettings.h"
#include "engine/physics/LayerMask.h"

#include <memory>
#include <string>

namespace eng::nav {

class Navigation;
class WalkMesh;

/// Turns navigation on for its scene: while enabled it is the World's Navigation, whose mesh is built from the
/// scene's static colliders and links (GatherStaticGeometry) through the MeshCache, so an unchanged scene loaded
/// again reuses its mesh; or, when `bakedMesh` names one, read from a baked file. The mesh is made before the first
/// updates after the scene loads (in the first-frame pass), or earlier when something asks for it (an agent enabled
/// by the load), so the whole scene is in place when it is gathered.
///
/// Faults are logged with the object's name: settings out of range leave navigation without a mesh; a baked file
/// that cannot be used is reported by its path and the mesh is built from the scene instead.
class NavSettings : public Behavior {
public:
    BuildSettings build;
    /// Layers whose colliders count as ground and obstacles.
    int layerMask = ALL_LAYERS;
    /// Resource path of a baked mesh (content/res/PATH.navmesh); empty: built from the scene.
    std::string bakedMesh;

    template <class V> void Fields(V& v) {
        build.Fields(v);
        v("layerMask", layerMask);
        v("bakedMesh", bakedMesh);
    }

    NavSettings();
    ~NavSettings() override;

    void OnEnabled() override;
    void OnDisabled() override;
    /// Makes the mesh, when nothing has asked for it yet.
    void OnFirstFrame() override;

    /// Makes the mesh again at the next need, from the scene as it is then.
    void Rebuild();
    /// The navigation it runs while enabled, else null.
    Navigation* GetNavigation() const { return navigation_.get(); }

private:
    std::shared_ptr<const WalkMesh> Make();
    std::shared_ptr<const WalkMesh> LoadBaked();

    std::unique_ptr<Navigation> navigation_;
};

} // namespace eng::nav
