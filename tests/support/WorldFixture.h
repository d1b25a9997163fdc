#pragma once

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

/// A fresh World per test, stepped in fixed frames of 1/60 s.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    WorldFixture() : world(std::make_unique<eng::World>()) { world->GetLog().SetEcho(false); }

    eng::World& W() { return *world; }
    /// Runs `frames` frames of `dt` seconds.
    void Frames(int frames, float dt = DT) {
        for (int i = 0; i < frames; ++i)
            world->Step(dt);
    }

    std::unique_ptr<eng::World> world;
};

} // namespace test
