#!/usr/bin/env python3
"""Draws the figures of the OBF and OBI items (seed/question_bank/olympiads/obf.txt and
obi.txt) from the data their statements give, as SVG files in seed/figures/. The files
are kept in the repository; run this again after changing an item's data:

    python3 local_backend/tools/obf_obi_figures.py            # every figure
    python3 local_backend/tools/obf_obi_figures.py obf-foo    # only the named ones
"""

import math
import sys

from svg_kit import BLUE, INK, PURPLE, fmt
from svg_kit import Svg as Canvas

GRID, ACCENT, SECOND, WATER, OIL = "#dddddd", PURPLE, BLUE, "#cfe3f5", "#f3dd8a"


class Svg(Canvas):
    """The kit's canvas with this script's defaults, and the circuit parts its figures use."""

    def __init__(self, width, height):
        super().__init__(width, height, suffix=".svg", text_size=14, dot_r=3.5, widths={"polygon": 2, "ellipse": 1.5},
                         arrow_head=10, arrow_edge=1, radius_spec="", accent=ACCENT)

    # Circuit parts between two points on one horizontal or vertical wire.
    def resistor(self, x1, y1, x2, y2, label, label_side=1, zig=6):
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        nx, ny = -uy, ux
        body = min(60.0, length * 0.6)
        a = (length - body) / 2
        sx, sy = x1 + ux * a, y1 + uy * a
        self.line(x1, y1, sx, sy)
        pts = [(sx, sy)]
        for i in range(1, zig * 2):
            t = a + body * i / (zig * 2)
            s = 9 if i % 2 else -9
            pts.append((x1 + ux * t + nx * s, y1 + uy * t + ny * s))
        ex, ey = x1 + ux * (a + body), y1 + uy * (a + body)
        pts.append((ex, ey))
        self.polyline(pts, ACCENT, 2.5)
        self.line(ex, ey, x2, y2)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        if abs(uy) < 0.5:   # horizontal
            self.text(mx, my - 16 if label_side > 0 else my + 28, label)
        else:
            self.text(mx + 16 if label_side > 0 else mx - 16, my + 5, label, anchor="start" if label_side > 0 else "end")

    def battery(self, x1, y1, x2, y2, label, label_side=1):
        """A cell whose positive (long) plate faces (x2, y2)."""
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        nx, ny = -uy, ux
        m = length / 2
        neg = (x1 + ux * (m - 6), y1 + uy * (m - 6))
        pos = (x1 + ux * (m + 6), y1 + uy * (m + 6))
        self.line(x1, y1, *neg)
        self.line(*pos, x2, y2)
        self.line(neg[0] - nx * 10, neg[1] - ny * 10, neg[0] + nx * 10, neg[1] + ny * 10, INK, 6)
        self.line(pos[0] - nx * 22, pos[1] - ny * 22, pos[0] + nx * 22, pos[1] + ny * 22, INK, 3)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        if abs(uy) < 0.5:
            self.text(pos[0] + ux * 10, pos[1] - 26, "+", 15)
            self.text(mx, my + 42 if label_side > 0 else my - 30, label)
        else:
            self.text(pos[0] + (28 if label_side > 0 else -28), pos[1] + uy * 4 + 5, "+", 15)
            self.text(mx - 30 if label_side > 0 else mx + 30, my + 5, label, anchor="end" if label_side > 0 else "start")

    def capacitor(self, x1, y1, x2, y2, label, label_side=1):
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        nx, ny = -uy, ux
        m = length / 2
        a = (x1 + ux * (m - 6), y1 + uy * (m - 6))
        b = (x1 + ux * (m + 6), y1 + uy * (m + 6))
        self.line(x1, y1, *a)
        self.line(*b, x2, y2)
        for p in (a, b):
            self.line(p[0] - nx * 16, p[1] - ny * 16, p[0] + nx * 16, p[1] + ny * 16, ACCENT, 3)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        if abs(uy) < 0.5:
            self.text(mx, my - 24 if label_side > 0 else my + 36, label)
        else:
            self.text(mx + 24 if label_side > 0 else mx - 24, my + 5, label, anchor="start" if label_side > 0 else "end")

    def meter(self, x, y, letter, r=13):
        self.circle(x, y, r, "#ffffff")
        self.text(x, y + 5, letter, 15, weight="bold")


class Graph:
    """Axes with a scale: data coordinates mapped onto a box of the page."""

    def __init__(self, svg, box, xr, yr, xticks, yticks, xlabel, ylabel, grid=True, ymin_label=True):
        self.svg, (self.x0, self.y0, self.x1, self.y1) = svg, box  # left, bottom, right, top
        self.xr, self.yr = xr, yr
        s = svg
        s.arrow(self.x0, self.y0, self.x1 + 18, self.y0, INK, 2)
        s.arrow(self.x0, self.y0, self.x0, self.y1 - 18, INK, 2)
        for t in xticks:
            X = self.X(t)
            s.line(X, self.y0, X, self.y0 + 5)
            s.text(X, self.y0 + 21, fmt(t), 13)
            if grid and t != xr[0]:
                s.line(X, self.y0, X, self.y1, GRID, 1)
        for t in yticks:
            Y = self.Y(t)
            s.line(self.x0 - 5, Y, self.x0, Y)
            if t != yr[0] or ymin_label:
                s.text(self.x0 - 9, Y + 5, fmt(t), 13, "end")
            if grid and t != yr[0]:
                s.line(self.x0, Y, self.x1, Y, GRID, 1)
        s.text(self.x1 + 14, self.y0 + 38, xlabel, 14, "end")
        s.text(self.x0 + 8, self.y1 - 22, ylabel, 14, "start")

    def X(self, v):
        return self.x0 + (v - self.xr[0]) / (self.xr[1] - self.xr[0]) * (self.x1 - self.x0)

    def Y(self, v):
        return self.y0 - (v - self.yr[0]) / (self.yr[1] - self.yr[0]) * (self.y0 - self.y1)

    def P(self, x, y):
        return (self.X(x), self.Y(y))

    def curve(self, points, stroke=ACCENT, width=2.5, dash=None):
        self.svg.polyline([self.P(x, y) for x, y in points], stroke, width, dash=dash)


FIGURES = {}


def figure(fn):
    FIGURES[fn.__name__.replace("_", "-")] = fn
    return fn


def incline(s, x0, y0, length, deg, fill="#f4f4f4"):
    """A ramp rising to the left from its right foot (x0, y0); returns its top corner."""
    a = math.radians(deg)
    top = (x0 - length * math.cos(a), y0 - length * math.sin(a))
    s.polygon([(x0, y0), (top[0], y0), top], fill)
    return top


def block_on_slope(s, cx, cy, deg, w, h, label, fill="#e7d9ef", downhill=1):
    """A block whose bottom centre sits at (cx, cy) on a slope of deg, tilted with it."""
    a = math.radians(deg) * downhill
    ux, uy = math.cos(a), math.sin(a)      # along the slope, down to the right when downhill=1
    nx, ny = math.sin(a), -math.cos(a)     # outward normal (up)
    c = [(cx - ux * w / 2, cy - uy * w / 2), (cx + ux * w / 2, cy + uy * w / 2)]
    pts = [c[0], c[1], (c[1][0] + nx * h, c[1][1] + ny * h), (c[0][0] + nx * h, c[0][1] + ny * h)]
    s.polygon(pts, fill)
    s.text(cx + nx * h / 2, cy + ny * h / 2 + 5, label, 14)


