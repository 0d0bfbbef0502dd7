"""Level-object features: each lays the ground a level object needs and places the object on it (see
terrain.Feature). Listed in the order the maps bring them in, easiest first.

Ponds are pits with water at the bottom: falling in ends the ride, so whatever spans one (a plank, a bridge,
a platform) is the only way over. The objects' own sizes and reach are those of their templates under
data/Objects; the numbers below place them against that. A piece that draws numbers as it is laid takes them
from its own generator, seeded when the feature is made, so that laying it twice lays the same ground."""
import random

from terrain import BREAK, Feature, Laid, _Level, flat, gap, kicker, rise, sequence

POND_DEPTH = 3.0  # m from the rim to a pond's floor
WATER_TOP = 0.8  # m below the rim where the water stands
RUN_OUT = 10.0  # m of level ground after an object before the next piece


def _At(template, x, y, **keys):
    """An instance of Objects/`template` at (x, y); keys: rotation, scale, name."""
    out = {"template": "Objects/" + template, "position": [round(x, 3), round(y, 3)]}
    for key, value in keys.items():
        out[key] = [round(v, 3) for v in value] if isinstance(value, (list, tuple)) else value
    return out


def _Water(x0, x1, rim):
    """Water filling a pond from its floor to WATER_TOP below the rim."""
    bottom, top = rim - POND_DEPTH, rim - WATER_TOP
    # The template is a 4 x 0.9 m pool centred on its position.
    return _At("Props/Water", (x0 + x1) / 2, (bottom + top) / 2, scale=[(x1 - x0) / 4.0, (top - bottom) / 0.9])


def _Pond(x0, width, rim, depth=POND_DEPTH):
    """The points of a pond from x0 (the near rim) to x0 + width, and its water."""
    pts = [(x0, rim - depth), (x0 + width, rim - depth), (x0 + width, rim)]
    return pts, [_Water(x0, x0 + width, rim)]


def _Int(rng, lo, hi, d):
    return int(round(_Level(rng, lo, hi, d)))


# --- the features ------------------------------------------------------------------------------------------


def _PlankBridge(rng, d):
    """Planks over a pond that drop away a moment after a wheel touches them: keep rolling."""
    count = _Int(rng, 1, 3, d)
    run_up = rng.uniform(8, 14)

    def build(x, y):
        x0 = x + run_up
        pts, objs = _Pond(x0, 3.0 * count, y)
        for i in range(count):
            objs.append(_At("Props/Falling Plank", x0 + 1.5 + 3.0 * i, y - 0.15))
        return Laid([(x0, y)] + pts + [(x0 + 3.0 * count + RUN_OUT, y)], objs)

    return build


def _SinkingBoulder(rng, d):
    """A boulder sits over a pothole; as the rider comes near it drops in and fills it."""
    run_up = rng.uniform(10, 16)
    ramp = _Level(rng, 0.0, 1.0, d)

    def build(x, y):
        pts, objs = [], []
        x0 = x + run_up
        pts.append((x0, y))
        if ramp > 0.5:
            # A little rise to the boulder at the harder end: it is seen later.
            pts += rise(6, 0.8)(x0, y)
            x0, y = pts[-1]
            pts.append((x0 + 2, y))
            x0 += 2
        # A 1.9 m hole, as deep as the boulder is tall, less a hand.
        pts += [(x0, y - 1.7), (x0 + 1.9, y - 1.7), (x0 + 1.9, y), (x0 + 1.9 + RUN_OUT, y)]
        objs.append(_At("Props/Rolling Ball", x0 + 0.95, y + 0.9))
        return Laid(pts, objs)

    return build


def _VanishingPlanks(rng, d):
    """A row of planks over a pond that fade and go soon after the rider rides onto each."""
    count = _Int(rng, 2, 4, d)
    run_up = rng.uniform(8, 14)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        x0 = x + run_up
        width = 3.0 * count
        pts, objs = _Pond(x0, width, y)
        for i in range(count):
            lift = 0.0 if i == 0 else draw.uniform(-0.15, 0.15) * d
            objs.append(_At("Mechanisms/Vanishing Plank", x0 + 1.5 + 3.0 * i, y - 0.15 + lift))
        return Laid([(x0, y)] + pts + [(x0 + width + RUN_OUT, y)], objs)

    return build


