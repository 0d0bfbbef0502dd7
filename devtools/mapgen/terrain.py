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


def steps(count, height, tread, riser=0.3):
    """Stairs: `count` steps of `height` each (negative: down), each with a flat tread of `tread`. The risers
    lean over `riser` metres, a face a wheel can climb rather than a wall."""

    def build(x, y):
        out = []
        for _ in range(count):
            x, y = x + riser, y + height
            out.append((x, y))
            x += tread
            out.append((x, y))
        return out

    return build


def washboard(length, amplitude, wave):
    """Close, small bumps one after another, sampled finely enough to keep their shape."""

    def build(x, y):
        waves = max(1, int(round(length / wave)))
        out = []
        for k in range(waves):
            out += hill(wave, amplitude, step=wave / 8)(x + k * wave, y)
        return out

    return build


def _Curve(x, y, length, height, angle):
    """A ramp of `length` (or less, if that is too long to end that steep) up by `height` that leaves level
    ground and ends steepest, at `angle` degrees."""
    slope = math.tan(math.radians(angle))
    # y = a t^2 + b t^3 over t in [0, 1]: level at the start, `height` up and `slope` steep at the end. It
    # climbs all the way as long as slope * length <= 3 * height.
    length = min(length, 3.0 * height / slope)
    a, b = 3.0 * height - slope * length, slope * length - 2.0 * height
    n = max(4, int(length / 0.5))
    return [(x + length * i / n, y + a * (i / n) ** 2 + b * (i / n) ** 3) for i in range(1, n + 1)]


def gap(width, lip, landing):
    """A pit to jump: a run-up ramp up by `lip` to a lip, `width` metres of nothing, and a landing that starts a
    little below the lip and slopes back down to the level it started on over `landing` metres."""

    def build(x, y):
        ramp = _Curve(x, y, max(5.0, lip * 4.0), lip, 20.0)
        lx, ly = ramp[-1]
        far = lx + width
        top = ly - 0.25
        pts = ramp + [(lx + 0.2, ly - 6.0), BREAK, (far, top - 6.0), (far, top)]
        pts += rise(landing, y - top)(far, top)
        return pts

    return build


def drop(height, fall, length):
    """A cliff `height` metres down onto a downslope that falls `fall` metres more and levels out over
    `length`: steepest at the foot of the cliff, where a rider coming off the edge comes down."""

    def build(x, y):
        fx, fy = x + 0.3, y - height
        out = [(fx, fy)]
        n = max(4, int(length))
        for i in range(1, n + 1):
            t = i / n
            out.append((fx + length * t, fy - fall * math.sin(t * math.pi / 2)))
        return out

    return build


def launch(height, angle, width, fall, drop=8.0):
    """A big ramp for a long flight: up by `height` to a lip at `angle` degrees, a pit `width` wide, and a
    landing ramp from `drop` metres under the lip falling `fall` metres more, steep where the flights come
    down and level at its foot. Clearing the pit takes a flight of well over 1.5 s, time for a back flip and
    for bringing the wheels round to the landing after it; the landing ramp is long enough for a rider who
    takes off flat out."""

    def build(x, y):
        ramp = _Curve(x, y, height * 2.6, height, angle)
        lx, ly = ramp[-1]
        far = lx + width
        top = ly - drop
        run = fall / math.tan(math.radians(30.0)) * 1.6
        pts = ramp + [(lx + 0.2, ly - 8.0), BREAK, (far, top - 8.0), (far, top)]
        n = max(6, int(run))
        for i in range(1, n + 1):
            t = i / n
            # Steep at the top (about 30 degrees), level at the foot.
            pts.append((far + run * t, top - fall * math.sin(t * math.pi / 2)))
        return pts

    return build


def bowl(depth, entry, bottom, exit):
    """A half-pipe: a smooth dive `depth` metres down over `entry`, a flat `bottom`, and a climb back out over
    `exit` (shorter is steeper)."""
    return sequence(rise(entry, -depth), flat(bottom), rise(exit, depth))


