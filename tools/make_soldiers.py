#!/usr/bin/env python3
"""Writes the soldiers' data: the body part meshes (data/meshes/soldier_*.json), their animation
clips and state machine (data/anim/soldier.json) and the enemy and friendly rifleman prefabs
(data/prefabs/soldiers/).

The body is one hierarchy of parts, each with its mesh, a kinematic rigid body, a hit collider
and a hit location; the part sizes below feed the meshes, the colliders and the joints alike, so
they cannot drift apart. Run it again after changing anything here:
    python3 tools/make_soldiers.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

TARGET_LAYER = 13  # what the player's weapon resolves against props and body parts
RAGDOLL_LAYER = 9  # fallen bodies: the player's shots and the soldiers' sight pass through

# Colours. Material slots of every body mesh: 0 cloth, 1 skin, 2 leather, 3 steel.
SKIN = "#c8946e"
LEATHER = "#2e241b"
STEEL = "#2b2d30"
WOOD = "#6b4426"
# Enemy: blue-grey field uniform, black boots, a flared steel helmet in dark grey.
ENEMY_CLOTH = "#5b6a73"
ENEMY_TROUSERS = "#505c63"
ENEMY_HELMET = "#3d4447"
ENEMY_LEATHER = "#1c1a18"
# Friendly: brown-olive uniform and canvas leggings, a round olive helmet.
FRIEND_CLOTH = "#9a8350"
FRIEND_TROUSERS = "#8a7650"
FRIEND_HELMET = "#55562f"
FRIEND_LEATHER = "#5a3e26"

# Body layout (metres). The root stands on the ground; the hips hang at HIP_HEIGHT.
HIP_HEIGHT = 0.95
THIGH = 0.45
SHIN = 0.50        # knee to sole
TORSO = 0.50       # waist to neck
SHOULDER_X = 0.23
UPPER_ARM = 0.30
FOREARM = 0.27
EYE_HEIGHT = 1.66  # above the root
JOINTS = True


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(parts):
    return {"materials": ["#808080", SKIN, LEATHER, STEEL], "parts": parts}


def meshes():
    write("meshes/soldier_hips.json", mesh([
        {"shape": "box", "size": [0.34, 0.22, 0.22], "position": [0, -0.02, 0]},
        {"shape": "box", "size": [0.36, 0.06, 0.24], "position": [0, 0.08, 0], "material": 2},
        {"shape": "box", "size": [0.05, 0.04, 0.02], "position": [0, 0.08, 0.125], "material": 3},
    ]))
    write("meshes/soldier_torso.json", mesh([
        # Tunic: a little wider at the chest than at the waist.
        {"shape": "box", "size": [0.36, 0.26, 0.23], "position": [0, 0.13, 0]},
        {"shape": "box", "size": [0.42, 0.26, 0.25], "position": [0, 0.36, 0]},
        {"shape": "capsule", "radius": 0.07, "height": 0.44, "rotation": [0, 0, 90], "position": [0, 0.46, 0],
         "segments": 12, "rings": 6},
        # Collar, webbing straps and ammunition pouches.
        {"shape": "cylinder", "radius": 0.075, "height": 0.05, "position": [0, 0.5, 0], "segments": 12},
        {"shape": "box", "size": [0.04, 0.5, 0.01], "position": [0.09, 0.25, 0.126], "rotation": [0, 0, 8],
         "material": 2},
        {"shape": "box", "size": [0.04, 0.5, 0.01], "position": [-0.09, 0.25, 0.126], "rotation": [0, 0, -8],
         "material": 2},
        {"shape": "box", "size": [0.1, 0.08, 0.05], "position": [0.1, 0.05, 0.13], "material": 2},
        {"shape": "box", "size": [0.1, 0.08, 0.05], "position": [-0.1, 0.05, 0.13], "material": 2},
        # Pack on the back.
        {"shape": "box", "size": [0.26, 0.24, 0.08], "position": [0, 0.3, -0.16], "material": 2},
    ]))
    write("meshes/soldier_head.json", mesh([
        {"shape": "cylinder", "radius": 0.05, "height": 0.09, "position": [0, 0.04, 0], "material": 1,
         "segments": 12},
        {"shape": "sphere", "radius": 0.105, "position": [0, 0.16, 0.01], "scale": [0.92, 1.08, 1.0],
         "material": 1, "segments": 16, "rings": 10},
        {"shape": "box", "size": [0.025, 0.04, 0.03], "position": [0, 0.15, 0.115], "material": 1},
        {"shape": "box", "size": [0.06, 0.012, 0.01], "position": [0, 0.185, 0.1], "material": 2},
        # The chin strap.
        {"shape": "box", "size": [0.2, 0.012, 0.012], "position": [0, 0.1, 0.06], "rotation": [-30, 0, 0],
         "material": 2},
    ]))
    # Helmets are drawn in their own colour (slot 0, set by the prefab).
    write("meshes/soldier_helmet_flared.json", mesh([
        {"shape": "lathe", "segments": 20, "crease": 50, "profile": [
            [0.0, 0.325], [0.06, 0.32], [0.1, 0.3], [0.125, 0.27], [0.132, 0.23], [0.134, 0.2],
            [0.15, 0.17], [0.165, 0.14], [0.166, 0.128], [0.0, 0.128]]},
    ]))
    write("meshes/soldier_helmet_round.json", mesh([
        {"shape": "lathe", "segments": 20, "crease": 50, "profile": [
            [0.0, 0.315], [0.07, 0.305], [0.112, 0.275], [0.13, 0.235], [0.135, 0.2], [0.18, 0.19],
            [0.185, 0.18], [0.0, 0.18]]},
    ]))
    write("meshes/soldier_upper_arm.json", mesh([
        {"shape": "capsule", "radius": 0.058, "height": UPPER_ARM + 0.06, "position": [0, -UPPER_ARM / 2, 0],
         "segments": 12, "rings": 8},
    ]))
    write("meshes/soldier_forearm.json", mesh([
        {"shape": "capsule", "radius": 0.05, "height": FOREARM, "position": [0, -FOREARM / 2 + 0.02, 0],
         "segments": 12, "rings": 8},
        {"shape": "cylinder", "radius": 0.056, "height": 0.05, "position": [0, -FOREARM + 0.06, 0], "segments": 12},
        {"shape": "box", "size": [0.06, 0.09, 0.085], "position": [0, -FOREARM - 0.02, 0.0], "material": 1},
    ]))
    write("meshes/soldier_thigh.json", mesh([
        {"shape": "capsule", "radius": 0.08, "height": THIGH + 0.1, "position": [0, -THIGH / 2, 0],
         "segments": 12, "rings": 8},
    ]))
    # The shin's boot is slot 2: tall black boots on one side, brown boots under leggings on the other.
    write("meshes/soldier_shin.json", mesh([
        {"shape": "capsule", "radius": 0.065, "height": 0.3, "position": [0, -0.13, 0], "segments": 12, "rings": 8},
        {"shape": "cylinder", "radius": 0.068, "height": 0.24, "position": [0, -0.33, 0], "material": 2,
         "segments": 12},
        {"shape": "box", "size": [0.11, 0.07, 0.25], "position": [0, -SHIN + 0.035, 0.05], "material": 2},
    ]))
    write("meshes/soldier_rifle.json", {
        "materials": [WOOD, STEEL],
        "parts": [
            {"shape": "extrude", "depth": 0.045, "rotation": [0, -90, 0],
             "polygon": [[-0.5, -0.12], [-0.18, -0.05], [-0.08, -0.04], [0.0, -0.035], [0.4, -0.015], [0.4, 0.015],
                         [-0.05, 0.025], [-0.13, 0.005], [-0.24, 0.022], [-0.5, 0.005]]},
            {"shape": "cylinder", "radius": 0.02, "height": 0.2, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0.04, -0.02], "material": 1},
            {"shape": "cylinder", "radius": 0.011, "height": 0.56, "segments": 8, "rotation": [90, 0, 0],
             "position": [0, 0.038, 0.37], "material": 1},
            {"shape": "box", "size": [0.012, 0.05, 0.3], "position": [0, -0.03, 0.0], "rotation": [0, 0, 0],
             "material": 1},
        ]})


# ---------------------------------------------------------------------------------------------
# Animation. Euler degrees; +X pitches a part's forward axis down, so a leg swings forward with a
# negative X and a knee bends with a positive one. Left arm outward is -Z, right arm outward +Z.

PARTS = {
    "hips": "Hips",
    "spine": "Hips/Spine",
    "head": "Hips/Spine/Head",
    "armL": "Hips/Spine/ArmL",
    "foreL": "Hips/Spine/ArmL/ForearmL",
    "armR": "Hips/Spine/ArmR",
    "foreR": "Hips/Spine/ArmR/ForearmR",
    "rifle": "Hips/Spine/Rifle",
    "thighL": "Hips/ThighL",
    "shinL": "Hips/ThighL/ShinL",
    "thighR": "Hips/ThighR",
    "shinR": "Hips/ThighR/ShinR",
}

# Arms reach for the rifle: each hand is placed on its grip point by a small search over the
# shoulder's and elbow's angles, with the same Euler order as the engine (Z, then X, then Y).

def quat(deg):
    def axis(a, ax):
        h = math.radians(a) / 2
        q = [math.cos(h), 0.0, 0.0, 0.0]
        q[1 + ax] = math.sin(h)
        return q
    return qmul(qmul(axis(deg[1], 1), axis(deg[0], 0)), axis(deg[2], 2))


def qmul(a, b):
    w1, x1, y1, z1 = a
    w2, x2, y2, z2 = b
    return [w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2]


def rotate(q, v):
    p = qmul(qmul(q, [0.0] + list(v)), [q[0], -q[1], -q[2], -q[3]])
    return p[1:]


def add(a, b):
    return [x + y for x, y in zip(a, b)]


def hand(side, upper, fore):
    shoulder = [SHOULDER_X * (1 if side == "R" else -1), TORSO - 0.06, 0]
    qu = quat(upper)
    elbow = add(shoulder, rotate(qu, [0, -UPPER_ARM, 0]))
    return add(elbow, rotate(qmul(qu, quat(fore)), [0, -(FOREARM + 0.02), 0]))


def rifle_point(pos, rot, z):
    return add(pos, rotate(quat(rot), [0, -0.01, z]))


def reach(side, target):
    """Shoulder (X, Y, Z) and elbow X, Y angles that put the hand nearest `target` (spine frame)."""
    sign = 1 if side == "R" else -1
    best = None
    for ux in range(-110, 31, 5):
        for uy in range(-60, 61, 10):
            for uz in (0, 10 * sign, 25 * sign):
                for fx in range(-130, 1, 5):
                    upper, fore = [ux, uy, uz], [fx, 0, 0]
                    h = hand(side, upper, fore)
                    d = sum((a - b) ** 2 for a, b in zip(h, target))
                    if best is None or d < best[0]:
                        best = (d, upper, fore)
    return best[1], best[2]


def holding(rifle_pos, rifle_rot, grip_z, forend_z, **rest):
    p = dict(rest)
    p["rifle_pos"], p["rifle_rot"] = rifle_pos, rifle_rot
    p["armR"], p["foreR"] = reach("R", rifle_point(rifle_pos, rifle_rot, grip_z))
    p["armL"], p["foreL"] = reach("L", rifle_point(rifle_pos, rifle_rot, forend_z))
    return p


# Holding the rifle across the body, muzzle forward and a little down, both hands on it.
LOW_READY = holding([0.06, 0.2, 0.24], [18, -12, 0], -0.18, 0.12, spine=[3, 0, 0], head=[-3, 0, 0])
# At the shoulder, sighting along the barrel: the butt in the shoulder, the head down to the sights.
AIM = holding([0.13, 0.49, 0.46], [0, -4, 0], -0.2, 0.08, spine=[-2, 10, 0], head=[10, -8, 0])
# Running: the rifle carried higher across the chest.
RUN_CARRY = holding([0.04, 0.3, 0.2], [10, -25, -20], -0.18, 0.12, spine=[3, 0, 0], head=[-3, 0, 0])
STAND = {"hips_pos": [0, HIP_HEIGHT, 0], "hips_rot": [0, 0, 0],
         "thighL": [0, 0, 0], "shinL": [0, 0, 0], "thighR": [0, 0, 0], "shinR": [0, 0, 0]}


def pose(upper, lower, **over):
    p = dict(STAND)
    p.update(lower)
    p.update(upper)
    p.update(over)
    return p


def key(t, v):
    return {"time": round(t, 4), "value": [round(x, 4) for x in v]}


def clip(name, length, wrap, poses, events=None):
    """`poses` is a list of (time, pose dict); every part gets a curve, so a blend between two
    clips moves every part from where the previous clip left it."""
    curves = []
    for part, path in PARTS.items():
        if part == "rifle":
            curves.append({"path": path, "property": "position", "interpolation": "smooth",
                           "keys": [key(t, p["rifle_pos"]) for t, p in poses]})
            curves.append({"path": path, "property": "rotation", "interpolation": "smooth",
                           "keys": [key(t, p["rifle_rot"]) for t, p in poses]})
        elif part == "hips":
            curves.append({"path": path, "property": "position", "interpolation": "smooth",
                           "keys": [key(t, p["hips_pos"]) for t, p in poses]})
            curves.append({"path": path, "property": "rotation", "interpolation": "smooth",
                           "keys": [key(t, p["hips_rot"]) for t, p in poses]})
        else:
            curves.append({"path": path, "property": "rotation", "interpolation": "smooth",
                           "keys": [key(t, p[part]) for t, p in poses]})
    c = {"name": name, "length": length, "wrap": wrap, "curves": curves}
    if events:
        c["events"] = events
    return c


def gait(stride, knee, bob, lean, length, upper):
    """A walking or running cycle: the legs swing opposite, the knee bends as the leg comes
    through, the hips dip at each footfall."""
    h = HIP_HEIGHT
    frames = []
    for i, (swingL, kneeL, swingR, kneeR, drop) in enumerate([
            (-stride, knee * 0.15, stride, knee * 0.25, bob),       # left heel down
            (0, knee * 0.1, 0, knee, 0),                            # right leg passing
            (stride, knee * 0.25, -stride, knee * 0.15, bob),       # right heel down
            (0, knee, 0, knee * 0.1, 0),                            # left leg passing
            (-stride, knee * 0.15, stride, knee * 0.25, bob)]):
        t = length * i / 4
        sway = [lean, 0, 0]
        frames.append((t, pose(dict(upper, spine=[upper["spine"][0] + lean, 0, 0]),
                               {"thighL": [swingL, 0, 0], "shinL": [kneeL, 0, 0],
                                "thighR": [swingR, 0, 0], "shinR": [kneeR, 0, 0],
                                "hips_pos": [0, h - drop, 0], "hips_rot": [0, 0, 0]})))
        del sway
    return frames


def animation():
    idle = [(0, pose(LOW_READY, {})),
            (1.2, pose(dict(LOW_READY, spine=[4.5, 0, 0], head=[-2, 3, 0]), {"hips_pos": [0, HIP_HEIGHT - 0.006, 0]})),
            (2.4, pose(LOW_READY, {}))]
    walk = gait(stride=24, knee=40, bob=0.025, lean=2, length=1.1, upper=LOW_READY)
    run = gait(stride=42, knee=85, bob=0.05, lean=12, length=0.66,
               upper=RUN_CARRY)
    aim = [(0, pose(AIM, {"thighL": [-8, 0, 0], "thighR": [6, 0, 0], "shinR": [8, 0, 0]})),
           (1.0, pose(dict(AIM, spine=[-1.5, 8, 0]), {"thighL": [-8, 0, 0], "thighR": [6, 0, 0], "shinR": [8, 0, 0]})),
           (2.0, pose(AIM, {"thighL": [-8, 0, 0], "thighR": [6, 0, 0], "shinR": [8, 0, 0]}))]
    legs = {"thighL": [-8, 0, 0], "thighR": [6, 0, 0], "shinR": [8, 0, 0]}
    kicked = dict(AIM, spine=[-8, 10, 0], head=[4, -8, 0], rifle_pos=[0.13, 0.51, 0.4], rifle_rot=[-9, -4, 0])
    # The soldier brings the rifle up, fires at 0.35 s (when its gun fires) and settles.
    shoot = [(0, pose(AIM, legs)), (0.34, pose(AIM, legs)), (0.4, pose(kicked, legs)), (0.7, pose(AIM, legs))]
    clips = [
        clip("idle", 2.4, "loop", idle),
        clip("walk", 1.1, "loop", walk),
        clip("run", 0.66, "loop", run),
        clip("aim", 2.0, "loop", aim),
        clip("shoot", 0.7, "once", shoot,
             events=[{"time": 0.35, "function": "fire1"}, {"time": 0.55, "function": "fire2"}]),
    ]
    states = [("Idle", "idle", 0), ("Walk", "walk", 1), ("Run", "run", 2), ("Aim", "aim", 3)]
    transitions = []
    for name, _, _ in states:
        for other, _, value in states:
            if other != name:
                transitions.append({"from": name, "to": other, "duration": 0.25,
                                    "conditions": [{"parameter": "AnimState", "threshold": value}]})
        transitions.append({"from": name, "to": "Shoot", "duration": 0.15, "conditions": [{"parameter": "Attack"}]})
    for other, _, value in states:
        transitions.append({"from": "Shoot", "to": other, "exitTime": 1, "duration": 0.25,
                            "conditions": [{"parameter": "AnimState", "threshold": value}]})
    transitions.append({"from": "Shoot", "to": "Aim", "exitTime": 1, "duration": 0.2})
    write("anim/soldier.json", {
        "clips": clips,
        "controller": {
            "parameters": [{"name": "AnimState", "type": "int"}, {"name": "Attack", "type": "trigger"},
                           {"name": "FireState", "type": "int"}],
            "defaultState": "Idle",
            "states": [{"name": n, "clip": c} for n, c, _ in states] + [{"name": "Shoot", "clip": "shoot"}],
            "transitions": transitions,
        },
    })


# ---------------------------------------------------------------------------------------------
# Prefabs.

def renderer(mesh_name, materials):
    return {"MeshRenderer": {"mesh": "meshes/" + mesh_name, "materials": [{"color": c} for c in materials]}}


def part(name, pid, position, mesh_name, colours, mass, collider, multiplier, head=False, children=()):
    components = renderer(mesh_name, colours)
    components["Rigidbody"] = {"mass": mass, "isKinematic": True, "angularDrag": 0.85, "drag": 0.1}
    components.update(collider)
    components["LocationDamage"] = {"AIComponent": "#soldier", "RbControll": "#model",
                                    "damageMultiplier": multiplier, "isHead": head}
    return {"name": name, "id": pid, "layer": TARGET_LAYER, "position": position, "components": components,
            "children": list(children)}


def capsule(height, radius, center):
    return {"CapsuleCollider": {"height": height, "radius": radius, "center": center}}


def joint(connected, swing, twist, axis=(0, -1, 0), anchor=(0, 0, 0)):
    return {"CharacterJoint": {"connectedBody": "#" + connected, "anchor": list(anchor), "axis": list(axis),
                               "swingLimit": swing, "twistLimit": twist}}


def with_joint(p, j):
    if JOINTS:
        p["components"].update(j)
    return p


def body(cloth, trousers, leather, helmet_mesh, helmet_colour):
    c = [cloth, SKIN, leather, STEEL]
    t = [trousers, SKIN, leather, STEEL]

    def arm(side, sx):
        fore = with_joint(part("Forearm" + side, "fore" + side, [0, -UPPER_ARM, 0], "soldier_forearm", c, 1.5,
                               capsule(FOREARM + 0.08, 0.055, [0, -FOREARM / 2, 0]), 0.5),
                          joint("arm" + side, 75, 30))
        upper = part("Arm" + side, "arm" + side, [sx * SHOULDER_X, TORSO - 0.06, 0], "soldier_upper_arm", c, 2.5,
                     capsule(UPPER_ARM + 0.1, 0.06, [0, -UPPER_ARM / 2, 0]), 0.5, children=[fore])
        return with_joint(upper, joint("spine", 70, 40))

    def leg(side, sx):
        shin = with_joint(part("Shin" + side, "shin" + side, [0, -THIGH, 0], "soldier_shin", t, 4,
                               capsule(SHIN, 0.07, [0, -SHIN / 2 + 0.03, 0]), 0.6),
                          joint("thigh" + side, 75, 20))
        thigh = part("Thigh" + side, "thigh" + side, [sx * 0.1, -0.02, 0], "soldier_thigh", t, 7,
                     capsule(THIGH + 0.12, 0.085, [0, -THIGH / 2, 0]), 0.75, children=[shin])
        return with_joint(thigh, joint("hips", 55, 15))

    helmet = {"name": "Helmet", "position": [0, 0, 0.005], "components": renderer(helmet_mesh, [helmet_colour])}
    head = with_joint(part("Head", "head", [0, TORSO, 0], "soldier_head", c, 4,
                           {"SphereCollider": {"radius": 0.15, "center": [0, 0.17, 0.005]}}, 4, head=True,
                           children=[helmet]),
                      joint("spine", 30, 30, axis=(0, 1, 0)))
    # The rifle is a body of its own, on the fallen bodies' layer from the start (shots and sight
    # pass it by): it falls from the hands when the soldier drops.
    rifle_parts = renderer("soldier_rifle", [WOOD, STEEL])
    rifle_parts["Rigidbody"] = {"mass": 4, "isKinematic": True, "angularDrag": 0.85, "drag": 0.1}
    rifle_parts["BoxCollider"] = {"size": [0.05, 0.12, 1.0], "center": [0, 0, -0.05]}
    rifle = {"name": "Rifle", "id": "rifle", "layer": RAGDOLL_LAYER, "position": LOW_READY["rifle_pos"],
             "rotation": LOW_READY["rifle_rot"], "components": rifle_parts,
             "children": [
                 {"name": "Muzzle", "id": "muzzle", "position": [0, 0.038, 0.66]},
                 {"prefab": "fx/muzzle_flash", "id": "flash", "active": False, "position": [0, 0.038, 0.68]}]}
    spine = with_joint(part("Spine", "spine", [0, 0.1, 0], "soldier_torso", c, 16,
                            {"BoxCollider": {"size": [0.42, 0.54, 0.26], "center": [0, 0.27, 0]}}, 1,
                            children=[head, arm("L", -1), arm("R", 1), rifle]),
                       joint("hips", 25, 20, axis=(0, 1, 0)))
    hips = part("Hips", "hips", [0, HIP_HEIGHT, 0], "soldier_hips", t, 10,
                {"BoxCollider": {"size": [0.36, 0.24, 0.24], "center": [0, -0.01, 0]}}, 1,
                children=[spine, leg("L", -1), leg("R", 1)])
    return hips


def soldier(name, faction, friendly, cloth, trousers, leather, helmet_mesh, helmet_colour):
    tracer = {"name": "Tracer", "id": "tracer", "active": False, "scale": [0.012, 0.012, 1],
              "components": {"MeshRenderer": {"mesh": "box", "materials": [{"color": "#ffd88a", "emission": 1}]}}}
    return {
        "name": name, "id": "soldier",
        "components": {
            "NavMeshAgent": {"speed": 6, "acceleration": 60, "angularSpeed": 360, "stoppingDistance": 0.3,
                             "radius": 0.35, "height": 1.8},
            "AI": {"factionNum": faction, "eyeHeight": EYE_HEIGHT, "objectWithAnims": "#model"},
            "DamageReceiver": {"hitPoints": 100, "friendly": friendly,
                               "onDeath": [{"target": "#model", "component": "CharacterRagdollControll",
                                            "method": "DropFromLastHit"}]},
            "NpcGun": {"damage": 12, "fireInterval": 0.5, "muzzle": "#muzzle", "muzzleFlash": "#flash",
                       "tracer": "#tracer", "audioSource": "#soldier", "fireSound": "sounds/rifle_shot"},
            "AudioSource": {"playOnAwake": False, "spatialBlend": 1, "maxDistance": 60, "rolloffMode": "Linear"},
        },
        "children": [
            {"name": "Model", "id": "model",
             "components": {
                 "Animator": {"controller": "anim/soldier"},
                 "CharacterRagdollControll": {},
                 "CallOnAnim": {"ourAnimator": "#model", "soundClip": "#soldier"},
                 "CharacterAnimationController": {}},
             "children": [body(cloth, trousers, leather, helmet_mesh, helmet_colour)]},
            tracer,
        ],
    }


def prefabs():
    write("prefabs/soldiers/enemy_rifleman.json",
          soldier("Enemy Rifleman", 2, False, ENEMY_CLOTH, ENEMY_TROUSERS, ENEMY_LEATHER, "soldier_helmet_flared",
                  ENEMY_HELMET))
    write("prefabs/soldiers/friendly_rifleman.json",
          soldier("Friendly Rifleman", 1, True, FRIEND_CLOTH, FRIEND_TROUSERS, FRIEND_LEATHER, "soldier_helmet_round",
                  FRIEND_HELMET))


if __name__ == "__main__":
    meshes()
    animation()
    prefabs()
