#!/usr/bin/env python3
"""Writes the humanoid animation content: clips, avatar masks and controllers under content/res/anim/.

Every clip is made here from a few lines of motion: cycles are sums of cosines and bumps over the phase of the
stride, one-off moves are key poses eased into each other. Where the feet carry the body, the hips height comes
from the legs themselves (a planar leg in the body's side view: the lower foot stays on the ground) and so do
the "IK_leftFoot" / "IK_rightFoot" curves (1 while a foot is on the ground, 0 once it is clear of it).

Conventions are the engine's: a bone's rotation is Euler degrees (x, y, z) relative to its rest rotation, which
is the model's (facing +z, y up, left at -x). Negative x swings a hanging limb forward, positive x bends a knee
(and tips the trunk forward), positive y turns right, negative z raises the left arm sideways and positive z the
right. Lengths are fractions of the humanoid's height (1 = its standing height).

The output is deterministic. Usage: tools/make_anim.py [content/res/anim folder]
(default: content/res/anim of this repository).
"""

import json
import math
import sys
from pathlib import Path

FPS = 30
# Leg proportions of the built humanoid (engine/anim/HumanoidBones.cpp), fractions of the height.
HIPS_Y = 0.55
HIP_JOINT_DROP = 0.03  # from the hips bone down to the hip joints
THIGH = 0.52 - 0.285
SHIN = 0.285 - 0.04
LEG = THIGH + SHIN
# A foot this high above the ground counts as off it for the IK curves.
LIFTED = 0.02

BONES = [
    "Hips", "Spine", "Chest", "Neck", "Head",
    "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
]


def cos(phase):
    return math.cos(2.0 * math.pi * phase)


def sin(phase):
    return math.sin(2.0 * math.pi * phase)


def bump(phase, centre, width):
    """A smooth bump of height 1 at `centre` on a cycle of length 1, about `width` wide on either side."""
    d = (phase - centre + 0.5) % 1.0 - 0.5
    return math.exp(-(d / width) ** 2)


def smooth(t):
    t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
    return t * t * (3.0 - 2.0 * t)


def leg_drop(pitch, thigh, knee):
    """How far below the hip joint the ankle hangs, for the hips' pitch, the thigh's and the knee's x angles."""
    a = math.radians(pitch + thigh)
    b = math.radians(pitch + thigh + knee)
    return THIGH * math.cos(a) + SHIN * math.cos(b)


class Pose:
    """Euler angles per bone (missing bones at rest) and the hips height; None height: from the feet."""

    def __init__(self, bones=None, height=None):
        self.bones = {name: tuple(v) for name, v in (bones or {}).items()}
        self.height = height

    def get(self, bone, axis):
        return self.bones.get(bone, (0.0, 0.0, 0.0))[axis]


def feet_height(pose):
    """The hips height that puts the lower ankle at its rest height, and each ankle's height above the ground."""
    pitch = pose.get("Hips", 0)
    left = leg_drop(pitch, pose.get("LeftUpperLeg", 0), pose.get("LeftLowerLeg", 0))
    right = leg_drop(pitch, pose.get("RightUpperLeg", 0), pose.get("RightLowerLeg", 0))
    lowest = max(left, right)
    return lowest - LEG, lowest - left, lowest - right


def planted(lift):
    return max(0.0, min(1.0, 1.0 - lift / LIFTED))