# ---------------------------------------------------------------- OBF figures

@figure
def obf_grafico_onibus_freando(name):
    s = Svg(440, 300)
    g = Graph(s, (70, 250, 400, 50), (0, 16), (0, 18), [0, 5, 10, 15], [0, 5, 10, 15], "t (s)", "v (m/s)")
    g.curve([(0, 15), (10, 15), (15, 0)])
    s.save(name)


@figure
def obf_prensa_hidraulica_4_e_20_cm(name):
    s = Svg(460, 300)
    # the liquid: a narrow column, a wide one and the pipe under them
    s.polygon([(70, 110), (100, 110), (100, 230), (300, 230), (300, 150), (420, 150), (420, 260), (70, 260)], "#cfe3f5")
    s.polyline([(70, 80), (70, 260), (420, 260), (420, 110)], INK, 2)
    s.polyline([(100, 80), (100, 230), (300, 230), (300, 110)], INK, 2)
    s.rect(70, 100, 30, 10, "#9a9a9a", INK)          # small piston
    s.rect(300, 140, 120, 10, "#9a9a9a", INK)        # large piston
    s.rect(320, 100, 80, 40, "#e7d9ef", INK)         # the car on its platform
    s.text(360, 126, "1200 kg", 14)
    s.arrow(85, 40, 85, 96, ACCENT, 2.5)
    s.text(100, 52, "F", 16, "start", italic=True)
    s.dimension(70, 282, 100, 282, "", (0, 0))
    s.text(85, 298, "4 cm", 13)
    s.dimension(300, 282, 420, 282, "", (0, 0))
    s.text(360, 298, "20 cm", 13)
    s.save(name)


@figure
def obf_amperimetro_no_ramo_de_8_ohms(name):
    s = Svg(500, 280)
    s.battery(90, 220, 90, 60, "12 V")
    s.resistor(90, 60, 230, 60, "2 Ω")
    s.dot(230, 60)
    s.dot(450, 60)
    s.line(230, 60, 280, 60)
    s.meter(295, 60, "A")
    s.line(308, 60, 320, 60)
    s.resistor(320, 60, 450, 60, "8 Ω")
    s.line(230, 60, 230, 150)
    s.line(450, 60, 450, 150)
    s.resistor(230, 150, 450, 150, "8 Ω")
    s.line(450, 150, 450, 220)
    s.line(90, 220, 450, 220)
    s.save(name)


@figure
def obf_dois_espelhos_a_60_graus(name):
    s = Svg(400, 300)
    vx, vy = 80, 250
    for deg in (0, 60):
        a = math.radians(deg)
        ex, ey = vx + 250 * math.cos(a), vy - 250 * math.sin(a)
        s.line(vx, vy, ex, ey, SECOND, 4)
        for i in range(1, 15):  # hatching behind the mirror
            t = i / 15
            px, py = vx + (ex - vx) * t, vy + (ey - vy) * t
            nx, ny = (math.sin(a), math.cos(a)) if deg == 0 else (-math.sin(a), -math.cos(a))
            nx, ny = (0, 1) if deg == 0 else (-math.sin(a) * 1, -math.cos(a) * 1)
            s.line(px, py, px + nx * 8 + 6 * math.cos(a), py + ny * 8 - 6 * math.sin(a), "#888888", 1)
    s.arc(vx, vy, 45, 0, 60)
    s.text(vx + 58, vy - 18, "60°", 15, "start")
    cx, cy = vx + 170 * math.cos(math.radians(30)), vy - 170 * math.sin(math.radians(30))
    s.dot(cx, cy, "#e98a2c", 7)
    s.text(cx + 12, cy + 5, "vela", 14, "start")
    s.text(vx + 250, vy + 22, "espelho", 13, "end")
    s.text(vx + 125 + 14, vy - 230, "espelho", 13, "start")
    s.save(name)


@figure
def obf_talha_com_duas_polias_moveis(name):
    s = Svg(380, 420)
    s.rect(20, 20, 340, 14, "#bbbbbb", INK)
    # fixed pulley at the ceiling, on the right
    fx, fy, r = 280, 70, 22
    s.line(fx, 34, fx, fy)
    s.circle(fx, fy, r, "#f1e8f5")
    s.dot(fx, fy)
    # upper movable pulley P1, rope: ceiling (x=130) down, under P1, up over the fixed pulley
    p1x, p1y = 150, 180
    s.line(p1x - r, 34, p1x - r, p1y)
    s.line(p1x + r, p1y, fx - r, fy)
    s.circle(p1x, p1y, r, "#f1e8f5")
    s.dot(p1x, p1y)
    s.line(fx + r, fy, fx + r, 330)  # the operator's end
    s.arrow(fx + r, 300, fx + r, 345, ACCENT, 2.5)
    s.text(fx + r + 12, 340, "F", 16, "start", italic=True)
    # lower movable pulley P2: rope from the ceiling (x=90), under P2, up to P1's axle
    p2x, p2y = 110, 290
    s.line(p1x, p1y, p1x, p1y + 30)
    s.line(p2x - r, 34, p2x - r, p2y)
    s.line(p2x + r, p2y, p2x + r, p1y + 30)
    s.line(p2x + r, p1y + 30, p1x, p1y + 30)
    s.circle(p2x, p2y, r, "#f1e8f5")
    s.dot(p2x, p2y)
    s.line(p2x, p2y, p2x, 340)
    s.rect(p2x - 40, 340, 80, 50, "#e7d9ef", INK)
    s.text(p2x, 370, "80 kg", 14)
    s.text(fx - 30, fy + 5, "fixa", 13, "end")
    s.text(p1x + 32, p1y + 5, "móvel", 13, "start")
    s.text(p2x + 32, p2y + 18, "móvel", 13, "start")
    s.save(name)


@figure
def obf_rampa_de_30_graus_com_polia(name):
    s = Svg(480, 300)
    foot = (80, 250)
    # ramp rising to the right
    a = math.radians(30)
    top = (foot[0] + 300 * math.cos(a), foot[1] - 300 * math.sin(a))
    s.polygon([foot, (top[0], foot[1]), top], "#f4f4f4")
    s.rect(top[0], top[1], 14, foot[1] - top[1], "#f4f4f4", INK)
    # block A on the ramp, pulley at the top corner
    bx, by = foot[0] + 170 * math.cos(a), foot[1] - 170 * math.sin(a)
    block_on_slope(s, bx, by, 30, 56, 36, "A", downhill=-1)
    px, py, r = top[0] + 12, top[1] - 14, 14
    s.circle(px, py, r, "#f1e8f5")
    s.dot(px, py)
    nx, ny = -math.sin(a), -math.cos(a)
    s.line(bx + 28 * math.cos(a) + nx * 18, by - 28 * math.sin(a) + ny * 18, px - r * math.sin(a), py - r * math.cos(a))
    s.line(px + r, py, px + r, 190)
    s.rect(px + r - 24, 190, 48, 44, "#e7d9ef", INK)
    s.text(px + r, 217, "B", 14)
    s.arc(foot[0], foot[1], 55, 0, 30)
    s.text(foot[0] + 64, foot[1] - 10, "30°", 14, "start")
    s.text(60, 40, "A: 4 kg", 14, "start")
    s.text(60, 62, "B: 6 kg", 14, "start")
    s.text(60, 84, "sem atrito", 14, "start")
    s.save(name)


