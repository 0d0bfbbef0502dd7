#!/usr/bin/env python3
"""Writes the bike-and-rider preview skeletons, one per skin:

    data/CharacterAnimation/Anim {id}/bike_00_SkeletonData.json

Every skin shares the rig and the animations; a skin's look is one entry of LOOKS below (its colours and
the shape of its helmet and fairing). Change a look there and run this again:

    python3 devtools/skeleton_art/make_bike_skeletons.py

Skeleton space: metres, y up, the bike facing right with both tyres on the ground at y = 0.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "data", "CharacterAnimation")

# One look per skin id. helmet: "stripe", "peak" or "flame"; fairing: "classic", "angular" or "round".
LOOKS = {
    0: dict(body="#e8452c", accent="#ffd23f", frame="#30333a", seat="#1c1d22", rim="#c9ced6",
            jersey="#e8452c", jerseyAccent="#ffffff", pants="#2b2f3a", boots="#f2f2f2", gloves="#1c1d22",
            helmet="#ffffff", helmetAccent="#e8452c", visor="#1f6fb2", helmetStyle="stripe",
            fairing="classic", number="#ffffff"),
    1: dict(body="#2f7de1", accent="#ffffff", frame="#2a2d33", seat="#15161a", rim="#d8dde5",
            jersey="#2f7de1", jerseyAccent="#ffd23f", pants="#1d2230", boots="#2f7de1", gloves="#ffffff",
            helmet="#2f7de1", helmetAccent="#ffffff", visor="#ff9f1c", helmetStyle="peak",
            fairing="angular", number="#ffd23f"),
    2: dict(body="#3fbf4a", accent="#111111", frame="#1b1c20", seat="#111111", rim="#b8bec8",
            jersey="#111111", jerseyAccent="#3fbf4a", pants="#111111", boots="#3fbf4a", gloves="#3fbf4a",
            helmet="#111111", helmetAccent="#3fbf4a", visor="#9be7ff", helmetStyle="flame",
            fairing="angular", number="#111111"),
    3: dict(body="#ff8a1c", accent="#1d3b8f", frame="#1d3b8f", seat="#1c1d22", rim="#e3e6eb",
            jersey="#ff8a1c", jerseyAccent="#1d3b8f", pants="#1d3b8f", boots="#ffffff", gloves="#1d3b8f",
            helmet="#ff8a1c", helmetAccent="#1d3b8f", visor="#222831", helmetStyle="stripe",
            fairing="round", number="#ffffff"),
    4: dict(body="#8e44ad", accent="#f5d0ff", frame="#2e2236", seat="#1a1420", rim="#d0c4dc",
            jersey="#8e44ad", jerseyAccent="#f5d0ff", pants="#2e2236", boots="#f5d0ff", gloves="#2e2236",
            helmet="#f5d0ff", helmetAccent="#8e44ad", visor="#ff5d8f", helmetStyle="peak",
            fairing="classic", number="#f5d0ff"),
    5: dict(body="#f4d03f", accent="#111111", frame="#111111", seat="#111111", rim="#2b2b2b",
            jersey="#f4d03f", jerseyAccent="#111111", pants="#111111", boots="#f4d03f", gloves="#111111",
            helmet="#f4d03f", helmetAccent="#111111", visor="#111111", helmetStyle="flame",
            fairing="round", number="#111111"),
    6: dict(body="#ecf0f1", accent="#c0392b", frame="#95a5a6", seat="#c0392b", rim="#7f8c8d",
            jersey="#ecf0f1", jerseyAccent="#c0392b", pants="#7f8c8d", boots="#c0392b", gloves="#c0392b",
            helmet="#c0392b", helmetAccent="#ecf0f1", visor="#34495e", helmetStyle="stripe",
            fairing="angular", number="#c0392b"),
    7: dict(body="#16a085", accent="#f39c12", frame="#0e3b33", seat="#0e1f1b", rim="#cfd8d6",
            jersey="#16a085", jerseyAccent="#f39c12", pants="#0e3b33", boots="#f39c12", gloves="#f39c12",
            helmet="#16a085", helmetAccent="#f39c12", visor="#f9e79f", helmetStyle="peak",
            fairing="round", number="#f39c12"),
    8: dict(body="#222222", accent="#e74c3c", frame="#e74c3c", seat="#111111", rim="#e74c3c",
            jersey="#222222", jerseyAccent="#e74c3c", pants="#222222", boots="#e74c3c", gloves="#e74c3c",
            helmet="#222222", helmetAccent="#e74c3c", visor="#e74c3c", helmetStyle="flame",
            fairing="angular", number="#e74c3c"),
    9: dict(body="#ff6fae", accent="#ffffff", frame="#5b2a4a", seat="#3a1c30", rim="#ffe0ef",
            jersey="#ffffff", jerseyAccent="#ff6fae", pants="#5b2a4a", boots="#ff6fae", gloves="#ffffff",
            helmet="#ff6fae", helmetAccent="#ffffff", visor="#5b2a4a", helmetStyle="stripe",
            fairing="round", number="#ffffff"),
    10: dict(body="#5d6d7e", accent="#7dcea0", frame="#2c3e50", seat="#1b2631", rim="#aab7b8",
             jersey="#5d6d7e", jerseyAccent="#7dcea0", pants="#2c3e50", boots="#1b2631", gloves="#7dcea0",
             helmet="#7dcea0", helmetAccent="#2c3e50", visor="#1b2631", helmetStyle="peak",
             fairing="classic", number="#7dcea0"),
    11: dict(body="#c0392b", accent="#f1c40f", frame="#f1c40f", seat="#1c1d22", rim="#f1c40f",
             jersey="#f1c40f", jerseyAccent="#c0392b", pants="#c0392b", boots="#1c1d22", gloves="#c0392b",
             helmet="#f1c40f", helmetAccent="#c0392b", visor="#1c1d22", helmetStyle="flame",
             fairing="classic", number="#f1c40f"),
    12: dict(body="#1abc9c", accent="#ecf0f1", frame="#34495e", seat="#2c3e50", rim="#ecf0f1",
             jersey="#34495e", jerseyAccent="#1abc9c", pants="#ecf0f1", boots="#34495e", gloves="#1abc9c",
             helmet="#ecf0f1", helmetAccent="#1abc9c", visor="#e67e22", helmetStyle="stripe",
             fairing="angular", number="#ecf0f1"),
    13: dict(body="#d35400", accent="#2c2c2c", frame="#2c2c2c", seat="#2c2c2c", rim="#bdc3c7",
             jersey="#2c2c2c", jerseyAccent="#d35400", pants="#6e2c00", boots="#d35400", gloves="#2c2c2c",
             helmet="#d35400", helmetAccent="#2c2c2c", visor="#f7dc6f", helmetStyle="peak",
             fairing="round", number="#2c2c2c"),
    14: dict(body="#f5f5f5", accent="#3498db", frame="#3498db", seat="#2c3e50", rim="#3498db",
             jersey="#3498db", jerseyAccent="#f5f5f5", pants="#f5f5f5", boots="#3498db", gloves="#f5f5f5",
             helmet="#f5f5f5", helmetAccent="#3498db", visor="#2c3e50", helmetStyle="flame",
             fairing="angular", number="#3498db"),
}

INK = "#15161a"  # outlines
LINE = 0.022     # outline width, metres
TYRE = "#1d1e23"
METAL = "#9aa1ab"
SHADE = "#00000040"

WHEEL_R = 0.36
REAR = (-0.72, WHEEL_R)
FRONT = (0.74, WHEEL_R)
HEAD = (0.42, 1.0)  # steering head: the fork's pivot
HIPS = (-0.2, 1.06)


def rel(p, origin):
    return [round(p[0] - origin[0], 4), round(p[1] - origin[1], 4)]


def poly(points, color, name="", outline=True, shadow=False, color2=None, grad=None):
    s = {"name": name, "kind": "polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points]}
    s["fill"] = fill(color, color2, grad)
    if outline:
        s["outlineColor"] = INK
        s["outlineWidth"] = LINE
    if shadow:
        s["shadowColor"] = SHADE
    return s


def fill(color, color2=None, grad=None):
    if color2 is None:
        return {"kind": "solid", "color": color}
    f = {"kind": "linear", "color": color, "color2": color2}
    if grad:
        f["from"], f["to"] = [round(v, 4) for v in grad[0]], [round(v, 4) for v in grad[1]]
    return f


def circle(center, radius, color, name="", outline=True, color2=None):
    s = {"name": name, "kind": "circle", "center": [round(center[0], 4), round(center[1], 4)],
         "radius": round(radius, 4)}
    if color2:
        s["fill"] = {"kind": "radial", "color": color, "color2": color2,
                     "from": [round(center[0] - radius * 0.3, 4), round(center[1] + radius * 0.3, 4)],
                     "to": [round(center[0] + radius * 0.7, 4), round(center[1] - radius * 0.7, 4)]}
    else:
        s["fill"] = fill(color)
    if outline:
        s["outlineColor"] = INK
        s["outlineWidth"] = LINE
    return s


def rrect(center, size, radius, color, rotation=0.0, name="", outline=True, color2=None):
    s = {"name": name, "kind": "roundedRect", "center": [round(center[0], 4), round(center[1], 4)],
         "size": [round(size[0], 4), round(size[1], 4)], "cornerRadius": round(radius, 4),
         "rotation": round(rotation, 3)}
    s["fill"] = fill(color, color2, ((center[0], center[1] + size[1] / 2), (center[0], center[1] - size[1] / 2))
                     if color2 else None)
    if outline:
        s["outlineColor"] = INK
        s["outlineWidth"] = LINE
    return s


def line(points, color, width, name=""):
    return {"name": name, "kind": "line", "points": [[round(x, 4), round(y, 4)] for x, y in points],
            "fill": {"kind": "none"}, "outlineColor": color, "outlineWidth": width}


def limb(a, b, width, color, name=""):
    """A rounded bar from a to b (an arm, a leg, a fork leg)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    return rrect(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), (length + width, width), width / 2, color,
                 math.degrees(math.atan2(dy, dx)), name)


