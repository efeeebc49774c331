#!/usr/bin/env python3
"""Draws the OBM items' figures as SVG files into local_backend/seed/figures/.

Each figure is built from the numbers of its item, so the labels, lengths and points it
shows are the statement's own. Run from the repository root:
    python3 local_backend/tools/obm_figures.py
It rewrites only the files it draws (all named obm-*.svg)."""

import math

from svg_kit import INK, PURPLE
from svg_kit import Svg as Canvas

ACCENT = PURPLE
FILL = "#efe4f4"
SHADE = "#d9c3e6"
BLUE = "#297fc9"


class Svg(Canvas):
    """The kit's canvas with this script's defaults, and the marks of plane geometry."""

    def __init__(self, w, h):
        super().__init__(w, h, text_size=16, dot_r=3.2, widths={"circle": 1.8, "path": 1.8},
                         round_joins=("polyline", "polygon"), plain_background=True)

    def poly(self, pts, fill=FILL, stroke=ACCENT, width=2.5, close=True):
        if close:
            self.polygon(pts, fill, stroke, width)
        else:
            self.polyline(pts, stroke, width, fill=fill)

    def label(self, p, s, away, dist=16, size=16):
        """A point's name, set `dist` pixels from p, away from the point `away`."""
        dx, dy = p[0] - away[0], p[1] - away[1]
        n = math.hypot(dx, dy) or 1
        self.text(p[0] + dx / n * dist, p[1] + dy / n * dist + size * 0.35, s, size=size, italic=True)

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
            self.line(c[0] - perp[0] * s, c[1] - perp[1] * s, c[0] + perp[0] * s, c[1] + perp[1] * s, width=1.5)

    def save(self, name):
        assert name.startswith("obm-") and name.endswith(".svg")
        super().save(name)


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
        s.line(*g(x, 0), *g(x, 5), stroke="#9a9a9a", width=1)
    for y in range(6):
        s.line(*g(0, y), *g(6, y), stroke="#9a9a9a", width=1)
    pts = [g(1, 0), g(6, 2), g(4, 5), g(0, 3)]
    s.poly(pts, fill=SHADE)
    for p in pts:
        s.dot(*p)
    s.line(40, 292, 88, 292, width=1.5)
    s.line(40, 287, 40, 297, width=1.5)
    s.line(88, 287, 88, 297, width=1.5)
    s.text(64, 306, "1 cm", size=13)
    return s


@figure("obm-palitos-grade-2x4.svg")
def _():
    s = Svg(380, 220)
    g = grid_map(50, 180, 70)
    def stick(a, b):
        s.line(*a, *b, stroke="#c8893a", width=6)
        s.dot(*a, fill="#b0302a", r=3.4)
    for y in range(3):
        for x in range(4):
            a, b = g(x, y), g(x + 1, y)
            stick((a[0] + 5, a[1]), (b[0] - 5, b[1]))
    for x in range(5):
        for y in range(2):
            a, b = g(x, y), g(x, y + 1)
            stick((a[0], a[1] - 5), (b[0], b[1] + 5))
    s.text(190, 212, "2 por 4 quadradinhos: 22 palitos", size=14)
    return s


@figure("obm-triangulo-magico-seis-circulos.svg")
def _():
    s = Svg(340, 300)
    A, B, C = (170, 40), (40, 265), (300, 265)
    s.poly([A, B, C], fill="none", stroke=ACCENT, width=2.5)
    for p in [A, B, C, mid(A, B), mid(B, C), mid(C, A)]:
        s.circle(*p, 22, fill="#ffffff", stroke=INK, width=2)
    return s


@figure("obm-retangulo-em-quatro-areas.svg")
def _():
    s = Svg(380, 270)
    x0, y0, w1, w2, h1, h2 = 40, 24, 120, 180, 64, 160
    s.poly([(x0, y0), (x0 + w1 + w2, y0), (x0 + w1 + w2, y0 + h1 + h2), (x0, y0 + h1 + h2)], fill=FILL)
    s.line(x0 + w1, y0, x0 + w1, y0 + h1 + h2, stroke=ACCENT, width=2.5)
    s.line(x0, y0 + h1, x0 + w1 + w2, y0 + h1, stroke=ACCENT, width=2.5)
    s.text(x0 + w1 / 2, y0 + h1 / 2 + 7, "12", size=20)
    s.text(x0 + w1 + w2 / 2, y0 + h1 / 2 + 7, "18", size=20)
    s.text(x0 + w1 / 2, y0 + h1 + h2 / 2 + 7, "30", size=20)
    s.text(x0 + w1 + w2 / 2, y0 + h1 + h2 / 2 + 7, "?", size=24, weight="bold")
    return s


@figure("obm-diagonal-no-quadriculado-6x4.svg")
def _():
    s = Svg(360, 260)
    g = grid_map(30, 230, 50)
    s.poly([g(0, 0), g(6, 0), g(6, 4), g(0, 4)], fill="#ffffff", stroke=INK, width=2)
    for x in range(1, 6):
        s.line(*g(x, 0), *g(x, 4), stroke="#8a8a8a", width=1)
    for y in range(1, 4):
        s.line(*g(0, y), *g(6, y), stroke="#8a8a8a", width=1)
    s.line(*g(0, 0), *g(6, 4), stroke=ACCENT, width=2.5)
    return s