@figure
def obf_grafico_forca_posicao_6m(name):
    s = Svg(440, 300)
    g = Graph(s, (70, 250, 400, 60), (0, 7), (0, 25), [0, 1, 2, 3, 4, 5, 6], [0, 10, 20], "x (m)", "F (N)")
    g.curve([(0, 0), (2, 20), (5, 20), (6, 0)])
    s.save(name)


@figure
def obf_espelho_concavo_foco_20_cm(name):
    s = Svg(520, 260)
    ax = 140            # the optical axis
    vx = 460            # the mirror's vertex; 1 cm = 8 px
    k = 8
    s.line(20, ax, 490, ax, "#777777", 1.2)
    R = 40 * k
    cx = vx - R
    # the concave mirror: an arc of the circle of centre C through the vertex
    h = 100
    ang = math.degrees(math.asin(h / R))
    s.arc(cx, ax, R, -ang, ang, SECOND, 4)
    for i in range(-5, 6):
        yy = ax + i * 18
        xx = cx + math.sqrt(R * R - (yy - ax) ** 2)
        s.line(xx, yy, xx + 8, yy - 6, "#888888", 1)
    for label, d in (("C", 40), ("F", 20)):
        x = vx - d * k
        s.line(x, ax - 5, x, ax + 5, INK, 2)
        s.text(x, ax + 22, label, 14, weight="bold")
    ox = vx - 30 * k
    s.arrow(ox, ax, ox, ax - 4 * k * 1.6, ACCENT, 3)
    s.text(ox - 8, ax - 32, "4 cm", 13, "end")
    s.dimension(ox, ax + 50, vx, ax + 50, "30 cm", (0, -6))
    s.dimension(vx - 20 * k, ax + 85, vx, ax + 85, "f = 20 cm", (0, -6))
    s.save(name)


@figure
def obf_grafico_temperatura_por_calor_a_e_b(name):
    s = Svg(450, 310)
    g = Graph(s, (70, 260, 400, 50), (0, 1300), (0, 90), [0, 400, 800, 1200], [0, 20, 40, 60, 80], "Q (cal)", "T (°C)")
    g.curve([(0, 20), (1200, 80)])
    g.curve([(0, 20), (1200, 40)], SECOND)
    s.text(g.X(1200) + 6, g.Y(80) + 4, "A", 15, "start", weight="bold")
    s.text(g.X(1200) + 6, g.Y(40) + 4, "B", 15, "start", SECOND, weight="bold")
    s.save(name)


@figure
def obf_tubo_em_u_oleo_e_agua(name):
    s = Svg(420, 330)
    L, R, w, bottom = 100, 280, 40, 290   # left and right columns (their left walls), width
    k = 12  # px per cm
    sep = 200                              # level of the oil-water interface (left column)
    oil_top = sep - 12.5 * k
    water_top = sep - 10 * k
    s.polygon([(L, sep), (L + w, sep), (L + w, bottom - w), (R, bottom - w), (R, water_top),
               (R + w, water_top), (R + w, bottom), (L, bottom)], WATER, "none", 0)
    s.rect(L, oil_top, w, sep - oil_top, OIL)
    s.polyline([(L, 30), (L, bottom), (R + w, bottom), (R + w, 30)], INK, 2.5)
    s.polyline([(L + w, 30), (L + w, bottom - w), (R, bottom - w), (R, 30)], INK, 2.5)
    s.line(L - 30, sep, R + w + 30, sep, "#777777", 1.2, "6 4")
    s.dimension(L - 18, oil_top, L - 18, sep, "12,5 cm", (-6, 5), 13, "end")
    s.dimension(R + w + 18, water_top, R + w + 18, sep, "10 cm", (8, 5), 13, "start")
    s.text(L + w / 2, oil_top - 8, "óleo", 13)
    s.text(R + w / 2, water_top - 8, "água", 13)
    s.save(name)


@figure
def obf_onda_na_corda_120_cm(name):
    s = Svg(500, 250)
    x0, x1, y0, k = 50, 470, 100, 3.2       # the axis y = 0 at y0; 1 cm = k px on both axes
    s.arrow(x0, y0, x1 + 15, y0)
    s.arrow(x0, 175, x0, 25)
    s.line(x0, y0 + 63, x0 + 120 * k, y0 + 63, INK, 1.5)
    for t in range(0, 121, 20):
        X = x0 + t * k
        s.line(X, y0 - 4, X, y0 + 4)
        s.line(X, y0 + 60, X, y0 + 66, INK, 1.5)
        s.text(X, y0 + 82, fmt(t), 13)
    for t in (-5, 5):
        Y = y0 - t * k * 3
        s.line(x0 - 5, Y, x0, Y)
        s.text(x0 - 9, Y + 5, fmt(t), 13, "end")
        s.line(x0, Y, x0 + 120 * k, Y, GRID, 1, "4 4")
    s.text(x1 + 14, y0 - 12, "x (cm)", 14, "end")
    s.text(x0 + 8, 22, "y (cm)", 14, "start")
    s.polyline([(x0 + x / 4 * k, y0 - 3 * k * 5 * math.sin(2 * math.pi * (x / 4) / 40)) for x in range(0, 481)])
    s.text(470, 24, "(escala vertical ampliada)", 12, "end", fill="#555555")
    s.save(name)


@figure
def obf_grafico_pv_reta_de_a_a_b(name):
    s = Svg(440, 300)
    g = Graph(s, (70, 250, 400, 50), (0, 7), (0, 3.5), [0, 1, 2, 3, 4, 5, 6], [0, 1, 2, 3], "V (L)", "p (10⁵ Pa)")
    g.curve([(2, 1), (6, 3)])
    for (x, y, n) in ((2, 1, "A"), (6, 3, "B")):
        s.dot(*g.P(x, y), ACCENT, 5)
        s.text(g.X(x) - 10, g.Y(y) - 8, n, 15, "end", weight="bold")
    s.save(name)


@figure
def obf_capacitores_6_2_e_4_uf(name):
    s = Svg(500, 280)
    s.battery(90, 220, 90, 60, "12 V")
    s.capacitor(90, 60, 250, 60, "6 μF")
    s.dot(250, 60)
    s.dot(450, 60)
    s.capacitor(250, 60, 450, 60, "2 μF")
    s.line(250, 60, 250, 150)
    s.line(450, 60, 450, 150)
    s.capacitor(250, 150, 450, 150, "4 μF")
    s.line(450, 150, 450, 220)
    s.line(90, 220, 450, 220)
    s.save(name)


@figure
def obf_barra_nos_trilhos_com_resistor(name):
    s = Svg(500, 280)
    top, bot = 70, 210
    s.line(60, top, 470, top, INK, 3)
    s.line(60, bot, 470, bot, INK, 3)
    s.resistor(60, top, 60, bot, "2 Ω", -1)
    for x in list(range(110, 260, 45)) + [440]:
        for y in range(95, 200, 35):
            s.dot(x, y, "#777777", 2.5)
            s.circle(x, y, 6, "none", "#777777", 1)
    s.rect(330, top - 12, 12, bot - top + 24, "#c9a227", INK)
    s.arrow(346, 140, 410, 140, ACCENT, 3)
    s.text(378, 130, "v = 4 m/s", 13)
    s.dimension(310, top, 310, bot, "", (0, 0))
    s.text(302, 178, "0,5 m", 13, "end")
    s.text(120, 40, "B = 0,8 T, saindo do plano da página", 14, "start")
    s.save(name)