def shade(hex_color, k):
    """Darker (k < 1) or lighter (k > 1) of a colour, alpha kept."""
    h = hex_color.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if k < 1:
        rgb = [int(c * k) for c in rgb]
    else:
        rgb = [int(c + (255 - c) * (k - 1)) for c in rgb]
    return "#" + "".join(f"{max(0, min(255, c)):02x}" for c in rgb) + h[6:]


def wheel(look, name):
    shapes = [circle((0, 0), WHEEL_R, TYRE, name + "_tyre")]
    # Knobs around the tyre, so a turning wheel reads as turning.
    for i in range(16):
        a = 2 * math.pi * i / 16
        c = (math.cos(a) * (WHEEL_R - 0.005), math.sin(a) * (WHEEL_R - 0.005))
        shapes.append(rrect(c, (0.05, 0.035), 0.01, TYRE, math.degrees(a), outline=False))
    shapes.append(circle((0, 0), WHEEL_R * 0.72, look["rim"], name + "_rim", color2=shade(look["rim"], 0.6)))
    shapes.append(circle((0, 0), WHEEL_R * 0.64, "#2a2b31", outline=False))
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.2
        shapes.append(line([(0, 0), (math.cos(a) * WHEEL_R * 0.64, math.sin(a) * WHEEL_R * 0.64)], METAL, 0.014))
    shapes.append(circle((0, 0), 0.075, look["accent"], name + "_hub", color2=shade(look["accent"], 0.6)))
    shapes.append(circle((0, 0), 0.03, INK, outline=False))
    return shapes