class Clip:
    def __init__(self, name, length, loop):
        self.name, self.length, self.loop = name, length, loop
        self.tracks = {}
        self.root = []
        self.curves = {}
        self.events = []

    def sample(self, pose_at, feet=True, ik=True, fps=FPS):
        """Keys at `fps` over the clip from `pose_at(t)`; the hips height from the feet unless the pose gives it."""
        n = int(round(self.length * fps))
        for i in range(n + 1):
            t = self.length * i / n
            pose = pose_at(t)
            root, lift_l, lift_r = feet_height(pose)
            if pose.height is not None:
                root = pose.height
            elif not feet:
                root = 0.0
            self.root.append((t, root))
            for bone in BONES:
                if bone in pose.bones:
                    self.tracks.setdefault(bone, []).append((t, pose.bones[bone]))
            if ik:
                if pose.height is not None or not feet:
                    lift_l = lift_r = 1.0
                self.curves.setdefault("IK_leftFoot", []).append((t, planted(lift_l)))
                self.curves.setdefault("IK_rightFoot", []).append((t, planted(lift_r)))
        return self

    def event(self, time, function, float_parameter=None):
        e = {"time": round(time, 4), "function": function}
        if float_parameter is not None:
            e["floatParameter"] = float_parameter
        self.events.append(e)
        return self

    def record(self):
        def num(v, places):
            r = round(v, places)
            return 0.0 if r == 0 else r

        out = {"length": round(self.length, 4), "loop": self.loop, "tracks": []}
        for bone in BONES:
            keys = self.tracks.get(bone)
            if not keys:
                continue
            out["tracks"].append({
                "bone": bone,
                "times": [num(t, 4) for t, _ in keys],
                "rotations": [[num(c, 2) for c in r] for _, r in keys],
            })
        if any(abs(h) > 1e-6 for _, h in self.root):
            out["rootHeight"] = {"times": [num(t, 4) for t, _ in self.root],
                                 "values": [num(h, 4) for _, h in self.root]}
        if self.curves:
            out["curves"] = [{"name": name, "times": [num(t, 4) for t, _ in keys],
                              "values": [num(v, 3) for _, v in keys]} for name, keys in self.curves.items()]
        if self.events:
            out["events"] = self.events
        return out


def flat_foot(pose, side, extra=0.0):
    """Turns the foot so its sole is level (plus `extra` degrees, positive tips the toes down)."""
    pitch = pose.get("Hips", 0)
    thigh = pose.get(side + "UpperLeg", 0)
    knee = pose.get(side + "LowerLeg", 0)
    pose.bones[side + "Foot"] = (-(pitch + thigh + knee) + extra, 0.0, 0.0)


# --- cycles ---


def walk_pose(t, length=1.0, stride=22.0, arm=16.0):
    p = t / length
    bones = {}
    for side, phase in (("Left", p), ("Right", (p + 0.5) % 1.0)):
        thigh = -stride * cos(phase) - 2.0
        knee = 4.0 + 12.0 * bump(phase, 0.12, 0.08) + 56.0 * bump(phase, 0.72, 0.11)
        bones[side + "UpperLeg"] = (thigh, 0.0, 0.0)
        bones[side + "LowerLeg"] = (knee, 0.0, 0.0)
        swing = bump(phase, 0.75, 0.15)
        sign = -1.0 if side == "Left" else 1.0
        # The arm swings against the leg of its side.
        bones[side + "UpperArm"] = (arm * cos(phase), 0.0, sign * 5.0)
        bones[side + "LowerArm"] = (-14.0 - 8.0 * max(0.0, -cos(phase)), 0.0, 0.0)
        bones[side + "Hand"] = (0.0, 0.0, 0.0)
        bones[side + "Foot"] = (0.0, 0.0, 0.0)
        bones["_swing" + side] = (swing, 0, 0)
    bones["Hips"] = (0.0, 6.0 * cos(p), 3.0 * sin(p))
    bones["Spine"] = (2.0, -3.0 * cos(p), -1.5 * sin(p))
    bones["Chest"] = (1.0, -5.0 * cos(p), -1.0 * sin(p))
    bones["Neck"] = (0.0, 1.0 * cos(p), 0.0)
    bones["Head"] = (-2.0, 1.0 * cos(p), 0.5 * sin(p))
    pose = Pose(bones)
    for side in ("Left", "Right"):
        swing = pose.bones.pop("_swing" + side)[0]
        flat_foot(pose, side, extra=-12.0 * swing)
    return pose