def _BrokenBridge(rng, d):
    """A bridge of loose boards that falls apart under the rider: cross it at speed."""
    run_up = rng.uniform(12, 20)

    def build(x, y):
        x0 = x + run_up
        pts, objs = _Pond(x0, 3.6, y)
        objs.append(_At("Props/Broken Wood", x0 + 1.8, y - 0.15))
        return Laid([(x0, y)] + pts + [(x0 + 3.6 + RUN_OUT, y)], objs)

    return build


def _PopupBridge(rng, d):
    """Bridges that spring up over a pond when the bike comes to its edge; an arrow points the way."""
    count = 1 if d + rng.uniform(-0.2, 0.2) < 0.5 else 2
    run_up = rng.uniform(10, 16)

    def build(x, y):
        x0 = x + run_up
        width = 4.0 * count
        pts, objs = _Pond(x0, width, y)
        objs.append(_At("Mechanisms/Arrow Sign", x0 - 5.0, y + 2.6))
        for i in range(count):
            objs.append(_At("Mechanisms/Popup Bridge", x0 + 2.0 + 4.0 * i, y - 0.2))
        return Laid([(x0, y)] + pts + [(x0 + width + RUN_OUT, y)], objs)

    return build


def _GirderLift(rng, d):
    """A lift at the foot of a cliff: ride on, stop, and ride off at the top."""
    run_up = rng.uniform(8, 14)

    def build(x, y):
        x0 = x + run_up
        cx = x0 + 1.5
        # The deck is flush with the ground; it rises 4 m to the top of the cliff.
        objs = [_At("Platforms/Girder Lift", cx, y - 0.175),
                _At("Mechanisms/Arrow Sign", cx - 0.2, y + 2.2, rotation=90)]
        top = y + 4.0
        pts = [(x0, y), (x0, y - 1.0), (x0 + 3.0, y - 1.0), (x0 + 3.0, top), (x0 + 3.0 + RUN_OUT, top)]
        return Laid(pts, objs)

    return build


def _BarrierSwitch(rng, d):
    """Barriers across the way, each opened by a switch the rider passes just before it."""
    count = _Int(rng, 1, 3, d)
    gaps = [rng.uniform(14, 22) - 8 * d for _ in range(count)]
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts, objs = [], []
        cx = x + draw.uniform(8, 12)
        for gap in gaps:
            objs.append(_At("Mechanisms/Barrier Switch", cx, y))
            cx += 4.0 + gap
        return Laid([(cx + RUN_OUT - gaps[-1], y)], objs)

    return build


def _DroppingFloor(rng, d):
    """A floor over a pond that drops away a moment after the bike runs onto it: come in fast."""
    run_up = rng.uniform(24, 32) - 8 * d

    def build(x, y):
        x0 = x + run_up
        pts, objs = _Pond(x0, 4.0, y)
        objs.append(_At("Mechanisms/Dropping Floor", x0 + 2.0, y - 0.15))
        return Laid([(x0, y)] + pts + [(x0 + 4.0 + RUN_OUT, y)], objs)

    return build