def fairing(look):
    style = look["fairing"]
    body, accent = look["body"], look["accent"]
    if style == "angular":
        tank = [(-0.22, 0.98), (0.18, 1.08), (0.46, 1.02), (0.36, 0.78), (0.02, 0.74), (-0.16, 0.84)]
        side = [(-0.02, 0.86), (0.3, 0.96), (0.4, 0.8), (0.1, 0.76)]
    elif style == "round":
        tank = [(-0.2, 0.97), (-0.02, 1.08), (0.22, 1.1), (0.42, 1.02), (0.4, 0.84), (0.2, 0.74), (-0.1, 0.8)]
        side = [(0.0, 0.9), (0.18, 0.98), (0.34, 0.92), (0.3, 0.8), (0.08, 0.8)]
    else:
        tank = [(-0.2, 0.98), (0.1, 1.08), (0.4, 1.04), (0.42, 0.86), (0.12, 0.74), (-0.12, 0.82)]
        side = [(0.02, 0.9), (0.3, 1.0), (0.38, 0.88), (0.12, 0.8)]
    return [poly(tank, body, "tank", shadow=True, color2=shade(body, 0.7), grad=((0, 1.1), (0, 0.74))),
            poly(side, accent, "tank_stripe", outline=False)]


def helmet(look):
    c = (0.05, 0.1)
    shapes = [circle(c, 0.2, look["helmet"], "helmet", color2=shade(look["helmet"], 0.72))]
    style = look["helmetStyle"]
    if style == "stripe":
        shapes.append(rrect((0.03, 0.17), (0.3, 0.055), 0.027, look["helmetAccent"], -12, outline=False))
    elif style == "peak":
        shapes.append(poly([(-0.06, 0.27), (0.3, 0.26), (0.34, 0.2), (0.04, 0.2)], look["helmetAccent"], "peak"))
    else:
        shapes.append(poly([(-0.14, 0.02), (-0.04, 0.12), (0.02, 0.05), (0.1, 0.16), (0.14, 0.07), (0.2, 0.14),
                            (0.18, 0.0), (-0.1, -0.06)], look["helmetAccent"], "flame", outline=False))
    # Chin guard and visor, facing the way the bike goes.
    shapes.append(poly([(0.16, 0.0), (0.28, -0.02), (0.26, -0.1), (0.1, -0.1)], look["helmetAccent"], "chin"))
    shapes.append(rrect((0.17, 0.1), (0.16, 0.09), 0.035, look["visor"], -5, "visor",
                        color2=shade(look["visor"], 0.55)))
    shapes.append(rrect((0.14, 0.125), (0.06, 0.02), 0.01, "#ffffff80", -5, outline=False))
    return shapes


