"""What each generated map is made of: its background and looks by region, how many segments, and which
features fill them, from a seed and a difficulty curve.

Maps 1-5 are authored by hand (hand_maps.py). From map 6 on, each map brings in one new idea (a terrain
feature or a level object, in catalogue order) in its first segment, on easy ground, and repeats it later in
the map; every other feature is drawn from the ideas the player has already met, the recent ones more
often. Difficulty rises with the map number and peaks on the maps that unlock a rescue skin.
"""
import json
import os
import random

from hand_maps import HAND_MAPS
from objects import OBJECT_FEATURES
from terrain import TERRAIN_FEATURES

MAX_MAP = 80
FIRST_GENERATED = len(HAND_MAPS) + 1
MAP_REGION = 10  # maps per region: one background and one set of ground looks
# The flip is the game's own move: the launch ramp, whose flight is long enough for a flip to count, comes in
# on this map, and from then on every FLIP_EVERY-th map has one whatever else it draws.
FLIP_FEATURE = "launch ramp"
FIRST_FLIP_MAP = 8
FLIP_EVERY = 3

# Ground looks per background (the region's land); each segment takes one.
REGION_LOOKS = {
    1: ["grass", "grass", "dirt"],
    2: ["sand", "sand", "dirt"],
    3: ["dirt", "rock", "grass"],
    4: ["snow", "snow", "rock"],
    5: ["autumn", "dirt", "autumn"],
    6: ["red rock", "dirt", "red rock"],
    7: ["sand", "rock", "sand"],
    8: ["ash", "rock", "ash"],
}


def SkinMaps(data_root):
    """The maps that unlock a rescue skin (the catalogue's levelUnlock)."""
    with open(os.path.join(data_root, "skins", "skins.json")) as f:
        catalogue = json.load(f)
    maps = set()
    for skin in catalogue.get("rescueSkin", []):
        level = skin.get("levelUnlock", 0)
        if 1 <= level <= MAX_MAP:
            maps.add(level)
    return maps


def Difficulty(number, skin_maps):
    """0 on the first generated map, 1 on the last; a skin map rides like one a few maps later."""
    d = (number - FIRST_GENERATED) / float(MAX_MAP - FIRST_GENERATED)
    if number in skin_maps:
        d += 0.08
    return max(0.0, min(1.0, d)) ** 0.9


def Ideas():
    """Everything a map can bring in, in the order the maps bring them: the catalogues interleaved so that a
    terrain feature comes between runs of objects."""
    terrain = [f for f in TERRAIN_FEATURES if f.name not in ("bumps", "hill", "climb", "descent", "kicker",
                                                            "step down", FLIP_FEATURE)]
    objects = list(OBJECT_FEATURES)
    out = []
    while terrain or objects:
        for _ in range(3):
            if objects:
                out.append(objects.pop(0))
        if terrain:
            out.append(terrain.pop(0))
    out.insert(FIRST_FLIP_MAP - FIRST_GENERATED, FlipFeature())
    return out


def FlipFeature():
    return next(f for f in TERRAIN_FEATURES if f.name == FLIP_FEATURE)


def IsFlipMap(number):
    """A map that has a launch ramp whatever else it draws."""
    return number >= FIRST_FLIP_MAP and (number - FIRST_FLIP_MAP) % FLIP_EVERY == 0


def Background(number):
    return 1 + (number - 1) // MAP_REGION


def SegmentCount(seed, number, d, skin_maps):
    if number in skin_maps:
        return 6
    spread = Rng(seed, number, "segments", 0).uniform(-0.6, 0.6)
    return max(2, min(6, 2 + int(round(4 * d + spread))))


def Rng(seed, number, k, attempt):
    return random.Random("%d/%d/%s/%d" % (seed, number, k, attempt))


def PlanMap(number, seed, attempts, skin_maps):
    """The map's description for segments.BuildMap, less the autopilot time: segments (piece lists), looks,
    background. `attempts[k]` picks which draw segment k uses (the ride search moves past draws the autopilot
    cannot finish)."""
    for m in HAND_MAPS:
        if m["number"] == number:
            return dict(m)
    d = Difficulty(number, skin_maps)
    ideas = Ideas()
    basics = [f for f in TERRAIN_FEATURES if f not in ideas]
    index = number - FIRST_GENERATED
    new = ideas[index] if index < len(ideas) else None
    known = basics + ideas[:min(index, len(ideas))]
    count = SegmentCount(seed, number, d, skin_maps)
    background = Background(number)
    looks_of = REGION_LOOKS.get(background, REGION_LOOKS[1])
    # Longer maps as the game goes on: under half a minute of riding at first, a minute or more at the end.
    total = 5 + int(round(8 * d)) + (2 if number in skin_maps else 0)
    # A flip map that does not bring the launch ramp in gets one in a segment of its own choosing, after the
    # first so that the map starts on easier ground.
    flip_segment = None
    if IsFlipMap(number) and (new is None or new.name != FLIP_FEATURE):
        flip_segment = Rng(seed, number, "flip", 0).randrange(1, count) if count > 1 else 0
    segments, looks, features_of = [], [], []
    for k in range(count):
        attempt = attempts[k] if k < len(attempts) else 0
        rng = Rng(seed, number, k, attempt)
        features = max(2, -(-total // count) + rng.choice([-1, 0, 0, 1]))
        chosen = []
        for i in range(features):
            if new is not None and ((k == 0 and i == 1) or (k == count - 1 and i == 0)):
                chosen.append(new)
                continue
            # The recent ideas more often than the old ones.
            weights = [1.0 + 2.0 * (j / max(1, len(known) - 1)) for j in range(len(known))]
            chosen.append(rng.choices(known, weights)[0])
        if k == flip_segment and all(f.name != FLIP_FEATURE for f in chosen):
            chosen[-1] = FlipFeature()
        # The first segment of a map with a new idea stays gentle around it.
        fd = d * (0.6 if (k == 0 and new is not None) else 1.0)
        segments.append([f.make(rng, fd) for f in chosen])
        features_of.append([f.name for f in chosen])
        looks.append(looks_of[rng.randrange(len(looks_of))])
    return dict(number=number, background=background, looks=looks, segments=segments,
                ideas=[new.name] if new is not None else [], features=features_of)
