#include "framework/camera/CameraShake.h"

#include "framework/camera/CameraController.h"
#include "framework/camera/CameraMotorTypeFixed.h"

#include "engine/math/PerlinNoise.h"
#include "tests/framework/camera/CameraFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;

/// A camera on a still, smoothed fixed motor at the origin, stepped in frames of a quarter second (exact in binary).
class CameraShakeTest : public test::CameraFixture {
protected:
    static constexpr float STEP = 0.25f;

    CameraShakeTest() {
        auto& still = MakeMotor<CameraMotorTypeFixed>("Still", {0, 0, 0});
        controller = &MakeCamera(&MotorOf(still));
        Frames(1, STEP);
    }
    /// The camera's offset from the motor's pose.
    Vector3 Offset() const { return controller->GetTransform().Position(); }
    /// The offset the shake of `seed` at noise phase `phase` gives with weight `weight`, per the noise itself.
    static Vector3 Expected(const CameraShake& shake, float phase, float weight) {
        auto axis = [&](float seed) { return (eng::math::PerlinNoise(phase, seed) - 0.5f) * shake.magnitude * weight; };
        return {axis(shake.seed.x), axis(shake.seed.y), axis(shake.seed.z)};
    }

    CameraController* controller = nullptr;
};

TEST_F(CameraShakeTest, ATimedShakeWeighsOneAtItsStartHalfHalfwayAndNothingAtItsEndThenGoes) {
    controller->AddShake(CameraShake(W(), 2.0f, 1.0f, 2.0f, true, false));
    const CameraShake copy = controller->shakes.back();
    EXPECT_EQ(copy.GetEasing(), 1.0f);
    EXPECT_GE(copy.seed.x, CameraShake::SEED_MIN);
    EXPECT_LT(copy.seed.z, CameraShake::SEED_MAX);
    // Frame k (a quarter second each) samples the noise at phase (k - 1) / 4 (roughness 1), then weighs it by the
    // curve 1 - (3t² - 2t³) at t = k / 8.
    struct Mark {
        int frames;
        float phase;
        float weight;
    };
    for (const Mark& m :
         {Mark{2, 0.25f, 0.84375f}, Mark{2, 0.75f, 0.5f}, Mark{2, 1.25f, 0.15625f}, Mark{2, 1.75f, 0}}) {
        Frames(m.frames, STEP);
        const Vector3 expected = Expected(copy, m.phase, m.weight);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Offset()[i], expected[i], 1e-5f) << "axis " << i << " at weight " << m.weight;
    }
    EXPECT_TRUE(controller->shakes.empty()) << "removed once its progress reached 1";
    EXPECT_EQ(controller->GetTransform().Rotation(), eng::Quaternion::identity) << "a position shake only";
}

TEST_F(CameraShakeTest, NoShakeAtTimeScaleZeroAndTheSustainedOneFadesOutWithItsOwnNoise) {
    controller->SetSustainShake(CameraShake(W(), 0.0f, 5.0f, 0.4f, true, true));
    Frames(3, STEP);
    EXPECT_GT(Offset().Magnitude(), 0.0f);
    const float phase = controller->sustainShake->perlinSpeed;
    EXPECT_FLOAT_EQ(phase, 3 * STEP * 5.0f);

    W().SetTimeScale(0.0f);
    Frames(3, STEP);
    EXPECT_TRUE(Vector3::ExactlyEqual(Offset(), Vector3::zero)) << "back on the motor and held there";
    EXPECT_EQ(controller->GetTransform().Rotation(), eng::Quaternion::identity);
    EXPECT_EQ(controller->sustainShake->perlinSpeed, phase) << "the noise stands still";
    W().SetTimeScale(1.0f);

    const Vector3 seed = controller->sustainShake->seed;
    controller->StopSustainShake(0.5f);
    EXPECT_FALSE(controller->sustainShake);
    ASSERT_EQ(controller->shakes.size(), 1u);
    EXPECT_TRUE(Vector3::ExactlyEqual(controller->shakes[0].seed, seed));
    EXPECT_EQ(controller->shakes[0].perlinSpeed, phase) << "the same noise, where it was";
    EXPECT_EQ(controller->shakes[0].duration, 0.5f);
    Frames(2, STEP);
    EXPECT_TRUE(controller->shakes.empty()) << "faded out in half a second";
    controller->StopSustainShake(1.0f);
    EXPECT_TRUE(controller->shakes.empty()) << "nothing to stop";
}

TEST_F(CameraShakeTest, OffsetsNeverAddUpOnASmoothedCamera) {
    // Without taking the last frame's shake back, the smoothing would start from the shaken pose and the offsets
    // would pile up well past the noise's reach.
    controller->SetSustainShake(CameraShake(W(), 0.0f, 0.5f, 1.0f, true, true));
    float largest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        for (int i = 0; i < 3; ++i)
            largest = std::fmax(largest, std::fabs(Offset()[i]));
    }
    EXPECT_LE(largest, 0.5f) << "each axis within half the magnitude";
    EXPECT_GT(largest, 0.05f) << "and it does shake";
}

TEST_F(CameraShakeTest, AShakeFadesWithTheDistanceFromItsOrigin) {
    eng::SceneObject& blast = W().CreateObject("Blast");
    blast.GetTransform().SetPosition({0, 0, 5});
    CameraShake near(W(), 1.0f, 1.0f, 1.0f, true, true, &blast.GetTransform(), 10.0f);
    CameraShake everywhere(W(), 1.0f, near);
    everywhere.origin.Reset();
    const Vector3 full = everywhere.Update(*controller);
    const Vector3 half = near.Update(*controller);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(half[i], full[i] * 0.5f, 1e-6f);
    blast.GetTransform().SetPosition({0, 0, 12});
    EXPECT_TRUE(Vector3::ExactlyEqual(near.Update(*controller), Vector3::zero)) << "out of its radius";
    CameraShake noOrigin(W(), 1.0f, 1.0f, 1.0f, true, true, nullptr, 10.0f);
    EXPECT_EQ(noOrigin.radius, 0.0f) << "the radius is kept only with an origin";
}

} // namespace