def run_pose(t, length=0.7):
    p = t / length
    bones = {}
    for side, phase in (("Left", p), ("Right", (p + 0.5) % 1.0)):
        thigh = -38.0 * cos(phase - 0.05) - 8.0
        knee = 10.0 + 28.0 * bump(phase, 0.12, 0.08) + 100.0 * bump(phase, 0.66, 0.14)
        sign = -1.0 if side == "Left" else 1.0
        bones[side + "UpperLeg"] = (thigh, 0.0, 0.0)
        bones[side + "LowerLeg"] = (knee, 0.0, 0.0)
        bones[side + "UpperArm"] = (34.0 * cos(phase), 0.0, sign * 8.0)
        bones[side + "LowerArm"] = (-85.0, 0.0, 0.0)
        bones[side + "Hand"] = (0.0, 0.0, 0.0)
        bones["_swing" + side] = (bump(phase, 0.7, 0.18), 0, 0)
    bones["Hips"] = (0.0, 8.0 * cos(p), 2.0 * sin(p))
    bones["Spine"] = (9.0, -4.0 * cos(p), 0.0)
    bones["Chest"] = (4.0, -7.0 * cos(p), 0.0)
    bones["Neck"] = (-4.0, 2.0 * cos(p), 0.0)
    bones["Head"] = (-6.0, 2.0 * cos(p), 0.0)
    pose = Pose(bones)
    for side in ("Left", "Right"):
        swing = pose.bones.pop("_swing" + side)[0]
        flat_foot(pose, side, extra=-15.0 * swing)
    return pose


def idle_pose(t, length=4.0):
    p = t / length
    bones = {
        "Hips": (0.0, 0.0, 1.2 * sin(p)),
        "Spine": (1.0 + 0.8 * sin(2 * p), 0.0, -0.8 * sin(p)),
        "Chest": (1.5 * sin(2 * p), 0.0, -0.4 * sin(p)),
        "Neck": (0.0, 0.0, 0.0),
        "Head": (1.0 * sin(p + 0.2), 5.0 * sin(p), 0.0),
        "LeftUpperArm": (1.5 * sin(2 * p), 0.0, -4.0 - 1.0 * sin(2 * p)),
        "LeftLowerArm": (-8.0, 0.0, 0.0),
        "RightUpperArm": (1.5 * sin(2 * p), 0.0, 4.0 + 1.0 * sin(2 * p)),
        "RightLowerArm": (-8.0, 0.0, 0.0),
        "LeftUpperLeg": (-2.0, 0.0, 0.0),
        "LeftLowerLeg": (4.0 + 1.0 * sin(p), 0.0, 0.0),
        "RightUpperLeg": (-2.0, 0.0, 0.0),
        "RightLowerLeg": (4.0 - 1.0 * sin(p), 0.0, 0.0),
    }
    pose = Pose(bones)
    flat_foot(pose, "Left")
    flat_foot(pose, "Right")
    return pose


def turn_pose(t, direction, length=1.2):
    """Stepping round on the spot: each foot lifts in turn while the hips lead into the turn."""
    p = t / length
    pose = idle_pose(t * 4.0 / length)
    for side, centre in (("Left", 0.25), ("Right", 0.75)):
        lift = bump(p, centre, 0.13)
        pose.bones[side + "UpperLeg"] = (-2.0 - 24.0 * lift, 0.0, 0.0)
        pose.bones[side + "LowerLeg"] = (4.0 + 46.0 * lift, 0.0, 0.0)
        flat_foot(pose, side, extra=-6.0 * lift)
    pose.bones["Hips"] = (0.0, direction * (8.0 + 3.0 * sin(2 * p)), 1.5 * sin(p))
    pose.bones["Chest"] = (0.0, direction * 4.0, 0.0)
    pose.bones["Head"] = (0.0, direction * 10.0, 0.0)
    return pose


def fall_pose(t, length=1.0):
    p = t / length
    bones = {
        "Spine": (4.0, 0.0, 0.0),
        "Head": (-6.0, 0.0, 0.0),
        "LeftUpperArm": (-20.0, 0.0, -55.0 - 10.0 * sin(p)),
        "LeftLowerArm": (-25.0, 0.0, -10.0),
        "RightUpperArm": (-20.0, 0.0, 55.0 + 10.0 * sin(p + 0.3)),
        "RightLowerArm": (-25.0, 0.0, 10.0),
        "LeftUpperLeg": (-22.0 - 6.0 * sin(p), 0.0, -3.0),
        "LeftLowerLeg": (38.0 + 8.0 * sin(p), 0.0, 0.0),
        "RightUpperLeg": (-14.0 + 6.0 * sin(p), 0.0, 3.0),
        "RightLowerLeg": (30.0 - 8.0 * sin(p), 0.0, 0.0),
    }
    pose = Pose(bones)
    flat_foot(pose, "Left", 15.0)
    flat_foot(pose, "Right", 15.0)
    return pose


