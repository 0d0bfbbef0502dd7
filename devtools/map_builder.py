#!/usr/bin/env python3
"""Writes the hand-designed maps and backgrounds as templates under data/.

    devtools/map_builder.py [DATA_DIR]      (default: the data/ folder next to this one)

A map is described below as a list of segments, each a list of terrain pieces laid end to end from left to
right. The builder turns the pieces into one ground chain per segment (collider and drawn strip share the
points), puts a flat pad at every segment joint so that chains meet level, places each checkpoint on the pad
before its joint with its preload trigger well ahead of it, and the finish line on the last segment's
plateau. The piece functions are meant to be reused by other map tools: each takes the current end point of
the profile and returns the points that follow it.
"""
import json
import math
import os
import sys

VERSION = 1
GROUND_LAYER = 8
CHECKPOINT_LAYER = 17

# --- terrain pieces --------------------------------------------------------------------------------------
# Each piece is a function (x, y) -> list of following points, sampled about every metre.


def flat(length):
    return lambda x, y: [(x + length, y)]


def slope(length, rise):
    """A straight incline (negative rise: downhill)."""
    return lambda x, y: [(x + length, y + rise)]


def hill(length, height, step=1.0):
    """A smooth cosine bump up to `height` and back (negative height: a valley)."""

    def build(x, y):
        n = max(2, int(length / step))
        return [(x + length * i / n, y + height * 0.5 * (1 - math.cos(2 * math.pi * i / n))) for i in range(1, n + 1)]

    return build


def rise(length, height, step=1.0):
    """A smooth S-shaped climb (or descent) by `height`."""

    def build(x, y):
        n = max(2, int(length / step))
        return [(x + length * i / n, y + height * 0.5 * (1 - math.cos(math.pi * i / n))) for i in range(1, n + 1)]

    return build


def rolling(length, amplitude, waves):
    """Several bumps of one size."""

    def build(x, y):
        out = []
        wave = length / waves
        for k in range(waves):
            out += hill(wave, amplitude)(x + k * wave, y)
        return out

    return build


def kicker(length, height, drop):
    """A ramp up by `height` ending in a short steep face down by `drop`: a jump whose landing is the ground
    that follows."""

    def build(x, y):
        pts = rise(length, height)(x, y)
        ex, ey = pts[-1]
        return pts + [(ex + drop * 0.6, ey - drop)]

    return build


def Profile(start, pieces):
    pts = [start]
    for piece in pieces:
        pts += piece(*pts[-1])
    return pts