@figure
def obf_dupla_fenda_e_anteparo(name):
    s = Svg(520, 280)
    s.text(40, 145, "luz", 14, "start")
    for y in (110, 140, 170):
        s.arrow(70, y, 140, y, "#e98a2c", 2)
    # the barrier with two slits at y = 125 and 155
    s.line(160, 30, 160, 120, INK, 5)
    s.line(160, 130, 160, 150, INK, 5)
    s.line(160, 160, 160, 250, INK, 5)
    s.dimension(180, 125, 180, 155, "", (0, 0))
    s.text(188, 145, "d = 0,3 mm", 13, "start")
    # the screen and its fringes
    s.rect(440, 30, 10, 220, "#eeeeee", INK)
    for i in range(-4, 5):
        s.rect(452, 140 + i * 24 - 6, 30, 12, "#e98a2c" if i else "#c0562f", "none")
    s.text(488, 145, "0", 12, "start")
    s.dimension(160, 265, 440, 265, "L = 2 m", (0, -8))
    s.text(300, 60, "λ = 600 nm", 14)
    s.text(445, 22, "anteparo", 13)
    s.save(name)


@figure
def obf_duas_lentes_10_e_15_cm(name):
    s = Svg(540, 240)
    ax, k = 130, 6   # axis height, px per cm
    x_obj = 50
    x1 = x_obj + 15 * k
    x2 = x1 + 40 * k
    s.line(20, ax, 520, ax, "#777777", 1.2)
    for x, f, lab in ((x1, 10, "L₁"), (x2, 15, "L₂")):
        s.arrow(x, ax, x, ax - 80, SECOND, 3)
        s.arrow(x, ax, x, ax + 80, SECOND, 3)
        s.text(x, ax - 92, lab, 15, weight="bold")
        for sgn in (-1, 1):
            s.line(x + sgn * f * k, ax - 4, x + sgn * f * k, ax + 4)
        s.text(x + f * k, ax + 20, "F", 12)
        s.text(x - f * k, ax + 20, "F", 12)
    s.text(x1 + 14, ax + 100, "f₁ = 10 cm", 13, "start")
    s.text(x2 + 14, ax + 100, "f₂ = 15 cm", 13, "start")
    s.arrow(x_obj, ax, x_obj, ax - 30, ACCENT, 3)
    s.dimension(x_obj, ax + 45, x1, ax + 45, "15 cm", (0, -6))
    s.dimension(x1, ax + 62, x2, ax + 62, "40 cm", (0, -6))
    s.save(name)


@figure
def obf_duas_baterias_e_tres_resistores(name):
    s = Svg(480, 320)
    xl, xm, xr, top, bot = 70, 240, 410, 50, 270
    s.line(xl, top, xr, top)
    s.line(xl, bot, xr, bot)
    s.dot(xm, top)
    s.dot(xm, bot)
    s.battery(xl, bot, xl, 170, "12 V")
    s.resistor(xl, 170, xl, top, "2 Ω")
    s.resistor(xm, top, xm, bot, "4 Ω")
    s.battery(xr, bot, xr, 170, "6 V", -1)
    s.resistor(xr, 170, xr, top, "2 Ω", -1)
    s.save(name)


@figure
def obf_pendulo_conico_37_graus(name):
    s = Svg(380, 330)
    s.rect(90, 20, 200, 12, "#bbbbbb", INK)
    px, py = 190, 32
    L = 230
    a = math.radians(37)
    bx, by = px + L * math.sin(a), py + L * math.cos(a)
    r = L * math.sin(a)
    s.ellipse(px, by, r, 28, stroke="#777777", width=1.5, dash="6 4")
    s.line(px, py, px, by + 40, "#777777", 1.2, "5 4")
    s.line(px, py, bx, by, INK, 2)
    s.circle(bx, by, 11, "#e7d9ef")
    s.arc(px, py, 55, -90, -53)
    s.text(px + 20, py + 75, "37°", 14, "start")
    s.text((px + bx) / 2 + 12, (py + by) / 2, "0,5 m", 13, "start")
    s.save(name)


@figure
def obf_pendulo_balistico_20_cm(name):
    s = Svg(460, 320)
    s.rect(140, 20, 260, 12, "#bbbbbb", INK)
    top = 32
    s.line(230, top, 230, 200)
    s.line(310, top, 310, 200)
    s.rect(220, 200, 100, 60, "#e7d9ef", INK)
    s.text(270, 236, "1,98 kg", 13)
    # raised position, the strings swung to the right
    a = math.radians(34)
    lx, ly = 230 + 168 * math.sin(a), top + 168 * math.cos(a)
    rx, ry = 310 + 168 * math.sin(a), top + 168 * math.cos(a)
    s.line(230, top, lx, ly, "#777777", 1.5, "6 4")
    s.line(310, top, rx, ry, "#777777", 1.5, "6 4")
    s.rect(lx - 10, ly, 100, 60, "none", "#777777")
    s.line(330, 260, 440, 260, "#777777", 1, "3 3")
    s.line(lx + 90, ly + 60, 440, ly + 60, "#777777", 1, "3 3")
    s.dimension(430, ly + 60, 430, 260, "20 cm", (-6, 5), 13, "end")
    s.rect(80, 226, 24, 8, "#555555", INK)
    s.arrow(108, 230, 200, 230, ACCENT, 2.5)
    s.text(92, 216, "20 g", 13)
    s.save(name)


@figure
def obf_bloco_na_rampa_e_mola(name):
    s = Svg(500, 300)
    foot = (440, 260)
    top = incline(s, foot[0], foot[1], 420, 30)
    a = math.radians(30)
    # the spring along the ramp near its right foot, fixed on a small wall
    ux, uy = math.cos(a), math.sin(a)          # down the ramp (to the right)
    nx, ny = math.sin(a), -math.cos(a)
    wall = (foot[0] - 20 * ux, foot[1] - 20 * uy)
    s.line(wall[0] + nx * 2, wall[1] + ny * 2, wall[0] + nx * 40, wall[1] + ny * 40, INK, 4)
    free = (wall[0] - 100 * ux, wall[1] - 100 * uy)
    pts = []
    for i in range(0, 21):
        t = i / 20
        off = 0 if i in (0, 20) else (8 if i % 2 else -8)
        pts.append((wall[0] - 100 * ux * t + nx * (20 + off), wall[1] - 100 * uy * t + ny * (20 + off)))
    s.polyline(pts, SECOND, 2)
    # the block 1,5 m above the spring's free end (scale 1 m = 140 px along the ramp)
    start = (free[0] - 210 * ux, free[1] - 210 * uy)
    block_on_slope(s, start[0] - 20 * ux, start[1] - 20 * uy, 30, 44, 30, "2 kg")
    s.dimension(start[0] + nx * 55, start[1] + ny * 55, free[0] + nx * 55, free[1] + ny * 55, "1,5 m", (12, -12))
    s.arc(foot[0], foot[1], 60, 150, 180)
    s.text(foot[0] - 70, foot[1] - 10, "30°", 14, "end")
    s.text(wall[0] - 40, wall[1] + 40, "k = 500 N/m", 13, "start")
    s.save(name)


