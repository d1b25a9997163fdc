/*
 * Runs a World's navigation from enabling to disabling and hands it a source that makes the mesh
 * on demand. The source checks the build settings, tries the baked file when one is named, and
 * otherwise gathers the scene's geometry and asks the shared cache for a mesh. Nothing is built on
 * enabling itself: the first request runs the source, and the first-frame pass makes such a
 * request.
 */
#include "engine/nav/NavSettings.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/BakedFile.h"
#include "engine/nav/MeshCache.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/StaticGeometry.h"
#include "engine/nav/WalkMesh.h"
#include "engine/scene/ResourceLoader.h"

namespace eng::nav {

NavSettings::NavSettings() = default;

NavSettings::~NavSettings() = default;

void NavSettings::OnEnabled() {
    navigation_ = std::make_unique<Navigation>(GetWorld());
    Rebuild();
}

void NavSettings::OnDisabled() {
    navigation_.reset();
}

void NavSettings::OnFirstFrame() {
    if (navigation_) navigation_->Mesh();
}

void NavSettings::Rebuild() {
    // The source captures a bare `this`, which stays valid because the Navigation that stores it
    // belongs to this object.
    if (navigation_) navigation_->SetSource([this] { return Make(); });
}

std::shared_ptr<const WalkMesh> NavSettings::Make() {
    Log& log = GetWorld().GetLog();
    if (std::string fault = build.Fault(); !fault.empty()) {
        log.Error("NavSettings of '{}': {}; navigation has no mesh", Name(), fault);
        return nullptr;
    }
    if (!bakedMesh.empty())
        if (auto mesh = LoadBaked()) return mesh;
    // Reached without a baked mesh or after a failed read; with no scene the input stays empty.
    BuildInput input;
    if (const Scene* scene = Object().GetScene()) GatherStaticGeometry(*scene, layerMask, input);
    std::string error;
    auto mesh = MeshCache::Shared().Get(input, build, error);
    if (!mesh) log.Warning("NavSettings of '{}': no navigation mesh: {}", Name(), error);
    return mesh;
}

std::shared_ptr<const WalkMesh> NavSettings::LoadBaked() {
    Log& log = GetWorld().GetLog();
    const ResourceLoader* resources = GetWorld().GetService<ResourceLoader>();
    const auto file = resources ? resources->Resolve(bakedMesh, ".navmesh") : std::nullopt;
    if (!file) {
        log.Error("NavSettings of '{}': bakedMesh '{}' {}; building from the scene instead", Name(), bakedMesh,
                  resources ? "is not a resource path inside the content folder" : "cannot be read without resources");
        return nullptr;
    }
    std::string error;
    auto mesh = ReadBakedFile(*file, error);
    if (!mesh) log.Error("NavSettings of '{}': {}; building from the scene instead", Name(), error);
    return mesh;
}

} // namespace eng::nav
