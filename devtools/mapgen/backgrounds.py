"""The backgrounds "BG/Background n", one per region of ten maps: a gradient sky, clouds and other drifting
layers (snow, leaves, ash) and three parallax depths of scenery that tile (see docs/maps.md)."""
import math

VERSION = 1
# How far past its band a drifting layer must be drawn: half the widest screen (21:9 at the ride camera's
# 5 m half-height) and a puff.
WRAP_REACH = 13.0


def R(v):
    return round(v, 3)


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
                                         "orderInLayer": order, "shapes": tiles, "cacheAsTexture": True}]})
    return {"name": name, "position": [0, R(y)],
            "components": [{"type": "BackgroundMove", "distance": width, "speed": speed,
                            "child": ["%s.tile%d" % (lid, i) for i in range(3)]}],
            "children": children}


def Clouds(name, speed, follow, band, y, count, color, order, seed, puffs=None):
    """A drifting layer. The group wraps by 2 * band when it leaves the band around the camera, so the puffs
    are drawn again one wrap to either side, as far as the screen can reach past the band: the sky looks the
    same before and after the jump."""
    shapes = []
    rng = seed
    puffs = puffs or [(-0.8, 0, 0.6), (0, 0.25, 0.85), (0.8, 0, 0.6), (0.2, -0.2, 0.6)]
    for i in range(count):
        rng = (rng * 1103515245 + 12345) % 2147483648
        cx = -band + (2 * band) * (i + 0.5) / count
        cy = y + (rng % 100) / 100.0 * 1.5
        s = 0.7 + (rng % 37) / 60.0
        for wrap in (-2 * band, 0, 2 * band):
            if abs(cx + wrap) > band + WRAP_REACH:
                continue
            for dx, dy, r in puffs:
                shapes.append({"kind": "circle", "center": [R(cx + wrap + dx * s), R(cy + dy * s)],
                               "radius": R(r * s), "fill": {"kind": "solid", "color": color}})
    return {"name": name, "components": [
        {"type": "CloudMove", "distance": band, "speed": speed, "speedfollowCamera": follow},
        {"type": "ShapeRenderer", "drawingLayer": "Background", "orderInLayer": order, "shapes": shapes,
         "cacheAsTexture": True}]}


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


def Solid(color):
    return {"kind": "solid", "color": color}


def Poly(points, fill):
    return {"kind": "polygon", "points": [[R(x), R(y)] for x, y in points], "fill": fill}


def Vertical(top, bottom, y_top, y_bottom):
    return {"kind": "linear", "color": top, "color2": bottom, "from": [0, R(y_top)], "to": [0, R(y_bottom)]}


def Glow(cx, cy, radius, color, edge):
    """A soft disc fading from `color` at the centre to `edge` (the same colour, transparent) at `radius`."""
    return {"kind": "circle", "center": [R(cx), R(cy)], "radius": R(radius),
            "fill": {"kind": "radial", "color": color, "color2": edge, "from": [R(cx), R(cy)],
                     "to": [R(cx + radius), R(cy)]}}


def SkyBands(stops, width=40.4):
    """A sky of several colours: `stops` (y, colour) from the top down; the first and last reach the edges of
    the 30 m sky tile."""
    shapes = []
    for i in range(len(stops) - 1):
        (y0, c0), (y1, c1) = stops[i], stops[i + 1]
        top = 15.0 if i == 0 else y0
        bottom = -15.0 if i == len(stops) - 2 else y1
        # Overlapping the next band a little hides the hairline between them.
        shapes.append(Poly([(-width / 2, bottom - 0.05), (width / 2, bottom - 0.05), (width / 2, top),
                            (-width / 2, top)], Vertical(c0, c1, y0, y1)))
    return shapes