def HeightAt(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


# --- looks -----------------------------------------------------------------------------------------------

LOOKS = {
    "grass": {"kind": "grass", "top": "#5cb83a", "base": "#8a5a30", "accent": "#6b4222",
              "fill": "#7a4f2a", "fill2": "#3e2714"},
    "dirt": {"kind": "stripes", "top": "#c9a064", "base": "#a0733f", "accent": "#7f5730",
             "fill": "#94683a", "fill2": "#4a3018"},
    "rock": {"kind": "rock", "top": "#9aa0a6", "base": "#6f757c", "accent": "#51565c",
             "fill": "#5c6168", "fill2": "#2c2f33"},
    "sand": {"kind": "stripes", "top": "#f0cf84", "base": "#d9a957", "accent": "#b8873c",
             "fill": "#c79546", "fill2": "#7a5424"},
}


def R(v):
    return round(v, 3)


def GroundObject(name, points, look, seed):
    pts = [[R(x), R(y)] for x, y in points]
    lk = LOOKS[look]
    return {
        "name": name,
        "layer": GROUND_LAYER,
        "components": [
            {"type": "ChainCollider", "points": pts, "material": {"friction": 0.9, "bounciness": 0.0}},
            {"type": "StripRenderer", "drawingLayer": "Ground", "points": pts, "thickness": 0.7, "tileLength": 2.5,
             "pattern": {"kind": lk["kind"], "top": lk["top"], "base": lk["base"], "accent": lk["accent"],
                         "seed": seed},
             "fillDepth": 12, "fillColor": lk["fill"], "fillColor2": lk["fill2"]},
        ],
    }


def FlagShapes(pole, cloth):
    return [
        {"kind": "roundedRect", "center": [0, 1.5], "size": [0.12, 3.0], "cornerRadius": 0.05,
         "fill": {"kind": "solid", "color": pole}, "outlineColor": "#202020", "outlineWidth": 0.03},
        {"kind": "polygon", "points": [[0.06, 2.95], [1.1, 2.6], [0.06, 2.25]],
         "fill": {"kind": "linear", "color": cloth, "color2": "#00000040", "from": [0, 2.9], "to": [1.1, 2.3]},
         "outlineColor": "#202020", "outlineWidth": 0.03},
    ]


def Checkpoint(index, x, y):
    """Checkpoint `index` of the map at ground point (x, y), with its preload trigger at `preload_x`."""
    cid = "checkpoint%d" % index
    return {
        "name": "Checkpoint%d" % index,
        "id": cid + ".object",
        "layer": CHECKPOINT_LAYER,
        "position": [R(x), R(y)],
        "components": [
            {"type": "BoxCollider", "id": cid + ".area", "isTrigger": True, "size": [1.5, 12], "offset": [0, 5]},
            {"type": "CheckpointControl", "id": cid, "pointSpawn": cid + ".spawn",
             "triggerPreloadCheckPoint": cid + ".preload", "chuaCheck": cid + ".open", "daCheck": cid + ".passed",
             "cl": cid + ".area"},
        ],
        "children": [
            {"name": "Spawn", "id": cid + ".spawn", "position": [0, 1.2]},
            {"name": "NotPassed", "id": cid + ".open", "components": [
                {"type": "ShapeRenderer", "drawingLayer": "Objects", "shapes": FlagShapes("#d8d8d8", "#c0392b")}]},
            {"name": "Passed", "id": cid + ".passed", "active": False, "components": [
                {"type": "ShapeRenderer", "drawingLayer": "Objects", "shapes": FlagShapes("#d8d8d8", "#27ae60")}]},
        ],
    }


def PreloadTrigger(index, x, y):
    cid = "checkpoint%d" % index
    return {
        "name": "PreloadCheckpoint%d" % index,
        "layer": CHECKPOINT_LAYER,
        "position": [R(x), R(y)],
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [1.5, 14], "offset": [0, 5]},
            {"type": "TriggerPreloadCheckPoint", "id": cid + ".preload"},
        ],
    }


def Confetti(name, direction):
    return {
        "name": name, "active": False, "position": [0, 3.2],
        "components": [{
            "type": "ParticleSystem", "drawingLayer": "Effects", "looping": False, "duration": 2.0,
            "emissionRate": 0, "bursts": [{"time": 0, "count": 60}, {"time": 0.5, "count": 40}],
            "startLifetime": [1.2, 2.2], "startSpeed": [4, 8], "startSize": [0.12, 0.22],
            "direction": direction, "spread": 35, "gravity": [0, -6], "drag": 0.8,
            "sizeOverLife": [1, 0.6],
            "colorOverLife": {"stops": [{"t": 0, "color": "#ffd23f"}, {"t": 0.3, "color": "#ff5d8f"},
                                        {"t": 0.6, "color": "#3fa7ff"}, {"t": 1, "color": "#7cff6b00"}]},
            "maxParticles": 200}],
    }