@figure("obm-trapezio-diagonais-10-e-6.svg")
def _():
    s = Svg(380, 250)
    A, B = (40, 210), (340, 210)
    D, C = (110, 60), (290, 60)
    P = intersect(A, C, B, D)
    s.poly([A, B, C, D], fill=FILL)
    s.poly([A, B, P], fill=SHADE, stroke=ACCENT, width=1.5)
    s.line(*A, *C, width=1.8)
    s.line(*B, *D, width=1.8)
    s.dot(*P)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, centroid(A, B, C, D), dist=18)
    s.label(P, "P", (P[0], P[1] + 10), dist=14)
    s.text(190, 234, "10", size=15)
    s.text(200, 50, "6", size=15)
    return s


@figure("obm-triangulo-equilatero-no-quadrado.svg")
def _():
    s = Svg(320, 320)
    A, B, C, D = (50, 280), (270, 280), (270, 60), (50, 60)
    E = (160, 280 - 220 * math.sqrt(3) / 2)
    s.poly([A, B, C, D], fill="none", stroke=INK, width=2)
    s.poly([A, B, E], fill=FILL)
    s.line(*D, *E, width=1.8)
    s.line(*C, *E, width=1.8)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, (160, 170), dist=18)
    s.label(E, "E", (160, 200), dist=14)
    s.angle_arc(D, E, C, r=58, color=ACCENT)
    s.text(128, 76, "?", size=13, fill=ACCENT)
    return s


@figure("obm-mediana-e-ceviana-no-triangulo.svg")
def _():
    s = Svg(380, 280)
    A, B, C = (120, 40), (30, 250), (350, 250)
    D = mid(B, C)
    E = lerp(A, C, 1 / 3)
    P = intersect(A, D, B, E)
    s.poly([A, B, C], fill=FILL)
    s.poly([A, B, P], fill=SHADE, stroke=ACCENT, width=1.5)
    s.line(*A, *D, width=1.8)
    s.line(*B, *E, width=1.8)
    for p in (D, E, P):
        s.dot(*p)
    s.label(A, "A", centroid(A, B, C))
    s.label(B, "B", centroid(A, B, C))
    s.label(C, "C", centroid(A, B, C))
    s.label(D, "D", (D[0], D[1] - 10))
    s.label(E, "E", (E[0] - 10, E[1] + 10))
    s.label(P, "P", (P[0] - 8, P[1] + 12), dist=14)
    s.tick(B, D, 1)
    s.tick(D, C, 1)
    return s


@figure("obm-circulo-no-canto-do-quadrado.svg")
def _():
    s = Svg(330, 330)
    L = 260
    A, B, C, D = (40, 290), (40 + L, 290), (40 + L, 290 - L), (40, 290 - L)
    s.poly([A, B, C, D], fill="none", stroke=INK, width=2)
    s.path(f"M {B[0]} {B[1]} A {L} {L} 0 0 0 {D[0]} {D[1]}", stroke=ACCENT, width=2.2)
    r = L * (3 - 2 * math.sqrt(2))
    O = (C[0] - r, C[1] + r)
    s.circle(*O, r, fill=SHADE, stroke=ACCENT, width=2)
    s.line(*A, *C, stroke="#888888", width=1, dash="4 4")
    s.dot(*A)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, (170, 160), dist=16)
    s.text(170, 312, "6", size=15)
    return s


@figure("obm-tabuleiro-4x4.svg")
def _():
    s = Svg(260, 260)
    g = grid_map(30, 230, 50)
    for i in range(4):
        for j in range(4):
            if (i + j) % 2 == 0:
                s.poly([g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)], fill="#f1eaf5", stroke="none", width=0)
    for k in range(5):
        s.line(*g(k, 0), *g(k, 4), width=2)
        s.line(*g(0, k), *g(4, k), width=2)
    return s


@figure("obm-octogono-com-diagonais.svg")
def _():
    s = Svg(340, 330)
    ang = [0, 41, 92, 131, 178, 226, 271, 318]
    rad = [140, 128, 136, 124, 142, 130, 138, 126]
    V = [(170 + r * math.cos(math.radians(a)), 165 - r * math.sin(math.radians(a))) for a, r in zip(ang, rad)]
    s.poly(V, fill=FILL)
    for i in range(8):
        for j in range(i + 2, 8):
            if (i, j) != (0, 7):
                s.line(*V[i], *V[j], stroke="#555555", width=1.1)
    for v in V:
        s.dot(*v)
    return s


@figure("obm-triangulo-retangulo-cateto-15.svg")
def _():
    s = Svg(340, 220)
    A, B, C = (50, 180), (290, 180), (50, 40)
    s.poly([A, B, C], fill=FILL)
    s.right_angle(A, B, C, s=14)
    s.text(30, 115, "15", size=16, anchor="middle")
    s.text(170, 204, "b", size=16, italic=True)
    s.text(180, 100, "c", size=16, italic=True)
    return s


@figure("obm-quadrado-no-triangulo-retangulo.svg")
def _():
    s = Svg(360, 230)
    k = 48
    O = (40, 190)
    A, B = (O[0], O[1] - 3 * k), (O[0] + 6 * k, O[1])
    s.poly([O, B, A], fill=FILL)
    x = 2 * k
    s.poly([O, (O[0] + x, O[1]), (O[0] + x, O[1] - x), (O[0], O[1] - x)], fill=SHADE, stroke=ACCENT, width=2)
    s.right_angle(O, B, A, s=12)
    s.text(24, O[1] - 1.5 * k + 5, "3", size=16)
    s.text(O[0] + 3 * k, O[1] + 22, "6", size=16)
    return s