@figure
def obf_cortica_presa_ao_fundo(name):
    s = Svg(360, 300)
    s.rect(40, 60, 280, 220, WATER)
    s.polyline([(40, 30), (40, 280), (320, 280), (320, 30)], INK, 3)
    s.rect(130, 110, 100, 70, "#d9b38c", INK)
    s.text(180, 140, "cortiça", 13)
    s.text(180, 160, "2000 cm³", 13)
    s.line(180, 180, 180, 280, INK, 2)
    s.text(190, 240, "fio", 13, "start")
    s.text(60, 52, "água", 13, "start")
    s.save(name)


@figure
def obf_cilindro_com_embolo_de_10_kg(name):
    s = Svg(360, 340)
    k = 5  # px per cm of height
    bottom, x0, x1 = 300, 110, 250
    piston = bottom - 30 * k
    s.rect(x0, piston, x1 - x0, 30 * k, "#eef4fb")
    s.polyline([(x0, 40), (x0, bottom), (x1, bottom), (x1, 40)], INK, 3)
    s.rect(x0 + 2, piston - 22, x1 - x0 - 4, 22, "#9a9a9a", INK)
    s.text((x0 + x1) / 2, piston - 6, "10 kg", 13, fill="#ffffff")
    s.text((x0 + x1) / 2, bottom - 70, "gás", 15)
    s.text((x0 + x1) / 2, bottom - 50, "300 K", 13)
    s.dimension(x1 + 25, piston, x1 + 25, bottom, "30 cm", (8, 5), 13, "start")
    s.dimension(x0, bottom + 20, x1, bottom + 20, "A = 50 cm²", (0, 16), 13)
    s.text(30, 30, "p₀ = 1,0 · 10⁵ Pa", 13, "start")
    s.save(name)


@figure
def obf_grafico_posicao_ciclista_3h(name):
    s = Svg(450, 300)
    g = Graph(s, (70, 250, 400, 50), (0, 3.3), (0, 25), [0, 0.5, 1, 1.5, 2, 2.5, 3], [0, 5, 10, 15, 20], "t (h)", "d (km)")
    g.curve([(0, 0), (1, 20), (1.5, 20), (3, 0)])
    s.save(name)


def table(s, x, y, widths, rows, height=32, header_fill="#efe6f4"):
    """A table with a header row; each cell's text centred."""
    for r, row in enumerate(rows):
        cx = x
        for c, cell in enumerate(row):
            s.rect(cx, y + r * height, widths[c], height, header_fill if r == 0 else "#ffffff", INK, 1.2)
            s.text(cx + widths[c] / 2, y + r * height + height / 2 + 5, cell, 14, weight="bold" if r == 0 else None)
            cx += widths[c]


@figure
def obf_tabela_proveta_e_pedra(name):
    s = Svg(460, 170)
    table(s, 20, 20, [300, 120], [["Medida", "Valor"],
                                  ["massa da pedra (balança)", "48,6 g"],
                                  ["água na proveta, sem a pedra", "50 mL"],
                                  ["água na proveta, com a pedra", "68 mL"]])
    s.save(name)


@figure
def obf_chute_contra_o_muro(name):
    s = Svg(500, 280)
    k = 16  # px per m
    x0, y0 = 50, 240
    s.line(20, y0, 480, y0, INK, 2)
    wx = x0 + 24 * k
    s.rect(wx, 40, 18, y0 - 40, "#d8d8d8", INK)
    pts = []
    t = 0
    while t <= 1.5 + 1e-9:
        pts.append((x0 + 16 * t * k, y0 - (12 * t - 5 * t * t) * k))
        t += 0.05
    s.polyline(pts, ACCENT, 2, dash="6 4")
    s.arrow(x0, y0, x0 + 80 * 0.8, y0 - 80 * 0.6, SECOND, 2.5)
    s.text(x0 + 74, y0 - 56, "20 m/s", 13, "start")
    s.arc(x0, y0, 34, 0, 37)
    s.text(x0 + 40, y0 - 8, "37°", 13, "start")
    s.circle(x0, y0 - 7, 7, "#ffffff")
    s.dimension(x0, y0 + 20, wx, y0 + 20, "24 m", (0, 16))
    s.text(wx + 24, 60, "muro", 13, "start")
    s.save(name)


@figure
def obf_circuito_rc_com_chave(name):
    s = Svg(460, 260)
    s.battery(80, 210, 80, 60, "12 V")
    s.line(80, 60, 150, 60)
    # the switch S, open
    s.dot(150, 60)
    s.line(150, 60, 192, 40, INK, 2.5)
    s.dot(200, 60)
    s.text(175, 30, "S", 15, weight="bold")
    s.resistor(200, 60, 380, 60, "6 kΩ")
    s.capacitor(380, 60, 380, 210, "50 μF")
    s.line(80, 210, 380, 210)
    s.save(name)


@figure
def obf_prisma_de_45_graus(name):
    s = Svg(420, 320)
    A, B, C = (80, 280), (300, 280), (80, 60)   # right angle at A; hypotenuse B-C
    s.polygon([A, B, C], "#e3f0f7", INK, 2)
    s.text(95, 270, "90°", 12, "start")
    s.text(285, 268, "45°", 12, "end")
    s.text(92, 95, "45°", 12, "start")
    # the ray enters the vertical face A-C perpendicularly at y = 200
    y = 200
    hit = (y + 20, y)           # on the hypotenuse x = y + 20
    s.arrow(10, y, 80, y, "#c0562f", 2.5)
    s.line(80, y, hit[0], hit[1], "#c0562f", 2.5)
    s.arrow(hit[0], hit[1], hit[0], 300, "#c0562f", 2.5)
    # normal to the hypotenuse at the hit point
    s.line(hit[0] - 50, hit[1] + 50, hit[0] + 50, hit[1] - 50, "#777777", 1.2, "5 4")
    s.text(320, 150, "n = 1,5", 14, "start")
    s.text(200, 140, "hipotenusa", 12, "start", "#555555")
    s.text(hit[0] + 54, hit[1] - 44, "normal", 11, "start", "#777777")
    s.save(name)


def lamp(s, x, y, label, r=15, label_dx=0, label_dy=-24):
    s.circle(x, y, r, "#fff7d6")
    d = r * 0.7
    s.line(x - d, y - d, x + d, y + d, INK, 1.5)
    s.line(x - d, y + d, x + d, y - d, INK, 1.5)
    s.text(x + label_dx, y + label_dy, label, 14)


@figure
def obf_tres_lampadas_iguais(name):
    s = Svg(470, 280)
    s.battery(80, 220, 80, 60, "U")
    s.line(80, 60, 145, 60)
    lamp(s, 160, 60, "L₁")
    s.line(175, 60, 250, 60)
    s.dot(250, 60)
    s.dot(420, 60)
    s.line(250, 60, 320, 60)
    lamp(s, 335, 60, "L₂")
    s.line(350, 60, 420, 60)
    s.line(250, 60, 250, 150)
    s.line(420, 60, 420, 150)
    s.line(250, 150, 320, 150)
    lamp(s, 335, 150, "L₃")
    s.line(350, 150, 420, 150)
    s.line(420, 150, 420, 220)
    s.line(80, 220, 420, 220)
    s.save(name)