def Stars(width, y0, y1, count, color, seed):
    shapes = []
    rng = seed
    for i in range(count):
        rng = (rng * 1103515245 + 12345) % 2147483648
        x = -width / 2 + width * (i + 0.5) / count + ((rng >> 8) % 100) / 100.0 - 0.5
        y = y0 + (y1 - y0) * ((rng >> 4) % 1000) / 1000.0
        r = 0.03 + ((rng >> 12) % 4) * 0.015
        shapes.append({"kind": "circle", "center": [R(x), R(y)], "radius": R(r), "fill": Solid(color)})
    return shapes


def Peaks(width, base, peaks, rock, snow, cap):
    """Jagged mountains with snow on the tops: `peaks` (x fraction, height) as for Ridge; every point higher
    than `cap` gets a snow cap reaching down the flanks to about that height."""
    shapes = [Ridge(width, base, peaks, rock[0], rock[1], 0)]
    for i in range(1, len(peaks) - 1):
        fx, h = peaks[i]
        if h <= cap:
            continue
        x = -width / 2 + fx * width
        left = -width / 2 + peaks[i - 1][0] * width
        right = -width / 2 + peaks[i + 1][0] * width
        lh, rh = peaks[i - 1][1], peaks[i + 1][1]
        # Where the flanks pass the cap height, then a ragged lower edge between them.
        t = (h - cap) / (h - lh) if h > lh else 1.0
        u = (h - cap) / (h - rh) if h > rh else 1.0
        lx, ly = x + (left - x) * min(t, 0.9), h + (lh - h) * min(t, 0.9)
        rx, ry = x + (right - x) * min(u, 0.9), h + (rh - h) * min(u, 0.9)
        mid = (lx + rx) / 2
        shapes.append(Poly([(lx, base + ly), (x, base + h), (rx, base + ry), (mid + (rx - mid) * 0.5, base + ry + 0.35),
                            (mid, base + (ly + ry) / 2 - 0.2), (mid - (mid - lx) * 0.5, base + ly + 0.3)],
                           Vertical(snow[0], snow[1], base + h, base + cap)))
    return shapes


def Pines(width, base, count, dark, light, snow=None, seed=1):
    """Fir trees of three tiers; with `snow`, white on every tier."""
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count + ((i * 37 + seed) % 7 - 3) * 0.12
        h = 2.2 + ((i * 5 + seed) % 4) * 0.35
        w = 0.55 * h
        shapes.append({"kind": "roundedRect", "center": [R(x), R(base + 0.2)], "size": [0.22, 0.6],
                       "fill": Solid("#3b2a20")})
        for tier in range(3):
            y0 = base + 0.35 + tier * h * 0.24
            y1 = y0 + h * 0.42
            tw = w * (1.0 - tier * 0.25)
            shapes.append(Poly([(x - tw / 2, y0), (x + tw / 2, y0), (x, y1)], Vertical(light, dark, y1, y0)))
            if snow:
                th = y1 - y0
                shapes.append(Poly([(x - tw * 0.22, y1 - th * 0.45), (x, y1), (x + tw * 0.22, y1 - th * 0.45),
                                    (x + tw * 0.05, y1 - th * 0.36), (x - tw * 0.08, y1 - th * 0.4)], Solid(snow)))
            if snow and tier == 0:
                shapes.append(Poly([(x - tw / 2, y0), (x + tw / 2, y0), (x + tw * 0.3, y0 + 0.12),
                                    (x - tw * 0.3, y0 + 0.1)], Solid(snow)))
    return shapes