@figure("obm-cordas-que-se-cortam.svg")
def _():
    s = Svg(320, 320)
    O, R = (160, 160), 130
    s.circle(*O, R, stroke=INK, width=2)
    def on(deg):
        return (O[0] + R * math.cos(math.radians(deg)), O[1] - R * math.sin(math.radians(deg)))
    A, B = on(200), on(10)
    # C chosen so that the chords cross at P with AP:PB = 4:6
    P = lerp(A, B, 0.4)
    C = on(115)
    u = unit(C, P)
    # D: second intersection of line CP with the circle
    dx, dy = C[0] - O[0], C[1] - O[1]
    t = -2 * (dx * u[0] + dy * u[1])
    D = (C[0] + u[0] * t, C[1] + u[1] * t)
    s.line(*A, *B, stroke=ACCENT, width=2.2)
    s.line(*C, *D, stroke=ACCENT, width=2.2)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.dot(*p)
        s.label(p, n, O, dist=16)
    s.dot(*P)
    s.label(P, "P", (P[0] + 6, P[1] - 14), dist=14)
    s.text(*lerp(mid(A, P), (mid(A, P)[0], mid(A, P)[1] + 20), 1), "4", size=14)
    s.text(mid(P, B)[0], mid(P, B)[1] + 18, "6", size=14)
    s.text(mid(C, P)[0] - 12, mid(C, P)[1], "3", size=14)
    return s


@figure("obm-angulo-entre-bissetrizes.svg")
def _():
    s = Svg(380, 300)
    B, C = (30, 270), (350, 270)
    angB, angC = 62, 48
    tb, tc = math.tan(math.radians(angB)), math.tan(math.radians(angC))
    xa = (C[0] * tc + B[0] * tb) / (tb + tc)
    A = (xa, 270 - (xa - B[0]) * tb)
    s.poly([A, B, C], fill=FILL)
    ia = math.radians(angB / 2)
    ic = math.radians(angC / 2)
    xi = (C[0] * math.tan(ic) + B[0] * math.tan(ia)) / (math.tan(ia) + math.tan(ic))
    I = (xi, 270 - (xi - B[0]) * math.tan(ia))
    s.line(*B, *I, width=1.8)
    s.line(*C, *I, width=1.8)
    s.dot(*I)
    s.label(A, "A", centroid(A, B, C))
    s.label(B, "B", centroid(A, B, C))
    s.label(C, "C", centroid(A, B, C))
    s.label(I, "I", (I[0], I[1] + 10), dist=14)
    s.angle_arc(A, B, C, r=26)
    s.text(A[0], A[1] + 46, "70°", size=13)
    s.angle_arc(I, B, C, r=20, color=ACCENT)
    return s


@figure("obm-paralelogramo-dos-pontos-medios.svg")
def _():
    s = Svg(380, 300)
    A, B, C, D = (40, 220), (250, 270), (340, 90), (120, 40)
    s.poly([A, B, C, D], fill="none", stroke=INK, width=2)
    s.line(*A, *C, stroke="#777777", width=1.2, dash="5 4")
    s.line(*B, *D, stroke="#777777", width=1.2, dash="5 4")
    M, N, P, Q = mid(A, B), mid(B, C), mid(C, D), mid(D, A)
    s.poly([M, N, P, Q], fill=FILL)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, centroid(A, B, C, D), dist=16)
    cen = centroid(A, B, C, D)
    for p, n in ((M, "M"), (N, "N"), (P, "P"), (Q, "Q")):
        s.dot(*p)
        s.label(p, n, cen, dist=15)
    return s


def circumcenter(A, B, C):
    ax, ay = A
    bx, by = B
    cx, cy = C
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return (ux, uy)


def triangle_from_sides(a, b, c, k, origin):
    """B at origin, C to the right at distance a*k, A above with AB = c*k, AC = b*k (screen y down)."""
    x = (a * a + c * c - b * b) / (2 * a)
    y = math.sqrt(c * c - x * x)
    B = origin
    C = (origin[0] + a * k, origin[1])
    A = (origin[0] + x * k, origin[1] - y * k)
    return A, B, C


@figure("obm-bissetriz-e-circunferencia.svg")
def _():
    s = Svg(380, 320)
    A, B, C = triangle_from_sides(10, 9, 6, 26, (60, 170))
    O = circumcenter(A, B, C)
    R = math.dist(O, A)
    s.circle(*O, R, stroke=INK, width=1.6)
    s.poly([A, B, C], fill=FILL)
    D = lerp(B, C, 0.4)
    u = unit(A, D)
    dx, dy = A[0] - O[0], A[1] - O[1]
    t = -2 * (dx * u[0] + dy * u[1])
    M = (A[0] + u[0] * t, A[1] + u[1] * t)
    s.line(*A, *M, stroke=ACCENT, width=1.8)
    s.line(*M, *B, width=1.3, dash="5 4")
    s.line(*M, *C, width=1.3, dash="5 4")
    for p in (D, M):
        s.dot(*p)
    cen = centroid(A, B, C)
    s.label(A, "A", cen)
    s.label(B, "B", cen)
    s.label(C, "C", cen)
    s.label(D, "D", (D[0] + 12, D[1] - 12), dist=14)
    s.label(M, "M", O, dist=16)
    s.text(mid(A, B)[0] - 12, mid(A, B)[1], "6", size=14)
    s.text(mid(A, C)[0] + 10, mid(A, C)[1] - 4, "9", size=14)
    s.text(mid(B, C)[0] + 40, mid(B, C)[1] - 6, "10", size=14)
    return s