def zombie_pose(t, length=1.8):
    """A shamble: arms held out, trunk hunched, the right leg dragged behind a short left stride."""
    p = t / length
    bones = {}
    left_phase, right_phase = p, (p + 0.5) % 1.0
    bones["LeftUpperLeg"] = (-20.0 * cos(left_phase) - 4.0, 0.0, -2.0)
    bones["LeftLowerLeg"] = (8.0 + 10.0 * bump(left_phase, 0.12, 0.08) + 50.0 * bump(left_phase, 0.7, 0.1), 0, 0)
    bones["RightUpperLeg"] = (-9.0 * cos(right_phase) + 2.0, 6.0, 3.0)
    bones["RightLowerLeg"] = (10.0 + 14.0 * bump(right_phase, 0.7, 0.12), 0.0, 0.0)
    bones["Hips"] = (0.0, 5.0 * cos(p), 5.0 * sin(p))
    bones["Spine"] = (12.0, -2.0 * cos(p), -2.0 * sin(p))
    bones["Chest"] = (9.0, -3.0 * cos(p), 0.0)
    bones["Neck"] = (-14.0, 0.0, 6.0)
    bones["Head"] = (-4.0 + 3.0 * sin(2 * p), 6.0 * sin(p), 12.0)
    bones["LeftUpperArm"] = (-72.0 + 4.0 * sin(p), 0.0, 6.0)
    bones["LeftLowerArm"] = (-12.0, 0.0, 0.0)
    bones["LeftHand"] = (32.0, 0.0, 0.0)
    bones["RightUpperArm"] = (-80.0 + 4.0 * sin(p + 0.25), 0.0, -6.0)
    bones["RightLowerArm"] = (-6.0, 0.0, 0.0)
    bones["RightHand"] = (28.0, 0.0, 0.0)
    pose = Pose(bones)
    flat_foot(pose, "Left", -10.0 * bump(left_phase, 0.72, 0.12))
    # The dragged foot scrapes on its toes.
    flat_foot(pose, "Right", 12.0)
    return pose


# --- key-posed moves ---


def keyed(keys):
    """A pose function that eases from key pose to key pose; `keys` is a list of (time, Pose)."""

    def pose_at(t):
        for (t0, a), (t1, b) in zip(keys, keys[1:]):
            if t <= t1:
                f = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                bones = {}
                for bone in set(a.bones) | set(b.bones):
                    va, vb = a.bones.get(bone, (0, 0, 0)), b.bones.get(bone, (0, 0, 0))
                    bones[bone] = tuple(x + (y - x) * f for x, y in zip(va, vb))
                ha = a.height if a.height is not None else feet_height(a)[0]
                hb = b.height if b.height is not None else feet_height(b)[0]
                given = a.height is not None or b.height is not None
                return Pose(bones, ha + (hb - ha) * f if given else None)
        return keys[-1][1]

    return pose_at


def standing(**bones):
    pose = Pose(bones)
    flat_foot(pose, "Left")
    flat_foot(pose, "Right")
    return pose


STAND = standing(LeftUpperLeg=(-2, 0, 0), LeftLowerLeg=(4, 0, 0), RightUpperLeg=(-2, 0, 0), RightLowerLeg=(4, 0, 0),
                 LeftUpperArm=(0, 0, -4), RightUpperArm=(0, 0, 4), LeftLowerArm=(-8, 0, 0), RightLowerArm=(-8, 0, 0))