def _RisingGate(rng, d):
    """Gates that lift as the rider comes up to them."""
    count = _Int(rng, 1, 2, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        objs = []
        gx = x + draw.uniform(10, 16)
        for _ in range(count):
            objs.append(_At("Mechanisms/Rising Gate", gx, y))
            gx += draw.uniform(10, 18)
        return Laid([(gx + RUN_OUT, y)], objs)

    return build


def _FallingCrates(rng, d):
    """Crates drop from a gantry when the rider passes under the switch: be through before they land."""
    run_up = rng.uniform(26, 34) - 8 * d

    def build(x, y):
        sx = x + run_up
        return Laid([(sx + 12 + RUN_OUT, y)], [_At("Mechanisms/Falling Crates", sx, y)])

    return build


def _PondCrossing(template, width, dx, dy):
    """A pond `width` wide after a run-up, crossed on Objects/`template` placed at (dx, dy) from its near
    rim."""

    def make(rng, d):
        run_up = rng.uniform(8, 14)

        def build(x, y):
            x0 = x + run_up
            pts, objs = _Pond(x0, width, y)
            objs.append(_At(template, x0 + dx, y + dy))
            return Laid([(x0, y)] + pts + [(x0 + width + RUN_OUT, y)], objs)

        return build

    return make


# A plank that ferries the bike across a pond and back: ride on when it is in, wait, ride off.
_PlankShuttle = _PondCrossing("Platforms/Plank Shuttle", 10.0, 2.0, -0.15)


def _ChasingPlank(rng, d):
    """A plank slides out of its slot in the ground and closes the pond ahead."""
    run_up = rng.uniform(6, 12)

    def build(x, y):
        x0 = x + run_up
        # The slot the plank lies in, its top flush with the ground; it slides 5 m to span the pond. The
        # slot's far end is a ramp (the plank slides through ground), so a bike that waited in the empty
        # slot rolls out of it.
        pts = [(x0, y), (x0, y - 0.3), (x0 + 3.6, y - 0.3), (x0 + 5.0, y)]
        pond, objs = _Pond(x0 + 5.0, 3.0, y)
        objs.append(_At("Platforms/Chasing Plank", x0 + 1.5, y - 0.15))
        return Laid(pts + pond + [(x0 + 8.0 + RUN_OUT, y)], objs)

    return build


# A girder that swings in an arc across a pond and pauses at each bank.
_SplineGirder = _PondCrossing("Platforms/Spline Girder", 10.0, 1.5, -0.2)


# A drawbridge hangs into the pond and swings up when the bike comes to its edge.
_Drawbridge = _PondCrossing("Platforms/Drawbridge", 4.0, 0.0, -0.15)


def _TippingRamp(rng, d):
    """A ledge that tips down under the bike into a ramp to the ground below."""
    count = _Int(rng, 1, 2, d)
    run_up = rng.uniform(8, 14)
    drop = 4.0 * 0.342  # the board's end after its 20 degree tip
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts, objs = [(x + run_up, y)], []
        px = x + run_up
        for _ in range(count):
            objs.append(_At("Platforms/Tipping Ramp", px, y - 0.15))
            # Under the ledge the ground falls away; the board's end comes down onto the lower ground.
            low = y - drop
            pts += [(px + 0.1, low - 0.5), (px + 3.7, low - 0.5), (px + 3.76, low)]
            px, y = px + 3.76 + draw.uniform(6, 10), low
            pts.append((px, y))
        pts.append((px + RUN_OUT, y))
        return Laid(pts, objs)

    return build


# A swing seat hangs over a pond: ride onto it and off the far side. The seat (2.2 m) is a little wider than
# the pond, so it hangs between the rims without a crack to drop a wheel into; it gives and swings under the
# bike.
_Swing = _PondCrossing("Platforms/Hanging Swing", 2.0, 1.0, 2.35)


def _Overhead(template, easy, hard, run_up, past):
    """Objects/`template` over a level road, `easy` to `hard` metres above it (by d), `run_up` (a range)
    metres on, with `past` metres of road under it before the run-out."""

    def make(rng, d):
        height = _Level(rng, easy, hard, d)
        seed = rng.random()

        def build(x, y):
            ox = x + random.Random(seed).uniform(*run_up)
            return Laid([(ox + past + RUN_OUT, y)], [_At(template, ox, y + height)])

        return build

    return make


# A bar turning slowly over the road, low enough to catch a careless rider.
_RotatingBar = _Overhead("Platforms/Rotating Bar", 5.2, 4.6, (12, 18), 3)


# A cross over the road that starts to turn as the rider rides in under it.
_Windmill = _Overhead("Platforms/Trigger Windmill", 4.9, 4.5, (12, 18), 3)


def _JumpSaws(rng, d):
    """Spinning saws half buried past a kicker's lip: jump clear of them."""
    count = _Int(rng, 1, 2, d)
    height = _Level(rng, 1.3, 1.7, d)
    drop = _Level(rng, 1.0, 1.3, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts = sequence(flat(draw.uniform(6, 10)), kicker(12, height, drop))(x, y)
        lx, ly = pts.points[-1]
        objs = []
        sx = lx + draw.uniform(1.2, 1.8)
        for _ in range(count):
            objs.append(_At("Saws/Spinning Saw", sx, ly - 0.45))
            sx += 2.0
        return Laid(pts.points + [(lx + 18, ly)], objs)

    return build


def _Saw(rng, d):
    """Saws bobbing over the road, one or two: pass under each while it is up."""
    low = _Level(rng, 3.2, 2.9, d)
    count = _Int(rng, 1, 2, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        sx, objs = x + draw.uniform(12, 20), []
        for _ in range(count):
            objs.append(_At("Saws/Saw", sx, y + low))
            sx += draw.uniform(6, 10)
        return Laid([(sx + RUN_OUT, y)], objs)

    return build


def _WakingSaw(rng, d):
    """A saw lying past a kicker wakes as the bike flies over and runs back underneath it."""
    height = _Level(rng, 1.3, 1.6, d)
    drop = _Level(rng, 1.0, 1.3, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts = sequence(flat(draw.uniform(6, 10)), kicker(12, height, drop))(x, y)
        lx, ly = pts.points[-1]
        sx = lx + draw.uniform(5.5, 6.5)
        objs = [_At("Saws/Waking Saw", sx, ly - 0.3),
                _At("Mechanisms/Spinning Star", lx - 0.5, ly + drop + 3.0)]
        return Laid(pts.points + [(lx + 20, ly)], objs)

    return build


def _TntJump(rng, d):
    """TNT crates in ditches past a kicker: jump clear, or be blown back."""
    count = _Int(rng, 1, 2, d)
    height = _Level(rng, 1.3, 1.6, d)
    drop = _Level(rng, 1.0, 1.3, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts = sequence(flat(draw.uniform(6, 10)), kicker(12, height, drop))(x, y)
        lx, ly = pts.points[-1]
        points = list(pts.points)
        objs = []
        dx = lx + draw.uniform(1.0, 1.6)
        for _ in range(count):
            # A ditch as deep as a crate, the crate sitting in it.
            points += [(dx, ly), (dx, ly - 1.0), (dx + 1.6, ly - 1.0), (dx + 1.6, ly)]
            objs.append(_At("Explosives/TNT", dx + 0.8, ly - 0.5))
            dx += 1.6 + draw.uniform(0.6, 1.2)
        return Laid(points + [(dx + 16, ly)], objs)

    return build


def _RocketJump(rng, d):
    """Rocket pads spin the back wheel up before a kicker over a saw pit."""
    pads = _Int(rng, 1, 2, d)
    width = _Level(rng, 4.0, 6.0, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        px = x + draw.uniform(6, 10)
        objs = []
        for _ in range(pads):
            objs.append(_At("Explosives/Rocket Pad", px + 1.2, y))
            px += 2.4 + draw.uniform(1.0, 3.0)
        # The pit has no floor to stop in: the saws spin in it below the lip, and the only way on is over.
        laid = gap(width, 1.0, 6.0)(px, y)
        lip = max(i for i, p in enumerate(laid) if p is BREAK) - 1
        lx, ly = laid[lip - 1]
        for i in range(int(width // 2)):
            objs.append(_At("Saws/Spinning Saw", lx + 1.2 + 2.0 * i, ly - 2.6))
        ex, ey = laid[-1]
        return Laid([(px, y)] + laid + [(ex + 16, ey)], objs)

    return build


def _Cannon(rng, d):
    """A cannon by the road fires as the rider comes up to it; the ball flies on ahead."""
    count = _Int(rng, 1, 2, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        objs = []
        cx = x + draw.uniform(12, 16)
        for _ in range(count):
            objs.append(_At("Explosives/Cannon", cx, y + 0.95))
            cx += draw.uniform(14, 20)
        return Laid([(cx + RUN_OUT, y)], objs)

    return build


# A tank hangs over the road and drops as the bike comes: be under it and gone first.
_Tank = _Overhead("Explosives/Tank", 7.0, 5.5, (14, 20), 4)


def _Cart(rng, d):
    """A mine cart stands on the road; as the rider comes it is let go, rolls off into the trench ahead of it
    and the bike rides over it."""
    count = _Int(rng, 1, 2, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        pts, objs = [], []
        cx = x + draw.uniform(14, 20)
        for _ in range(count):
            # The cart is 2 x 0.8 m. Let go, it rolls off its 0.4 m of ground and drops into the trench,
            # which is just wider than it, its top level with the road.
            tx = cx + 1.4
            pts += [(tx, y), (tx, y - 0.8), (tx + 2.1, y - 0.8), (tx + 2.1, y)]
            objs.append(_At("Props/Cart", cx, y + 0.4))
            cx = tx + 2.1 + draw.uniform(10, 16)
        pts.append((cx - 10 + RUN_OUT, y))
        return Laid(pts, objs)

    return build


def _Crusher(rng, d):
    """A crusher stamping over the road: go under while it is up."""
    count = _Int(rng, 1, 2, d)
    low = _Level(rng, 2.5, 2.2, d)  # the blade's lowest point over the road
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        objs = []
        cx = x + draw.uniform(12, 18)
        for _ in range(count):
            objs.append(_At("Saws/Crusher", cx, y + low + 3.5))
            cx += draw.uniform(8, 12)
        return Laid([(cx + RUN_OUT, y)], objs)

    return build


def _SplineSaw(rng, d):
    """Saws leaping out of the road and back in, one or two."""
    top = _Level(rng, 0.6, 0.9, d)  # how far the blade's top rises over the road
    count = _Int(rng, 1, 2, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        sx, objs = x + draw.uniform(12, 18), []
        # The rail arcs 1.5 m up from its ends; the blade is 0.57 m across the middle.
        base = y + top - 1.5 - 0.57
        for _ in range(count):
            objs.append(_At("Saws/Spline Saw", sx, base))
            sx += 5 + draw.uniform(4, 8)
        return Laid([(sx + RUN_OUT, y)], objs)

    return build


def _ThrownSaw(rng, d):
    """Saws hidden under the road are flung up as the rider passes over, one to three."""
    count = _Int(rng, 1, 3, d)
    seed = rng.random()

    def build(x, y):
        draw = random.Random(seed)
        sx, objs = x + draw.uniform(12, 18), []
        for _ in range(count):
            objs.append(_At("Saws/Thrown Saw", sx, y + 0.6))
            sx += draw.uniform(5, 9)
        return Laid([(sx + 3 + RUN_OUT, y)], objs)

    return build


# Easiest first: the maps bring them in one by one in this order.
OBJECT_FEATURES = [
    Feature("plank bridge", _PlankBridge),
    Feature("sinking boulder", _SinkingBoulder),
    Feature("girder lift", _GirderLift),
    Feature("vanishing planks", _VanishingPlanks),
    Feature("popup bridge", _PopupBridge),
    Feature("barrier switch", _BarrierSwitch),
    Feature("rising gate", _RisingGate),
    Feature("broken bridge", _BrokenBridge),
    Feature("cannon", _Cannon),
    Feature("tipping ramp", _TippingRamp),
    Feature("cart", _Cart),
    Feature("plank shuttle", _PlankShuttle),
    Feature("chasing plank", _ChasingPlank),
    Feature("drawbridge", _Drawbridge),
    Feature("spline girder", _SplineGirder),
    Feature("hanging swing", _Swing),
    Feature("thrown saw", _ThrownSaw),
    Feature("dropping floor", _DroppingFloor),
    Feature("falling crates", _FallingCrates),
    Feature("jump saws", _JumpSaws),
    Feature("rotating bar", _RotatingBar),
    Feature("windmill", _Windmill),
    Feature("tnt jump", _TntJump),
    Feature("rocket jump", _RocketJump),
    Feature("waking saw", _WakingSaw),
    Feature("tank", _Tank),
    Feature("saw", _Saw),
    Feature("spline saw", _SplineSaw),
    Feature("crusher", _Crusher),
]
