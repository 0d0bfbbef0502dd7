"""Terrain pieces: the ground of a map, laid end to end from left to right.

A piece is a function (x, y) -> what it lays after the point (x, y) where the ground so far ends. It returns
either a plain list of points (metres, sampled about every metre) or a `Laid`, which may also break the
ground (a `BREAK` in the points: the chain ends at the point before and a new one starts at the point after,
so the space between is a gap or a pit) and place objects (template instances or plain objects, in map
coordinates). The last point laid is where the next piece starts; it must not be a `BREAK`.
"""
import math

BREAK = None


class Laid:
    def __init__(self, points, objects=None):
        self.points = list(points)
        self.objects = list(objects or [])


def Lay(piece, x, y):
    out = piece(x, y)
    return out if isinstance(out, Laid) else Laid(out)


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


def sequence(*pieces):
    """Several pieces as one."""

    def build(x, y):
        points, objects = [], []
        for piece in pieces:
            laid = Lay(piece, x, y)
            points += laid.points
            objects += laid.objects
            x, y = points[-1]
        return Laid(points, objects)

    return build


def Profile(start, pieces):
    """The points (with breaks) and objects of `pieces` laid from `start`."""
    points, objects = [start], []
    for piece in pieces:
        laid = Lay(piece, *points[-1])
        if laid.points and laid.points[-1] is BREAK:
            raise ValueError("a piece must not end in a break")
        points += laid.points
        objects += laid.objects
    return points, objects


def Chains(points):
    """The points split at the breaks into the chains of ground."""
    chains, current = [], []
    for p in points:
        if p is BREAK:
            if len(current) >= 2:
                chains.append(current)
            current = []
        else:
            current.append(p)
    if len(current) >= 2:
        chains.append(current)
    return chains


def HeightAt(points, x):
    """The ground's height at x (the first chain over x; the last point's height past the end)."""
    solid = [p for p in points if p is not BREAK]
    for a, b in zip(points, points[1:]):
        if a is BREAK or b is BREAK:
            continue
        (x0, y0), (x1, y1) = a, b
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return solid[-1][1]


class Feature:
    """Something a map can be built from, at a difficulty: `make(rng, d)` returns a piece, with `rng` a
    random.Random and d from 0 (the first maps) to 1 (the last). A feature's piece starts and ends on level
    ground and brings the run-up and run-out it needs."""

    def __init__(self, name, make):
        self.name = name
        self.make = make


def _Level(rng, lo, hi, d):
    """A value from lo (easy) to hi (hard) at difficulty d, with a little spread."""
    return lo + (hi - lo) * min(1.0, max(0.0, d + rng.uniform(-0.15, 0.15)))


# The terrain features, roughly in the order the maps bring them in.
TERRAIN_FEATURES = [
    Feature("bumps", lambda rng, d: sequence(rolling(rng.choice([24, 30, 36]), _Level(rng, 0.6, 1.4, d),
                                                     rng.choice([2, 3, 4])), flat(6))),
    Feature("hill", lambda rng, d: sequence(hill(rng.choice([24, 30, 34]), _Level(rng, 1.5, 4.0, d)), flat(6))),
    Feature("climb", lambda rng, d: sequence(rise(rng.choice([22, 26, 30]), _Level(rng, 2.0, 5.0, d)), flat(6))),
    Feature("descent", lambda rng, d: sequence(rise(rng.choice([22, 26, 30]), -_Level(rng, 2.0, 5.0, d)), flat(6))),
    Feature("kicker", lambda rng, d: sequence(flat(6), kicker(12, _Level(rng, 1.0, 1.8, d), _Level(rng, 0.6, 1.2, d)),
                                              flat(16))),
    Feature("step down", lambda rng, d: sequence(flat(6), slope(3, -_Level(rng, 0.8, 1.6, d)), flat(10))),
]
