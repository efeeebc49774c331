#!/usr/bin/env python3
"""Draws the OBM items' figures as SVG files into local_backend/seed/figures/.

Each figure is built from the numbers of its item, so the labels, lengths and points it
shows are the statement's own. Run from the repository root:
    python3 local_backend/tools/obm_figures.py
It rewrites only the files it draws (all named obm-*.svg)."""

import math
import os

INK = "#1a1a1a"
ACCENT = "#8b45a3"
FILL = "#efe4f4"
SHADE = "#d9c3e6"
BLUE = "#297fc9"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "seed", "figures")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts = []

    def add(self, s):
        self.parts.append(s)

    def line(self, a, b, width=2, color=INK, dash=None):
        d = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{b[0]:.1f}" y2="{b[1]:.1f}" stroke="{color}" stroke-width="{width}"{d}/>')

    def poly(self, pts, fill=FILL, stroke=ACCENT, width=2.5, close=True):
        p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
        tag = "polygon" if close else "polyline"
        self.add(f'<{tag} fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" points="{p}"/>')

    def circle(self, c, r, fill="none", stroke=INK, width=1.8, dash=None):
        d = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<circle cx="{c[0]:.1f}" cy="{c[1]:.1f}" r="{r:.1f}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"{d}/>')

    def dot(self, c, r=3.2, color=INK):
        self.add(f'<circle cx="{c[0]:.1f}" cy="{c[1]:.1f}" r="{r}" fill="{color}"/>')

    def text(self, c, s, size=16, anchor="middle", italic=False, color=INK, bold=False):
        st = ' font-style="italic"' if italic else ""
        b = ' font-weight="bold"' if bold else ""
        self.add(f'<text x="{c[0]:.1f}" y="{c[1]:.1f}" font-size="{size}" text-anchor="{anchor}" fill="{color}"{st}{b}>{s}</text>')

    def path(self, d, fill="none", stroke=INK, width=1.8, dash=None):
        ds = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"{ds}/>')

    def label(self, p, s, away, dist=16, size=16):
        """A point's name, set `dist` pixels from p, away from the point `away`."""
        dx, dy = p[0] - away[0], p[1] - away[1]
        n = math.hypot(dx, dy) or 1
        self.text((p[0] + dx / n * dist, p[1] + dy / n * dist + size * 0.35), s, size=size, italic=True)

    def right_angle(self, v, a, b, s=11):
        ua = unit(v, a)
        ub = unit(v, b)
        p1 = (v[0] + ua[0] * s, v[1] + ua[1] * s)
        p2 = (p1[0] + ub[0] * s, p1[1] + ub[1] * s)
        p3 = (v[0] + ub[0] * s, v[1] + ub[1] * s)
        self.poly([p1, p2, p3], fill="none", stroke=INK, width=1.4, close=False)

    def angle_arc(self, v, a, b, r=22, color=INK):
        a1 = math.atan2(a[1] - v[1], a[0] - v[0])
        a2 = math.atan2(b[1] - v[1], b[0] - v[0])
        d = (a2 - a1) % (2 * math.pi)
        sweep = 1
        if d > math.pi:
            d = 2 * math.pi - d
            sweep = 0
        p1 = (v[0] + r * math.cos(a1), v[1] + r * math.sin(a1))
        p2 = (v[0] + r * math.cos(a2), v[1] + r * math.sin(a2))
        self.path(f"M {p1[0]:.1f} {p1[1]:.1f} A {r} {r} 0 0 {sweep} {p2[0]:.1f} {p2[1]:.1f}", stroke=color, width=1.5)

    def tick(self, a, b, n=1, s=6):
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        u = unit(a, b)
        perp = (-u[1], u[0])
        for i in range(n):
            off = (i - (n - 1) / 2) * 5
            c = (m[0] + u[0] * off, m[1] + u[1] * off)
            self.line((c[0] - perp[0] * s, c[1] - perp[1] * s), (c[0] + perp[0] * s, c[1] + perp[1] * s), width=1.5)

    def save(self, name):
        assert name.startswith("obm-") and name.endswith(".svg")
        body = "\n".join(self.parts)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}" '
               f'font-family="DejaVu Sans, Arial, sans-serif">\n<rect width="{self.w}" height="{self.h}" fill="#ffffff"/>\n{body}\n</svg>\n')
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(svg)


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy) or 1
    return (dx / n, dy / n)