@figure
def obf_dois_fios_10_e_30_A(name):
    s = Svg(460, 200)
    y = 100
    x1, x2 = 110, 350   # 20 cm = 240 px
    s.line(40, y, 420, y, "#777777", 1.2, "5 4")
    for x, lab in ((x1, "10 A"), (x2, "30 A")):
        s.circle(x, y, 16, "#f1e8f5")
        s.dot(x, y, INK, 4)
        s.text(x, y - 26, lab, 14)
    s.dimension(x1, y + 45, x2, y + 45, "20 cm", (0, -8))
    s.text(230, 180, "correntes saindo do plano da página", 13, fill="#555555")
    s.save(name)


@figure
def obf_voltimetro_de_10_kohm(name):
    s = Svg(470, 290)
    s.battery(80, 220, 80, 60, "12 V")
    s.resistor(80, 60, 250, 60, "10 kΩ")
    s.resistor(250, 60, 420, 60, "10 kΩ")
    s.dot(250, 60)
    s.dot(420, 60)
    s.line(420, 60, 420, 220)
    s.line(80, 220, 420, 220)
    # the voltmeter across the second resistor
    s.line(250, 60, 250, 140)
    s.line(250, 140, 320, 140)
    s.meter(335, 140, "V", 15)
    s.line(350, 140, 420, 140)
    s.dot(420, 140)
    s.text(335, 178, "10 kΩ (interna)", 12)
    s.save(name)


@figure
def obf_tabela_pendulo_tres_comprimentos(name):
    s = Svg(440, 170)
    table(s, 20, 20, [200, 200], [["comprimento do fio", "tempo de 10 oscilações"],
                                  ["0,25 m", "9,9 s"],
                                  ["0,50 m", "14,0 s"],
                                  ["1,00 m", "19,9 s"]])
    s.save(name)


@figure
def obf_colisao_de_dois_discos(name):
    s = Svg(520, 300)
    y = 170
    s.circle(70, y, 20, "#e7d9ef")
    s.text(70, y + 5, "A", 14, weight="bold")
    s.arrow(92, y, 170, y, ACCENT, 2.5)
    s.text(130, y - 10, "4 m/s", 13)
    s.circle(250, y, 20, "#cfe3f5")
    s.text(250, y + 5, "B", 14, weight="bold")
    s.text(250, y + 42, "parado", 12)
    s.text(160, 40, "antes", 14, weight="bold")
    s.line(300, 30, 300, 280, "#bbbbbb", 1)
    s.text(410, 40, "depois", 14, weight="bold")
    ox, oy = 360, 180
    s.line(ox, oy, 500, oy, "#777777", 1.2, "5 4")
    a = math.radians(60)
    s.arrow(ox, oy, ox + 100 * math.cos(a), oy - 100 * math.sin(a), ACCENT, 2.5)
    s.text(ox + 56, oy - 100, "A: 2 m/s", 13, "start")
    s.arc(ox, oy, 34, 0, 60)
    s.text(ox + 40, oy - 22, "60°", 13, "start")
    s.text(ox + 60, oy + 50, "B: ?", 13, "start")
    s.save(name)


@figure
def obf_espira_saindo_do_campo(name):
    s = Svg(500, 270)
    s.rect(30, 40, 250, 200, "#f4eef8", "#bbbbbb")
    for x in range(50, 280, 40):
        for y in range(60, 240, 40):
            s.text(x, y + 5, "×", 16, fill="#777777")
    s.text(40, 30, "B = 0,5 T, entrando na página", 13, "start")
    s.rect(200, 90, 120, 120, "none", ACCENT, 3)
    s.arrow(330, 150, 400, 150, INK, 2.5)
    s.text(365, 140, "v = 2 m/s", 13)
    s.dimension(200, 225, 320, 225, "0,2 m", (0, 22))
    s.text(420, 100, "R = 0,5 Ω", 13)
    s.save(name)


@figure
def obf_ciclo_triangular_pv(name):
    s = Svg(440, 300)
    g = Graph(s, (70, 250, 400, 50), (0, 7), (0, 3.5), [0, 1, 2, 3, 4, 5, 6], [0, 1, 2, 3], "V (L)", "p (10⁵ Pa)")
    g.curve([(2, 1), (2, 3), (6, 1), (2, 1)])
    for (x, y, n, dx) in ((2, 1, "A", -10), (2, 3, "C", -10), (6, 1, "B", 14)):
        s.dot(*g.P(x, y), ACCENT, 5)
        s.text(g.X(x) + dx, g.Y(y) - 8, n, 15, "end" if dx < 0 else "start", weight="bold")
    # arrows showing the sense A -> C -> B -> A
    s.arrow(g.X(2), g.Y(1.7), g.X(2), g.Y(2.2), ACCENT, 2.5)
    s.arrow(g.X(3.8), g.Y(2.1), g.X(4.2), g.Y(1.9), ACCENT, 2.5)
    s.arrow(g.X(4.2), g.Y(1), g.X(3.8), g.Y(1), ACCENT, 2.5)
    s.save(name)


@figure
def obf_barco_atravessando_o_rio(name):
    s = Svg(460, 300)
    top, bot = 50, 250
    s.rect(20, top, 420, bot - top, WATER)
    s.line(20, top, 440, top, "#6b8e23", 4)
    s.line(20, bot, 440, bot, "#6b8e23", 4)
    for y in (100, 200):
        s.arrow(300, y, 380, y, SECOND, 2)
    s.text(340, 92, "correnteza 3 m/s", 12, fill=SECOND)
    bx = 110
    s.polygon([(bx - 10, bot - 10), (bx + 10, bot - 10), (bx + 10, bot - 40), (bx, bot - 55), (bx - 10, bot - 40)], "#e7d9ef")
    s.arrow(bx, bot - 60, bx, bot - 130, ACCENT, 2.5)
    s.text(bx + 10, bot - 100, "4 m/s (em relação à água)", 12, "start")
    s.line(bx, top, bx, bot, "#777777", 1, "5 4")
    s.dot(bx, top, INK, 4)
    s.text(bx, top - 8, "em frente à partida", 12)
    s.dimension(60, top, 60, bot, "120 m", (-6, 5), 13, "end")
    s.save(name)


@figure
def obf_tabela_consumo_da_casa(name):
    s = Svg(480, 205)
    table(s, 20, 20, [180, 120, 140], [["aparelho", "potência", "ligado por dia"],
                                       ["chuveiro", "4000 W", "30 min"],
                                       ["geladeira", "200 W", "10 h"],
                                       ["televisor", "100 W", "4 h"],
                                       ["5 lâmpadas", "10 W cada", "5 h"]])
    s.save(name)


@figure
def obf_camara_escura_de_20_cm(name):
    s = Svg(570, 240)
    ax = 120
    px = 60                       # the person, 6 m from the hole (scale 60 px per m)
    hole = px + 6 * 60
    s.line(px, ax + 54, px, ax - 54, INK, 4)
    s.circle(px, ax - 62, 8, "#ffffff")
    s.text(px - 10, ax + 5, "1,8 m", 13, "end")
    s.rect(hole, ax - 40, 80, 80, "#f0f0f0", INK)
    s.line(hole, ax - 3, hole, ax + 3, "#ffffff", 3)
    s.line(hole + 80, ax - 40, hole + 80, ax + 40, "#b58a3c", 4)
    s.line(px, ax - 54, hole + 80, ax + 54 * 80 / 360, "#e98a2c", 1.2)
    s.line(px, ax + 54, hole + 80, ax - 54 * 80 / 360, "#e98a2c", 1.2)
    s.dimension(px, ax + 80, hole, ax + 80, "6 m", (0, -8))
    s.dimension(hole, ax + 80, hole + 80, ax + 80, "20 cm", (0, 22))
    s.text(hole + 40, ax - 50, "furo", 12)
    s.text(hole + 96, ax + 5, "papel", 12, "start")
    s.save(name)