def jump_clip():
    crouch = standing(LeftUpperLeg=(-48, 0, 0), LeftLowerLeg=(88, 0, 0), RightUpperLeg=(-48, 0, 0),
                      RightLowerLeg=(88, 0, 0), Spine=(18, 0, 0), LeftUpperArm=(38, 0, -8), RightUpperArm=(38, 0, 8),
                      LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0))
    push = standing(LeftUpperLeg=(-4, 0, 0), LeftLowerLeg=(2, 0, 0), RightUpperLeg=(-4, 0, 0),
                    RightLowerLeg=(2, 0, 0), Spine=(-4, 0, 0), LeftUpperArm=(-150, 0, -10),
                    RightUpperArm=(-150, 0, 10), LeftLowerArm=(-10, 0, 0), RightLowerArm=(-10, 0, 0))
    push.bones["LeftFoot"] = (40, 0, 0)
    push.bones["RightFoot"] = (40, 0, 0)
    tuck = Pose(dict(LeftUpperLeg=(-45, 0, 0), LeftLowerLeg=(70, 0, 0), RightUpperLeg=(-35, 0, 0),
                     RightLowerLeg=(60, 0, 0), LeftUpperArm=(-100, 0, -20), RightUpperArm=(-100, 0, 20),
                     LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0), LeftFoot=(10, 0, 0), RightFoot=(10, 0, 0)),
                height=0.0)
    keys = [(0.0, STAND), (0.14, crouch), (0.3, push), (0.45, tuck), (0.6, Pose(fall_pose(0).bones, 0.0))]
    pose_at = keyed(keys)
    # Off the ground after the push: the body flies, the clip only moves the limbs.
    return Clip("Jump", 0.6, False).sample(lambda t: pose_at(t) if t <= 0.3 else Pose(pose_at(t).bones, 0.0))


def land_clip():
    impact = standing(LeftUpperLeg=(-36, 0, 0), LeftLowerLeg=(68, 0, 0), RightUpperLeg=(-36, 0, 0),
                      RightLowerLeg=(68, 0, 0), Spine=(14, 0, 0), LeftUpperArm=(-25, 0, -25),
                      RightUpperArm=(-25, 0, 25), LeftLowerArm=(-25, 0, 0), RightLowerArm=(-25, 0, 0))
    deep = standing(LeftUpperLeg=(-52, 0, 0), LeftLowerLeg=(96, 0, 0), RightUpperLeg=(-52, 0, 0),
                    RightLowerLeg=(96, 0, 0), Spine=(22, 0, 0), Chest=(6, 0, 0), LeftUpperArm=(-35, 0, -15),
                    RightUpperArm=(-35, 0, 15), LeftLowerArm=(-30, 0, 0), RightLowerArm=(-30, 0, 0))
    rise = standing(LeftUpperLeg=(-16, 0, 0), LeftLowerLeg=(30, 0, 0), RightUpperLeg=(-16, 0, 0),
                    RightLowerLeg=(30, 0, 0), Spine=(6, 0, 0), LeftUpperArm=(-8, 0, -8), RightUpperArm=(-8, 0, 8),
                    LeftLowerArm=(-12, 0, 0), RightLowerArm=(-12, 0, 0))
    clip = Clip("Land", 0.7, False).sample(keyed([(0.0, impact), (0.16, deep), (0.45, rise), (0.7, STAND)]))
    return clip.event(0.0, "Event_KeepPosition", 0.35).event(0.0, "Event_BothSteps")