def document(skin_id, look):
    hips, head = HIPS, HEAD
    shoulder = (0.08, 1.55)
    elbow = (0.27, 1.36)
    hand = (0.35, 1.27)
    knee = (0.18, 1.08)
    foot = (0.0, 0.62)
    neck = (0.16, 1.63)

    bones = [
        {"name": "root"},
        {"name": "bike", "parent": "root", "length": 1.2},
        {"name": "rearWheel", "parent": "bike", "position": list(REAR)},
        {"name": "fork", "parent": "bike", "position": list(HEAD), "length": 0.7},
        {"name": "frontWheel", "parent": "fork", "position": rel(FRONT, HEAD)},
        {"name": "hips", "parent": "root", "position": list(hips), "length": 0.2},
        {"name": "torso", "parent": "hips", "length": 0.55},
        {"name": "head", "parent": "torso", "position": rel(neck, hips), "length": 0.25},
        {"name": "upperArm", "parent": "torso", "position": rel(shoulder, hips), "length": 0.27},
        {"name": "foreArm", "parent": "upperArm", "position": rel(elbow, shoulder), "length": 0.12},
        {"name": "thigh", "parent": "hips", "length": 0.38},
        {"name": "shin", "parent": "thigh", "position": rel(knee, hips), "length": 0.48},
    ]

    ink = INK
    attachments = []

    def art(slot, shapes, name=None):
        attachments.append({"slot": slot, "name": name or slot, "shapes": shapes})

    body, accent, frame = look["body"], look["accent"], look["frame"]
    # Far side first: the other leg and arm, in shadow behind the bike.
    far = lambda c: shade(c, 0.55)
    art("farLeg", [limb((0, 0), rel(knee, hips), 0.15, far(look["pants"])),
                   limb(rel(knee, hips), rel((foot[0] - 0.06, foot[1] + 0.02), hips), 0.13, far(look["pants"]))])
    art("farArm", [limb((0, 0), rel((elbow[0] + 0.02, elbow[1] + 0.02), shoulder), 0.11, far(look["jersey"])),
                   limb(rel((elbow[0] + 0.02, elbow[1] + 0.02), shoulder), rel((hand[0] + 0.03, hand[1] + 0.01),
                                                                                  shoulder), 0.1,
                        far(look["jersey"]))])
    art("rearWheel", wheel(look, "rear"))
    art("swingarm", [poly([(-0.74, 0.4), (-0.12, 0.6), (-0.1, 0.5), (-0.72, 0.31)], frame, "swingarm"),
                     limb((-0.5, 0.46), (-0.2, 0.86), 0.07, look["accent"], "shock")])
    art("frontWheel", wheel(look, "front"))
    fork_axle = rel(FRONT, HEAD)
    art("fork", [limb((0.0, 0.02), fork_axle, 0.08, "#d9a441", "stanchion"),
                 limb((0.06, 0.0), (fork_axle[0] * 0.55 + 0.04, fork_axle[1] * 0.55), 0.1, METAL, "fork_top"),
                 poly([(0.12, -0.14), (0.44, -0.1), (0.48, -0.2), (0.18, -0.24)], body, "front_fender",
                      color2=shade(body, 0.7), grad=((0, -0.1), (0, -0.24))),
                 poly([(0.02, 0.06), (0.16, 0.12), (0.2, -0.08), (0.06, -0.14)], look["number"], "number_plate"),
                 line([(-0.04, 0.02), (-0.08, 0.26)], METAL, 0.035, "riser"),
                 line([(-0.14, 0.28), (0.0, 0.27)], ink, 0.04, "handlebar")])
    art("frame", [
        poly([(-0.16, 0.56), (0.38, 0.98), (0.46, 0.92), (0.1, 0.5), (0.3, 0.44), (0.02, 0.36), (-0.22, 0.48)],
             frame, "frame"),
        rrect((0.08, 0.5), (0.38, 0.3), 0.06, "#3d4048", 0, "engine", color2="#23252b"),
        rrect((0.12, 0.64), (0.2, 0.1), 0.02, "#5a5e68", 0, "cylinder"),
        line([(0.03, 0.61), (0.21, 0.61)], "#2a2c32", 0.012),
        line([(0.03, 0.67), (0.21, 0.67)], "#2a2c32", 0.012),
        circle((-0.1, 0.46), 0.07, "#2a2c32", "sprocket"),
        line([(0.0, 0.58), (-0.3, 0.76), (-0.62, 0.84)], METAL, 0.06, "exhaust_pipe"),
        rrect((-0.7, 0.86), (0.34, 0.12), 0.05, METAL, 8, "silencer", color2="#5f666f"),
    ])
    art("bodywork", [
        poly([(-1.02, 0.98), (-0.6, 0.96), (-0.16, 0.9), (-0.18, 0.8), (-0.58, 0.82), (-0.96, 0.92)], body,
             "rear_fender", color2=shade(body, 0.7), grad=((0, 0.98), (0, 0.8))),
        poly([(-0.66, 1.0), (-0.14, 1.0), (0.08, 1.06), (0.06, 0.98), (-0.2, 0.9), (-0.64, 0.94)], look["seat"],
             "seat"),
        poly([(-0.5, 0.92), (-0.22, 0.9), (-0.28, 0.72), (-0.42, 0.74)], accent, "side_panel"),
    ] + fairing(look))
    art("thigh", [limb((0, 0), rel(knee, hips), 0.17, look["pants"], "thigh"),
                  rrect((0.12, 0.02), (0.14, 0.07), 0.03, look["jerseyAccent"], 4, outline=False)])
    art("shin", [limb((0, 0), rel(foot, knee), 0.15, look["pants"], "shin"),
                 limb((-0.02, -0.12), rel((foot[0] + 0.01, foot[1] + 0.06), knee), 0.16, look["boots"], "boot"),
                 poly([rel(p, knee) for p in [(-0.06, 0.6), (0.14, 0.58), (0.16, 0.52), (-0.08, 0.53)]],
                      look["boots"], "toe"),
                 rrect((0.0, 0.0), (0.12, 0.12), 0.06, shade(look["pants"], 1.25), 0, "knee_pad")])
    art("torso", [
        poly([(-0.15, -0.04), (0.12, -0.06), (0.37, 0.44), (0.35, 0.6), (0.16, 0.67), (-0.02, 0.52), (-0.17, 0.12)],
             look["jersey"], "jersey", color2=shade(look["jersey"], 0.72), grad=((0.3, 0.6), (0, 0))),
        poly([(0.0, 0.2), (0.22, 0.5), (0.3, 0.44), (0.1, 0.16)], look["jerseyAccent"], "jersey_stripe",
             outline=False),
        rrect((0.0, -0.02), (0.26, 0.08), 0.03, ink, 0, "belt", outline=False),
    ])
    art("head", helmet(look))
    art("upperArm", [limb((0, 0), rel(elbow, shoulder), 0.12, look["jersey"], "upper_arm"),
                     rrect((0.03, -0.03), (0.09, 0.05), 0.02, look["jerseyAccent"], -43, outline=False)])
    art("foreArm", [limb((0, 0), rel(hand, elbow), 0.11, look["jersey"], "fore_arm"),
                    circle(rel(hand, elbow), 0.06, look["gloves"], "glove")])

    slots = [{"name": n, "bone": b, "attachment": n} for n, b in [
        ("farLeg", "thigh"), ("farArm", "upperArm"), ("swingarm", "bike"), ("rearWheel", "rearWheel"),
        ("frame", "bike"), ("frontWheel", "frontWheel"), ("fork", "fork"), ("bodywork", "bike"),
        ("thigh", "thigh"), ("shin", "shin"), ("torso", "torso"), ("head", "head"), ("upperArm", "upperArm"),
        ("foreArm", "foreArm")]]

    return {
        "version": 1,
        "name": f"bike_{skin_id:02d}",
        "defaultMix": 0.2,
        "bones": bones,
        "slots": slots,
        "attachments": attachments,
        "animations": animations(),
        "mixes": [{"from": "base", "to": "die", "duration": 0.05}],
    }


