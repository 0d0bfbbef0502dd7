"""The first maps, authored by hand: terrain only, from soft bumps to kickers and 5 m climbs, before the
generated maps bring in the level objects one by one."""
from terrain import flat, hill, kicker, rise, rolling, slope

HAND_MAPS = [
    # 1: a meadow of soft bumps.
    dict(number=1, background=1, looks=["grass", "grass"], segments=[
        [hill(20, 1.0), flat(10), rolling(30, 0.8, 2), flat(10)],
        [hill(24, 1.5), flat(8), rise(20, 2.0), flat(10), rise(20, -2.0), flat(8)],
    ]),
    # 2: longer hills and a first small kicker.
    dict(number=2, background=1, looks=["grass", "dirt", "grass"], segments=[
        [rolling(36, 1.2, 3), flat(8), rise(24, 3.0), flat(6), rise(24, -3.0)],
        [flat(6), kicker(10, 1.0, 0.6), flat(14), hill(28, 2.0), flat(8)],
        [rolling(40, 1.0, 4), flat(6), rise(20, 2.5), flat(8), rise(16, -2.5)],
    ]),
    # 3: dunes, steeper climbs and a step down.
    dict(number=3, background=2, looks=["sand", "sand", "dirt"], segments=[
        [rolling(48, 1.6, 3), flat(6), rise(18, 3.5), flat(6), slope(3, -1.2), flat(10), rise(24, -2.3)],
        [hill(30, 3.0), flat(6), kicker(12, 1.4, 0.8), flat(16), rolling(30, 1.2, 3)],
        [rise(22, 4.0), flat(8), hill(20, 1.8), flat(6), rise(26, -4.0), flat(6)],
    ]),
    # 4: rock country: big climbs, jumps and washboard.
    dict(number=4, background=2, looks=["rock", "dirt", "rock"], segments=[
        [rise(26, 5.0), flat(6), rolling(24, 0.7, 4), flat(4), rise(26, -5.0), flat(6), kicker(12, 1.6, 1.0)],
        [flat(16), hill(34, 4.0), flat(6), rolling(30, 1.4, 3), flat(6), kicker(12, 1.8, 1.2)],
        [flat(16), rise(24, 4.5), flat(6), rolling(24, 0.5, 3), flat(8), rise(30, -4.5)],
    ]),
    # 5: the long night ride, four segments of everything.
    dict(number=5, background=3, looks=["dirt", "rock", "grass", "rock"], segments=[
        [rolling(40, 1.5, 3), flat(6), kicker(12, 1.6, 0.9), flat(16), rise(22, 4.0)],
        [flat(6), rolling(28, 0.8, 4), flat(6), rise(28, -5.0), flat(8), hill(30, 3.5)],
        [kicker(12, 1.8, 1.0), flat(18), rise(26, 5.0), flat(6), rolling(24, 0.9, 3), flat(4), rise(26, -4.0)],
        [rolling(36, 1.6, 3), flat(8), kicker(12, 1.6, 1.0), flat(18), rise(20, -1.0)],
    ]),
]
