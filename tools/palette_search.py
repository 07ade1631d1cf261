#!/usr/bin/env python3
"""Searches the colour-blind, high-contrast and readable palettes shipped in
src/render/palettes.cpp. It starts from the sixteen classic colours and
nudges them until every pair of entries stays apart (CIEDE2000, under the
dichromat simulation in linear RGB) and the text colours keep their contrast
on black. READABLE, the guided interface's default, lifts every colour to
4.5:1 on black while staying as near the classic ones as that allows.
Run: tools/palette_search.py [NAME...] [--seed N]; it prints C++ rows."""
import math
import random
import sys

DEFAULT = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
           (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
           (255, 0, 255), (255, 255, 0), (255, 255, 255)]
# Simulation matrices, severity 1.0, for linear RGB.
MATRICES = {
    "DEUTERANOPIA": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "PROTANOPIA": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "TRITANOPIA": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602],
                   [0.004733, 0.691367, 0.303900]],
    "HIGH_CONTRAST": None,
    "READABLE": None,
}
# The readable palette's two blues, set by hand: lifting pure blue to 4.5:1
# drifts towards violet in CIELAB, so both are azure, the bright one paler.
READABLE_PINNED = {1: (80, 110, 235), 7: (192, 192, 192), 9: (120, 170, 255)}
# Entries printed as words; they need contrast on black (and black on 7).
TEXT = [2, 3, 7, 8, 10, 11, 12, 14, 15]


def linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, m):
    lin = [linear(c) for c in rgb]
    if m is None:
        return lin
    return [min(1.0, max(0.0, sum(m[i][j] * lin[j] for j in range(3)))) for i in range(3)]


def lab(lin):
    r, g, b = lin
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def de2000(p, q):
    L1, a1, b1 = p
    L2, a2, b2 = q
    C1, C2 = math.hypot(a1, b1), math.hypot(a2, b2)
    Cm = (C1 + C2) / 2
    G = 0.5 * (1 - math.sqrt(Cm ** 7 / (Cm ** 7 + 25 ** 7)))
    a1p, a2p = (1 + G) * a1, (1 + G) * a2
    C1p, C2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1 = math.degrees(math.atan2(b1, a1p)) % 360 if C1p else 0.0
    h2 = math.degrees(math.atan2(b2, a2p)) % 360 if C2p else 0.0
    dL, dC = L2 - L1, C2p - C1p
    if C1p * C2p == 0:
        dh = 0.0
    else:
        dh = h2 - h1
        if dh > 180: dh -= 360
        elif dh < -180: dh += 360
    dH = 2 * math.sqrt(C1p * C2p) * math.sin(math.radians(dh / 2))
    Lm, Cmp = (L1 + L2) / 2, (C1p + C2p) / 2
    if C1p * C2p == 0:
        hm = h1 + h2
    elif abs(h1 - h2) <= 180:
        hm = (h1 + h2) / 2
    elif h1 + h2 < 360:
        hm = (h1 + h2 + 360) / 2
    else:
        hm = (h1 + h2 - 360) / 2
    T = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-(((hm - 275) / 25) ** 2))
    Rc = 2 * math.sqrt(Cmp ** 7 / (Cmp ** 7 + 25 ** 7))
    SL = 1 + 0.015 * (Lm - 50) ** 2 / math.sqrt(20 + (Lm - 50) ** 2)
    SC = 1 + 0.045 * Cmp
    SH = 1 + 0.015 * Cmp * T
    RT = -math.sin(math.radians(2 * dtheta)) * Rc
    return math.sqrt((dL / SL) ** 2 + (dC / SC) ** 2 + (dH / SH) ** 2 + RT * (dC / SC) * (dH / SH))


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def lab_luminance(lin):
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def cost(pal, m, de_goal, y_goal, name=""):
    labs = [lab(simulate(c, m)) for c in pal]
    total, worst = 0.0, 1e9
    for i in range(16):
        for j in range(i + 1, 16):
            d = de2000(labs[i], labs[j])
            worst = min(worst, d)
            if d < de_goal:
                total += (de_goal - d) ** 2
    for t in TEXT:
        # Readable as shown and as the player sees it (a protanope sees red dark).
        for y in (luminance(pal[t]), lab_luminance(simulate(pal[t], m))):
            if y < y_goal:
                total += 1e4 * (y_goal - y) ** 2
    # Stay near the classic colours where the goals allow, so names still fit.
    if m is None:
        # High contrast and readable: every colour, not only the text, stands
        # out on black (any of them can name a critter on the status row).
        floor = 0.2 if name == "HIGH_CONTRAST" else y_goal
        for k in range(1, 16):
            y = luminance(pal[k])
            if y < floor:
                total += 1e4 * (floor - y) ** 2
    if name == "READABLE":
        # Each bright form stays the lighter of its pair, as "bright" says.
        for k in range(1, 8):
            gap = labs[k + 8][0] - labs[k][0]
            if gap < 8:
                total += (8 - gap) ** 2
    for c, d in zip(pal, DEFAULT):
        if name == "READABLE":
            # Near the classic colours as the eye judges them, so blue stays blue.
            total += 1e-3 * de2000(lab(simulate(c, None)), lab(simulate(d, None))) ** 2
        else:
            total += 1e-5 * sum((x - z) ** 2 for x, z in zip(c, d))
    return total, worst


def search(name, seed, de_goal, y_goal, steps):
    m = MATRICES[name]
    rng = random.Random(seed)
    pal = [list(c) for c in DEFAULT]
    pinned = READABLE_PINNED if name == "READABLE" else {}
    for k, c in pinned.items():
        pal[k] = list(c)
    best, _ = cost(pal, m, de_goal, y_goal, name)
    for step in range(steps):
        scale = 60 * (1 - step / steps) + 4
        k = rng.randrange(1, 16)  # black stays black: it is every background
        if k in pinned:
            continue  # set by hand (light grey is the menus' lit ground too)
        old = pal[k][:]
        pal[k] = [min(255, max(0, int(round(v + rng.gauss(0, scale))))) for v in old]
        c, _ = cost(pal, m, de_goal, y_goal, name)
        if c <= best:
            best = c
        else:
            pal[k] = old
    return pal, cost(pal, m, de_goal, y_goal, name)


def main():
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 1
    names = [a for a in sys.argv[1:] if a in MATRICES] or list(MATRICES)
    for name in names:
        de_goal, y_goal = {"HIGH_CONTRAST": (16.0, 0.30), "READABLE": (12.0, 0.19)}.get(name, (11.5, 0.20))
        pal, (c, worst) = search(name, seed, de_goal, y_goal, 12000)
        print(f"// {name}: least dE {worst:.2f}, cost {c:.4f}")
        print("    " + ", ".join("{%d, %d, %d}" % tuple(p) for p in pal))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