def mid(a, b):
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def centroid(*pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def grid_map(x0, y0, step):
    """Grid coordinates (x to the right, y up) to pixels."""
    return lambda x, y: (x0 + x * step, y0 - y * step)


def intersect(p1, p2, p3, p4):
    x1, y1 = p1
    x2, y2 = p2
    x3, y3 = p3
    x4, y4 = p4
    d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
    return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))


FIGURES = {}


def figure(name):
    def wrap(f):
        FIGURES[name] = f
        return f
    return wrap


@figure("obm-quadrilatero-na-malha-6x5.svg")
def _():
    s = Svg(360, 310)
    g = grid_map(40, 270, 48)
    for x in range(7):
        s.line(g(x, 0), g(x, 5), width=1, color="#9a9a9a")
    for y in range(6):
        s.line(g(0, y), g(6, y), width=1, color="#9a9a9a")
    pts = [g(1, 0), g(6, 2), g(4, 5), g(0, 3)]
    s.poly(pts, fill=SHADE)
    for p in pts:
        s.dot(p)
    s.line((40, 292), (88, 292), width=1.5)
    s.line((40, 287), (40, 297), width=1.5)
    s.line((88, 287), (88, 297), width=1.5)
    s.text((64, 306), "1 cm", size=13)
    return s


@figure("obm-palitos-grade-2x4.svg")
def _():
    s = Svg(380, 220)
    g = grid_map(50, 180, 70)
    def stick(a, b):
        s.line(a, b, width=6, color="#c8893a")
        s.dot(a, r=3.4, color="#b0302a")
    for y in range(3):
        for x in range(4):
            a, b = g(x, y), g(x + 1, y)
            stick((a[0] + 5, a[1]), (b[0] - 5, b[1]))
    for x in range(5):
        for y in range(2):
            a, b = g(x, y), g(x, y + 1)
            stick((a[0], a[1] - 5), (b[0], b[1] + 5))
    s.text((190, 212), "2 por 4 quadradinhos: 22 palitos", size=14)
    return s


@figure("obm-triangulo-magico-seis-circulos.svg")
def _():
    s = Svg(340, 300)
    A, B, C = (170, 40), (40, 265), (300, 265)
    s.poly([A, B, C], fill="none", stroke=ACCENT, width=2.5)
    for p in [A, B, C, mid(A, B), mid(B, C), mid(C, A)]:
        s.circle(p, 22, fill="#ffffff", stroke=INK, width=2)
    return s


@figure("obm-retangulo-em-quatro-areas.svg")
def _():
    s = Svg(380, 270)
    x0, y0, w1, w2, h1, h2 = 40, 24, 120, 180, 64, 160
    s.poly([(x0, y0), (x0 + w1 + w2, y0), (x0 + w1 + w2, y0 + h1 + h2), (x0, y0 + h1 + h2)], fill=FILL)
    s.line((x0 + w1, y0), (x0 + w1, y0 + h1 + h2), width=2.5, color=ACCENT)
    s.line((x0, y0 + h1), (x0 + w1 + w2, y0 + h1), width=2.5, color=ACCENT)
    s.text((x0 + w1 / 2, y0 + h1 / 2 + 7), "12", size=20)
    s.text((x0 + w1 + w2 / 2, y0 + h1 / 2 + 7), "18", size=20)
    s.text((x0 + w1 / 2, y0 + h1 + h2 / 2 + 7), "30", size=20)
    s.text((x0 + w1 + w2 / 2, y0 + h1 + h2 / 2 + 7), "?", size=24, bold=True)
    return s


@figure("obm-diagonal-no-quadriculado-6x4.svg")
def _():
    s = Svg(360, 260)
    g = grid_map(30, 230, 50)
    s.poly([g(0, 0), g(6, 0), g(6, 4), g(0, 4)], fill="#ffffff", stroke=INK, width=2)
    for x in range(1, 6):
        s.line(g(x, 0), g(x, 4), width=1, color="#8a8a8a")
    for y in range(1, 4):
        s.line(g(0, y), g(6, y), width=1, color="#8a8a8a")
    s.line(g(0, 0), g(6, 4), width=2.5, color=ACCENT)
    return s


if __name__ == "__main__":
    import sys
    wanted = sys.argv[1:] or list(FIGURES)
    for name in wanted:
        s = FIGURES[name]()
        s.save(name)
        print(name)