def k(time, value, curve=None):
    key = {"time": round(time, 4), "value": value}
    if curve:
        key["curve"] = curve
    return key


def spin(duration, turns):
    """Wheels turning forward (clockwise, negative degrees) at a steady rate, seamless over a loop."""
    return [k(0, 0), k(duration, -360 * turns)]


def animations():
    base = {"name": "base", "duration": 1.2, "bones": [
        {"bone": "rearWheel", "rotate": spin(1.2, 2)},
        {"bone": "frontWheel", "rotate": spin(1.2, 2)},
        {"bone": "bike", "translate": [k(0, [0, 0], "inOutSine"), k(0.6, [0, -0.015], "inOutSine"),
                                       k(1.2, [0, 0])]},
        {"bone": "hips", "translate": [k(0, [0, 0], "inOutSine"), k(0.6, [0, -0.03], "inOutSine"), k(1.2, [0, 0])]},
        {"bone": "torso", "rotate": [k(0, 0, "inOutSine"), k(0.6, -4, "inOutSine"), k(1.2, 0)]},
        {"bone": "head", "rotate": [k(0, 0, "inOutSine"), k(0.6, 3, "inOutSine"), k(1.2, 0)]},
        {"bone": "upperArm", "rotate": [k(0, 0, "inOutSine"), k(0.6, 4, "inOutSine"), k(1.2, 0)]},
        {"bone": "foreArm", "rotate": [k(0, 0, "inOutSine"), k(0.6, 1, "inOutSine"), k(1.2, 0)]},
    ]}
    idle = {"name": "idle", "duration": 2.0, "bones": [
        {"bone": "torso", "rotate": [k(0, 0, "inOutSine"), k(1.0, 3, "inOutSine"), k(2.0, 0)]},
        {"bone": "hips", "translate": [k(0, [0, 0], "inOutSine"), k(1.0, [0, 0.012], "inOutSine"), k(2.0, [0, 0])]},
        {"bone": "head", "rotate": [k(0, 0, "inOutSine"), k(1.0, -4, "inOutSine"), k(2.0, 0)]},
        {"bone": "upperArm", "rotate": [k(0, 0, "inOutSine"), k(1.0, -3, "inOutSine"), k(2.0, 0)]},
    ]}
    idle2 = {"name": "idle2", "duration": 2.4, "bones": [
        # Looks back over the shoulder, then forward again.
        {"bone": "head", "rotate": [k(0, 0, "inOutCubic"), k(0.5, 22, "linear"), k(1.3, 22, "inOutCubic"),
                                    k(1.8, -4, "inOutSine"), k(2.4, 0)]},
        {"bone": "torso", "rotate": [k(0, 0, "inOutSine"), k(0.6, 6, "linear"), k(1.3, 6, "inOutSine"),
                                     k(2.4, 0)]},
        {"bone": "upperArm", "rotate": [k(0, 0, "inOutSine"), k(0.6, -6, "linear"), k(1.3, -6, "inOutSine"),
                                        k(2.4, 0)]},
        {"bone": "foreArm", "rotate": [k(0, 0, "inOutSine"), k(0.6, 4, "linear"), k(1.3, 4, "inOutSine"),
                                       k(2.4, 0)]},
    ]}
    # Revving in place: the bike shudders on its springs, the back wheel spins up, the rider bobs with the
    # engine and glances around.
    shudder = [k(t, [0, dy], "inOutSine") for t, dy in
               [(0, 0), (0.1, -0.02), (0.2, 0.005), (0.3, -0.018), (0.4, 0), (0.8, 0), (0.9, -0.022),
                (1.0, 0.006), (1.1, -0.016), (1.2, 0), (1.6, 0)]]
    idle3 = {"name": "idle3", "duration": 1.6, "bones": [
        {"bone": "bike", "translate": shudder,
         "rotate": [k(0, 0, "inOutSine"), k(0.2, 1.5, "inOutSine"), k(0.5, 0, "linear"), k(0.8, 0, "inOutSine"),
                    k(1.0, 1.5, "inOutSine"), k(1.3, 0, "linear"), k(1.6, 0)]},
        {"bone": "rearWheel", "rotate": [k(0, 0, "outQuad"), k(0.6, -540, "inOutSine"), k(0.8, -600, "outQuad"),
                                         k(1.4, -1140, "inOutSine"), k(1.6, -1080)]},
        {"bone": "fork", "rotate": [k(0, 0, "inOutSine"), k(0.2, -1.5, "inOutSine"), k(0.5, 0, "linear"),
                                    k(0.8, 0, "inOutSine"), k(1.0, -1.5, "inOutSine"), k(1.3, 0, "linear"),
                                    k(1.6, 0)]},
        {"bone": "hips", "translate": [k(0, [0, 0], "inOutSine"), k(0.2, [0.02, -0.04], "outBack"),
                                       k(0.5, [0, 0.01], "inOutSine"), k(0.8, [0, 0], "inOutSine"),
                                       k(1.0, [0.02, -0.04], "outBack"), k(1.3, [0, 0.01], "inOutSine"),
                                       k(1.6, [0, 0])]},
        {"bone": "torso", "rotate": [k(0, 0, "inOutSine"), k(0.2, -7, "outBack"), k(0.6, 2, "inOutSine"),
                                     k(0.8, 0, "inOutSine"), k(1.0, -7, "outBack"), k(1.4, 2, "inOutSine"),
                                     k(1.6, 0)]},
        {"bone": "head", "rotate": [k(0, 0, "inOutSine"), k(0.3, 14, "inOutSine"), k(0.7, 14, "inOutSine"),
                                    k(1.0, -10, "inOutSine"), k(1.4, -10, "inOutSine"), k(1.6, 0)]},
        {"bone": "upperArm", "rotate": [k(0, 0, "inOutSine"), k(0.2, 6, "outBack"), k(0.6, -2, "inOutSine"),
                                        k(0.8, 0, "inOutSine"), k(1.0, 6, "outBack"), k(1.4, -2, "inOutSine"),
                                        k(1.6, 0)]},
        {"bone": "foreArm", "rotate": [k(0, 0, "inOutSine"), k(0.15, -10, "inOutSine"), k(0.4, 0, "inOutSine"),
                                       k(0.8, 0, "inOutSine"), k(0.95, -10, "inOutSine"), k(1.2, 0, "inOutSine"),
                                       k(1.6, 0)]},
    ], "events": [{"time": 0.0, "name": "rev"}, {"time": 0.8, "name": "rev"}]}
    # The crash: the rider is thrown forward, tumbling; the bike tips over on its front wheel and falls.
    die = {"name": "die", "duration": 1.4, "bones": [
        {"bone": "hips", "translate": [k(0, [0, 0], "outQuad"), k(0.45, [1.0, 0.5], "inQuad"),
                                       k(0.95, [2.0, -0.86], "outQuad"), k(1.4, [2.3, -0.9])],
         "rotate": [k(0, 0, "linear"), k(0.95, -400, "outQuad"), k(1.4, -425)]},
        {"bone": "torso", "rotate": [k(0, 0, "outQuad"), k(0.3, 25, "inOutSine"), k(0.9, -10, "outQuad"),
                                     k(1.4, 0)]},
        {"bone": "head", "rotate": [k(0, 0, "outQuad"), k(0.3, -25, "inOutSine"), k(0.9, 10, "outQuad"),
                                    k(1.4, 5)]},
        {"bone": "upperArm", "rotate": [k(0, 0, "outQuad"), k(0.25, 110, "inOutSine"), k(0.6, 40, "inOutSine"),
                                        k(0.9, 150, "outQuad"), k(1.4, 120)]},
        {"bone": "foreArm", "rotate": [k(0, 0, "outQuad"), k(0.3, 40, "inOutSine"), k(0.9, -20, "outQuad"),
                                       k(1.4, -10)]},
        {"bone": "thigh", "rotate": [k(0, 0, "outQuad"), k(0.3, 50, "inOutSine"), k(0.9, -20, "outQuad"),
                                     k(1.4, 55)]},
        {"bone": "shin", "rotate": [k(0, 0, "outQuad"), k(0.3, -60, "inOutSine"), k(0.9, -10, "outQuad"),
                                    k(1.4, 60)]},
        # The bike noses over its front wheel, then drops back onto both wheels and rolls to a stop.
        {"bone": "bike", "translate": [k(0, [0, 0], "outQuad"), k(0.3, [0.25, 0.25], "inQuad"),
                                       k(0.75, [0.45, 0.1], "outBounce"), k(1.4, [0.55, 0.08])],
         "rotate": [k(0, 0, "outQuad"), k(0.3, -20, "inQuad"), k(0.75, 8, "outBounce"), k(1.4, 6)]},
        {"bone": "rearWheel", "rotate": [k(0, 0, "outQuad"), k(1.4, -420)]},
        {"bone": "frontWheel", "rotate": [k(0, 0, "outQuad"), k(1.4, -120)]},
        {"bone": "fork", "rotate": [k(0, 0, "outQuad"), k(0.5, 12, "outBounce"), k(1.4, 8)]},
    ], "events": [{"time": 0.0, "name": "crash"}, {"time": 1.0, "name": "land"}]}
    return [base, idle, idle2, idle3, die]


def main():
    for skin_id, look in sorted(LOOKS.items()):
        folder = os.path.join(OUT, f"Anim {skin_id}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "bike_00_SkeletonData.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(document(skin_id, look), f, indent=1)
            f.write("\n")
    print(f"wrote {len(LOOKS)} skeletons under {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