@figure("obm-quadrado-com-angulo-de-45.svg")
def _():
    s = Svg(320, 320)
    g = grid_map(40, 290, 25)
    A, B, C, D = g(0, 0), g(10, 0), g(10, 10), g(0, 10)
    E, F = g(10, 5), g(10 / 3, 10)
    s.poly([A, B, C, D], fill="none", stroke=INK, width=2)
    s.poly([A, E, F], fill=FILL)
    s.poly([C, E, F], fill=SHADE, stroke=ACCENT, width=1.5)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, (165, 165), dist=16)
    s.dot(*E)
    s.dot(*F)
    s.label(E, "E", (E[0] - 10, E[1]), dist=14)
    s.label(F, "F", (F[0], F[1] + 10), dist=14)
    s.angle_arc(A, E, F, r=40, color=ACCENT)
    s.text(A[0] + 44, A[1] - 40, "45°", size=13, fill=ACCENT)
    return s


@figure("obm-paralelogramo-e-ponto-medio.svg")
def _():
    s = Svg(400, 240)
    A, B = (30, 200), (270, 200)
    D, C = (120, 40), (360, 40)
    M = mid(C, D)
    P = intersect(B, M, A, C)
    s.poly([A, B, C, D], fill=FILL)
    s.poly([A, P, M, D], fill=SHADE, stroke="none", width=0)
    s.poly([A, B, C, D], fill="none", stroke=ACCENT, width=2.5)
    s.line(*A, *C, width=1.8)
    s.line(*B, *M, width=1.8)
    for p in (M, P):
        s.dot(*p)
    cen = centroid(A, B, C, D)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.label(p, n, cen, dist=16)
    s.label(M, "M", (M[0], M[1] + 10), dist=14)
    s.label(P, "P", (P[0] - 14, P[1] - 4), dist=14)
    s.tick(D, M, 1)
    s.tick(M, C, 1)
    return s


@figure("obm-ponto-interior-com-distancias-3-4-5.svg")
def _():
    s = Svg(340, 310)
    side = math.sqrt(25 + 12 * math.sqrt(3))
    k = 280 / side
    A = (30, 280)
    B = (30 + side * k, 280)
    C = (30 + side * k / 2, 280 - side * k * math.sqrt(3) / 2)
    x = (9 - 16 + side * side) / (2 * side)
    y = math.sqrt(9 - x * x)
    P = (30 + x * k, 280 - y * k)
    s.poly([A, B, C], fill=FILL)
    for V, n in ((A, "3"), (B, "4"), (C, "5")):
        s.line(*P, *V, width=1.8)
        m = mid(P, V)
        s.text(m[0] + 10, m[1] - 4, n, size=14)
    s.dot(*P)
    cen = centroid(A, B, C)
    s.label(A, "A", cen)
    s.label(B, "B", cen)
    s.label(C, "C", cen)
    s.label(P, "P", (P[0] + 4, P[1] + 14), dist=14)
    s.angle_arc(P, A, B, r=18, color=ACCENT)
    return s


@figure("obm-quadrado-unitario-faixa-um-terco.svg")
def _():
    s = Svg(330, 320)
    g = grid_map(50, 280, 240)
    band = [g(0, 0), g(1 / 3, 0), g(1, 2 / 3), g(1, 1), g(2 / 3, 1), g(0, 1 / 3)]
    s.poly([g(0, 0), g(1, 0), g(1, 1), g(0, 1)], fill="#ffffff", stroke=INK, width=2)
    s.poly(band, fill=SHADE, stroke="none", width=0)
    s.line(*g(0, 1 / 3), *g(2 / 3, 1), stroke=ACCENT, width=2)
    s.line(*g(1 / 3, 0), *g(1, 2 / 3), stroke=ACCENT, width=2)
    s.poly([g(0, 0), g(1, 0), g(1, 1), g(0, 1)], fill="none", stroke=INK, width=2)
    for t, lab in ((0, "0"), (1 / 3, "1/3"), (2 / 3, "2/3"), (1, "1")):
        p = g(t, 0)
        s.line(*p, p[0], p[1] + 5, width=1.5)
        s.text(p[0], p[1] + 20, lab, size=13)
        q = g(0, t)
        s.line(*q, q[0] - 5, q[1], width=1.5)
        s.text(q[0] - 9, q[1] + 4, lab, size=13, anchor="end")
    s.text(g(1, 0)[0] + 14, g(1, 0)[1] + 5, "x", size=15, italic=True)
    s.text(g(0, 1)[0], g(0, 1)[1] - 10, "y", size=15, italic=True)
    s.text(*g(0.62, 0.52), "|x − y| &lt; 1/3", size=13)
    return s


