/*
 * Supplies the name tables for the locomotion enumerations, one EnumOf specialisation each, so
 * that a value can be matched with its text. Each table is a function-local static, built on the
 * first call and then returned by reference for the rest of the program. The pairs are written by
 * hand and must be kept in step with the enumerators in the header.
 */
#include "framework/characters/LocomotionTypes.h"

using namespace Tavrin::Characters;

template <> const eng::EnumInfo& eng::EnumOf<ANIM_CONSTRAINT>() {
    static const EnumInfo info{"CharacterLocomotion.ANIM_CONSTRAINT",
                               {{"NONE", 0}, {"KEEP_MOVEMENT", 1}, {"KEEP_POSITION", 2}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<LOCOMOTION_SYSTEM>() {
    static const EnumInfo info{"CharacterLocomotion.LOCOMOTION_SYSTEM",
                               {{"CharacterController", 0}, {"NavigationMeshAgent", 1}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<FACE_DIRECTION>() {
    static const EnumInfo info{"CharacterLocomotion.FACE_DIRECTION",
                               {{"MovementDirection", 0},
                                {"CameraDirection", 1},
                                {"Target", 2},
                                {"GroundPlaneCursor", 3},
                                {"GroundPlaneCursorDelta", 4}}};
    return info;
}

// None takes -1 so that 0 to 4 keep the same meaning as in FACE_DIRECTION; CameraDirection, for
// example, is 1 in both tables.
template <> const eng::EnumInfo& eng::EnumOf<OVERRIDE_FACE_DIRECTION>() {
    static const EnumInfo info{"CharacterLocomotion.OVERRIDE_FACE_DIRECTION",
                               {{"None", -1},
                                {"MovementDirection", 0},
                                {"CameraDirection", 1},
                                {"Target", 2},
                                {"GroundPlaneCursor", 3},
                                {"GroundPlaneCursorDelta", 4}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<STEP>() {
    static const EnumInfo info{"CharacterLocomotion.STEP", {{"Any", 0}, {"Left", 1}, {"Right", 2}}};
    return info;
}