def Broadleaves(width, base, count, trunk, crowns, seed=1):
    """Round-crowned trees, each in one of the `crowns` (light, dark) colour pairs."""
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count + ((i * 29 + seed) % 5 - 2) * 0.1
        h = 1.3 + ((i * 7 + seed) % 5) * 0.22
        light, dark = crowns[(i * 3 + seed) % len(crowns)]
        shapes.append({"kind": "roundedRect", "center": [R(x), R(base + h / 2)], "size": [0.26, R(h)],
                       "fill": Solid(trunk)})
        shapes.append({"kind": "line", "points": [[R(x), R(base + h * 0.6)], [R(x + 0.45), R(base + h * 0.95)]],
                       "outlineColor": trunk, "outlineWidth": 0.09})
        r = 0.75 + ((i + seed) % 3) * 0.15
        for dx, dy, k in [(-0.45, -0.1, 0.7), (0.45, -0.05, 0.75), (0, 0.3, 1.0)]:
            cx, cy = x + dx * r, base + h + 0.25 + dy * r
            shapes.append({"kind": "circle", "center": [R(cx), R(cy)], "radius": R(r * k),
                           "fill": {"kind": "radial", "color": light, "color2": dark,
                                    "from": [R(cx - 0.25 * r), R(cy + 0.35 * r)],
                                    "to": [R(cx + 0.6 * r), R(cy - 0.4 * r)]}})
    return shapes


def Mesas(width, base, mesas, rock, rim, strata):
    """Flat-topped buttes: `mesas` (x fraction, bottom width, top width, height); a sunlit rim along the top and
    darker bands of rock across the face."""
    shapes = []
    for fx, wb, wt, h in mesas:
        x = -width / 2 + fx * width

        def half(y):
            return wb / 2 - (wb - wt) / 2 * y / h

        shapes.append(Poly([(x - wb / 2, base - 6), (x + wb / 2, base - 6), (x + wb / 2, base), (x + wt / 2, base + h),
                            (x - wt / 2, base + h), (x - wb / 2, base)],
                           Vertical(rock[0], rock[1], base + h, base - 2)))
        for f in (0.35, 0.62):
            y0, y1 = h * f, h * f + 0.25
            shapes.append(Poly([(x - half(y0), base + y0), (x + half(y0), base + y0), (x + half(y1), base + y1),
                                (x - half(y1), base + y1)], Solid(strata)))
        shapes.append(Poly([(x - wt / 2, base + h - 0.2), (x + wt / 2, base + h - 0.2), (x + wt / 2, base + h),
                            (x - wt / 2, base + h)], Solid(rim)))
    return shapes


def Hoodoos(width, base, count, rock, shade, bush):
    """Rock spires with a cap stone, and dry bushes between them."""
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        h = 1.4 + (i * 7 % 4) * 0.45
        w = 0.8 + (i % 2) * 0.3
        shapes.append(Poly([(x - w / 2, base), (x + w / 2, base), (x + w * 0.32, base + h * 0.5),
                            (x + w * 0.4, base + h), (x - w * 0.4, base + h), (x - w * 0.3, base + h * 0.5)],
                           Vertical(rock, shade, base + h, base)))
        shapes.append({"kind": "roundedRect", "center": [R(x), R(base + h + 0.12)], "size": [R(w * 1.15), 0.3],
                       "cornerRadius": 0.12, "fill": Solid(shade)})
        bx = x + width / count * 0.4
        for dx, r in [(-0.25, 0.28), (0.1, 0.36), (0.4, 0.24)]:
            shapes.append({"kind": "circle", "center": [R(bx + dx), R(base + r * 0.6)], "radius": R(r),
                           "fill": Solid(bush)})
    return shapes


def Crags(width, base, count, rock, shade, glow):
    """Jagged black rock with a glowing seam in each."""
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        h = 1.6 + (i * 5 % 3) * 0.5
        w = 1.6 + (i % 2) * 0.6
        pts = [(x - w / 2, base), (x - w * 0.35, base + h * 0.55), (x - w * 0.12, base + h * 0.5),
               (x + w * 0.02, base + h), (x + w * 0.18, base + h * 0.62), (x + w * 0.3, base + h * 0.7),
               (x + w / 2, base)]
        shapes.append(Poly(pts, Vertical(rock, shade, base + h, base)))
        shapes.append(Poly([(x - w * 0.05, base + h * 0.15), (x + w * 0.02, base + h * 0.55),
                            (x + w * 0.06, base + h * 0.5),
                            (x + w * 0.02, base + h * 0.15)], Solid(glow)))
        sx = x + width / count * 0.42
        shapes.append(Poly([(sx - 0.5, base), (sx - 0.1, base + 0.7), (sx + 0.15, base + 0.45), (sx + 0.45, base)],
                           Solid(shade)))
    return shapes