@figure("obm-tres-circulos-tangentes-a-reta.svg")
def _():
    s = Svg(400, 230)
    k = 10
    yline = 205
    x9 = 110
    x4 = x9 + 2 * math.sqrt(36) * k
    r3 = 36 / 25
    x3 = x9 + 2 * math.sqrt(9 * r3) * k
    s.line(20, yline, 380, yline, width=2)
    for x, r, lab in ((x9, 9, "9"), (x4, 4, "4"), (x3, r3, "")):
        c = (x, yline - r * k)
        s.circle(*c, r * k, fill=FILL if lab else SHADE, stroke=ACCENT, width=2)
        if lab:
            s.dot(*c, r=2.5)
            s.line(*c, c[0] + r * k * math.cos(math.radians(35)), c[1] - r * k * math.sin(math.radians(35)), width=1.4)
            s.text(c[0] + r * k * 0.42, c[1] - r * k * 0.38, lab, size=14)
    s.text(x3, yline + 20, "?", size=14, fill=ACCENT, weight="bold")
    return s


@figure("obm-triangulo-12-por-8-na-malha.svg")
def _():
    s = Svg(370, 270)
    g = grid_map(40, 235, 25)
    for x in range(13):
        s.line(*g(x, 0), *g(x, 8), stroke="#bbbbbb", width=0.8)
    for y in range(9):
        s.line(*g(0, y), *g(12, y), stroke="#bbbbbb", width=0.8)
    s.poly([g(0, 0), g(12, 0), g(0, 8)], fill=FILL, stroke=ACCENT, width=2.2)
    s.line(*g(0, 0), *g(12.6, 0), width=1.5)
    s.line(*g(0, 0), *g(0, 8.6), width=1.5)
    s.text(g(0, 0)[0] - 8, g(0, 0)[1] + 16, "(0, 0)", size=12)
    s.text(g(12, 0)[0], g(12, 0)[1] + 18, "(12, 0)", size=12)
    s.text(g(0, 8)[0] + 30, g(0, 8)[1] - 2, "(0, 8)", size=12)
    for p in (g(0, 0), g(12, 0), g(0, 8)):
        s.dot(*p)
    return s


@figure("obm-quadrilatero-inscrito-7-24-20-15.svg")
def _():
    s = Svg(340, 340)
    O, R = (170, 170), 140
    s.circle(*O, R, stroke=INK, width=1.6)
    A = (O[0] - R, O[1])
    C = (O[0] + R, O[1])
    # B below with AB = 7, BC = 24; D above with AD = 15, DC = 20 (AC = 25)
    def foot(p, q):
        x = (p * p - q * q + 625) / 50
        return x, math.sqrt(p * p - x * x)
    bx, by = foot(7, 24)
    dx, dy = foot(15, 20)
    k = 2 * R / 25
    B = (A[0] + bx * k, O[1] + by * k)
    D = (A[0] + dx * k, O[1] - dy * k)
    s.poly([A, B, C, D], fill=FILL)
    cen = O
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.dot(*p)
        s.label(p, n, cen, dist=16)
    for p, q, n in ((A, B, "7"), (B, C, "24"), (C, D, "20"), (D, A, "15")):
        m = mid(p, q)
        u = unit(O, m)
        s.text(m[0] - u[0] * 14, m[1] - u[1] * 14 + 5, n, size=14)
    return s


@figure("obm-cubo-e-plano-dos-vizinhos.svg")
def _():
    s = Svg(330, 320)
    a = 170
    ox, oy = 60, 280
    dx, dy = 80, -60
    def P(x, y, z):
        return (ox + x * a + y * dx, oy - z * a + y * dy)
    A = P(0, 0, 0)
    B = P(1, 0, 0)
    D = P(0, 1, 0)
    E = P(0, 0, 1)
    verts = {(x, y, z): P(x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)}
    hidden = {(0, 1, 0)}
    for p in verts:
        for q in verts:
            if p < q and sum(abs(i - j) for i, j in zip(p, q)) == 1:
                dash = "5 4" if (p in hidden or q in hidden) else None
                s.line(*verts[p], *verts[q], width=1.8, dash=dash)
    s.poly([B, D, E], fill="#d9c3e6", stroke=ACCENT, width=2)
    s.add('<polygon fill="#d9c3e6" fill-opacity="0.6" stroke="none" points="' + " ".join(f"{x:.1f},{y:.1f}" for x, y in (B, D, E)) + '"/>')
    for p, n, off in ((A, "A", (-14, 16)), (B, "B", (12, 16)), (D, "D", (-14, -6)), (E, "E", (-14, -4))):
        s.dot(*p)
        s.text(p[0] + off[0], p[1] + off[1], n, size=16, italic=True)
    s.text(mid(A, B)[0], mid(A, B)[1] + 20, "6", size=14)
    return s


@figure("obm-malha-6x6-com-diagonal.svg")
def _():
    s = Svg(300, 300)
    g = grid_map(40, 260, 36)
    for k in range(7):
        s.line(*g(k, 0), *g(k, 6), stroke="#999999", width=1)
        s.line(*g(0, k), *g(6, k), stroke="#999999", width=1)
    s.line(*g(0, 0), *g(6, 6), stroke=ACCENT, width=2, dash="6 4")
    path = [(0, 0), (2, 0), (2, 1), (3, 1), (3, 3), (5, 3), (5, 4), (6, 4), (6, 6)]
    s.poly([g(*p) for p in path], fill="none", stroke=BLUE, width=3, close=False)
    s.dot(*g(0, 0))
    s.dot(*g(6, 6))
    s.text(g(0, 0)[0] - 4, g(0, 0)[1] + 18, "(0, 0)", size=12)
    s.text(g(6, 6)[0] - 4, g(6, 6)[1] - 10, "(6, 6)", size=12)
    return s