def stand_up_face_down_clip():
    prone = Pose(dict(Hips=(90, 0, 0), Head=(-25, 0, 0), LeftUpperArm=(-10, 0, -12), RightUpperArm=(-10, 0, 12),
                      LeftFoot=(40, 0, 0), RightFoot=(40, 0, 0)), height=-0.49)
    push = Pose(dict(Hips=(86, 0, 0), Spine=(-14, 0, 0), Chest=(-12, 0, 0), Head=(-20, 0, 0),
                     LeftUpperArm=(-80, 0, -10), RightUpperArm=(-80, 0, 10), LeftLowerArm=(-10, 0, 0),
                     RightLowerArm=(-10, 0, 0), LeftFoot=(40, 0, 0), RightFoot=(40, 0, 0)), height=-0.45)
    knees = Pose(dict(Hips=(62, 0, 0), Spine=(-6, 0, 0), Head=(-30, 0, 0), LeftUpperArm=(-70, 0, -8),
                      RightUpperArm=(-70, 0, 8), LeftUpperLeg=(-100, 0, 0), LeftLowerLeg=(125, 0, 0),
                      RightUpperLeg=(-100, 0, 0), RightLowerLeg=(125, 0, 0), LeftFoot=(30, 0, 0),
                      RightFoot=(30, 0, 0)), height=-0.36)
    kneel = Pose(dict(Hips=(18, 0, 0), Spine=(6, 0, 0), Head=(-10, 0, 0), LeftUpperArm=(-35, 0, -6),
                      RightUpperArm=(-35, 0, 6), LeftLowerArm=(-30, 0, 0), RightLowerArm=(-30, 0, 0),
                      LeftUpperLeg=(-18, 0, 0), LeftLowerLeg=(92, 0, 0), RightUpperLeg=(-18, 0, 0),
                      RightLowerLeg=(92, 0, 0), LeftFoot=(40, 0, 0), RightFoot=(40, 0, 0)), height=-0.24)
    step = Pose(dict(Hips=(24, 0, 0), Spine=(10, 0, 0), Head=(-12, 0, 0), LeftUpperArm=(-30, 0, -6),
                     RightUpperArm=(-30, 0, 6), LeftLowerArm=(-40, 0, 0), RightLowerArm=(-20, 0, 0),
                     LeftUpperLeg=(-84, 0, 0), LeftLowerLeg=(88, 0, 0), RightUpperLeg=(-20, 0, 0),
                     RightLowerLeg=(84, 0, 0), LeftFoot=(-28, 0, 0), RightFoot=(30, 0, 0)), height=-0.18)
    keys = [(0.0, prone), (0.5, push), (1.0, knees), (1.5, kneel), (2.0, step), (2.4, STAND)]
    clip = Clip("StandUpFaceDown", 2.4, False).sample(keyed(keys))
    return clip.event(0.0, "Event_KeepPosition", 2.4)


def stand_up_face_up_clip():
    supine = Pose(dict(Hips=(-90, 0, 0), Head=(10, 0, 0), LeftUpperArm=(0, 0, -14), RightUpperArm=(0, 0, 14),
                       LeftFoot=(-10, 0, 0), RightFoot=(-10, 0, 0)), height=-0.49)
    sit = Pose(dict(Hips=(-30, 0, 0), Spine=(10, 0, 0), Chest=(6, 0, 0), LeftUpperArm=(30, 0, -20),
                    RightUpperArm=(30, 0, 20), LeftUpperLeg=(-60, 0, 0), RightUpperLeg=(-60, 0, 0),
                    LeftFoot=(-20, 0, 0), RightFoot=(-20, 0, 0)), height=-0.47)
    tuck = Pose(dict(Hips=(0, 0, 0), Spine=(18, 0, 0), Chest=(8, 0, 0), LeftUpperArm=(-60, 0, -10),
                     RightUpperArm=(-60, 0, 10), LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0),
                     LeftUpperLeg=(-100, 0, 0), LeftLowerLeg=(130, 0, 0), RightUpperLeg=(-100, 0, 0),
                     RightLowerLeg=(130, 0, 0), LeftFoot=(-30, 0, 0), RightFoot=(-30, 0, 0)), height=-0.45)
    crouch = standing(Hips=(30, 0, 0), Spine=(12, 0, 0), Head=(-20, 0, 0), LeftUpperArm=(-50, 0, -10),
                      RightUpperArm=(-50, 0, 10), LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0),
                      LeftUpperLeg=(-110, 0, 0), LeftLowerLeg=(140, 0, 0), RightUpperLeg=(-110, 0, 0),
                      RightLowerLeg=(140, 0, 0))
    keys = [(0.0, supine), (0.6, sit), (1.2, tuck), (1.8, crouch), (2.4, STAND)]
    clip = Clip("StandUpFaceUp", 2.4, False).sample(keyed(keys))
    return clip.event(0.0, "Event_KeepPosition", 2.4)


