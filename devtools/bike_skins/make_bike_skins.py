#!/usr/bin/env python3
"""Writes the bike-and-rider template of every skin in the catalogue:

    data/Moto/moto {id}.json

Every skin rides the same rig: the bodies, colliders, joints and tuning of data/Moto/moto 0.json. Only the
look changes, and it comes from the LOOKS table of devtools/skeleton_art/make_bike_skeletons.py, so the
bike a skin rides and the preview the shop shows wear the same colours, helmet and fairing. The fairing and
helmet shapes are the preview's own, moved into the template's body space.

Change the rig in moto 0 (or a look in LOOKS) and run this again:

    python3 devtools/bike_skins/make_bike_skins.py          # rewrites the templates
    python3 devtools/bike_skins/make_bike_skins.py --check  # exit 1 when a template is out of date

The output depends only on the rig's geometry and the looks, so running it twice gives the same files
(moto 0 is restyled with look 0 as well, which leaves its rig untouched).
"""

import argparse
import copy
import importlib.util
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
RIG = os.path.join(DATA, "Moto", "moto 0.json")
CATALOGUE = os.path.join(DATA, "skins", "skins.json")


def load_skeleton_art():
    path = os.path.join(ROOT, "devtools", "skeleton_art", "make_bike_skeletons.py")
    spec = importlib.util.spec_from_file_location("make_bike_skeletons", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ART = load_skeleton_art()
LOOKS = ART.LOOKS
shade = ART.shade

# The preview draws the bike with both tyres on the ground at y = 0; the template's frame sits 0.75 above its
# root, which is where the tyres touch.
FRAME_HEIGHT = 0.75
# The preview's helmet is a circle of 0.2 around (0.05, 0.1) in head space; the template's head is 0.145 round
# its own centre.
PREVIEW_HELMET_CENTRE = (0.05, 0.1)
HELMET_SCALE = 0.145 / 0.2


def r4(v):
    return round(v, 4)


def move_shape(shape, offset, scale=1.0):
    """The shape moved by `offset` then scaled about the origin: points, centres, sizes, radii, gradients."""
    s = copy.deepcopy(shape)
    tx = lambda p: [r4((p[0] + offset[0]) * scale), r4((p[1] + offset[1]) * scale)]
    if "points" in s:
        s["points"] = [tx(p) for p in s["points"]]
    if "center" in s:
        s["center"] = tx(s["center"])
    for key in ("radius", "cornerRadius", "outlineWidth"):
        if key in s and scale != 1.0:
            s[key] = r4(s[key] * scale)
    if "size" in s:
        s["size"] = [r4(v * scale) for v in s["size"]]
    fill = s.get("fill", {})
    for key in ("from", "to"):
        if key in fill:
            fill[key] = tx(fill[key])
    return s


def gradient(top, bottom, y_top, y_bottom):
    return {"kind": "linear", "color": top, "color2": bottom, "from": [0, y_top], "to": [0, y_bottom]}


def solid(color):
    return {"kind": "solid", "color": color}


def restyle_frame(shapes, look):
    body, accent = look["body"], look["accent"]
    out = []
    for s in shapes:
        name = s.get("name")
        if name == "fairing":
            # The preview's tank and its stripe, in the frame's space, take the place of the fairing.
            out += [move_shape(f, (0.0, -FRAME_HEIGHT)) for f in ART.fairing(look)]
            out[-2]["name"] = "fairing"
            out[-1]["name"] = "fairing_stripe"
            continue
        if name in ("tank", "fairing_stripe", "tank_stripe"):
            continue  # the rig's own earlier fairing parts, replaced above
        s = copy.deepcopy(s)
        if name in ("swingarm", "frame_down", "frame_top"):
            s["outlineColor"] = look["frame"]
        elif name in ("shock", "fork_leg"):
            s["outlineColor"] = accent
        elif name in ("rear_fender", "front_fender"):
            s["fill"] = gradient(body, shade(body, 0.7), 0.4, 0.1)
        elif name == "side_panel":
            s["fill"] = gradient(accent, shade(accent, 0.85), 0.2, 0.0)
        elif name == "seat":
            s["fill"] = solid(look["seat"])
        elif name == "number_plate":
            s["fill"] = solid(look["number"])
        out.append(s)
    return out


def restyle_wheel(shapes, look):
    out = []
    for s in shapes:
        s = copy.deepcopy(s)
        if s.get("name") == "rim":
            s["outlineColor"] = look["rim"]
        elif s.get("name") == "hub":
            s["fill"] = solid(look["accent"])
        out.append(s)
    return out


def restyle_helmet(look):
    cx, cy = PREVIEW_HELMET_CENTRE
    return [move_shape(s, (-cx, -cy), HELMET_SCALE) for s in ART.helmet(look)]


def restyle_rider(name, shapes, look):
    out = []
    for s in shapes:
        s = copy.deepcopy(s)
        part = s.get("name")
        if part == "jersey":
            s["fill"] = gradient(look["jersey"], shade(look["jersey"], 0.6), 0.25, -0.25)
        elif part == "number":
            s["fill"] = solid(look["jerseyAccent"])
        elif part == "sleeve":
            s["fill"] = gradient(look["jersey"], shade(look["jersey"], 0.6), 0.25, -0.25)
        elif part == "glove":
            s["fill"] = solid(look["gloves"])
        elif part == "pants":
            s["fill"] = gradient(look["pants"], shade(look["pants"], 0.6), 0.07, -0.07)
        elif part == "boot":
            s["fill"] = gradient(look["boots"], shade(look["boots"], 0.75), 0.06, -0.06)
        out.append(s)
    return out


def restyle(rig, skin_id, look):
    doc = copy.deepcopy(rig)
    doc["name"] = f"moto {skin_id}"

    def walk(obj):
        for c in obj.get("components", []):
            if c.get("type") != "ShapeRenderer":
                continue
            name = obj.get("name")
            if name == "Moto":
                c["shapes"] = restyle_frame(c["shapes"], look)
            elif name in ("WheelBack", "WheelFront"):
                c["shapes"] = restyle_wheel(c["shapes"], look)
            elif name == "Head":
                c["shapes"] = restyle_helmet(look)
            else:
                c["shapes"] = restyle_rider(name, c["shapes"], look)
        for child in obj.get("children", []):
            walk(child)

    walk(doc)
    return doc


def catalogue_ids():
    with open(CATALOGUE, encoding="utf-8") as f:
        skins = json.load(f)
    ids = {0}
    for key in ("premiumSkin", "rescueSkin", "coinSkin"):
        ids.update(int(s["skinID"]) for s in skins.get(key, []))
    return sorted(ids)


def render(doc):
    return json.dumps(doc, indent=1) + "\n"


def outputs():
    with open(RIG, encoding="utf-8") as f:
        rig = json.load(f)
    files = {}
    for skin_id in catalogue_ids():
        if skin_id not in LOOKS:
            sys.exit(f"{os.path.relpath(CATALOGUE, ROOT)}: skin {skin_id} has no look in LOOKS "
                     f"(devtools/skeleton_art/make_bike_skeletons.py)")
        files[os.path.join(DATA, "Moto", f"moto {skin_id}.json")] = render(restyle(rig, skin_id, LOOKS[skin_id]))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing; exit 1 on a difference")
    args = parser.parse_args()
    files = outputs()
    stale = []
    for path, text in files.items():
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not args.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        for path in stale:
            print(f"{path}: out of date; run devtools/bike_skins/make_bike_skins.py")
        sys.exit(1 if stale else 0)
    print(f"{len(files)} bike templates, {len(stale)} rewritten")


if __name__ == "__main__":
    main()