@figure("obm-tres-cevianas-razao-1-para-3.svg")
def _():
    s = Svg(380, 320)
    A, B, C = (60, 285), (340, 285), (150, 35)
    D = lerp(B, C, 0.25)
    E = lerp(C, A, 0.25)
    F = lerp(A, B, 0.25)
    X = intersect(A, D, B, E)
    Y = intersect(B, E, C, F)
    Z = intersect(C, F, A, D)
    s.poly([A, B, C], fill=FILL)
    s.poly([X, Y, Z], fill=SHADE, stroke=ACCENT, width=1.5)
    s.line(*A, *D, width=1.6)
    s.line(*B, *E, width=1.6)
    s.line(*C, *F, width=1.6)
    cen = centroid(A, B, C)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D"), (E, "E"), (F, "F")):
        s.label(p, n, cen, dist=15)
    for p in (D, E, F):
        s.dot(*p)
    return s


def on_circle(O, R, deg):
    return (O[0] + R * math.cos(math.radians(deg)), O[1] - R * math.sin(math.radians(deg)))


def foot_on_line(P, A, B):
    ax, ay = A
    bx, by = B
    t = ((P[0] - ax) * (bx - ax) + (P[1] - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)
    return (ax + t * (bx - ax), ay + t * (by - ay))


@figure("obm-diagonais-perpendiculares-no-inscrito.svg")
def _():
    s = Svg(360, 360)
    O, R = (180, 180), 150
    s.circle(*O, R, stroke=INK, width=1.5)
    # chords AC and BD perpendicular: AC horizontal at height h, BD vertical at abscissa k
    h, k = 40, -35
    def x_at(y):
        return math.sqrt(R * R - y * y)
    A = (O[0] - x_at(h), O[1] - h)
    C = (O[0] + x_at(h), O[1] - h)
    B = (O[0] + k, O[1] + x_at(k))
    D = (O[0] + k, O[1] - x_at(k))
    P = (O[0] + k, O[1] - h)
    s.poly([A, B, C, D], fill=FILL)
    s.line(*A, *C, width=1.6)
    s.line(*B, *D, width=1.6)
    H = foot_on_line(P, A, B)
    M = intersect(P, H, C, D)
    s.line(*H, *M, stroke=BLUE, width=1.8)
    s.right_angle(P, C, D, s=10)
    s.right_angle(H, B, P, s=9)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.dot(*p)
        s.label(p, n, O, dist=16)
    for p, n, away in ((P, "P", (P[0] + 10, P[1] + 12)), (H, "H", (H[0] + 10, H[1] - 10)), (M, "M", (M[0] - 10, M[1] + 10))):
        s.dot(*p)
        s.label(p, n, away, dist=14)
    return s


@figure("obm-tabuleiro-10x10-e-peca-1x4.svg")
def _():
    s = Svg(400, 300)
    g = grid_map(20, 270, 25)
    for k in range(11):
        s.line(*g(k, 0), *g(k, 10), width=1.2)
        s.line(*g(0, k), *g(10, k), width=1.2)
    h = grid_map(285, 150, 25)
    s.poly([h(0, 0), h(4, 0), h(4, 1), h(0, 1)], fill=SHADE, stroke=ACCENT, width=2)
    for k in range(1, 4):
        s.line(*h(k, 0), *h(k, 1), stroke=ACCENT, width=1)
    s.text(335, 180, "peça 1 × 4", size=13)
    return s


@figure("obm-incentro-e-ponto-medio-do-arco.svg")
def _():
    s = Svg(360, 380)
    O, R = (180, 190), 150
    A, B, C = on_circle(O, R, 112), on_circle(O, R, 212), on_circle(O, R, 328)
    a, b, c = math.dist(B, C), math.dist(C, A), math.dist(A, B)
    I = ((a * A[0] + b * B[0] + c * C[0]) / (a + b + c), (a * A[1] + b * B[1] + c * C[1]) / (a + b + c))
    u = unit(A, I)
    dx, dy = A[0] - O[0], A[1] - O[1]
    t = -2 * (dx * u[0] + dy * u[1])
    M = (A[0] + u[0] * t, A[1] + u[1] * t)
    s.circle(*O, R, stroke=INK, width=1.5)
    s.poly([A, B, C], fill=FILL)
    s.line(*A, *M, stroke=ACCENT, width=1.8)
    s.line(*B, *I, stroke="#666666", width=1.2, dash="4 3")
    s.line(*C, *I, stroke="#666666", width=1.2, dash="4 3")
    s.line(*M, *B, stroke=BLUE, width=1.6)
    s.line(*M, *C, stroke=BLUE, width=1.6)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (M, "M")):
        s.dot(*p)
        s.label(p, n, O, dist=16)
    s.dot(*I)
    s.label(I, "I", (I[0] + 12, I[1]), dist=14)
    return s


@figure("obm-formiga-nos-vertices-do-quadrado.svg")
def _():
    s = Svg(300, 280)
    A, B, C, D = (60, 230), (240, 230), (240, 50), (60, 50)
    s.poly([A, B, C, D], fill="none", stroke=ACCENT, width=3)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (D, "D")):
        s.circle(*p, 14, fill="#ffffff", stroke=INK, width=2)
        s.text(p[0], p[1] + 6, n, size=16, italic=True)
    s.text(150, 250, "1/2", size=12)
    s.text(150, 42, "1/2", size=12)
    s.text(34, 144, "1/2", size=12)
    s.text(266, 144, "1/2", size=12)
    s.text(150, 272, "de cada vértice, cada vizinho com probabilidade 1/2", size=11)
    return s