def gesture(name, length, pose_at):
    """An upper-body clip: only the bones it moves have tracks, so a mask or a layer leaves the rest alone."""
    return Clip(name, length, False).sample(pose_at, feet=False, ik=False)


def wave_pose(t):
    up = smooth(t / 0.4) * (1.0 - smooth((t - 1.6) / 0.4))
    wave = 22.0 * math.sin(2.0 * math.pi * 2.5 * max(0.0, t - 0.4)) * smooth((t - 0.3) / 0.2) * (
        1.0 - smooth((t - 1.4) / 0.2))
    return Pose({
        "RightUpperArm": (-15.0 * up, 0.0, 4.0 + 146.0 * up),
        "RightLowerArm": (-10.0 * up, 0.0, 20.0 * up + wave),
        "RightHand": (0.0, 0.0, 0.3 * wave),
        "Head": (0.0, 6.0 * up, 5.0 * up),
    })


def point_pose(t):
    up = smooth(t / 0.35) * (1.0 - smooth((t - 1.2) / 0.4))
    return Pose({
        "RightUpperArm": (-84.0 * up, -8.0 * up, 4.0),
        "RightLowerArm": (-6.0 * up, 0.0, 0.0),
        "RightHand": (0.0, 0.0, 0.0),
        "Chest": (0.0, 8.0 * up, 0.0),
        "Head": (-4.0 * up, 6.0 * up, 0.0),
    })


def nod_pose(t):
    nods = 14.0 * math.sin(math.pi * t / 0.4) ** 2 if t < 0.8 else 0.0
    settle = smooth(t / 0.15) * (1.0 - smooth((t - 0.9) / 0.3))
    return Pose({"Neck": (0.4 * nods, 0.0, 0.0), "Head": (nods + 2.0 * settle, 0.0, 0.0)})


# --- masks and controllers ---

MASKS = {
    "UpperBody": ["Spine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm",
                  "RightLowerArm", "RightHand"],
    "RightArm": ["RightUpperArm", "RightLowerArm", "RightHand"],
    "Head": ["Neck", "Head"],
}


def clip_ref(name):
    return {"asset": "anim/clips/" + name}


def character_parameters():
    """The parameters a character feeds its animator every frame, with resting values."""
    floats = [("MoveForward", 0), ("MoveSides", 0), ("TurnSpeed", 0), ("Movement", 0), ("IsGrounded", 1),
              ("IsSliding", 0), ("IsDashing", 0), ("VerticalSpeed", 0), ("NormalX", 0), ("NormalY", 1),
              ("NormalZ", 0), ("LandForce", 0), ("TimeScale", 1)]
    out = [{"name": n, "kind": "Float", "defaultFloat": v} for n, v in floats]
    out += [{"name": "Jump", "kind": "Trigger"}, {"name": "JumpChain", "kind": "Int"},
            {"name": "Land", "kind": "Trigger"}]
    return out


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def airborne_states(grounded):
    return [
        {"name": "Jump", "clip": clip_ref("Jump"), "speedParameter": "TimeScale", "transitions": [
            {"to": "Land", "duration": 0.05, "conditions": [cond("Land", "If")]},
            {"to": "Airborne", "duration": 0.15, "hasExitTime": True, "exitTime": 0.95},
        ]},
        {"name": "Airborne", "clip": clip_ref("Fall"), "speedParameter": "TimeScale", "transitions": [
            {"to": "Land", "duration": 0.05, "conditions": [cond("Land", "If")]},
            {"to": grounded, "duration": 0.25, "conditions": [cond("IsGrounded", "Greater", 0.9)]},
        ]},
        {"name": "Land", "clip": clip_ref("Land"), "speedParameter": "TimeScale", "transitions": [
            {"to": "Jump", "duration": 0.1, "conditions": [cond("Jump", "If")]},
            {"to": grounded, "duration": 0.15, "conditions": [cond("Movement", "Greater", 0.3)]},
            {"to": grounded, "duration": 0.2, "hasExitTime": True, "exitTime": 0.85},
        ]},
    ]


