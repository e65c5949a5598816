"""The people's ragdoll: which bones are body parts, their colliders, masses and joints.

Bones follow the people's rig (tools/content/people/rig.py): metres, Y up, the person looks
along +Z (its left hand on +X), every joint's rest rotation the identity, so a bone's local
axes are the world axes in the bind pose. The bones and their rest offsets are the rig's table;
persons.py reads them from the body's glTF when it is there and checks that they agree.

Body parts (a rigid body, one collider, a CharacterCollision, a joint to the part above) are
twelve bones; Neck, Hand.* and Foot.* ride on the part above them (the lower arm's capsule
reaches over the hand, the lower leg's over the ankle). A person weighs 70 kg. A person's
parts never collide with each other (layer 13 ignores 13), so capsules may overlap at the
joints, which keeps the outline closed when limbs bend.

Joints: cone twists (CharacterJoint: `axis` is the twist axis, swing1 turns about
`swingAxis`, swing2 about the axis normal to both) for the spine, neck, shoulders and hips;
hinges about X for the elbows and knees (a forearm bends forward: negative turns about X; a
shin bends back: positive turns about X). Limits are in degrees from the rest pose.
"""

# name, parent, offset from the parent joint (rest pose): the rig's joints
from rig import JOINTS as BONES  # noqa: E402

BODY_PART_LAYER = 13


def capsule(center, radius, height, direction=1):
    return {"type": "CapsuleCollider", "center": list(center), "radius": radius, "height": height,
            "direction": direction}


def box(center, size):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


# Solver passes per joint and step (the world's default is 10): the chain stays together under hard hits.
JOINT_ITERATIONS = 30


def cone(connected, twist, swing1, swing2, axis=(0.0, 1.0, 0.0), swing_axis=(1.0, 0.0, 0.0), anchor=(0.0, 0.0, 0.0)):
    return {"type": "CharacterJoint", "connected": connected, "solverIterations": JOINT_ITERATIONS, "axis": list(axis), "swingAxis": list(swing_axis),
            "lowTwistLimit": -twist, "highTwistLimit": twist, "swing1Limit": swing1, "swing2Limit": swing2,
            "anchor": list(anchor)}


def hinge(connected, lo, hi, axis=(1.0, 0.0, 0.0)):
    return {"type": "HingeJoint", "connected": connected, "solverIterations": JOINT_ITERATIONS, "axis": list(axis), "useLimits": True,
            "minAngle": lo, "maxAngle": hi}


# bone -> (mass kg, collider, joint or None). Masses add up to 70 kg.
PARTS = {
    "Hips": (11.0, box((0.0, -0.01, 0.0), (0.32, 0.2, 0.2)), None),
    "Spine": (8.0, box((0.0, 0.09, 0.0), (0.3, 0.2, 0.18)), cone("Hips", 10.0, 25.0, 15.0)),
    "Chest": (10.0, box((0.0, 0.11, 0.0), (0.36, 0.26, 0.2)), cone("Spine", 10.0, 20.0, 12.0)),
    "Head": (5.0, capsule((0.0, 0.11, 0.01), 0.12, 0.3), cone("Chest", 40.0, 35.0, 25.0, anchor=(0.0, -0.08, 0.0))),
    "UpperArm.L": (2.5, capsule((0.0, -0.14, 0.0), 0.055, 0.34), cone("Chest", 45.0, 75.0, 75.0, axis=(0.0, -1.0, 0.0))),
    "LowerArm.L": (2.0, capsule((0.0, -0.18, 0.0), 0.05, 0.42), hinge("UpperArm.L", -135.0, 5.0)),
    "UpperArm.R": (2.5, capsule((0.0, -0.14, 0.0), 0.055, 0.34), cone("Chest", 45.0, 75.0, 75.0, axis=(0.0, -1.0, 0.0))),
    "LowerArm.R": (2.0, capsule((0.0, -0.18, 0.0), 0.05, 0.42), hinge("UpperArm.R", -135.0, 5.0)),
    "UpperLeg.L": (8.5, capsule((0.0, -0.21, 0.0), 0.08, 0.5), cone("Hips", 15.0, 70.0, 30.0, axis=(0.0, -1.0, 0.0))),
    "LowerLeg.L": (5.0, capsule((0.0, -0.21, 0.02), 0.065, 0.5), hinge("UpperLeg.L", -15.0, 140.0)),
    "UpperLeg.R": (8.5, capsule((0.0, -0.21, 0.0), 0.08, 0.5), cone("Hips", 15.0, 70.0, 30.0, axis=(0.0, -1.0, 0.0))),
    "LowerLeg.R": (5.0, capsule((0.0, -0.21, 0.02), 0.065, 0.5), hinge("UpperLeg.R", -15.0, 140.0)),
}

# Damping keeps a lying ragdoll from creeping; thresholds let it fall asleep soon.
DRAG = 0.05
ANGULAR_DRAG = 1.2
SLEEP_LINEAR = 0.5
SLEEP_ANGULAR = 1.0
FRICTION = 0.8
ROLLING_FRICTION = 0.1


def total_mass():
    return sum(p[0] for p in PARTS.values())