@figure("obm-reta-de-simson.svg")
def _():
    s = Svg(400, 370)
    O, R = (215, 190), 140
    A, B, C = on_circle(O, R, 120), on_circle(O, R, 190), on_circle(O, R, 305)
    P = on_circle(O, R, 245)
    D = foot_on_line(P, B, C)
    E = foot_on_line(P, C, A)
    F = foot_on_line(P, A, B)
    s.circle(*O, R, stroke=INK, width=1.5)
    s.poly([A, B, C], fill=FILL)
    for X, Y, Z in ((B, C, D), (C, A, E), (A, B, F)):
        s.line(*X, *Z, stroke="#666666", width=1.2, dash="4 3")
        s.line(*Y, *Z, stroke="#666666", width=1.2, dash="4 3")
    for Z in (D, E, F):
        s.line(*P, *Z, width=1.4)
    ext = lambda p, q, t: (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
    far = max(((D, E), (D, F), (E, F)), key=lambda pq: math.dist(*pq))
    s.line(*ext(far[0], far[1], -0.15), *ext(far[0], far[1], 1.15), stroke=BLUE, width=2)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (P, "P")):
        s.dot(*p)
        s.label(p, n, O, dist=16)
    for p, n, away in ((D, "D", P), (E, "E", P), (F, "F", P)):
        s.dot(*p)
        s.label(p, n, away, dist=14)
    return s


@figure("obm-tabuleiro-8x8-sem-uma-casa-com-triminos.svg")
def _():
    s = Svg(300, 300)
    g = grid_map(30, 270, 30)
    hole = (5, 6)
    s.poly([g(hole[0], hole[1]), g(hole[0] + 1, hole[1]), g(hole[0] + 1, hole[1] + 1), g(hole[0], hole[1] + 1)], fill="#555555", stroke="none", width=0)
    for k in range(9):
        s.line(*g(k, 0), *g(k, 8), stroke="#888888", width=1.1)
        s.line(*g(0, k), *g(8, k), stroke="#888888", width=1.1)
    s.poly([g(0, 0), g(8, 0), g(8, 8), g(0, 8)], fill="none", stroke=INK, width=2)
    def L(cells, color):
        for (x, y) in cells:
            s.poly([g(x, y), g(x + 1, y), g(x + 1, y + 1), g(x, y + 1)], fill=color, stroke=ACCENT, width=1.5)
    L([(0, 0), (1, 0), (0, 1)], SHADE)
    L([(6, 0), (7, 0), (7, 1)], SHADE)
    return s


@figure("obm-ponto-no-arco-do-equilatero.svg")
def _():
    s = Svg(340, 350)
    O, R = (170, 180), 140
    A, B, C = on_circle(O, R, 90), on_circle(O, R, 210), on_circle(O, R, 330)
    P = on_circle(O, R, 248)
    s.circle(*O, R, stroke=INK, width=1.5)
    s.poly([A, B, C], fill=FILL)
    for V in (A, B, C):
        s.line(*P, *V, stroke=BLUE, width=1.8)
    for p, n in ((A, "A"), (B, "B"), (C, "C"), (P, "P")):
        s.dot(*p)
        s.label(p, n, O, dist=16)
    return s


@figure("obm-faixa-2x6-com-pecas.svg")
def _():
    s = Svg(360, 150)
    g = grid_map(30, 120, 50)
    pieces = [[(0, 0), (0, 1)], [(1, 0), (2, 0)], [(1, 1), (2, 1)], [(3, 0), (4, 0), (3, 1), (4, 1)], [(5, 0), (5, 1)]]
    for cells in pieces:
        xs = [c[0] for c in cells]
        ys = [c[1] for c in cells]
        x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
        pad = 4
        a, b = g(x0, y0), g(x1, y1)
        s.poly([(a[0] + pad, a[1] - pad), (b[0] - pad, a[1] - pad), (b[0] - pad, b[1] + pad), (a[0] + pad, b[1] + pad)], fill=SHADE if len(cells) == 4 else FILL, stroke=ACCENT, width=2)
    s.poly([g(0, 0), g(6, 0), g(6, 2), g(0, 2)], fill="none", stroke=INK, width=1.5)
    return s


@figure("obm-pontos-no-quadrado-e-no-triangulo.svg")
def _():
    s = Svg(420, 230)
    q = [(30, 200), (200, 200), (200, 30), (30, 30)]
    s.poly(q, fill=FILL)
    for p in [(60, 70), (150, 55), (110, 130), (175, 170), (45, 180)]:
        s.dot(*p)
    s.text(115, 222, "lado 1", size=13)
    T = [(230, 200), (400, 200), (315, 200 - 170 * math.sqrt(3) / 2)]
    s.poly(T, fill=FILL)
    pts = [(300, 90), (330, 110), (280, 150), (350, 170), (260, 185), (315, 140), (370, 190), (300, 190), (335, 70), (290, 120)]
    for p in pts:
        s.dot(*p)
    s.text(315, 222, "lado 1", size=13)
    return s


