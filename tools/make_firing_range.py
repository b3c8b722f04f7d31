#!/usr/bin/env python3
"""Writes the firing range's data: the weapon set's view-model parts, its animation clips, its
prefabs (casings, impacts, crates, barrels, grenade, rocket, pickups) and the FiringRange scene.

The files it writes are the data; run it again after changing the layout here:
    python3 tools/make_firing_range.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

WEAPON_LAYER = 8          # drawn by the weapon camera only
PLAYER_LAYER = 2          # "Ignore Raycast": the player's own capsule
RAY_MASK = ~((1 << PLAYER_LAYER) | (1 << WEAPON_LAYER)) & 0xFFFFFFFF
RAY_MASK = RAY_MASK - (1 << 32) if RAY_MASK >= 1 << 31 else RAY_MASK

STEEL = "#2b2d30"
BRASS = "#c9a24a"
SKIN = "#c8946e"
SLEEVE = "#5a5a3a"
WOOD = "#6b4426"


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(materials, parts):
    return {"materials": materials, "parts": parts}


# --- view-model parts of our own (the weapon bodies are the armoury's models) -------------

def meshes():
    out = {
        "bolt": mesh([STEEL], [
            {"shape": "cylinder", "radius": 0.006, "height": 0.06, "segments": 8, "rotation": [0, 0, 90],
             "position": [0.03, 0, 0]},
            {"shape": "sphere", "radius": 0.011, "segments": 10, "rings": 8, "position": [0.062, 0, 0]}]),
        "iron_sight": mesh([STEEL], [
            {"shape": "box", "size": [0.02, 0.012, 0.012], "position": [0, 0.006, 0]},
            {"shape": "box", "size": [0.004, 0.01, 0.004], "position": [0, 0.016, 0]}]),
        "rear_sight": mesh([STEEL], [
            {"shape": "box", "size": [0.006, 0.014, 0.008], "position": [-0.007, 0.007, 0]},
            {"shape": "box", "size": [0.006, 0.014, 0.008], "position": [0.007, 0.007, 0]}]),
        "scope": mesh([STEEL, "#1b2a33"], [
            {"shape": "cylinder", "radius": 0.016, "height": 0.26, "segments": 16, "rotation": [90, 0, 0]},
            {"shape": "cylinder", "radius": 0.021, "height": 0.05, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, 0.12]},
            {"shape": "cylinder", "radius": 0.019, "height": 0.04, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, -0.11]},
            {"shape": "cylinder", "radius": 0.017, "height": 0.002, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, 0.146], "material": 1},
            {"shape": "box", "size": [0.012, 0.02, 0.012], "position": [0, -0.02, 0.06]},
            {"shape": "box", "size": [0.012, 0.02, 0.012], "position": [0, -0.02, -0.06]}]),
        # A tube to look through, with a reticle at its far end.
        "scope_tube": mesh([STEEL, "#0b0b0b"], [
            {"shape": "lathe", "segments": 20, "rotation": [90, 0, 0],
             "profile": [[0.0125, -0.13], [0.016, -0.13], [0.016, 0.13], [0.0125, 0.13], [0.0125, -0.13]]},
            {"shape": "lathe", "segments": 20, "rotation": [90, 0, 0], "position": [0, 0, 0.12],
             "profile": [[0.0125, -0.025], [0.021, -0.025], [0.021, 0.025], [0.0125, 0.025], [0.0125, -0.025]]},
            {"shape": "lathe", "segments": 20, "rotation": [90, 0, 0], "position": [0, 0, -0.11],
             "profile": [[0.0125, -0.02], [0.019, -0.02], [0.019, 0.02], [0.0125, 0.02], [0.0125, -0.02]]},
            {"shape": "box", "size": [0.025, 0.0005, 0.0005], "position": [0, 0, 0.14], "material": 1},
            {"shape": "box", "size": [0.0005, 0.0125, 0.0005], "position": [0, -0.006, 0.14], "material": 1},
            {"shape": "box", "size": [0.012, 0.02, 0.012], "position": [0, -0.02, 0.06]},
            {"shape": "box", "size": [0.012, 0.02, 0.012], "position": [0, -0.02, -0.06]}]),
        "stripper_clip": mesh([STEEL, BRASS], [
            {"shape": "box", "size": [0.012, 0.004, 0.05]},
            {"shape": "box", "size": [0.01, 0.03, 0.045], "position": [0, 0.017, 0], "material": 1}]),
        "pump": mesh([WOOD], [
            {"shape": "box", "size": [0.046, 0.04, 0.15]},
            {"shape": "box", "size": [0.05, 0.006, 0.13], "position": [0, -0.02, 0]}]),
        "shotshell": mesh(["#9c2a22", BRASS], [
            {"shape": "cylinder", "radius": 0.0095, "height": 0.05, "segments": 10, "rotation": [90, 0, 0]},
            {"shape": "cylinder", "radius": 0.0105, "height": 0.012, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0, -0.026], "material": 1}]),
        "belt_round": mesh([BRASS, STEEL], [
            {"shape": "cylinder", "radius": 0.0055, "height": 0.05, "segments": 8},
            {"shape": "cone", "radius": 0.0045, "height": 0.016, "segments": 8, "position": [0, 0.033, 0]},
            {"shape": "box", "size": [0.014, 0.02, 0.004], "position": [0, -0.005, 0], "material": 1}]),
        "belt_box": mesh(["#4b5320", STEEL], [
            {"shape": "box", "size": [0.09, 0.12, 0.2]},
            {"shape": "box", "size": [0.02, 0.01, 0.12], "position": [0, 0.065, 0], "material": 1}]),
        "bipod_leg": mesh([STEEL], [
            {"shape": "cylinder", "radius": 0.006, "height": 0.2, "segments": 8, "position": [0, -0.1, 0]},
            {"shape": "box", "size": [0.02, 0.006, 0.03], "position": [0, -0.2, 0]}]),
        "rocket_head": mesh(["#5a5f3a", "#3d3d2a"], [
            {"shape": "cone", "radius": 0.04, "height": 0.14, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, 0.07]},
            {"shape": "cylinder", "radius": 0.04, "height": 0.1, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, -0.05], "material": 1},
            {"shape": "cylinder", "radius": 0.015, "height": 0.25, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0, -0.22], "material": 1},
            {"shape": "box", "size": [0.09, 0.004, 0.05], "position": [0, 0, -0.33], "material": 1},
            {"shape": "box", "size": [0.004, 0.09, 0.05], "position": [0, 0, -0.33], "material": 1}]),
        "shield_window": mesh(["#93a7b0"], [
            {"shape": "box", "size": [0.05, 0.04, 0.004]}]),
        "shovel": mesh([WOOD, "#4a4d40", STEEL], [
            {"shape": "cylinder", "radius": 0.016, "height": 0.5, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0, 0.05]},
            {"shape": "extrude", "depth": 0.006, "rotation": [-90, 0, 0], "position": [0, 0, 0.3],
             "polygon": [[-0.08, 0.0], [0.08, 0.0], [0.085, 0.12], [0.05, 0.2], [0.0, 0.225], [-0.05, 0.2],
                         [-0.085, 0.12]], "material": 1},
            {"shape": "box", "size": [0.04, 0.018, 0.06], "position": [0, 0, 0.3], "material": 2},
            {"shape": "box", "size": [0.09, 0.02, 0.02], "position": [0, 0, -0.2], "material": 0}]),
        "stick_grenade": mesh(["#6b5a3a", "#4d5545", "#9a9a90"], [
            {"shape": "cylinder", "radius": 0.013, "height": 0.26, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0, -0.08]},
            {"shape": "cylinder", "radius": 0.032, "height": 0.085, "segments": 16, "rotation": [90, 0, 0],
             "position": [0, 0, 0.085], "material": 1},
            {"shape": "cylinder", "radius": 0.016, "height": 0.012, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, 0, -0.215], "material": 2}]),
        "casing": mesh([BRASS], [
            {"shape": "cylinder", "radius": 0.0055, "height": 0.045, "segments": 8, "rotation": [90, 0, 0]}]),
        "hand": mesh([SKIN, SLEEVE], [
            {"shape": "box", "size": [0.05, 0.035, 0.085]},
            {"shape": "box", "size": [0.018, 0.02, 0.05], "position": [0.028, 0.004, 0.03]},
            {"shape": "capsule", "radius": 0.032, "height": 0.32, "segments": 10, "rotation": [90, 0, 0],
             "position": [0, -0.005, -0.19], "material": 1}]),
        "grip_hand": mesh([SKIN, SLEEVE], [
            {"shape": "box", "size": [0.045, 0.055, 0.06]},
            {"shape": "capsule", "radius": 0.032, "height": 0.3, "segments": 10, "rotation": [70, 0, 0],
             "position": [0, -0.07, -0.14], "material": 1}]),
        "muzzle_flash": mesh(["#ffd27a"], [
            {"shape": "cone", "radius": 0.035, "height": 0.12, "segments": 8, "rotation": [90, 0, 0],
             "position": [0, 0, 0.06]},
            {"shape": "box", "size": [0.11, 0.012, 0.002]},
            {"shape": "box", "size": [0.012, 0.11, 0.002]}]),
        "target_board": mesh(["#e8e0c8", "#1f1f1f", "#b3322a"], [
            {"shape": "cylinder", "radius": 0.5, "height": 0.02, "segments": 32, "rotation": [90, 0, 0]},
            {"shape": "cylinder", "radius": 0.36, "height": 0.022, "segments": 32, "rotation": [90, 0, 0],
             "material": 1},
            {"shape": "cylinder", "radius": 0.28, "height": 0.024, "segments": 32, "rotation": [90, 0, 0]},
            {"shape": "cylinder", "radius": 0.14, "height": 0.026, "segments": 24, "rotation": [90, 0, 0],
             "material": 1},
            {"shape": "cylinder", "radius": 0.06, "height": 0.028, "segments": 16, "rotation": [90, 0, 0],
             "material": 2}]),
        "red_barrel": mesh(["#9b2b20", "#3a2a22", "#e0c040"], [
            {"shape": "cylinder", "radius": 0.3, "height": 0.9, "segments": 20, "position": [0, 0.45, 0]},
            {"shape": "cylinder", "radius": 0.305, "height": 0.03, "segments": 20, "position": [0, 0.3, 0],
             "material": 1},
            {"shape": "cylinder", "radius": 0.305, "height": 0.03, "segments": 20, "position": [0, 0.62, 0],
             "material": 1},
            {"shape": "box", "size": [0.2, 0.2, 0.01], "position": [0, 0.48, 0.302], "material": 2}]),
        "ammo_box": mesh(["#4b5320", "#c9c2a0", STEEL], [
            {"shape": "box", "size": [0.4, 0.22, 0.2], "position": [0, 0.11, 0]},
            {"shape": "box", "size": [0.2, 0.1, 0.004], "position": [0, 0.12, 0.101], "material": 1},
            {"shape": "box", "size": [0.12, 0.02, 0.03], "position": [0, 0.235, 0], "material": 2}]),
        "weapon_case": mesh(["#5b4a2e", STEEL, "#b0a070"], [
            {"shape": "box", "size": [1.1, 0.16, 0.32], "position": [0, 0.08, 0]},
            {"shape": "box", "size": [0.06, 0.05, 0.05], "position": [-0.3, 0.18, 0], "material": 1},
            {"shape": "box", "size": [0.06, 0.05, 0.05], "position": [0.3, 0.18, 0], "material": 1},
            {"shape": "box", "size": [0.5, 0.004, 0.2], "position": [0, 0.162, 0], "material": 2}]),
        "gel_dummy": mesh(["#d8a27e", "#5a4a3a"], [
            {"shape": "capsule", "radius": 0.22, "height": 1.1, "segments": 14, "position": [0, 0.95, 0]},
            {"shape": "sphere", "radius": 0.15, "segments": 14, "rings": 10, "position": [0, 1.65, 0]},
            {"shape": "cylinder", "radius": 0.04, "height": 0.5, "segments": 8, "position": [0, 0.25, 0],
             "material": 1}]),
    }
    for name, data in out.items():
        write(f"meshes/weapons/parts/{name}.json", data)


# --- animation clips -----------------------------------------------------------------------

def curve(path, prop, keys, smooth=True):
    return {"path": path, "property": prop, "interpolation": "smooth" if smooth else "linear",
            "keys": [{"time": round(t, 4), "value": list(v)} for t, v in keys]}


def clip(name, length, *curves):
    return {"name": name, "length": length, "wrap": "once", "curves": list(curves)}


def ready(prefix, length, dip=30):
    return clip(f"{prefix}_ready", length,
                curve("Model", "rotation", [(0, (dip, 0, 8)), (length * 0.7, (-3, 0, 0)), (length, (0, 0, 0))]),
                curve("Model", "position", [(0, (0, -0.12, -0.05)), (length * 0.7, (0, 0.004, 0)),
                                            (length, (0, 0, 0))]))


def hide(prefix, length, dip=35):
    return clip(f"{prefix}_hide", length,
                curve("Model", "rotation", [(0, (0, 0, 0)), (length, (dip, 0, 10))]),
                curve("Model", "position", [(0, (0, 0, 0)), (length, (0, -0.14, -0.05))]))


def kick(name, length, back=0.03, lift=6):
    return clip(name, length,
                curve("Model", "position", [(0, (0, 0, 0)), (length * 0.18, (0, 0.004, -back)), (length, (0, 0, 0))]),
                curve("Model", "rotation", [(0, (0, 0, 0)), (length * 0.18, (-lift, 0, 0)), (length, (0, 0, 0))]))


def bolt_cycle(name, length):
    # Lift the handle, draw it back, push it home, turn it down; the rifle dips to the right.
    return clip(name, length,
                curve("Model/Bolt", "rotation", [(0, (0, 0, 0)), (0.2 * length, (0, 0, 65)), (0.75 * length, (0, 0, 65)),
                                                 (length, (0, 0, 0))]),
                curve("Model/Bolt", "position", [(0, (0.0, 0.035, -0.02)), (0.2 * length, (0.0, 0.035, -0.02)),
                                                 (0.45 * length, (0.0, 0.035, -0.1)), (0.7 * length, (0.0, 0.035, -0.02)),
                                                 (length, (0.0, 0.035, -0.02))]),
                curve("Model", "rotation", [(0, (0, 0, 0)), (0.3 * length, (4, -6, -12)), (0.7 * length, (4, -6, -12)),
                                            (length, (0, 0, 0))]))


def tilt(name, length, roll=-25, pitch=-8, hold=(0.2, 0.8), lower=0.03, extra=()):
    """Turned over toward the player for loading; a clip that starts or ends in the middle of a
    reload starts or ends turned."""
    a, b = hold

    def keys(rest, turned):
        k = [(0, rest)] if a > 0 else []
        k += [(a * length, turned), (b * length, turned)]
        if b < 1:
            k.append((length, rest))
        return k
    return clip(name, length, curve("Model", "rotation", keys((0, 0, 0), (pitch, 10, roll))),
                curve("Model", "position", keys((0, 0, 0), (0, -lower, 0))), *extra)


def press_in(path, start, length, rest, pushed):
    """A cartridge or clip moved from above the action down into it."""
    return curve(path, "position", [(0, start), (0.35 * length, start), (0.6 * length, pushed), (length, rest)])


def animations():
    clips = []
    # Bolt-action rifles: shot, bolt, one cartridge, the last one, the magazine from empty.
    for p in ("kar98", "springfield"):
        clips += [ready(p, 0.6), hide(p, 0.35), kick(f"{p}_fire", 0.22, 0.035, 7), bolt_cycle(f"{p}_bolt", 0.75),
                  tilt(f"{p}_toreload", 0.45, hold=(0.6, 1.0)),
                  tilt(f"{p}_reloadonce", 0.55, hold=(0.0, 1.0), extra=[
                      press_in("Model/Clip", (0.0, 0.12, -0.03), 0.55, (0.0, 0.12, -0.03), (0.0, 0.05, -0.03))]),
                  tilt(f"{p}_reloadlast", 0.7, hold=(0.0, 0.55), extra=[
                      curve("Model/Bolt", "position", [(0, (0.0, 0.035, -0.1)), (0.5 * 0.7, (0.0, 0.035, -0.1)),
                                                       (0.7, (0.0, 0.035, -0.02))])]),
                  tilt(f"{p}_reload", 2.2, roll=-30, pitch=-12, hold=(0.15, 0.85), extra=[
                      press_in("Model/Clip", (0.0, 0.16, -0.03), 2.2, (0.0, 0.16, -0.03), (0.0, 0.05, -0.03)),
                      curve("Model/Bolt", "position", [(0, (0.0, 0.035, -0.02)), (0.2 * 2.2, (0.0, 0.035, -0.1)),
                                                       (0.75 * 2.2, (0.0, 0.035, -0.1)), (0.9 * 2.2, (0.0, 0.035, -0.02))])])]
    # Pump shotgun.
    p = "trenchgun"
    clips += [ready(p, 0.6), hide(p, 0.35), kick(f"{p}_fire", 0.3, 0.06, 12),
              clip(f"{p}_pump", 0.55,
                   curve("Model/Pump", "position", [(0, (0, 0.015, 0.3)), (0.4 * 0.55, (0, 0.015, 0.2)),
                                                    (0.8 * 0.55, (0, 0.015, 0.3)), (0.55, (0, 0.015, 0.3))]),
                   curve("Model", "rotation", [(0, (0, 0, 0)), (0.4 * 0.55, (3, 0, -6)), (0.55, (0, 0, 0))])),
              tilt(f"{p}_toreload", 0.4, roll=35, pitch=-10, hold=(0.7, 1.0)),
              tilt(f"{p}_reloadonce", 0.5, roll=35, pitch=-10, hold=(0.0, 1.0)),
              tilt(f"{p}_reloadlast", 0.45, roll=35, pitch=-10, hold=(0.0, 0.1)),
              tilt(f"{p}_reloadlast2", 0.8, roll=35, pitch=-10, hold=(0.0, 0.3), extra=[
                  curve("Model/Pump", "position", [(0, (0, 0.015, 0.3)), (0.5 * 0.8, (0, 0.015, 0.2)),
                                                   (0.75 * 0.8, (0, 0.015, 0.3))])])]
    # Machine gun: the short shot clip paces the fire; two belt changes.
    p = "mg42"
    belt_lift = curve("Model/Cover", "rotation", [(0, (0, 0, 0)), (0.15, (-70, 0, 0)), (0.8, (-70, 0, 0)), (1, (0, 0, 0))])
    clips += [ready(p, 0.8, 20), hide(p, 0.4, 25), kick(f"{p}_fire", 0.075, 0.012, 1.2),
              scaled_clip(tilt(f"{p}_reload", 3.0, roll=-15, pitch=-10, hold=(0.1, 0.9)), belt_lift, 3.0),
              scaled_clip(tilt(f"{p}_reload2", 2.2, roll=-15, pitch=-10, hold=(0.1, 0.9)), belt_lift, 2.2)]
    # Twin pistols: each gun kicks on its own.
    p = "akimbo"
    clips += [ready(p, 0.6), hide(p, 0.35),
              clip(f"{p}_fire1", 0.18, *gun_kick("Model/Left", 0.18, (-0.16, 0, 0))),
              clip(f"{p}_fire2", 0.18, *gun_kick("Model/Right", 0.18, (0.16, 0, 0))),
              clip(f"{p}_reload", 1.8,
                   curve("Model/Left", "rotation", [(0, (0, 0, 0)), (0.2 * 1.8, (50, 0, 40)), (0.8 * 1.8, (50, 0, 40)),
                                                    (1.8, (0, 0, 0))]),
                   curve("Model/Right", "rotation", [(0, (0, 0, 0)), (0.25 * 1.8, (50, 0, -40)),
                                                     (0.85 * 1.8, (50, 0, -40)), (1.8, (0, 0, 0))]))]
    # Rocket launcher.
    p = "panzershreck"
    clips += [ready(p, 0.8, 20), hide(p, 0.4, 25), kick(f"{p}_fire", 0.6, 0.08, 9),
              clip(f"{p}_reload", 2.6,
                   curve("Model", "rotation", [(0, (0, 0, 0)), (0.2 * 2.6, (-25, 0, 15)), (0.8 * 2.6, (-25, 0, 15)),
                                               (2.6, (0, 0, 0))]),
                   curve("Model/Rocket", "position", [(0, (0, 0.03, -0.9)), (0.3 * 2.6, (0, 0.03, -0.9)),
                                                      (0.55 * 2.6, (0, 0.03, -0.45)), (2.6, (0, 0.03, -0.45))]))]
    # Shovel: two swings, a hack and a sweep.
    p = "shovel"
    clips += [ready(p, 0.5), hide(p, 0.3),
              clip(f"{p}_swing1", 0.7,
                   curve("Model", "rotation", [(0, (0, 0, 0)), (0.2, (-55, 10, 0)), (0.35, (60, -10, 0)), (0.7, (0, 0, 0))]),
                   curve("Model", "position", [(0, (0, 0, 0)), (0.2, (0, 0.08, -0.05)), (0.35, (-0.05, -0.05, 0.12)),
                                               (0.7, (0, 0, 0))])),
              clip(f"{p}_swing2", 0.8,
                   curve("Model", "rotation", [(0, (0, 0, 0)), (0.2, (10, 60, -40)), (0.4, (10, -60, -60)), (0.8, (0, 0, 0))]),
                   curve("Model", "position", [(0, (0, 0, 0)), (0.2, (0.12, 0.02, 0)), (0.4, (-0.15, -0.02, 0.1)),
                                               (0.8, (0, 0, 0))]))]
    # The attachments: a rifle-butt blow and the grenade throw.
    clips += [clip("melee_strike", 0.6,
                   curve("Model", "rotation", [(0, (20, 40, 0)), (0.2, (-10, 70, 20)), (0.3, (-5, -10, -10)),
                                               (0.6, (20, 40, 0))]),
                   curve("Model", "position", [(0, (0.1, -0.25, 0.1)), (0.2, (0.15, -0.05, 0.05)), (0.3, (0, -0.02, 0.35)),
                                               (0.6, (0.1, -0.25, 0.1))])),
              clip("grenade_throw", 1.3,
                   curve("Model", "rotation", [(0, (40, 0, 0)), (0.35, (-60, 0, 10)), (0.6, (-80, 0, 10)), (0.75, (30, 0, 0)),
                                               (1.3, (40, 0, 0))]),
                   curve("Model", "position", [(0, (0.1, -0.3, -0.1)), (0.35, (0.12, 0.05, -0.35)), (0.6, (0.1, 0.1, -0.2)),
                                               (0.75, (0.05, -0.05, 0.1)), (1.3, (0.1, -0.3, -0.1))]))]
    write("anim/weapons.json", {"clips": clips})


def scaled_clip(c, extra_unit_curve, length):
    extra = dict(extra_unit_curve)
    extra["keys"] = [{"time": round(k["time"] * length, 4), "value": k["value"]} for k in extra_unit_curve["keys"]]
    c["curves"].append(extra)
    return c


def gun_kick(path, length, side):
    rest = side
    back = (side[0], side[1] + 0.01, side[2] - 0.04)
    return [curve(path, "position", [(0, rest), (0.2 * length, back), (length, rest)]),
            curve(path, "rotation", [(0, (0, 0, 0)), (0.2 * length, (-14, 0, 0)), (length, (0, 0, 0))])]


# --- prefabs ---------------------------------------------------------------------------------

def renderer(mesh_path, layer=None, materials=None):
    c = {"MeshRenderer": {"mesh": mesh_path}}
    if materials:
        c["MeshRenderer"]["materials"] = materials
    return c


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def decal(color):
    return obj("Hole", position=(0, 0.002, 0), scale=(0.035, 0.004, 0.035),
               components=renderer("cylinder", materials=[{"color": color}]))


def prefabs():
    # Impacts: a mark on the surface and the effect of the surface.
    impacts = {
        "impact_normal": ("fx/dust_puff", "#2a241d"),
        "impact_concrete": ("fx/dust_puff", "#3a3835"),
        "impact_wood": ("fx/wood_splinters", "#2b1a0e"),
        "impact_metal": ("fx/impact_sparks", "#5c5f63"),
        "impact_glass": ("fx/glass_shards", "#d9eef5"),
        "impact_water": (None, None),
        "impact_blood": (None, None),
        "impact_melee": ("fx/dust_puff", None),
        "impact_nodecal": ("fx/dust_puff", None),
    }
    # What a hit sounds like on each surface; the rest are heard only as the shot.
    hit_sounds = {"impact_wood": "wood_hit", "impact_metal": "metal_hit", "impact_glass": "glass_break",
                  "impact_melee": "wood_hit"}
    for name, (effect, mark) in impacts.items():
        components = {"waitAndDestroy": {"waitTime": 8}}
        if name in hit_sounds:
            components["AudioSource"] = {"clip": "sounds/" + hit_sounds[name], "spatialBlend": 1, "volume": 0.8,
                                         "maxDistance": 80, "priority": 160}
        children = []
        if mark:
            children.append(decal(mark))
        if effect:
            children.append({"prefab": effect, "name": "Effect"})
        if name == "impact_water":
            children.append(splash("#cfe4ef", 14, (1.5, 3.5)))
        if name == "impact_blood":
            children.append(splash("#7a1010", 10, (0.6, 1.6)))
        write(f"prefabs/weapons/{name}.json",
              obj(name.replace("_", " ").title(), components=components, children=children))

    write("prefabs/weapons/casing.json", obj(
        "Casing", components={
            **renderer("meshes/weapons/parts/casing"),
            "CapsuleCollider": {"radius": 0.006, "height": 0.045, "direction": 2},
            "Rigidbody": {"mass": 0.012, "angularDrag": 0.3},
            "AudioSource": {"playOnAwake": False, "spatialBlend": 1, "volume": 0.5, "maxDistance": 30},
            "shell": {"waitTime": 2, "shellsounds": ["sounds/casing_stone"]}}))
    write("prefabs/weapons/shotshell.json", obj(
        "Shotshell", components={
            **renderer("meshes/weapons/parts/shotshell"),
            "CapsuleCollider": {"radius": 0.01, "height": 0.06, "direction": 2},
            "Rigidbody": {"mass": 0.02, "angularDrag": 0.3},
            "AudioSource": {"playOnAwake": False, "spatialBlend": 1, "volume": 0.5, "maxDistance": 30},
            "shell": {"waitTime": 2.5, "shellsounds": ["sounds/casing_stone"]}}))

    # The explosion of the weapon set: the blast that pushes and damages, with its fire and smoke.
    write("prefabs/weapons/explosion.json", obj(
        "Explosion", components={"explosionForce": {
            "radius": 6, "power": 600, "waitTime": 5, "damage": 150,
            "explodeSounds": ["sounds/explosion", "sounds/explosion"]},
            "AudioSource": {"clip": "sounds/explosion", "spatialBlend": 1, "maxDistance": 300, "priority": 32}},
        children=[{"prefab": "fx/explosion", "name": "Blast"}]))

    write("prefabs/weapons/grenade.json", obj(
        "Grenade", components={
            **renderer("meshes/weapons/parts/stick_grenade"),
            "CapsuleCollider": {"radius": 0.03, "height": 0.36, "direction": 2},
            "Rigidbody": {"mass": 0.6, "angularDrag": 0.4},
            "grenade": {"explosion": "weapons/explosion", "waitTime": 2, "hitpoints": 50}}))

    write("prefabs/weapons/rocket.json", obj(
        "Rocket", components={
            **renderer("meshes/weapons/parts/rocket_head"),
            "CapsuleCollider": {"radius": 0.04, "height": 0.5, "direction": 2},
            "Rigidbody": {"mass": 1, "angularDrag": 2},
            "rocket": {"speed": 100, "explosion": "weapons/explosion", "waitTime": 5}},
        children=[obj("Exhaust", position=(0, 0, -0.36), rotation=(0, 180, 0), components={
            **renderer("sphere", materials=[{"color": "#ffcf70", "emission": 1}])}, scale=(0.05, 0.05, 0.09)),
            obj("Trail", position=(0, 0, -0.4), rotation=(0, 180, 0), components={"ParticleSystem": {
                "looping": True, "duration": 1, "maxParticles": 220, "rateOverTime": 120,
                "startLifetime": [0.8, 1.6], "startSpeed": [0.3, 1.2], "startSize": [0.12, 0.22],
                "startRotation": [0, 360], "angularVelocity": [-40, 40], "coneAngle": 20,
                "startColor": "#bdb8b0",
                "colorOverLifetime": [{"time": 0, "color": [1.2, 1.1, 0.9, 0.8]}, {"time": 1, "color": [1, 1, 1, 0]}],
                "sizeOverLifetime": [{"time": 0, "size": 0.6}, {"time": 1, "size": 3}],
                "gravityModifier": -0.03, "drag": 1.5, "simulationSpace": "World",
                "material": {"shape": "Smoke", "blend": "Alpha"}}})]))

    # Damageable props: the crate leaves planks, the barrel planks of steel and a blast.
    write("prefabs/weapons/crate_debris.json", debris("Crate Debris", WOOD, 7, (0.5, 0.06, 0.12), 2.0))
    write("prefabs/weapons/barrel_debris.json", debris("Barrel Debris", "#5a1d16", 6, (0.3, 0.02, 0.25), 3.0))
    write("prefabs/weapons/crate.json", obj(
        "Crate", tag="wood", components={
            "BoxCollider": {"size": [0.9, 0.9, 0.9], "center": [0, 0.45, 0]},
            "Rigidbody": {"mass": 15},
            "crate": {"hitpoints": 100, "spawnobject": "weapons/crate_debris", "radius": 3, "power": 100}},
        children=[obj("Visual", scale=(0.9, 0.9, 0.9), components=renderer("meshes/crate"))]))
    write("prefabs/weapons/explosive_barrel.json", obj(
        "Explosive Barrel", tag="metal", components={
            "BoxCollider": {"size": [0.6, 0.9, 0.6], "center": [0, 0.45, 0]},
            "Rigidbody": {"mass": 40},
            "explosive": {"hitpoints": 100, "spawnobject": "weapons/barrel_debris", "radius": 3, "power": 100,
                          "explosion": "weapons/explosion"}},
        children=[obj("Visual", components=renderer("meshes/weapons/parts/red_barrel"))]))

    write("prefabs/weapons/ammo_pickup.json", obj(
        "Ammo Pickup", components={
            "BoxCollider": {"size": [1.0, 1.2, 1.0], "center": [0, 0.6, 0], "isTrigger": True},
            "TriggerClip": {"weaponNumber": 0, "ammo": 30}},
        children=[obj("Visual", components=renderer("meshes/weapons/parts/ammo_box"))]))
    write("prefabs/weapons/weapon_pickup.json", obj(
        "Weapon Pickup", components={
            "BoxCollider": {"size": [1.4, 1.2, 1.0], "center": [0, 0.6, 0], "isTrigger": True},
            "TriggerWeapon": {"weaponNumber": 0}},
        children=[obj("Visual", components=renderer("meshes/weapons/parts/weapon_case"))]))


def splash(color, count, speed):
    return obj("Splash", rotation=(-90, 0, 0), components={"ParticleSystem": {
        "duration": 0.1, "maxParticles": count + 4, "bursts": [{"time": 0, "count": count}],
        "startLifetime": [0.4, 0.8], "startSpeed": list(speed), "startSize": [0.03, 0.07], "coneAngle": 25,
        "startColor": color, "gravityModifier": 1, "simulationSpace": "World", "stopAction": "Destroy",
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "material": {"shape": "Shard", "blend": "Alpha"}}})


def debris(name, color, count, size, life):
    children = []
    for i in range(count):
        a = 2 * math.pi * i / count
        children.append(obj(f"Piece {i + 1}", position=(round(0.25 * math.cos(a), 3), round(0.3 + 0.08 * (i % 3), 3),
                                                       round(0.25 * math.sin(a), 3)),
                            rotation=(i * 37 % 90, i * 53 % 180, i * 29 % 60), scale=size,
                            components={**renderer("box", materials=[{"color": color}]),
                                        "BoxCollider": {}, "Rigidbody": {"mass": 1.5}}))
    return obj(name, components={"waitAndDestroy": {"waitTime": life + 4}}, children=children)


if __name__ == "__main__":
    meshes()
    animations()
    prefabs()
    import firing_range_scene
    firing_range_scene.write_scene(write, obj, renderer, RAY_MASK)
