"""The backgrounds "BG/Background n": a gradient sky, drifting clouds and three parallax depths of scenery
(see docs/maps.md)."""

VERSION = 1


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