def FinishLine(x, y):
    checker = []
    for row in range(2):
        for col in range(8):
            if (row + col) % 2 == 0:
                cx = -2.0 + col * 0.5 + 0.25
                cy = 3.6 + row * 0.4 + 0.2
                checker.append({"kind": "polygon",
                                "points": [[R(cx - 0.25), R(cy - 0.2)], [R(cx + 0.25), R(cy - 0.2)],
                                           [R(cx + 0.25), R(cy + 0.2)], [R(cx - 0.25), R(cy + 0.2)]],
                                "fill": {"kind": "solid", "color": "#111111"}})
    arch = [
        {"kind": "roundedRect", "center": [-2.1, 2.2], "size": [0.25, 4.4], "fill": {"kind": "solid", "color": "#e0e0e0"},
         "outlineColor": "#303030", "outlineWidth": 0.04},
        {"kind": "roundedRect", "center": [2.1, 2.2], "size": [0.25, 4.4], "fill": {"kind": "solid", "color": "#e0e0e0"},
         "outlineColor": "#303030", "outlineWidth": 0.04},
        {"kind": "roundedRect", "center": [0, 4.0], "size": [4.0, 0.8], "fill": {"kind": "solid", "color": "#ffffff"},
         "outlineColor": "#303030", "outlineWidth": 0.04},
    ] + checker
    return {
        "name": "EndPoint",
        "layer": CHECKPOINT_LAYER,
        "position": [R(x), R(y)],
        "components": [
            {"type": "BoxCollider", "id": "finish.area", "isTrigger": True, "size": [1.0, 12], "offset": [0, 5]},
            {"type": "EndPointScript", "collider": "finish.area",
             "efectVictory": ["finish.flagLeft", "finish.flagRight", "finish.confettiLeft", "finish.confettiRight"]},
        ],
        "children": [
            {"name": "Arch", "components": [{"type": "ShapeRenderer", "drawingLayer": "Objects", "shapes": arch}]},
            {"name": "FlagLeft", "id": "finish.flagLeft", "active": False, "position": [-3.2, 0],
             "components": [{"type": "ShapeRenderer", "drawingLayer": "Objects",
                             "shapes": FlagShapes("#c0c0c0", "#ffcc00")}]},
            {"name": "FlagRight", "id": "finish.flagRight", "active": False, "position": [3.0, 0],
             "components": [{"type": "ShapeRenderer", "drawingLayer": "Objects",
                             "shapes": FlagShapes("#c0c0c0", "#ff3b6b")}]},
            dict(Confetti("ConfettiLeft", 70), id="finish.confettiLeft", position=[-2.1, 4.4]),
            dict(Confetti("ConfettiRight", 110), id="finish.confettiRight", position=[2.1, 4.4]),
        ],
    }


def NextMapTrigger(x, y):
    return {"name": "NextMapControl", "layer": CHECKPOINT_LAYER, "position": [R(x), R(y)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 12], "offset": [0, 5]},
                           {"type": "NextMapControl"}]}


# --- maps ------------------------------------------------------------------------------------------------

PAD_START = 4.0   # flat ground after a segment joint
PAD_END = 10.0    # flat ground before a segment joint; the checkpoint stands on it
WALL = 12.0       # height of the walls closing the map at both ends
PRELOAD_AHEAD = 30.0


def BuildMap(number, segments, looks, background, stars, start_y=1.0):
    """Writes Map/Map {number} and its segments. `segments`: a list of piece lists; `looks`: one look name per
    segment; `stars`: (1-star, 2-star, 3-star) limits in seconds."""
    out = {}
    x, y = -8.0, 0.0
    count = len(segments)
    for k, pieces in enumerate(segments):
        last = k == count - 1
        start = (x, y)
        body = ([flat(PAD_START)] if k > 0 else [flat(8.0 + PAD_START)]) + pieces
        body += [flat(30.0)] if last else [flat(PAD_END)]
        points = Profile(start, body)
        if k == 0:
            points = [(start[0], start[1] + WALL)] + points
        if last:
            points = points + [(points[-1][0], points[-1][1] + WALL)]
        children = [GroundObject("Ground", points, looks[k], number * 10 + k)]
        ex, ey = points[-1] if not last else points[-2]
        if not last:
            cx = ex - PAD_END / 2
            children.append(Checkpoint(k + 1, cx, ey))
            px = max(start[0] + PAD_START, cx - PRELOAD_AHEAD)
            children.append(PreloadTrigger(k + 1, px, HeightAt(points, px)))
        else:
            children.append(FinishLine(ex - 22.0, ey))
            children.append(NextMapTrigger(ex - 8.0, ey))
        out["CheckPoint/Map %d/Checkpoint%d" % (number, k)] = {
            "version": VERSION, "name": "Checkpoint%d" % k, "children": children}
        x, y = ex, ey
    one, two, three = stars
    out["Map/Map %d" % number] = {
        "version": VERSION, "name": "Map %d" % number,
        "components": [{"type": "MapManager", "backGroundId": background, "timeGet1Star": one, "timeGet2Star": two,
                        "timeGet3Star": three, "startPoint": "start"}],
        "children": [{"name": "StartPoint", "position": [0, start_y],
                      "components": [{"type": "StartPoint", "id": "start"}]}],
    }
    return out