@figure("obm-circunferencia-de-raio-5-e-retas-3x-4y.svg")
def _():
    s = Svg(380, 380)
    k = 24
    g = grid_map(190, 190, k)
    s.line(*g(-7.5, 0), *g(7.5, 0), width=1.5)
    s.line(*g(0, -7.5), *g(0, 7.5), width=1.5)
    s.path(f"M {g(7.5, 0)[0]} {g(7.5, 0)[1]} l -9 -4 v 8 z", fill=INK, stroke=INK, width=1)
    s.path(f"M {g(0, 7.5)[0]} {g(0, 7.5)[1]} l -4 9 h 8 z", fill=INK, stroke=INK, width=1)
    for t in (-5, 5):
        p = g(t, 0)
        s.line(p[0], p[1] - 4, p[0], p[1] + 4, width=1.5)
        s.text(p[0] + 8, p[1] + 16, str(t).replace("-", "−"), size=12)
        q = g(0, t)
        s.line(q[0] - 4, q[1], q[0] + 4, q[1], width=1.5)
        s.text(q[0] - 8, q[1] + 4, str(t).replace("-", "−"), size=12, anchor="end")
    s.circle(*g(0, 0), 5 * k, stroke=ACCENT, width=2.2)
    for c, col, dash in ((0, BLUE, None), (15, BLUE, None), (25, INK, "6 4"), (-25, INK, "6 4")):
        # 3x + 4y = c from x = -7 to 7
        x1, x2 = -7.2, 7.2
        p1, p2 = g(x1, (c - 3 * x1) / 4), g(x2, (c - 3 * x2) / 4)
        s.line(*p1, *p2, stroke=col, width=1.8, dash=dash)
    s.text(*g(-6.9, 5.9), "3x + 4y = 15", size=12, anchor="start", fill=BLUE)
    s.text(*g(2.6, 6.4), "3x + 4y = 25", size=12, anchor="start")
    s.text(*g(-3.6, 3.8), "3x + 4y = 0", size=12, anchor="end", fill=BLUE)
    s.text(*g(-7.3, -3.9), "3x + 4y = −25", size=12, anchor="start")
    s.text(g(7.5, 0)[0] - 4, g(7.5, 0)[1] + 18, "x", size=14, italic=True)
    s.text(g(0, 7.5)[0] + 12, g(0, 7.5)[1] + 6, "y", size=14, italic=True)
    return s


@figure("obm-pentagono-e-estrela.svg")
def _():
    s = Svg(340, 330)
    O = (170, 178)
    r = 55
    V = [on_circle(O, r, 90 + 72 * i) for i in range(5)]
    tips = []
    for i in range(5):
        a, b = V[i], V[(i + 1) % 5]
        c, d = V[(i + 2) % 5], V[(i + 3) % 5]
        # sides a-b and d-c extended meet beyond the side b-c
        tips.append(intersect(a, b, d, c))
    star = []
    for i in range(5):
        star += [V[(i + 1) % 5], tips[i]]
    s.poly(star, fill=FILL, stroke=ACCENT, width=2)
    s.poly(V, fill=SHADE, stroke=INK, width=2)
    for i in range(5):
        t = tips[i]
        s.angle_arc(t, V[(i + 1) % 5], V[(i + 2) % 5], r=20, color=INK)
    return s


@figure("obm-duas-circunferencias-e-reta-por-a.svg")
def _():
    s = Svg(420, 300)
    O1, r1 = (150, 150), 100
    O2, r2 = (280, 150), 80
    d = math.dist(O1, O2)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r1 * r1 - a * a)
    M = (O1[0] + a, O1[1])
    A = (M[0], M[1] - h)
    B = (M[0], M[1] + h)
    s.circle(*O1, r1, stroke=INK, width=1.6)
    s.circle(*O2, r2, stroke=INK, width=1.6)
    u = (math.cos(math.radians(-12)), math.sin(math.radians(-12)))
    def second(O, r):
        dx, dy = A[0] - O[0], A[1] - O[1]
        t = -2 * (dx * u[0] + dy * u[1])
        return (A[0] + u[0] * t, A[1] + u[1] * t)
    P = second(O1, r1)
    Q = second(O2, r2)
    s.line(*lerp(P, Q, -0.08), *lerp(P, Q, 1.08), stroke=BLUE, width=1.8)
    s.poly([P, B, Q], fill=FILL, stroke=ACCENT, width=1.8)
    for p, n, away in ((A, "A", (A[0], A[1] + 20)), (B, "B", (B[0], B[1] - 20)), (P, "P", O1), (Q, "Q", O2)):
        s.dot(*p)
        s.label(p, n, away, dist=15)
    s.angle_arc(B, P, Q, r=22, color=ACCENT)
    return s


@figure("obm-tabuleiro-8x8-sem-cantos-opostos.svg")
def _():
    s = Svg(300, 300)
    g = grid_map(30, 270, 30)
    for i in range(8):
        for j in range(8):
            if (i, j) in ((0, 0), (7, 7)):
                continue
            col = "#5b3f6b" if (i + j) % 2 == 0 else "#f3edf7"
            s.poly([g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)], fill=col, stroke="#444444", width=1)
    for (i, j) in ((0, 0), (7, 7)):
        s.poly([g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)], fill="#ffffff", stroke="#bbbbbb", width=1, close=True)
        a, b = g(i, j), g(i + 1, j + 1)
        s.line(*a, *b, stroke="#bbbbbb", width=1.2)
        s.line(a[0], b[1], b[0], a[1], stroke="#bbbbbb", width=1.2)
    return s


if __name__ == "__main__":
    import sys
    wanted = sys.argv[1:] or list(FIGURES)
    for name in wanted:
        s = FIGURES[name]()
        s.save(name)
        print(name)