def grounded_transitions():
    return [
        {"to": "Jump", "duration": 0.1, "conditions": [cond("Jump", "If")]},
        {"to": "Land", "duration": 0.1, "conditions": [cond("Land", "If")]},
        {"to": "Airborne", "duration": 0.2, "conditions": [cond("IsGrounded", "Less", 0.5)]},
    ]


def locomotion_controller():
    turning = {"threshold": 0, "parameter": "TurnSpeed", "children": [
        {"threshold": -1, "clip": clip_ref("TurnLeft")},
        {"threshold": 0, "clip": clip_ref("Idle")},
        {"threshold": 1, "clip": clip_ref("TurnRight")},
    ]}
    grounded = {"name": "Grounded", "speedParameter": "TimeScale", "blendTree": {"parameter": "Movement", "children": [
        turning,
        {"threshold": 0.5, "clip": clip_ref("Walk")},
        {"threshold": 1, "clip": clip_ref("Run")},
    ]}, "transitions": grounded_transitions()}
    return {"parameters": character_parameters(), "layers": [
        {"name": "Base", "ikPass": True, "defaultState": "Grounded", "states": [grounded] + airborne_states("Grounded")},
    ]}


def zombie_controller():
    grounded = {"name": "Grounded", "speedParameter": "TimeScale", "blendTree": {"parameter": "Movement", "children": [
        {"threshold": 0, "clip": clip_ref("Idle")},
        {"threshold": 0.4, "clip": clip_ref("ZombieShamble")},
    ]}, "transitions": grounded_transitions()}
    return {"parameters": character_parameters(), "layers": [
        {"name": "Base", "ikPass": True, "defaultState": "Grounded", "states": [grounded] + airborne_states("Grounded")},
    ]}


# --- output ---


def dump(value):
    """JSON with one line per track, curve, event, state and transition, so diffs stay readable."""

    def inline(v):
        return json.dumps(v, separators=(", ", ": "))

    def block(v, indent, depth):
        pad = "  " * indent
        if isinstance(v, dict) and depth > 0 and any(isinstance(x, (dict, list)) for x in v.values()):
            items = [f'{pad}  {json.dumps(k)}: {block(x, indent + 1, depth - 1).lstrip()}' for k, x in v.items()]
            return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and depth > 0 and v and all(isinstance(x, dict) for x in v):
            return pad + "[\n" + ",\n".join(block(x, indent + 1, depth - 1) for x in v) + "\n" + pad + "]"
        return pad + inline(v)

    return block(value, 0, 6) + "\n"


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dump(value), encoding="utf-8")


def clips():
    out = [
        Clip("Idle", 4.0, True).sample(idle_pose, fps=10),
        Clip("Walk", 1.0, True).sample(walk_pose).event(0.0, "Event_LeftStep").event(0.5, "Event_RightStep"),
        Clip("Run", 0.7, True).sample(run_pose).event(0.0, "Event_LeftStep").event(0.35, "Event_RightStep"),
        Clip("TurnLeft", 1.2, True).sample(lambda t: turn_pose(t, -1.0))
        .event(0.45, "Event_LeftStep").event(1.05, "Event_RightStep"),
        Clip("TurnRight", 1.2, True).sample(lambda t: turn_pose(t, 1.0))
        .event(0.45, "Event_LeftStep").event(1.05, "Event_RightStep"),
        jump_clip(),
        Clip("Fall", 1.0, True).sample(fall_pose, feet=False),
        land_clip(),
        stand_up_face_down_clip(),
        stand_up_face_up_clip(),
        gesture("Wave", 2.0, wave_pose),
        gesture("Point", 1.6, point_pose),
        gesture("Nod", 1.2, nod_pose),
        Clip("ZombieShamble", 1.8, True).sample(zombie_pose)
        .event(0.05, "Event_LeftStep").event(0.95, "Event_RightStep"),
    ]
    return out


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content/res/anim"
    for clip in clips():
        write(root / "clips" / (clip.name + ".json"), clip.record())
    for name, bones in MASKS.items():
        write(root / "masks" / (name + ".json"), {"bones": bones})
    write(root / "controllers" / "Locomotion.json", locomotion_controller())
    write(root / "controllers" / "Zombie.json", zombie_controller())


if __name__ == "__main__":
    main()