MAPS = [
    # 1: a meadow of soft bumps.
    dict(number=1, background=1, stars=(60, 45, 30), looks=["grass", "grass"], segments=[
        [hill(20, 1.0), flat(10), rolling(30, 0.8, 2), flat(10)],
        [hill(24, 1.5), flat(8), rise(20, 2.0), flat(10), rise(20, -2.0), flat(8)],
    ]),
    # 2: longer hills and a first small kicker.
    dict(number=2, background=1, stars=(75, 55, 40), looks=["grass", "dirt", "grass"], segments=[
        [rolling(36, 1.2, 3), flat(8), rise(24, 3.0), flat(6), rise(24, -3.0)],
        [flat(6), kicker(10, 1.0, 0.6), flat(14), hill(28, 2.0), flat(8)],
        [rolling(40, 1.0, 4), flat(6), rise(20, 2.5), flat(8), rise(16, -2.5)],
    ]),
    # 3: dunes, steeper climbs and a step down.
    dict(number=3, background=2, stars=(90, 65, 45), looks=["sand", "sand", "dirt"], segments=[
        [rolling(48, 1.6, 3), flat(6), rise(18, 3.5), flat(6), slope(3, -1.2), flat(10), rise(24, -2.3)],
        [hill(30, 3.0), flat(6), kicker(12, 1.4, 0.8), flat(16), rolling(30, 1.2, 3)],
        [rise(22, 4.0), flat(8), hill(20, 1.8), flat(6), rise(26, -4.0), flat(6)],
    ]),
    # 4: rock country: big climbs, jumps and washboard.
    dict(number=4, background=2, stars=(110, 80, 55), looks=["rock", "dirt", "rock"], segments=[
        [rise(26, 5.0), flat(6), rolling(24, 0.7, 4), flat(4), rise(26, -5.0), flat(6), kicker(12, 1.6, 1.0)],
        [flat(16), hill(34, 4.0), flat(6), rolling(30, 1.4, 3), flat(6), kicker(12, 1.8, 1.2)],
        [flat(16), rise(24, 4.5), flat(6), rolling(20, 0.6, 4), flat(4), rise(30, -4.5)],
    ]),
    # 5: the long night ride, four segments of everything.
    dict(number=5, background=3, stars=(140, 100, 70), looks=["dirt", "rock", "grass", "rock"], segments=[
        [rolling(40, 1.5, 3), flat(6), kicker(12, 1.6, 0.9), flat(16), rise(22, 4.0)],
        [flat(6), rolling(28, 0.8, 4), flat(6), rise(28, -5.0), flat(8), hill(30, 3.5)],
        [kicker(12, 1.8, 1.0), flat(18), rise(26, 5.0), flat(6), rolling(24, 0.9, 3), flat(4), rise(26, -4.0)],
        [rolling(36, 1.6, 3), flat(8), kicker(12, 1.6, 1.0), flat(18), rise(20, -1.0)],
    ]),
]

# --- backgrounds -----------------------------------------------------------------------------------------


