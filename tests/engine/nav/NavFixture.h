#pragma once

#include "engine/nav/BuildInput.h"
#include "engine/nav/MeshCache.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/StaticGeometry.h"
#include "engine/nav/WalkMesh.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

/// A World with a 20 m square floor (top at y = 0) and helpers that place boxes and build the walkable mesh.
/// `wall` places the standard obstacle: 1 m thick, 2 m high, from z = -6 to 6 across the middle (x = 0).
class NavFixture : public WorldFixture {
protected:
    NavFixture() { Box({0, -0.5f, 0}, {20, 1, 20}, "Floor"); }

    eng::BoxCollider& Box(eng::Vector3 center, eng::Vector3 size, std::string name = "box") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.GetTransform().SetPosition(center);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.size = size;
        return box;
    }
    eng::BoxCollider& Wall() { return Box({0, 1, 0}, {1, 2, 12}, "Wall"); }

    /// The mesh of the active scene's static geometry, built now (not through the cache).
    std::shared_ptr<const eng::nav::WalkMesh> BuildMesh(const eng::nav::BuildSettings& settings = {}) {
        eng::nav::BuildInput input;
        eng::nav::GatherStaticGeometry(W(), eng::ALL_LAYERS, input);
        std::string error;
        auto mesh = eng::nav::WalkMesh::Build(input, settings, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
    /// Turns navigation on with the scene's mesh.
    eng::nav::Navigation& Navigate() {
        navigation = std::make_unique<eng::nav::Navigation>(W());
        navigation->SetMesh(BuildMesh());
        return *navigation;
    }

    std::unique_ptr<eng::nav::Navigation> navigation;
};

/// Whether the segment from `a` to `b` passes over the rectangle |x - cx| < hx, |z - cz| < hz (in xz).
inline bool CrossesRect(eng::Vector3 a, eng::Vector3 b, float cx, float cz, float hx, float hz) {
    const int steps = 1 + static_cast<int>(eng::Vector3::Distance(a, b) / 0.02f);
    for (int i = 0; i <= steps; ++i) {
        const eng::Vector3 p = eng::Vector3::LerpUnclamped(a, b, static_cast<float>(i) / static_cast<float>(steps));
        if (std::fabs(p.x - cx) < hx && std::fabs(p.z - cz) < hz) return true;
    }
    return false;
}

} // namespace test