@figure
def obf_circuito_com_chave_4_6_3(name):
    s = Svg(480, 290)
    s.battery(80, 230, 80, 60, "12 V")
    s.resistor(80, 60, 260, 60, "4 Ω")
    s.dot(260, 60)
    s.dot(260, 230)
    s.line(260, 60, 400, 60)
    s.resistor(260, 60, 260, 230, "6 Ω")
    # the switch and the 3-ohm resistor on the right branch
    s.dot(400, 80)
    s.line(400, 60, 400, 80)
    s.line(400, 80, 380, 112, INK, 2.5)
    s.dot(400, 118)
    s.text(372, 104, "S", 15, "end", weight="bold")
    s.resistor(400, 118, 400, 230, "3 Ω")
    s.line(80, 230, 400, 230)
    s.save(name)


@figure
def obf_reservatorio_com_furo_lateral(name):
    s = Svg(500, 300)
    k = 100   # px per m
    ground = 270
    x0, x1 = 90, 210
    water = ground - 2.05 * k
    hole = ground - 0.8 * k
    s.line(20, ground, 440, ground, INK, 2)
    s.rect(x0, water, x1 - x0, ground - water, WATER)
    s.polyline([(x0, ground - 2.3 * k), (x0, ground), (x1, ground), (x1, ground - 2.3 * k)], INK, 3)
    pts = [(x1 + 5 * t * k, hole + 5 * t * t * k) for t in [i / 40 for i in range(0, 17)]]
    s.polyline(pts, SECOND, 2.5)
    s.dimension(x1 + 25, water, x1 + 25, hole, "1,25 m", (8, 5), 13, "start")
    s.dimension(x0 - 15, hole, x0 - 15, ground, "0,80 m", (-4, 5), 12, "end")
    s.line(x1, hole, x1 + 40, hole, "#777777", 1, "3 3")
    s.line(x1 + 10, water, x1 + 40, water, "#777777", 1, "3 3")
    s.text(x1 + 2 * k + 10, ground - 10, "?", 15, "start", weight="bold")
    s.save(name)


@figure
def obf_bloco_sobre_bloco_1_e_3_kg(name):
    s = Svg(460, 220)
    floor = 170
    s.line(20, floor, 440, floor, INK, 2)
    s.rect(80, floor - 50, 280, 50, "#cfe3f5", INK)
    s.text(220, floor - 20, "B: 3 kg", 14)
    s.rect(300, floor - 90, 50, 40, "#e7d9ef", INK)
    s.text(325, floor - 65, "A: 1 kg", 12)
    s.arrow(362, floor - 25, 430, floor - 25, ACCENT, 3)
    s.text(420, floor - 35, "F", 16, italic=True)
    s.dimension(80, floor + 22, 360, floor + 22, "1 m", (0, 18))
    s.text(40, 40, "μ = 0,3 entre A e B; piso sem atrito", 13, "start")
    s.save(name)


# ---------------------------------------------------------------- OBI figures

def grid(s, x0, y0, cols, rows, cell, labels=True):
    """A grid of cols x rows cells with its lower-left corner at (x0, y0); returns a mapper."""
    for c in range(cols + 1):
        s.line(x0 + c * cell, y0, x0 + c * cell, y0 - rows * cell, GRID if labels else INK, 1.5)
    for r in range(rows + 1):
        s.line(x0, y0 - r * cell, x0 + cols * cell, y0 - r * cell, GRID if labels else INK, 1.5)
    if labels:
        for c in range(cols):
            s.text(x0 + c * cell + cell / 2, y0 + 20, str(c), 13)
        for r in range(rows):
            s.text(x0 - 12, y0 - r * cell - cell / 2 + 5, str(r), 13, "end")
    return lambda c, r: (x0 + c * cell + cell / 2, y0 - r * cell - cell / 2)


@figure
def obi_robo_na_grade_virado_para_o_norte(name):
    s = Svg(340, 320)
    at = grid(s, 50, 270, 5, 5, 46)
    x, y = at(0, 0)
    s.polygon([(x, y - 17), (x - 13, y + 13), (x + 13, y + 13)], "#e7d9ef", ACCENT, 2)
    s.text(300, 40, "N", 15, weight="bold")
    s.arrow(300, 80, 300, 48, INK, 2)
    s.text(175, 310, "coluna", 13)
    s.text(22, 30, "linha", 13, "start")
    s.save(name)


@figure
def obi_grade_de_ruas_de_a_ate_b(name):
    s = Svg(420, 240)
    x0, y0, cell = 60, 190, 75
    for c in range(5):
        s.line(x0 + c * cell, y0, x0 + c * cell, y0 - 2 * cell, INK, 3)
    for r in range(3):
        s.line(x0, y0 - r * cell, x0 + 4 * cell, y0 - r * cell, INK, 3)
    for c in range(4):
        for r in range(2):
            s.rect(x0 + c * cell + 8, y0 - (r + 1) * cell + 8, cell - 16, cell - 16, "#eeeeee")
    s.dot(x0, y0, ACCENT, 7)
    s.text(x0 - 12, y0 + 22, "A", 16, weight="bold")
    s.dot(x0 + 4 * cell, y0 - 2 * cell, ACCENT, 7)
    s.text(x0 + 4 * cell + 14, y0 - 2 * cell - 10, "B", 16, weight="bold")
    s.save(name)


@figure
def obi_tabela_de_tentativas_do_cadeado(name):
    s = Svg(540, 240)
    table(s, 20, 20, [120, 190, 190], [["tentativa", "certos no lugar", "certos fora do lugar"],
                                       ["7 1 4", "1", "0"],
                                       ["3 9 2", "0", "1"],
                                       ["4 5 8", "0", "2"],
                                       ["8 6 0", "0", "0"],
                                       ["1 5 3", "0", "1"]])
    s.save(name)


def node(s, x, y, label, r=18, fill="#f1e8f5"):
    s.circle(x, y, r, fill, INK, 2)
    s.text(x, y + 5, label, 15, weight="bold")


def weighted_graph(s, pos, edges, r=18):
    for (u, v), w in edges.items():
        (x1, y1), (x2, y2) = pos[u], pos[v]
        s.line(x1, y1, x2, y2, INK, 2)
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        s.circle(mx, my, 11, "#ffffff", "#ffffff", 1)
        s.text(mx, my + 5, str(w), 14, fill=SECOND, weight="bold")
    for n, (x, y) in pos.items():
        node(s, x, y, n, r)


