/*
 * Checks which numeric field values of physics components a scene may hold. A test wraps the JSON
 * of its components into a scene with one object, has SceneFile::Parse read it, and looks at
 * nothing but the list of errors that comes back. Bad values must give exactly one error with the
 * file, the JSON pointer of the field and a message; good values must give none. The component
 * types have to be registered before the parse, which the fixture's constructor sees to.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* FILE_NAME = "content/scenes/Yard.json";

class PhysicsFieldsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this runs again for every test in the process
    // and the registration has to stand being repeated.
    PhysicsFieldsTest() { eng::RegisterPhysicsTypes(); }

    /// The errors of a scene whose one object has `component`.
    std::vector<eng::LoadError> Errors(const std::string& component) {
        std::vector<eng::LoadError> errors;
        // The text lands inside the array brackets, so it may hold several components parted by
        // commas, as ValuesWithinRangeLoad does.
        const std::string text = R"({"objects": [{"id": "a", "components": [)" + component + "]}]}";
        eng::SceneFile::Parse(text, FILE_NAME, res, errors);
        return errors;
    }

    eng::ResourceLoader res;
};

TEST_F(PhysicsFieldsTest, SizesAndLimitsOutOfRangeAreRefusedNamingTheFileAndField) {
    struct Case {
        const char* component;
        const char* pointer; // below the component
        const char* message;
    };
    // 1e39 and 1e40 are valid JSON numbers that fit a double but lie above the largest float,
    // about 3.4e38, so they test the "finite" part of the messages without needing an infinity in
    // the JSON.
    const Case cases[] = {
        {R"({"type": "CharacterController", "radius": -0.5})", "/radius", "must be a finite number, at least 0"},
        {R"({"type": "CharacterController", "height": 1e39})", "/height", "must be a finite number, at least 0"},
        {R"({"type": "CharacterController", "skinWidth": -0.01})", "/skinWidth", "must be a finite number, at least 0"},
        {R"({"type": "CharacterController", "stepOffset": -1})", "/stepOffset", "must be a finite number, at least 0"},
        {R"({"type": "CharacterController", "slopeLimit": 190})", "/slopeLimit",
         "must be a finite number from 0 to 180"},
        {R"({"type": "CharacterController", "center": [0, -1e39, 0]})", "/center/1", "must be a finite number"},
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "/size/1", "must be a finite number, at least 0"},
        {R"({"type": "SphereCollider", "radius": -1})", "/radius", "must be a finite number, at least 0"},
        {R"({"type": "CapsuleCollider", "height": -2})", "/height", "must be a finite number, at least 0"},
        {R"({"type": "RigidBody", "mass": -1})", "/mass", "must be a finite number, at least 0"},
        {R"({"type": "RigidBody", "drag": 1e40})", "/drag", "must be a finite number, at least 0"},
        {R"({"type": "CharacterJoint", "lowTwistLimit": -200})", "/lowTwistLimit",
         "must be a finite number from -180 to 180"},
        {R"({"type": "CharacterJoint", "swing1Limit": -5})", "/swing1Limit", "must be a finite number from 0 to 180"},
        {R"({"type": "CharacterJoint", "axis": [1e39, 0, 0]})", "/axis/0", "must be a finite number"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.component);
        const auto errors = Errors(k.component);
        // An ASSERT, because errors[0] below must not be read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, FILE_NAME);
        // For the bad y of a center this gives "/objects/0/components/0/center/1": array elements
        // are counted from 0.
        EXPECT_EQ(errors[0].pointer, std::string("/objects/0/components/0") + k.pointer);
        EXPECT_EQ(errors[0].message, k.message);
    }
}

TEST_F(PhysicsFieldsTest, ValuesWithinRangeLoad) {
    // The limits themselves are allowed: a skin of 0, a slope of 180, twists of -180 and 180,
    // swings of 0 and 180.
    EXPECT_TRUE(Errors(R"({"type": "CharacterController", "radius": 0.3, "height": 1.8, "skinWidth": 0,
                           "slopeLimit": 180, "center": [0, 0.9, 0]},
                          {"type": "RigidBody", "mass": 80, "isKinematic": true, "interpolation": "Interpolate"},
                          {"type": "CharacterJoint", "lowTwistLimit": -180, "highTwistLimit": 180,
                           "swing1Limit": 0, "swing2Limit": 180, "axis": [0, -1, 0]})")
                    .empty());
}

} // namespace
