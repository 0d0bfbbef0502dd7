"""The map files: ground, checkpoints, preload triggers, the finish line and the map root, written as
templates (see docs/maps.md). `BuildMap` lays a map's segments from terrain pieces (terrain.py)."""
import json
import math

from terrain import Chains, HeightAt, Profile, flat

VERSION = 1
GROUND_LAYER = 8
CHECKPOINT_LAYER = 17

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
    # Packed snow over frozen earth: the white band reads against the pale sky of the mountains.
    "snow": {"kind": "grass", "top": "#f6f9ff", "base": "#6d6470", "accent": "#8e8a99",
             "fill": "#56596a", "fill2": "#23262f"},
    # Grey ash over dark rock with glowing cracks; the light top edge keeps the ground clear on a night sky.
    "ash": {"kind": "rock", "top": "#9a908a", "base": "#3a302e", "accent": "#a63c16",
            "fill": "#2c2220", "fill2": "#0e0807"},
    # Fallen leaves over forest earth.
    "autumn": {"kind": "grass", "top": "#e08a2e", "base": "#7a4c2a", "accent": "#5a361c",
               "fill": "#6a4226", "fill2": "#2c1a0e"},
    # Sandstone of the canyon: a sunlit rim over layered red rock.
    "red rock": {"kind": "rock", "top": "#e8946a", "base": "#b0563a", "accent": "#84361f",
                 "fill": "#96452c", "fill2": "#3a160c"},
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
             "cl": cid + ".area", "audio": cid + ".sound"},
            {"type": "AudioSource", "id": cid + ".sound", "clip": "checkpoint", "group": "Sound"},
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
            # Tall enough to catch a rider high over a launch ramp's landing, or dropping down to it.
            {"type": "BoxCollider", "isTrigger": True, "size": [1.5, 44], "offset": [0, 16]},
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
SHELF = 40.0      # m of earth beyond each closing wall
RUN_IN = 8.0      # flat ground before the finish line
RUN_OUT = 50.0    # flat ground past the finish: riding on flat out, the bike is still short of the end wall
                  # when the victory screen takes the map away 2.5 s later


def StarLimits(autopilot):
    """The three star limits (1, 2, 3 stars; whole seconds) from the autopilot's finishing time on the map (see
    docs/maps.md): 3 stars for a clean ride at the autopilot's pace, 2 for a steady one, 1 for anyone who gets
    to the finish without a long stop."""
    return (math.ceil(2.0 * autopilot) + 5, math.ceil(1.3 * autopilot) + 2, math.ceil(autopilot) + 1)


def InLook(obj, look):
    """A tunnel's ceiling drawn as rock of the segment's own ground look; every other object as it is."""
    if obj.get("name") != "Ceiling":
        return obj
    lk = LOOKS[look]
    obj = json.loads(json.dumps(obj))
    for component in obj.get("components", []):
        for shape in component.get("shapes", []):
            top = max(p[1] for p in shape["points"])
            bottom = min(p[1] for p in shape["points"])
            shape["fill"] = {"kind": "linear", "color": lk["fill2"], "color2": lk["fill"], "from": [0, top],
                             "to": [0, bottom]}
            shape["outlineColor"] = lk["top"]
    return obj


def BuildSegment(number, k, count, start, pieces, look):
    """Segment k of `count` of map `number`, laid from `start`: (the template, where the next one starts)."""
    last = k == count - 1
    body = ([flat(PAD_START)] if k > 0 else [flat(8.0 + PAD_START)]) + list(pieces)
    body += [flat(RUN_IN + RUN_OUT)] if last else [flat(PAD_END)]
    points, objects = Profile(start, body)
    # The walls closing the map carry on as a shelf of earth away from the track, so the camera never
    # looks past them into the sky below the ground.
    if k == 0:
        points = [(start[0] - SHELF, start[1] + WALL), (start[0], start[1] + WALL)] + points
    if last:
        ex, ey = points[-1]
        points = points + [(ex, ey + WALL), (ex + SHELF, ey + WALL)]
    chains = Chains(points)
    children = []
    for i, chain in enumerate(chains):
        name = "Ground" if i == 0 else "Ground%d" % i
        children.append(GroundObject(name, chain, look, number * 10 + k + 100 * i))
    ex, ey = points[-1] if not last else points[-3]
    if not last:
        cx = ex - PAD_END / 2
        children.append(Checkpoint(k + 1, cx, ey))
        px = max(start[0] + PAD_START, cx - PRELOAD_AHEAD)
        children.append(PreloadTrigger(k + 1, px, HeightAt(points, px)))
    else:
        children.append(FinishLine(ex - RUN_OUT, ey))
        children.append(NextMapTrigger(ex - 8.0, ey))
    children += [InLook(o, look) for o in objects]
    doc = {"version": VERSION, "name": "Checkpoint%d" % k, "children": children}
    return doc, (ex, ey)


def BuildMap(number, segments, looks, background, autopilot, start_y=1.0):
    """The templates of map `number`: its root "Map/Map {number}" and its segments. `segments`: a list of
    piece lists; `looks`: one look name per segment; `autopilot`: the autopilot's ride time on the map in
    seconds (`quorvane ride --map N --autopilot`), from which the star limits follow."""
    out = {}
    at = (-8.0, 0.0)
    for k, pieces in enumerate(segments):
        doc, at = BuildSegment(number, k, len(segments), at, pieces, looks[k])
        out["CheckPoint/Map %d/Checkpoint%d" % (number, k)] = doc
    one, two, three = StarLimits(autopilot)
    out["Map/Map %d" % number] = {
        "version": VERSION, "name": "Map %d" % number,
        "components": [{"type": "MapManager", "backGroundId": background, "timeGet1Star": one, "timeGet2Star": two,
                        "timeGet3Star": three, "startPoint": "start"}],
        "children": [{"name": "StartPoint", "position": [0, start_y],
                      "components": [{"type": "StartPoint", "id": "start"}]}],
    }
    return out