def Palms(width, base, count, trunk, fronds, seed=1):
    """Palm trees: a leaning, curved trunk and a crown of drooping fronds."""
    shapes = []
    for i in range(count):
        x = -width / 2 + width * (i + 0.5) / count
        h = 2.6 + ((i * 5 + seed) % 3) * 0.4
        lean = 0.9 if (i + seed) % 2 == 0 else -0.7
        pts = []
        for k in range(7):
            t = k / 6.0
            pts.append([R(x + lean * t * t), R(base + h * t)])
        shapes.append({"kind": "line", "points": pts, "outlineColor": trunk, "outlineWidth": 0.2})
        tx, ty = pts[-1]
        # Each frond arcs out from the top of the trunk and droops, widest in its middle.
        for k, a in enumerate((10, 40, 75, 110, 145, 172, -12)):
            rad = a * math.pi / 180.0
            length = 1.4 + (k % 3) * 0.18
            upper, lower = [], []
            for j in range(7):
                t = j / 6.0
                px = tx + length * t * math.cos(rad)
                py = ty + length * t * math.sin(rad) * 0.6 - 0.7 * t * t
                dx = length * math.cos(rad)
                dy = length * math.sin(rad) * 0.6 - 1.4 * t
                n = max(1e-3, math.hypot(dx, dy))
                w = 0.2 * math.sin(math.pi * min(t, 0.98))
                upper.append((px - dy / n * w, py + dx / n * w))
                lower.append((px + dy / n * w, py - dx / n * w))
            shapes.append(Poly(upper + lower[::-1], Solid(fronds)))
        for dx in (-0.12, 0.1):
            shapes.append({"kind": "circle", "center": [R(tx + dx), R(ty - 0.18)], "radius": 0.12,
                           "fill": Solid("#3a2414")})
    return shapes


def Background(number, sky, far, mid, near, clouds):
    # A little wider than the tile step, so no seam shows between neighbours.
    sky_tile = [Rect(0, 0, 40.4, 30, sky[0], sky[1])] if isinstance(sky, tuple) else sky
    drifting = clouds if isinstance(clouds, list) else [clouds]
    return {"version": VERSION, "name": "Background %d" % number, "children": [
        Layer("Sky", 1.0, 40, sky_tile, "Background", 0)] + drifting + [
        Layer("Mountains", 0.9, 30, far, "Background", 2),
        Layer("Hills", 0.75, 24, mid, "Background", 3),
        Layer("Near", 0.55, 18, near, "Far", 0),
    ]}