@figure
def obi_rede_de_cabos_entre_seis_predios(name):
    s = Svg(520, 300)
    pos = {"A": (60, 150), "B": (190, 60), "C": (190, 240), "D": (330, 60), "E": (330, 240), "F": (460, 150)}
    edges = {("A", "B"): 4, ("A", "C"): 3, ("B", "C"): 2, ("B", "D"): 5, ("C", "D"): 7, ("C", "E"): 6,
             ("D", "E"): 3, ("D", "F"): 4, ("E", "F"): 2, ("B", "F"): 9}
    # B-F passes over D: draw it as an arc above
    draw = dict(edges)
    del draw[("B", "F")]
    weighted_graph(s, pos, draw)
    s.path("M 190 60 Q 330 -30 460 150", stroke=INK, width=2)
    s.circle(360, 30, 11, "#ffffff", "#ffffff", 1)
    s.text(360, 35, "9", 14, fill=SECOND, weight="bold")
    for n in ("B", "F"):
        node(s, *pos[n], n)
    s.save(name)


@figure
def obi_programa_dos_dois_lacos(name):
    lines = ["c ← 0",
             "para i de 1 até 5 faça",
             "    para j de i até 5 faça",
             "        se (i + j) é par então",
             "            c ← c + 1",
             "escreva c"]
    s = Svg(420, 40 + 28 * len(lines))
    s.rect(10, 10, 400, 20 + 28 * len(lines), "#f7f7f7", "#bbbbbb")
    for k, t in enumerate(lines):
        indent = (len(t) - len(t.lstrip(" "))) // 4
        s.parts.append(f'<text x="{30 + 32 * indent}" y="{42 + 28 * k}" font-size="16" '
                       f'font-family="DejaVu Sans Mono, monospace" fill="{INK}">{t.strip()}</text>')
    s.save(name)


MAZE = ["S..#....",
        ".#.#.##.",
        ".#...#..",
        ".####.#.",
        "......#E"]


@figure
def obi_labirinto_de_s_ate_e(name):
    cell = 44
    s = Svg(40 + cell * len(MAZE[0]), 40 + cell * len(MAZE))
    for r, row in enumerate(MAZE):
        for c, ch in enumerate(row):
            x, y = 20 + c * cell, 20 + r * cell
            s.rect(x, y, cell, cell, "#3a3a46" if ch == "#" else "#ffffff", "#bbbbbb", 1)
            if ch in "SE":
                s.text(x + cell / 2, y + cell / 2 + 6, ch, 18, weight="bold", fill=ACCENT)
    s.save(name)


@figure
def obi_tabela_de_tarefas_e_dependencias(name):
    s = Svg(520, 260)
    table(s, 20, 20, [110, 150, 220], [["tarefa", "duração", "depende de"],
                                       ["A", "3 dias", "—"],
                                       ["B", "2 dias", "—"],
                                       ["C", "4 dias", "A"],
                                       ["D", "5 dias", "A e B"],
                                       ["E", "2 dias", "C"],
                                       ["F", "3 dias", "D e E"]])
    s.save(name)


@figure
def obi_rede_de_amizades_de_oito_pessoas(name):
    s = Svg(520, 260)
    pos = {"1": (60, 80), "2": (150, 60), "3": (110, 170), "4": (280, 70), "5": (380, 60),
           "6": (300, 200), "7": (230, 150), "8": (460, 190)}
    for u, v in (("1", "2"), ("2", "3"), ("4", "5"), ("6", "7"), ("7", "4")):
        s.line(*pos[u], *pos[v], INK, 2)
    for n, (x, y) in pos.items():
        node(s, x, y, n)
    s.save(name)


def thin_lens(s, x, ax, half=90):
    s.ellipse(x, ax, 9, half, "#f1e8f5", ACCENT, 2.5)


@figure
def obf_lente_convergente_foco_10cm(name):
    s = Svg(480, 240)
    ax, k, lx = 110, 8, 330          # axis, px per cm, lens
    s.line(20, ax, 460, ax, "#777777", 1.2)
    thin_lens(s, lx, ax, 80)
    for d in (-10, 10):
        s.dot(lx + d * k, ax, INK, 3.5)
        s.text(lx + d * k, ax + 22, "F", 14, italic=True)
    ox = lx - 30 * k
    s.arrow(ox, ax, ox, ax - 45, INK, 3)
    s.text(ox, ax + 22, "objeto", 12)
    s.dimension(ox, ax + 55, lx, ax + 55, "30 cm", (0, -7))
    s.dimension(lx, ax + 95, lx + 10 * k, ax + 95, "f = 10 cm", (0, 22), 13)
    s.save(name)


@figure
def obf_lupa_objeto_dentro_do_foco(name):
    s = Svg(480, 250)
    ax, k, lx = 110, 8, 240
    s.line(20, ax, 460, ax, "#777777", 1.2)
    thin_lens(s, lx, ax, 80)
    for d in (-15, 15):
        s.dot(lx + d * k, ax, INK, 3.5)
        s.text(lx + d * k, ax + 22, "F", 14, italic=True)
    ox = lx - 10 * k
    s.arrow(ox, ax, ox, ax - 2 * k * 2.2, INK, 3)
    s.text(ox - 8, ax - 22, "2 cm", 12, "end")
    s.dimension(ox, ax + 55, lx, ax + 55, "10 cm", (0, -7), 13)
    s.dimension(lx - 15 * k, ax + 100, lx, ax + 100, "f = 15 cm", (0, 22), 13)
    s.save(name)


@figure
def obf_fio_no_campo_magnetico(name):
    s = Svg(460, 270)
    x0, x1, y0, y1 = 130, 330, 40, 200       # the region of the field: 0,5 m of wire inside it
    s.rect(x0, y0, x1 - x0, y1 - y0, "#eef4fb", "#9bb8d8")
    for x in range(x0 + 25, x1, 50):
        for y in range(y0 + 22, y1, 40):
            if abs(y - 120) > 15:
                s.text(x, y + 6, "×", 18, fill=SECOND)
    s.line(20, 120, 440, 120, ACCENT, 4)
    s.arrow(360, 105, 420, 105, ACCENT, 2.5)
    s.text(390, 95, "i = 4 A", 13, fill=ACCENT)
    s.dimension(x0, y1 + 20, x1, y1 + 20, "0,5 m de fio no campo", (0, 22), 13)
    s.text((x0 + x1) / 2, 28, "B = 0,2 T (entrando no papel)", 13, fill=SECOND)
    s.save(name)


@figure
def obf_trem_e_ponte(name):
    s = Svg(520, 215)
    rail = 100
    s.line(10, rail, 510, rail, "#777777", 1.5)
    # the bridge, 400 m = 300 px, on three pillars
    bx0, bx1 = 180, 480
    s.rect(bx0, rail, bx1 - bx0, 10, "#cccccc", INK)
    for x in (bx0 + 15, (bx0 + bx1) / 2, bx1 - 15):
        s.line(x, rail + 10, x, rail + 50, INK, 3)
    # the train, 200 m = 150 px, just before the bridge
    s.rect(25, rail - 26, 150, 24, "#e7d9ef", ACCENT, 2)
    s.arrow(120, rail - 40, 175, rail - 40, ACCENT, 2.5)
    s.text(100, rail - 48, "trem: 200 m", 13)
    s.dimension(bx0, rail + 70, bx1, rail + 70, "ponte: 400 m", (0, 22), 13)
    s.save(name)


def main(names):
    todo = names or sorted(FIGURES)
    for n in todo:
        FIGURES[n](n)
        print(n + ".svg")


if __name__ == "__main__":
    main(sys.argv[1:])