def Rect(cx, cy, w, h, top, bottom):
    return {"kind": "polygon",
            "points": [[R(cx - w / 2), R(cy - h / 2)], [R(cx + w / 2), R(cy - h / 2)], [R(cx + w / 2), R(cy + h / 2)],
                       [R(cx - w / 2), R(cy + h / 2)]],
            "fill": {"kind": "linear", "color": top, "color2": bottom, "from": [0, R(cy + h / 2)],
                     "to": [0, R(cy - h / 2)]}}


def Ridge(width, base, peaks, top, bottom, seed):
    """A silhouette polygon over one tile: `peaks` (x fraction, height) pairs; the ends meet at the same
    height so tiles join."""
    pts = [[R(-width / 2), R(base - 6)], [R(-width / 2), R(base + peaks[0][1])]]
    for fx, h in peaks[1:-1]:
        pts.append([R(-width / 2 + fx * width), R(base + h)])
    pts += [[R(width / 2), R(base + peaks[-1][1])], [R(width / 2), R(base - 6)]]
    return {"kind": "polygon", "points": pts,
            "fill": {"kind": "linear", "color": top, "color2": bottom, "from": [0, R(base + 3)], "to": [0, R(base - 6)]}}


def Layer(name, speed, width, tiles, drawing_layer, order, y=0.0):
    """A BackgroundMove layer of three tiles; `tiles` is one list of shapes used by every tile."""
    lid = name.lower()
    children = []
    for i in range(3):
        children.append({"name": "Tile%d" % i, "id": "%s.tile%d" % (lid, i), "position": [R((i - 1) * width), 0],
                         "components": [{"type": "ShapeRenderer", "drawingLayer": drawing_layer,
                                         "orderInLayer": order, "shapes": tiles}]})
    return {"name": name, "position": [0, R(y)],
            "components": [{"type": "BackgroundMove", "distance": width, "speed": speed,
                            "child": ["%s.tile%d" % (lid, i) for i in range(3)]}],
            "children": children}


def Clouds(name, speed, follow, band, y, count, color, order, seed):
    shapes = []
    rng = seed
    for i in range(count):
        rng = (rng * 1103515245 + 12345) % 2147483648
        cx = -band + (2 * band) * (i + 0.5) / count
        cy = y + (rng % 100) / 100.0 * 1.5
        s = 0.7 + (rng % 37) / 60.0
        for dx, dy, r in [(-0.8, 0, 0.6), (0, 0.25, 0.85), (0.8, 0, 0.6), (0.2, -0.2, 0.6)]:
            shapes.append({"kind": "circle", "center": [R(cx + dx * s), R(cy + dy * s)], "radius": R(r * s),
                           "fill": {"kind": "solid", "color": color}})
    return {"name": name, "components": [
        {"type": "CloudMove", "distance": band, "speed": speed, "speedfollowCamera": follow},
        {"type": "ShapeRenderer", "drawingLayer": "Background", "orderInLayer": order, "shapes": shapes}]}


def Trees(width, base, trunk, crown, count):
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        h = 1.4 + (i * 7 % 5) * 0.25
        shapes.append({"kind": "roundedRect", "center": [R(x), R(base + h / 2)], "size": [0.25, R(h)],
                       "fill": {"kind": "solid", "color": trunk}})
        shapes.append({"kind": "circle", "center": [R(x), R(base + h + 0.3)], "radius": R(0.7 + (i % 3) * 0.15),
                       "fill": {"kind": "radial", "color": crown[0], "color2": crown[1],
                                "from": [R(x - 0.2), R(base + h + 0.6)], "to": [R(x + 0.6), R(base + h)]}})
    return shapes


def Cacti(width, base, color, count):
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        h = 1.2 + (i * 5 % 4) * 0.3
        shapes.append({"kind": "roundedRect", "center": [R(x), R(base + h / 2)], "size": [0.35, R(h)],
                       "cornerRadius": 0.17, "fill": {"kind": "solid", "color": color}})
        shapes.append({"kind": "roundedRect", "center": [R(x + 0.3), R(base + h * 0.6)], "size": [0.22, 0.7],
                       "cornerRadius": 0.1, "fill": {"kind": "solid", "color": color}})
    return shapes