def Backgrounds():
    # The ground of a ride runs about 1 m below the middle of the screen (the background keeps its height
    # on screen), so the hills and the nearest layer stand on a base about 2 m down: lower, they are never
    # seen. The nearest layer has a strip of land of its own under its trees, for when the ground dips.
    meadow = Background(
        1, ("#4a90d9", "#cfe8ff"),
        [Ridge(30, -2.0, [(0, 0.5), (0.2, 3.5), (0.35, 2.0), (0.55, 4.2), (0.8, 1.5), (1, 0.5)], "#8fa8c8", "#b7c9de", 1)],
        [Ridge(24, -2.2, [(0, 0.8), (0.3, 2.0), (0.6, 1.2), (0.8, 2.3), (1, 0.8)], "#7cc466", "#4e9a3e", 2)],
        [Ridge(18, -2.3, [(0, 0.3), (0.35, 0.55), (0.7, 0.35), (1, 0.3)], "#4e9a3e", "#2f6a28", 0)]
        + Trees(18, -2.1, "#5a3b22", ("#3f9b3a", "#24661f"), 6),
        Clouds("Clouds", 0.4, 0.92, 22, 2.5, 5, "#ffffffd0", 1, 7))
    desert = Background(
        2, ("#ff9a4d", "#ffe3a1"),
        [Ridge(30, -2.0, [(0, 0.8), (0.15, 3.0), (0.3, 3.0), (0.36, 1.0), (0.6, 1.2), (0.7, 3.6), (0.85, 3.6),
                          (0.9, 1.0), (1, 0.8)], "#c76b4a", "#e0a070", 3)],
        [Ridge(24, -2.2, [(0, 0.7), (0.25, 1.7), (0.5, 1.0), (0.75, 1.9), (1, 0.7)], "#e8b86a", "#d39a4c", 4)],
        [Ridge(18, -2.3, [(0, 0.3), (0.4, 0.5), (0.75, 0.35), (1, 0.3)], "#d9a557", "#b07a38", 0)]
        + Cacti(18, -2.1, "#3f7d3a", 4),
        Clouds("Clouds", 0.25, 0.95, 22, 3.0, 3, "#fff4e0b0", 1, 11))
    night = Background(
        3, ("#0d1033", "#4b3a7a"),
        [Ridge(30, -2.0, [(0, 0.5), (0.25, 3.0), (0.5, 1.5), (0.7, 3.8), (1, 0.5)], "#2a2f5c", "#3a3f70", 5)],
        [Ridge(24, -2.4, [(0, 0.8), (0.3, 1.8), (0.6, 1.1), (0.85, 2.0), (1, 0.8)], "#1f3a3a", "#152828", 6)],
        City(18, -4.4, 5),
        Clouds("Clouds", 0.3, 0.9, 22, 3.2, 4, "#9aa0c860", 1, 13))
    snow = Background(
        4, SkyBands([(6, "#4f86cc"), (0.5, "#a3c4ea"), (-2, "#e3eefa")]),
        Peaks(30, -1.2, [(0, 0.6), (0.12, 4.6), (0.2, 2.8), (0.33, 5.6), (0.45, 2.2), (0.6, 4.0), (0.72, 1.8),
                         (0.86, 5.0), (1, 0.6)], ("#6a7fa2", "#9aaecb"), ("#ffffff", "#d8e5f4"), 3.0),
        [Ridge(24, -2.2, [(0, 0.8), (0.25, 2.2), (0.5, 1.2), (0.78, 2.6), (1, 0.8)], "#dfe9f5", "#a9bcd6", 0)],
        [Ridge(18, -2.3, [(0, 0.3), (0.3, 0.6), (0.7, 0.4), (1, 0.3)], "#c9d7e8", "#8ea3c0", 0)]
        + Pines(18, -2.1, 5, "#1d4536", "#2f6a50", snow="#f4f8ff", seed=3),
        [Clouds("Clouds", 0.3, 0.93, 22, 3.0, 4, "#ffffffc0", 1, 17),
         Clouds("Snowfall", -0.6, 0.7, 14, -3.5, 20, "#ffffffb0", 4, 23, puffs=[(0, 0, 0.06), (0.4, 3.1, 0.05),
                                                                          (-0.5, 5.8, 0.07)])])
    autumn = Background(
        5, SkyBands([(6, "#6f9fd4"), (0.5, "#c5d9e8"), (-2, "#f6e2bd")]),
        [Ridge(30, -1.2, [(0, 0.6), (0.2, 2.6), (0.4, 1.6), (0.62, 3.2), (0.82, 1.4), (1, 0.6)],
               "#8f8fb0", "#b9b3c4", 0)],
        [Ridge(24, -2.2, [(0, 0.8), (0.2, 1.9), (0.45, 1.2), (0.7, 2.2), (1, 0.8)], "#c98a3a", "#9c6428", 0)]
        + Broadleaves(24, -1.6, 8, "#5a3a22", [("#d8a04a", "#b0702a"), ("#c8703a", "#9a4a22")], seed=5),
        [Ridge(18, -2.3, [(0, 0.3), (0.35, 0.6), (0.7, 0.35), (1, 0.3)], "#8a5a2a", "#5a3a1c", 0)]
        # The nearest trees are the darkest, so the rider stays the brightest thing in front of them.
        + Broadleaves(18, -2.1, 4, "#3e2616", [("#c88a34", "#8e5418"), ("#b85a2a", "#7a3414"), ("#9a4a2a", "#5e2414"),
                                                ("#7e8632", "#4e561c")], seed=2),
        [Clouds("Clouds", 0.35, 0.92, 22, 2.8, 4, "#fffaf0c8", 1, 19),
         Clouds("Leaves", 0.9, 0.8, 14, -2.8, 12, "#d9782ad0", 4, 29, puffs=[(0, 0, 0.08), (0.9, 2.2, 0.07),
                                                                          (-0.7, 4.1, 0.08)])])
    canyon = Background(
        6, SkyBands([(7, "#2d1b4e"), (3.0, "#8a3f6a"), (0, "#f0834a"), (-2, "#ffc074")])
        + [Glow(5.0, 0.6, 3.4, "#ffe0a0c0", "#ffe0a000"), {"kind": "circle", "center": [5.0, 0.6], "radius": 1.0,
                                                           "fill": Solid("#ffd68a")}]
        + Stars(40, 4.0, 12, 30, "#ffe9f0b0", 31),
        Mesas(30, -1.2, [(0.15, 6.5, 4.5, 3.2), (0.5, 4.0, 2.4, 2.2), (0.8, 7.0, 5.0, 4.0)],
              ("#6a2c40", "#9a4640"), "#d0704a", "#58243a"),
        [Ridge(24, -2.2, [(0, 0.8), (0.14, 2.6), (0.2, 2.6), (0.3, 1.2), (0.55, 1.4), (0.62, 3.0), (0.75, 3.0),
                          (0.85, 1.2), (1, 0.8)], "#b4503a", "#7c2e22", 0)],
        [Ridge(18, -2.3, [(0, 0.3), (0.4, 0.55), (0.75, 0.35), (1, 0.3)], "#8a3a26", "#5a2016", 0)]
        + Hoodoos(18, -2.1, 3, "#a8462e", "#62261a", "#7a6a32"),
        Clouds("Clouds", 0.25, 0.95, 22, 3.6, 3, "#ffb08a90", 1, 37, puffs=[(-1.2, 0, 0.35), (-0.4, 0.1, 0.45),
                                                                          (0.4, 0.05, 0.45), (1.2, 0, 0.3)]))
    # The sea is part of the sky: its horizon is as far as the sky, and the sun's path on the water stays
    # under the sun.
    glints = [Poly([(x - w, y), (x + w, y), (x + w * 0.8, y + 0.06), (x - w * 0.8, y + 0.06)], Solid("#ffd08ad0"))
              for x, y, w in [(-3.0, 0.1, 1.1), (-3.3, -0.25, 0.8), (-2.7, -0.6, 1.3), (-3.5, -1.0, 0.6),
                              (-2.9, -1.5, 1.0), (-3.2, -2.1, 0.7), (-2.6, -2.8, 1.2)]]
    beach = Background(
        7, SkyBands([(7, "#3c3f85"), (3.5, "#c0568a"), (1.5, "#ff8a5b"), (0.4, "#ffc46b")])
        + [Glow(-3.0, 0.8, 3.6, "#fff0b0b0", "#fff0b000"), {"kind": "circle", "center": [-3.0, 0.9], "radius": 1.2,
                                                            "fill": Solid("#ffe07a")},
           Poly([(-20.2, -15.0), (20.2, -15.0), (20.2, 0.4), (-20.2, 0.4)], Vertical("#7a5a96", "#263868", 0.4, -3.0))]
        + glints,
        # A headland and a far island on the horizon; the open sea between them.
        [Poly([(-13.0, 0.3), (-11.0, 0.9), (-9.0, 1.3), (-7.0, 0.8), (-5.5, 0.3)],
              Vertical("#5a3a6a", "#4a3460", 1.3, 0.3)),
         Poly([(6.5, 0.3), (7.5, 0.65), (9.0, 0.75), (10.5, 0.3)], Vertical("#6a4a7a", "#584070", 0.75, 0.3))],
        [Ridge(24, -2.2, [(0, 0.9), (0.3, 1.3), (0.55, 1.0), (0.8, 1.4), (1, 0.9)], "#f0c088", "#c88a56", 0)],
        [Ridge(18, -2.3, [(0, 0.3), (0.4, 0.5), (0.75, 0.35), (1, 0.3)], "#e0a86e", "#b07a48", 0)]
        + Palms(18, -2.1, 3, "#6b4526", "#2a5428", seed=1),
        Clouds("Clouds", 0.3, 0.94, 22, 3.8, 4, "#ffb0a0a0", 1, 41, puffs=[(-1.1, 0, 0.35), (-0.35, 0.12, 0.45),
                                                                         (0.45, 0.05, 0.42), (1.2, -0.02, 0.3)]))
    volcano = Background(
        8, SkyBands([(7, "#07040c"), (2.0, "#261018"), (-1.5, "#5a1a12")]) + Stars(40, 2.5, 12, 26, "#ffd8c080", 43),
        [Glow(0.0, 3.4, 4.5, "#ff5a1a90", "#ff5a1a00"),
         Ridge(30, -1.4, [(0, 0.4), (0.2, 1.0), (0.42, 4.6), (0.47, 4.3), (0.53, 4.3), (0.58, 4.7), (0.8, 1.2),
                          (1, 0.4)], "#4a2a28", "#24141a", 0),
         Poly([(-0.6, 2.9), (-0.3, 2.9), (-1.1, 1.0), (-2.0, -1.2), (-1.65, -1.2), (-0.8, 1.2)],
              Vertical("#ffb040", "#c0300c", 2.9, -1.2)),
         Poly([(0.4, 2.9), (0.7, 2.9), (1.0, 1.6), (2.0, -0.6), (1.65, -0.6), (0.7, 1.4)],
              Vertical("#ffb040", "#a02808", 2.9, -0.6)),
         Glow(0.0, 2.9, 1.3, "#ffd070e0", "#ff702000")],
        [Ridge(24, -2.2, [(0, 0.8), (0.25, 2.0), (0.4, 1.1), (0.7, 2.3), (1, 0.8)], "#2e1816", "#160b0b", 0)]
        + [Poly([(x, -2.2 + y), (x + 1.4, -2.2 + y - 0.5), (x + 1.5, -2.2 + y - 0.42), (x + 0.1, -2.2 + y + 0.08)],
                Solid("#e0501a")) for x, y in [(-9.0, 1.1), (-1.5, 0.7), (4.0, 1.4)]],
        [Ridge(18, -2.3, [(0, 0.3), (0.4, 0.5), (0.75, 0.35), (1, 0.3)], "#1c1212", "#0c0606", 0)]
        + Crags(18, -2.1, 4, "#4a3030", "#1a0e0e", "#ff7a30"),
        [Clouds("Smoke", 0.2, 0.95, 22, 3.8, 4, "#40302c90", 1, 47),
         Clouds("Ash", -0.4, 0.75, 14, -3.8, 24, "#b0a8a0a0", 4, 53, puffs=[(0, 0, 0.05), (0.5, 3.4, 0.06),
                                                                        (-0.6, 6.2, 0.05)]),
         Clouds("Embers", 0.5, 0.7, 14, -4.2, 10, "#ff8a30e0", 4, 59, puffs=[(0, 0, 0.05), (0.7, 2.6, 0.04)])])
    return {"BG/Background 1": meadow, "BG/Background 2": desert, "BG/Background 3": night, "BG/Background 4": snow,
            "BG/Background 5": autumn, "BG/Background 6": canyon, "BG/Background 7": beach,
            "BG/Background 8": volcano}