TUNNEL_ROCK = {"fill": "#4d4f55", "edge": "#2a2b2f"}


def tunnel(length, clearance, bumps=0.0):
    """A low rock ceiling `clearance` metres over `length` metres of ground (with small bumps of `bumps`
    metres), flaring up at both mouths. The ceiling is a ground chain written right to left, so it holds what
    is below it and lets the view from above through."""

    def build(x, y):
        floor = rolling(length, bumps, max(1, int(length / 6)))(x, y) if bumps > 0 else [(x + length, y)]
        top = y + clearance
        flare, mouth = 3.0, 1.6
        under = [(x - flare + flare * i / 6, top + mouth * 0.5 * (1 + math.cos(math.pi * i / 6))) for i in range(6)]
        under += [(x + length * i / max(1, int(length)), top) for i in range(int(length) + 1)]
        under += [(x + length + flare * i / 6, top + mouth * 0.5 * (1 - math.cos(math.pi * i / 6)))
                  for i in range(1, 7)]
        chain = [[round(px, 3), round(py, 3)] for px, py in reversed(under)]
        mass = chain + [[chain[-1][0], round(top + 7.0, 3)], [chain[0][0], round(top + 7.0, 3)]]
        ceiling = {
            "name": "Ceiling", "layer": 8,
            "components": [
                {"type": "ChainCollider", "points": chain, "material": {"friction": 0.9, "bounciness": 0.0}},
                {"type": "ShapeRenderer", "drawingLayer": "Ground", "shapes": [
                    {"kind": "polygon", "points": mass, "fill": {"kind": "solid", "color": TUNNEL_ROCK["fill"]},
                     "outlineColor": TUNNEL_ROCK["edge"], "outlineWidth": 0.12}]},
            ],
        }
        return Laid(floor, [ceiling])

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
    Feature("gap", lambda rng, d: sequence(flat(10), gap(_Level(rng, 3.0, 8.0, d), _Level(rng, 1.2, 2.0, d),
                                                         rng.choice([12, 14, 16])), flat(8))),
    Feature("drop", lambda rng, d: sequence(flat(8), drop(_Level(rng, 1.5, 4.5, d), _Level(rng, 1.5, 3.0, d),
                                                          rng.choice([12, 14])), flat(8))),
    Feature("stairs", lambda rng, d: sequence(
        flat(6), steps(rng.choice([3, 4, 5]), _Level(rng, 0.25, 0.5, d), rng.choice([2.5, 3.0, 3.5])), flat(4),
        steps(rng.choice([3, 4, 5]), -_Level(rng, 0.3, 0.8, d), rng.choice([2.5, 3.0, 3.5])), flat(8))),
    Feature("washboard", lambda rng, d: sequence(
        flat(4), washboard(rng.choice([18, 24, 30]), _Level(rng, 0.2, 0.45, d), _Level(rng, 3.0, 2.0, d)),
        flat(6))),
    Feature("tunnel", lambda rng, d: sequence(
        flat(8), tunnel(rng.choice([20, 26, 32]), _Level(rng, 3.6, 2.4, d), _Level(rng, 0.0, 0.45, d)), flat(8))),
    Feature("launch ramp", lambda rng, d: sequence(
        flat(8), rise(24, -4.0), flat(4),
        launch(_Level(rng, 2.2, 3.0, d), _Level(rng, 32.0, 38.0, d), _Level(rng, 10.0, 15.0, d),
               _Level(rng, 3.0, 4.0, d)), flat(10))),
    Feature("half-pipe", lambda rng, d: sequence(
        flat(6), bowl(_Level(rng, 2.5, 5.0, d), rng.choice([14, 16]), rng.choice([4, 6]),
                      _Level(rng, 13.0, 8.0, d)), flat(8))),
]