def City(width, base, count):
    shapes = []
    for i in range(count):
        w = 1.6 + (i * 3 % 4) * 0.4
        h = 2.5 + (i * 7 % 6) * 0.9
        x = -width / 2 + width * (i + 0.5) / count
        shapes.append(Rect(x, base + h / 2, w, h, "#2b2d52", "#1a1b33"))
        for row in range(int(h / 0.7)):
            for col in range(2):
                if (row * 3 + col + i) % 4 != 0:
                    shapes.append(Rect(x - w / 4 + col * w / 2, base + 0.5 + row * 0.7, 0.3, 0.3, "#ffe28a", "#f2b84b"))
    return shapes


def Background(number, sky, far, mid, near, clouds):
    # A little wider than the tile step, so no seam shows between neighbours.
    sky_tile = [Rect(0, 0, 40.4, 30, sky[0], sky[1])]
    return {"version": VERSION, "name": "Background %d" % number, "children": [
        Layer("Sky", 1.0, 40, sky_tile, "Background", 0),
        clouds,
        Layer("Mountains", 0.9, 30, far, "Background", 2),
        Layer("Hills", 0.75, 24, mid, "Background", 3),
        Layer("Near", 0.55, 18, near, "Far", 0),
    ]}


def Backgrounds():
    meadow = Background(
        1, ("#4a90d9", "#cfe8ff"),
        [Ridge(30, -2.0, [(0, 0.5), (0.2, 3.5), (0.35, 2.0), (0.55, 4.2), (0.8, 1.5), (1, 0.5)], "#8fa8c8", "#b7c9de", 1)],
        [Ridge(24, -3.0, [(0, 0.4), (0.3, 1.8), (0.6, 0.9), (0.8, 2.0), (1, 0.4)], "#6fbf5a", "#4e9a3e", 2)],
        Trees(18, -4.2, "#5a3b22", ("#3f9b3a", "#24661f"), 6),
        Clouds("Clouds", 0.4, 0.92, 22, 2.5, 5, "#ffffffd0", 1, 7))
    desert = Background(
        2, ("#ff9a4d", "#ffe3a1"),
        [Ridge(30, -2.0, [(0, 0.8), (0.15, 3.0), (0.3, 3.0), (0.36, 1.0), (0.6, 1.2), (0.7, 3.6), (0.85, 3.6),
                          (0.9, 1.0), (1, 0.8)], "#c76b4a", "#e0a070", 3)],
        [Ridge(24, -3.2, [(0, 0.3), (0.25, 1.2), (0.5, 0.5), (0.75, 1.4), (1, 0.3)], "#e8b86a", "#d39a4c", 4)],
        Cacti(18, -4.3, "#3f7d3a", 4),
        Clouds("Clouds", 0.25, 0.95, 22, 3.0, 3, "#fff4e0b0", 1, 11))
    night = Background(
        3, ("#0d1033", "#4b3a7a"),
        [Ridge(30, -2.0, [(0, 0.5), (0.25, 3.0), (0.5, 1.5), (0.7, 3.8), (1, 0.5)], "#2a2f5c", "#3a3f70", 5)],
        [Ridge(24, -3.0, [(0, 0.5), (0.3, 1.5), (0.6, 0.8), (0.85, 1.7), (1, 0.5)], "#1f3a3a", "#152828", 6)],
        City(18, -4.4, 5),
        Clouds("Clouds", 0.3, 0.9, 22, 3.2, 4, "#9aa0c860", 1, 13))
    return {"BG/Background 1": meadow, "BG/Background 2": desert, "BG/Background 3": night}


def Write(root, path, doc):
    file = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    docs = {}
    for m in MAPS:
        docs.update(BuildMap(**m))
    docs.update(Backgrounds())
    for path, doc in sorted(docs.items()):
        Write(root, path, doc)
    print("wrote %d templates" % len(docs))


if __name__ == "__main__":
    main()
