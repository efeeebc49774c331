#!/usr/bin/env python3
"""Draws the figures of the astronomy, chemistry, biology and science olympiad items
(seed/question_bank/olympiads/oba.txt, obq.txt, obb.txt, onc.txt) from the data their
statements give, as SVG files in seed/figures/. The files are kept in the repository; run
this again after changing an item's data:

    python3 local_backend/tools/science_olympiad_figures.py
"""

import functools
import math

from svg_kit import BLUE, GREEN, INK, RUST, fmt
from svg_kit import Svg as Canvas

GRID, ACCENT, SECOND, THIRD = "#e3e3e3", BLUE, RUST, GREEN
PALE = "#eef3f9"
num = functools.partial(fmt, minus="−", whole=False)
Svg = functools.partial(Canvas, linecap="round", round_joins=("polyline",), points_first=True)


class Plot:
    """A graph with a linear scale on each axis, grid lines at every tick and the axes' names."""

    def __init__(self, svg, box, xr, yr, xticks, yticks, xlabel, ylabel, xfmt=num, yfmt=num, grid=True):
        self.svg, (self.left, self.top, self.right, self.bottom) = svg, box
        self.xr, self.yr = xr, yr
        for v in xticks:
            x = self.x(v)
            if grid:
                svg.line(x, self.top, x, self.bottom, GRID, 1)
            svg.line(x, self.bottom, x, self.bottom + 5)
            svg.text(x, self.bottom + 19, xfmt(v), 12)
        for v in yticks:
            y = self.y(v)
            if grid:
                svg.line(self.left, y, self.right, y, GRID, 1)
            svg.line(self.left - 5, y, self.left, y)
            svg.text(self.left - 9, y + 4, yfmt(v), 12, "end")
        svg.arrow(self.left, self.bottom, self.right + 14, self.bottom)
        svg.arrow(self.left, self.bottom, self.left, self.top - 14)
        svg.text(self.right + 14, self.bottom + 38, xlabel, 13, "end")
        svg.text(self.left - 4, self.top - 24, ylabel, 13, "start")

    def x(self, v):
        return self.left + (self.right - self.left) * (v - self.xr[0]) / (self.xr[1] - self.xr[0])

    def y(self, v):
        return self.bottom - (self.bottom - self.top) * (v - self.yr[0]) / (self.yr[1] - self.yr[0])

    def pt(self, x, y):
        return (self.x(x), self.y(y))

    def curve(self, points, stroke=ACCENT, width=2.5, dash=None):
        self.svg.polyline([self.pt(x, y) for x, y in points], stroke, width, dash)

    def guide(self, x, y, label=None, anchor="start", dx=8, dy=-8):
        """Dashed lines from a point to both axes, with the point marked."""
        px, py = self.pt(x, y)
        self.svg.line(self.left, py, px, py, INK, 1, "4 3")
        self.svg.line(px, self.bottom, px, py, INK, 1, "4 3")
        self.svg.dot(px, py)
        if label:
            self.svg.text(px + dx, py + dy, label, 12, anchor)


def table(name, header, rows, widths, title=None, row_h=32, size=13):
    width = sum(widths) + 40
    top = 50 if title else 20
    svg = Svg(width, top + row_h * (len(rows) + 1) + 20)
    if title:
        svg.text(width / 2, 30, title, 14, weight="bold")
    for r, cells in enumerate([header] + rows):
        y = top + r * row_h
        x = 20
        for cell, w in zip(cells, widths):
            svg.rect(x, y, w, row_h, "#dbe7f3" if r == 0 else "#ffffff", INK, 1.2)
            svg.text(x + w / 2, y + row_h / 2 + 5, cell, size, weight="bold" if r == 0 else None)
            x += w
    svg.save(name)


# ---------------------------------------------------------------- OBA: astronomy


def sun(svg, x, y, r=14, label=None):
    for k in range(12):
        a = k * math.pi / 6
        svg.line(x + (r + 3) * math.cos(a), y + (r + 3) * math.sin(a), x + (r + 9) * math.cos(a),
                 y + (r + 9) * math.sin(a), "#d99a00", 2)
    svg.circle(x, y, r, "#ffd23f", "#d99a00", 2)
    if label:
        svg.text(x, y + 5, label, 13, weight="bold")


def oba_sol_em_tres_posicoes():
    svg = Svg(520, 300)
    svg.rect(0, 0, 520, 230, PALE)
    svg.rect(0, 230, 520, 70, "#e5f0dc")
    svg.line(0, 230, 520, 230, INK, 2)
    svg.path("M 70 230 Q 260 -70 450 230", "none", "#d99a00", 1.5, "5 4")
    sun(svg, 420, 178, label="1")
    sun(svg, 260, 72, label="2")
    sun(svg, 100, 178, label="3")
    # a person standing in the middle
    svg.circle(260, 188, 7, "#ffffff")
    svg.line(260, 195, 260, 215)
    svg.line(260, 215, 252, 229)
    svg.line(260, 215, 268, 229)
    svg.line(250, 202, 270, 202)
    svg.text(490, 252, "leste", 14, "end", weight="bold")
    svg.text(30, 252, "oeste", 14, "start", weight="bold")
    svg.text(260, 272, "norte (para onde a pessoa olha)", 12)
    svg.text(260, 292, "1: começo da manhã · 2: meio-dia · 3: fim da tarde", 12)
    svg.save("oba-sol-em-tres-posicoes.svg")


def half_lit(svg, x, y, r, label, lx, ly):
    """A body lit from the left: the left half bright, the right half dark."""
    svg.circle(x, y, r, "#444a55", INK, 1.5)
    svg.path(f"M {x} {y - r} A {r} {r} 0 0 0 {x} {y + r} Z", "#f4f0dc", "none", 0)
    svg.circle(x, y, r, "none", INK, 1.5)
    svg.text(lx, ly, label, 14, weight="bold")


def oba_lua_em_quatro_posicoes():
    svg = Svg(520, 380)
    cx, cy, R = 320, 190, 130
    for k in range(6):
        y = 70 + k * 48
        svg.arrow(14, y, 96, y, "#d99a00", 2)
    svg.text(55, 40, "luz do Sol", 13, weight="bold")
    svg.circle(cx, cy, R, "none", "#888888", 1.5, "6 5")
    half_lit(svg, cx, cy, 30, "", 0, 0)
    svg.text(cx, cy + 50, "Terra", 13, weight="bold")
    for label, ang in (("1", 180), ("2", 270), ("3", 0), ("4", 90)):
        a = math.radians(ang)
        x, y = cx + R * math.cos(a), cy + R * math.sin(a)
        lx = x + 30 * math.cos(a)
        ly = y + 30 * math.sin(a) + 5
        half_lit(svg, x, y, 14, label, lx, ly)
    svg.text(cx, 370, "vista de cima, fora de escala", 12, italic=True)
    svg.save("oba-lua-em-quatro-posicoes.svg")


def oba_tabela_temperaturas_dos_planetas():
    table("oba-tabela-temperaturas-dos-planetas.svg",
          ["planeta", "distância média ao Sol (UA)", "temperatura média (°C)"],
          [["Mercúrio", "0,39", "167"], ["Vênus", "0,72", "464"], ["Terra", "1,00", "15"],
           ["Marte", "1,52", "−65"], ["Júpiter", "5,20", "−110"]],
          [120, 230, 210])


def planck(lam_nm, t):
    lam = lam_nm * 1e-9
    return 1 / (lam ** 5 * (math.exp(1.4388e-2 / (lam * t)) - 1))


def oba_espectros_de_duas_estrelas():
    svg = Svg(560, 360)
    top = planck(500, 5800)
    p = Plot(svg, (70, 50, 520, 300), (0, 2000), (0, 1.1), [0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000],
             [0, 0.2, 0.4, 0.6, 0.8, 1.0], "comprimento de onda (nm)", "intensidade relativa")
    for t, colour, name, peak in ((5800, ACCENT, "A", 500), (3867, SECOND, "B", 750)):
        pts = [(l, planck(l, t) / top) for l in range(60, 2001, 10)]
        p.curve(pts, colour)
        ymax = planck(peak, t) / top
        px, py = p.pt(peak, ymax)
        svg.line(px, p.bottom, px, py, colour, 1.2, "5 4")
        svg.text(px + 10, py - 6, f"estrela {name}", 13, "start", colour, "bold")
    svg.save("oba-espectros-de-duas-estrelas.svg")


def oba_polo_sul_celeste_a_30_graus():
    svg = Svg(560, 320)
    ox, oy, R = 300, 250, 200
    svg.path(f"M {ox - R} {oy} A {R} {R} 0 0 1 {ox + R} {oy}", "none", "#999999", 1.2, "5 4")
    svg.line(40, oy, 540, oy, INK, 2)
    svg.text(60, oy + 22, "S", 15, weight="bold")
    svg.text(520, oy + 22, "N", 15, weight="bold")
    svg.text(ox, oy + 40, "horizonte", 12)
    svg.dot(ox, oy, INK, 5)
    svg.text(ox + 14, oy - 8, "observador", 12, "start")
    svg.line(ox, oy, ox, oy - R - 10, "#999999", 1.2, "3 3")
    svg.text(ox, oy - R - 16, "zênite", 12)
    a = math.radians(30)
    px, py = ox - R * math.cos(a), oy - R * math.sin(a)
    svg.line(ox, oy, px, py, ACCENT, 2)
    svg.dot(px, py, ACCENT, 5)
    svg.text(px - 10, py + 5, "P", 14, "end", ACCENT, "bold")
    svg.path(f"M {ox - 70} {oy} A 70 70 0 0 1 {ox - 70 * math.cos(a):.1f} {oy - 70 * math.sin(a):.1f}", "none", INK, 1.5)
    svg.text(ox - 92, oy - 14, "30°", 13, weight="bold")
    # the star's daily circle around the pole, 20° wide in angle
    r20 = R * math.radians(20)
    svg.circle(px, py, r20, "none", SECOND, 1.5, "5 4")
    b = math.radians(-60)
    sx, sy = px + r20 * math.cos(b), py + r20 * math.sin(b)
    svg.line(px, py, sx, sy, SECOND, 1.5)
    svg.text(sx + 8, sy - 4, "★", 16, "start", SECOND)
    svg.text((px + sx) / 2 + 14, (py + sy) / 2 + 14, "20°", 12, "start", SECOND, "bold")
    svg.text(px + r20 + 8, py + 30, "caminho da estrela", 12, "start", SECOND)
    svg.text(20, 30, "P: polo sul celeste", 13, "start", ACCENT, "bold")
    svg.save("oba-polo-sul-celeste-a-30-graus.svg")


def oba_curva_de_luz_do_transito():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 8), (0.985, 1.005), [0, 1, 2, 3, 4, 5, 6, 7, 8],
             [0.985, 0.990, 0.995, 1.000, 1.005], "tempo (h)", "brilho relativo da estrela",
             yfmt=lambda v: f"{v:.3f}".replace(".", ","))
    p.curve([(0, 1.0), (2.75, 1.0), (3.25, 0.990), (4.75, 0.990), (5.25, 1.0), (8, 1.0)])
    svg.save("oba-curva-de-luz-do-transito.svg")


def oba_galaxias_velocidade_e_distancia():
    svg = Svg(560, 350)
    p = Plot(svg, (90, 50, 510, 290), (0, 250), (0, 18000), [0, 50, 100, 150, 200, 250],
             [0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000], "distância (Mpc)",
             "velocidade de afastamento (km/s)")
    p.curve([(0, 0), (240, 16800)], "#9ab6d6", 1.5, "6 4")
    for d, v in ((50, 3500), (100, 7000), (150, 10500), (200, 14000)):
        x, y = p.pt(d, v)
        svg.dot(x, y, SECOND, 5)
    svg.save("oba-galaxias-velocidade-e-distancia.svg")


# ---------------------------------------------------------------- OBQ: chemistry


def weak_acid_ph(vb, ca=0.150, va=20.0, cb=0.100, ka=1e-4):
    """The pH of a weak acid titrated with a strong base, from the charge balance."""
    na, nb, v = ca * va / 1000, cb * vb / 1000, (va + vb) / 1000
    lo, hi = 0.0, 14.0
    for _ in range(80):
        mid = (lo + hi) / 2
        h = 10 ** -mid
        f = h + nb / v - 1e-14 / h - na / v * ka / (ka + h)
        lo, hi = (mid, hi) if f > 0 else (lo, mid)
    return lo


def obq_curva_de_titulacao_de_acido_fraco():
    svg = Svg(560, 380)
    p = Plot(svg, (70, 50, 520, 320), (0, 50), (0, 14), range(0, 51, 5), range(0, 15, 1),
             "volume de NaOH 0,100 mol/L adicionado (mL)", "pH")
    pts = [(v / 10, weak_acid_ph(v / 10)) for v in range(0, 501)]
    p.curve(pts)
    svg.text(300, 30, "20,0 mL de HA titulados com NaOH", 13, weight="bold")
    svg.save("obq-curva-de-titulacao-de-acido-fraco.svg")


def obq_diagrama_de_energia_com_catalisador():
    svg = Svg(560, 380)
    p = Plot(svg, (80, 50, 520, 320), (0, 10), (-60, 140), [], range(-40, 141, 20), "caminho da reação",
             "energia (kJ/mol)", grid=False)
    for v in range(-40, 141, 20):
        svg.line(p.left, p.y(v), p.right, p.y(v), GRID, 1)

    def hump(top, colour, dash=None):
        """From 0 to -40 kJ/mol along a smooth step, with a bump that peaks at `top` midway."""
        pts = []
        for k in range(0, 101):
            x = k / 10
            t = min(max((x - 2) / 6, 0), 1)
            base = -40 * (3 * t * t - 2 * t ** 3)
            pts.append((x, base + (top + 20) * math.sin(math.pi * t) ** 2))
        p.curve(pts, colour, 2.5, dash)

    hump(120, ACCENT)
    hump(70, SECOND, "7 4")
    for v in (120, 70, -40):
        svg.line(p.left, p.y(v), p.x(5), p.y(v), INK, 1, "3 3")
    svg.text(p.x(1), p.y(0) - 10, "A", 15, weight="bold")
    svg.text(p.x(9), p.y(-40) - 10, "B", 15, weight="bold")
    svg.line(p.x(6.6), p.y(134), p.x(7.3), p.y(134), ACCENT, 2.5)
    svg.text(p.x(7.45), p.y(134) + 4, "sem catalisador", 13, "start", ACCENT, "bold")
    svg.line(p.x(6.6), p.y(116), p.x(7.3), p.y(116), SECOND, 2.5, "7 4")
    svg.text(p.x(7.45), p.y(116) + 4, "com catalisador", 13, "start", SECOND, "bold")
    svg.save("obq-diagrama-de-energia-com-catalisador.svg")


def obq_tabela_velocidades_iniciais():
    table("obq-tabela-velocidades-iniciais.svg",
          ["experimento", "[A] (mol/L)", "[B] (mol/L)", "velocidade inicial (mol/(L·s))"],
          [["1", "0,10", "0,10", "0,0020"], ["2", "0,20", "0,10", "0,0080"], ["3", "0,10", "0,20", "0,0040"]],
          [120, 120, 120, 250])


def beaker(svg, x, y, w, h, liquid):
    svg.rect(x, y + h * 0.3, w, h * 0.7, liquid)
    svg.path(f"M {x} {y} L {x} {y + h} L {x + w} {y + h} L {x + w} {y}", "none", INK, 2.5)


def obq_pilha_de_niquel_e_prata():
    svg = Svg(600, 410)
    beaker(svg, 60, 150, 170, 170, "#cfe8d4")
    beaker(svg, 370, 150, 170, 170, "#dde6f2")
    svg.rect(120, 110, 22, 180, "#8c9a8c", INK, 1.5)
    svg.rect(458, 110, 22, 180, "#c9ccd3", INK, 1.5)
    svg.text(100, 135, "Ni", 15, weight="bold")
    svg.text(500, 135, "Ag", 15, weight="bold")
    # salt bridge
    svg.path("M 200 300 L 200 130 L 400 130 L 400 300", "none", "#b9a06a", 14)
    svg.text(300, 120, "ponte salina (KNO₃)", 12)
    # wire and voltmeter
    svg.polyline([(131, 110), (131, 40), (270, 40)], INK, 2)
    svg.polyline([(330, 40), (469, 40), (469, 110)], INK, 2)
    svg.circle(300, 40, 28, "#ffffff", INK, 2)
    svg.text(300, 46, "V", 17, weight="bold")
    svg.text(145, 340, "NiSO₄ 1 mol/L", 13)
    svg.text(455, 340, "AgNO₃ 1 mol/L", 13)
    svg.text(145, 362, "Ni²⁺ + 2e⁻ → Ni", 12)
    svg.text(145, 382, "E° = −0,25 V", 12, weight="bold")
    svg.text(455, 362, "Ag⁺ + e⁻ → Ag", 12)
    svg.text(455, 382, "E° = +0,80 V", 12, weight="bold")
    svg.save("obq-pilha-de-niquel-e-prata.svg")


def obq_tabela_ebulicao_de_massas_parecidas():
    table("obq-tabela-ebulicao-de-massas-parecidas.svg",
          ["composto", "fórmula", "massa molar (g/mol)", "ebulição (°C)"],
          [["pentano", "C₅H₁₂", "72", "36"], ["etoxietano", "C₄H₁₀O", "74", "35"], ["butanal", "C₄H₈O", "72", "75"],
           ["butan-1-ol", "C₄H₁₀O", "74", "118"], ["ácido propanoico", "C₃H₆O₂", "74", "141"]],
          [170, 110, 180, 130])


def obq_tabela_entalpias_de_combustao():
    table("obq-tabela-entalpias-de-combustao.svg",
          ["substância", "entalpia de combustão a 25 °C (kJ/mol)"],
          [["C (grafite)", "−394"], ["H₂ (g)", "−286"], ["CH₄ (g)", "−890"]],
          [160, 330])


# ---------------------------------------------------------------- OBB: biology


def node(svg, x, y, label, w=104, h=34):
    svg.rect(x - w / 2, y - h / 2, w, h, "#f3f7ee", INK, 1.5, 8)
    svg.text(x, y + 5, label, 14, weight="bold")


def edge(svg, a, b, w=104, h=34):
    """An arrow from box a to box b, from edge to edge."""
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1

    def cut(dx, dy):
        tx = (w / 2 + 4) / abs(dx) if dx else float("inf")
        ty = (h / 2 + 4) / abs(dy) if dy else float("inf")
        return min(tx, ty)

    t = cut(dx, dy)
    svg.arrow(x1 + dx * t, y1 + dy * t, x2 - dx * t, y2 - dy * t, "#4a6b2f", 2)


def obb_teia_alimentar_do_campo():
    svg = Svg(560, 420)
    at = {"capim": (290, 385), "gafanhoto": (150, 300), "preá": (430, 300), "sapo": (100, 130),
          "bem-te-vi": (270, 215), "cobra": (450, 180), "gavião": (300, 45)}
    for a, b in (("capim", "gafanhoto"), ("capim", "preá"), ("gafanhoto", "sapo"), ("gafanhoto", "bem-te-vi"),
                 ("sapo", "cobra"), ("preá", "cobra"), ("bem-te-vi", "gavião"), ("cobra", "gavião")):
        edge(svg, at[a], at[b])
    for name, (x, y) in at.items():
        node(svg, x, y, name)
    svg.text(20, 410, "seta: de quem é comido para quem come", 12, "start", italic=True)
    svg.save("obb-teia-alimentar-do-campo.svg")


def obb_celula_vegetal_numerada():
    svg = Svg(500, 400)
    svg.rect(40, 40, 400, 320, "#e9f2dc", "#5b7d2f", 10, 26)       # 1 wall
    svg.rect(52, 52, 376, 296, "#f7fbef", "#7a9a4a", 1.5, 20)     # membrane and cytoplasm
    svg.ellipse(285, 225, 105, 85, "#dcebf7", "#5d86a8", 2)         # 3 vacuole
    svg.circle(120, 110, 38, "#e8d9ee", "#7b5a8c", 2)               # 4 nucleus
    svg.circle(112, 104, 10, "#b493c4", "none", 0)
    for cx, cy, a in ((360, 90, -20), (395, 300, 15), (100, 300, 30)):  # 2 chloroplasts
        svg.parts.append(f'<g transform="rotate({a} {cx} {cy})">')
        svg.ellipse(cx, cy, 30, 14, "#8cc46b", "#3f7a2a", 1.5)
        for k in (-14, -5, 4, 13):
            svg.line(cx + k, cy - 7, cx + k, cy + 7, "#2f5e20", 2)
        svg.parts.append("</g>")
    for cx, cy in ((240, 78), (80, 210)):                            # 5 mitochondria
        svg.ellipse(cx, cy, 20, 10, "#f6c89a", "#b5651d", 1.5)
        svg.path(f"M {cx - 14} {cy} l 5 -6 l 5 12 l 5 -12 l 5 12 l 5 -6", "none", "#b5651d", 1.2)
    for k in range(3):                                               # 6 rough endoplasmic reticulum
        y = 125 + k * 12
        svg.path(f"M 165 {y} q 12 -8 24 0 t 24 0", "none", "#a05a7a", 2)
        for x in (171, 183, 195, 207):
            svg.dot(x, y - 3 if x % 24 else y + 3, "#6b2e4b", 2)
    labels = [("1", (438, 72), (478, 52)), ("2", (372, 100), (410, 128)), ("3", None, (300, 255)),
              ("4", (147, 84), (176, 58)), ("5", (80, 220), (80, 252)), ("6", (165, 140), (130, 185))]
    for n, anchor, (cx, cy) in labels:
        if anchor:
            svg.line(anchor[0], anchor[1], cx, cy, INK, 1.2)
        svg.circle(cx, cy, 12, "#ffffff", INK, 1.5)
        svg.text(cx, cy + 5, n, 13, weight="bold")
    svg.save("obb-celula-vegetal-numerada.svg")


def gauss(x, mu, sd):
    return math.exp(-((x - mu) ** 2) / (2 * sd * sd))


def obb_atividade_de_duas_enzimas_e_ph():
    svg = Svg(560, 340)
    p = Plot(svg, (70, 50, 520, 280), (0, 12), (0, 110), range(0, 13), [0, 20, 40, 60, 80, 100], "pH",
             "atividade da enzima (% da máxima)")
    p.curve([(x / 20, 100 * gauss(x / 20, 2.0, 0.9)) for x in range(0, 241)], ACCENT)
    p.curve([(x / 20, 100 * gauss(x / 20, 8.0, 1.0)) for x in range(0, 241)], SECOND)
    svg.text(p.x(2.0), p.y(100) - 8, "X", 15, fill=ACCENT, weight="bold")
    svg.text(p.x(8.0), p.y(100) - 8, "Y", 15, fill=SECOND, weight="bold")
    svg.save("obb-atividade-de-duas-enzimas-e-ph.svg")


def person(svg, x, y, male, affected, label, r=17):
    fill = INK if affected else "#ffffff"
    if male:
        svg.rect(x - r, y - r, 2 * r, 2 * r, fill, INK, 2)
    else:
        svg.circle(x, y, r, fill, INK, 2)
    svg.text(x, y + r + 17, label, 12)


def couple(svg, a, b, y, r=17):
    svg.line(a + r, y, b - r, y, INK, 2)
    return (a + b) / 2


def children(svg, mid, y_parents, xs, y_children, r=17):
    y_bar = (y_parents + y_children) / 2
    svg.line(mid, y_parents, mid, y_bar, INK, 2)
    svg.line(min(xs), y_bar, max(xs), y_bar, INK, 2)
    for x in xs:
        svg.line(x, y_bar, x, y_children - r, INK, 2)


def pedigree_legend(svg, x, y):
    svg.rect(x, y - 10, 16, 16, INK, INK, 1.5)
    svg.circle(x + 34, y - 2, 8, INK, INK, 1.5)
    svg.text(x + 50, y + 3, "com a característica", 12, "start")
    svg.rect(x + 205, y - 10, 16, 16, "#ffffff", INK, 1.5)
    svg.circle(x + 239, y - 2, 8, "#ffffff", INK, 1.5)
    svg.text(x + 255, y + 3, "sem a característica", 12, "start")


def obb_heredograma_dominante_autossomico():
    svg = Svg(560, 380)
    y1, y2, y3 = 60, 170, 280
    for t, y in (("I", y1), ("II", y2), ("III", y3)):
        svg.text(30, y + 5, t, 15, weight="bold")
    person(svg, 260, y1, True, True, "1")
    person(svg, 360, y1, False, False, "2")
    m1 = couple(svg, 260, 360, y1)
    person(svg, 120, y2, True, True, "1")
    person(svg, 230, y2, False, True, "2")
    person(svg, 360, y2, True, False, "3")
    person(svg, 460, y2, True, True, "4")
    children(svg, m1, y1, [230, 360, 460], y2)
    m2 = couple(svg, 120, 230, y2)
    person(svg, 100, y3, False, False, "1")
    person(svg, 175, y3, True, True, "2")
    person(svg, 250, y3, False, True, "3")
    children(svg, m2, y2, [100, 175, 250], y3)
    pedigree_legend(svg, 80, 355)
    svg.save("obb-heredograma-dominante-autossomico.svg")


def obb_heredograma_ligado_ao_x():
    svg = Svg(520, 380)
    y1, y2, y3 = 60, 170, 280
    for t, y in (("I", y1), ("II", y2), ("III", y3)):
        svg.text(30, y + 5, t, 15, weight="bold")
    person(svg, 180, y1, True, True, "1")
    person(svg, 290, y1, False, False, "2")
    m1 = couple(svg, 180, 290, y1)
    person(svg, 235, y2, False, False, "1")
    person(svg, 345, y2, True, False, "2")
    children(svg, m1, y1, [235], y2)
    m2 = couple(svg, 235, 345, y2)
    person(svg, 240, y3, False, False, "1")
    person(svg, 340, y3, True, True, "2")
    children(svg, m2, y2, [240, 340], y3)
    pedigree_legend(svg, 50, 355)
    svg.save("obb-heredograma-ligado-ao-x.svg")


def obb_fotossintese_e_intensidade_luminosa():
    svg = Svg(560, 360)
    p = Plot(svg, (80, 50, 520, 300), (0, 20), (-4, 14), range(0, 21, 2), range(-4, 15, 2),
             "intensidade da luz (klux)", "liberação líquida de O₂ (mL/h)")
    svg.line(p.left, p.y(0), p.right, p.y(0), INK, 1.5)
    a = 1 / math.atanh(1 / 6)
    p.curve([(i / 10, 12 * math.tanh(i / 10 / a) - 2) for i in range(0, 201)], THIRD)
    svg.save("obb-fotossintese-e-intensidade-luminosa.svg")


def obb_crescimento_logistico_de_uma_populacao():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 30), (0, 1200), range(0, 31, 5), range(0, 1201, 200),
             "tempo (semanas)", "número de besouros")
    r = math.log(99) / 10
    p.curve([(t / 10, 1000 / (1 + 99 * math.exp(-r * t / 10))) for t in range(0, 301)], THIRD)
    svg.save("obb-crescimento-logistico-de-uma-populacao.svg")


def smooth(points, step=0.05):
    """A smooth curve through the points (a cubic through each four), sampled every `step`."""
    out = []
    xs = [x for x, _ in points]
    x = xs[0]
    while x <= xs[-1] + 1e-9:
        k = max(1, min(len(points) - 3, next(i for i in range(len(xs) - 1) if x <= xs[i + 1] + 1e-9)))
        k = min(k, len(points) - 3)
        seg = points[k - 1:k + 3]
        y = 0
        for i, (xi, yi) in enumerate(seg):
            term = yi
            for j, (xj, _) in enumerate(seg):
                if j != i:
                    term *= (x - xj) / (xi - xj)
            y += term
        out.append((x, y))
        x += step
    return out


def obb_glicemia_de_duas_pessoas():
    svg = Svg(560, 350)
    p = Plot(svg, (80, 50, 520, 290), (0, 4), (0, 280), [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4], range(0, 281, 40),
             "tempo depois da bebida (h)", "glicose no sangue (mg/dL)")
    a = [(0, 90), (0.5, 130), (0.75, 140), (1, 132), (1.5, 105), (2, 90), (3, 85), (4, 88)]
    b = [(0, 120), (0.5, 180), (1, 225), (1.5, 245), (2, 240), (3, 215), (4, 190)]
    for pts, colour, name in ((a, ACCENT, "A"), (b, SECOND, "B")):
        p.curve(smooth(pts), colour)
        for x, y in pts:
            svg.dot(*p.pt(x, y), colour, 3.5)
        x, y = p.pt(*pts[-1])
        svg.text(x + 10, y + 5, name, 15, "start", colour, "bold")
    svg.save("obb-glicemia-de-duas-pessoas.svg")


def obb_tabela_batata_em_sacarose():
    table("obb-tabela-batata-em-sacarose.svg", ["sacarose (mol/L)", "variação da massa da batata (%)"],
          [["0", "+14"], ["0,2", "+8"], ["0,4", "+3"], ["0,6", "−2"], ["0,8", "−7"]], [200, 300])


def obb_tabela_perda_de_agua_das_folhas():
    table("obb-tabela-perda-de-agua-das-folhas.svg",
          ["planta", "faces das folhas vedadas", "perda de massa em um dia (g)"],
          [["A", "nenhuma", "20"], ["B", "só a superior", "17"], ["C", "só a inferior", "5"], ["D", "as duas", "2"]],
          [90, 230, 260])


def obb_anticorpos_em_duas_exposicoes():
    svg = Svg(560, 350)
    p = Plot(svg, (80, 60, 520, 290), (0, 60), (0, 120), range(0, 61, 10), range(0, 121, 20), "tempo (dias)",
             "anticorpos no sangue (unidades arbitrárias)")

    def level(t):
        first = 10 * math.exp(-((t - 12) / 4.5) ** 2) if t < 12 else 10 * math.exp(-((t - 12) / 9) ** 2)
        second = 0.0
        if t > 31:
            u = t - 31
            second = 110 * (1 - math.exp(-u / 2.2)) ** 3 * math.exp(-u / 45)
        return max(first, 0) + second

    p.curve([(t / 4, level(t / 4)) for t in range(0, 241)], ACCENT)
    for day in (0, 30):
        x = p.x(day)
        svg.arrow(x + 4, p.y(32), x + 4, p.y(4), SECOND, 2)
        svg.text(x + 8, p.y(36), f"antígeno (dia {day})", 12, "start", SECOND, "bold")
    svg.save("obb-anticorpos-em-duas-exposicoes.svg")


def obb_tabela_genotipos_mn():
    table("obb-tabela-genotipos-mn.svg", ["genótipo", "número de pessoas"],
          [["MM", "450"], ["MN", "300"], ["NN", "250"], ["total", "1000"]], [160, 220])


def obb_bicos_antes_e_depois_da_seca():
    svg = Svg(560, 350)
    p = Plot(svg, (70, 50, 520, 280), (6, 13), (0, 1.2), range(6, 14), [], "altura do bico (mm)",
             "proporção das aves", grid=False)
    for x in range(7, 14):
        svg.line(p.x(x), p.top, p.x(x), p.bottom, GRID, 1)
    for mu, sd, colour, name, dash in ((9.0, 0.8, ACCENT, "antes da seca", None), (9.6, 0.75, SECOND, "depois da seca", "7 4")):
        p.curve([(x / 20, gauss(x / 20, mu, sd)) for x in range(120, 261)], colour, 2.5, dash)
        svg.line(p.x(mu), p.bottom, p.x(mu), p.y(1.0), colour, 1.2, "3 3")
    svg.text(p.x(9.0) - 6, p.y(1.06), "média 9,0", 12, "end", ACCENT, "bold")
    svg.text(p.x(9.6) + 6, p.y(1.06), "média 9,6", 12, "start", SECOND, "bold")
    svg.line(p.x(11.2), p.y(0.85), p.x(11.8), p.y(0.85), ACCENT, 2.5)
    svg.text(p.x(11.9), p.y(0.85) + 4, "antes", 12, "start", ACCENT)
    svg.line(p.x(11.2), p.y(0.72), p.x(11.8), p.y(0.72), SECOND, 2.5, "7 4")
    svg.text(p.x(11.9), p.y(0.72) + 4, "depois", 12, "start", SECOND)
    svg.save("obb-bicos-antes-e-depois-da-seca.svg")


def obb_presas_e_predadores_ao_longo_dos_anos():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 30), (0, 120), range(0, 31, 5), range(0, 121, 20), "tempo (anos)",
             "número de indivíduos (milhares)")
    p.curve([(t / 10, 60 + 40 * math.sin(2 * math.pi * (t / 10 + 0.5) / 10)) for t in range(0, 301)], THIRD)
    p.curve([(t / 10, 25 + 15 * math.sin(2 * math.pi * (t / 10 - 2) / 10)) for t in range(0, 301)], SECOND, 2.5, "7 4")
    svg.line(p.x(16), p.y(116), p.x(17.5), p.y(116), THIRD, 2.5)
    svg.text(p.x(17.8), p.y(116) + 4, "presa", 12, "start", THIRD, "bold")
    svg.line(p.x(22.5), p.y(116), p.x(24), p.y(116), SECOND, 2.5, "7 4")
    svg.text(p.x(24.3), p.y(116) + 4, "predador", 12, "start", SECOND, "bold")
    svg.save("obb-presas-e-predadores-ao-longo-dos-anos.svg")


# ---------------------------------------------------------------- ONC: sciences


def onc_carta_do_cruzeiro_do_sul():
    svg = Svg(460, 500)
    svg.rect(0, 0, 460, 500, "#0f1e3a")
    sky = "#f4f1dc"
    # the cross, its long arm upright: Rubídea on top, Estrela de Magalhães at the foot
    length = 60  # Rubídea to Magalhães
    for (x, y), r, name, dx, anchor in (((230, 60), 6, "Rubídea", 12, "start"), ((230, 120), 7, "Estrela de Magalhães", 12, "start"),
                                         ((200, 86), 6, "Mimosa", -12, "end"), ((258, 82), 4.5, "Pálida", 12, "start"),
                                         ((244, 104), 3, "", 0, "start")):
        svg.circle(x, y, r, sky, "none", 0)
        if name:
            svg.text(x + dx, y + 5, name, 12, anchor, sky)
    svg.line(230, 66, 230, 113, "#8fa6c9", 1, "3 3")
    svg.line(206, 86, 253, 82, "#8fa6c9", 1, "3 3")
    # the two pointers
    for (x, y), r in (((110, 150), 7), ((150, 175), 6)):
        svg.circle(x, y, r, sky, "none", 0)
    svg.text(125, 205, "Alfa e Beta do Centauro", 12, "middle", sky)
    # the points to choose among
    pts = {"P": (230, 120 + 4.5 * length), "Q": (230, 120 + 1.5 * length), "R": (120, 120 + 4.5 * length * 0.9),
           "S": (230, 60 - 0.8 * length)}
    for name, (x, y) in pts.items():
        svg.line(x - 7, y, x + 7, y, "#ffd23f", 2)
        svg.line(x, y - 7, x, y + 7, "#ffd23f", 2)
        svg.text(x + 12, y + 5, name, 14, "start", "#ffd23f", "bold")
    svg.text(230, 488, "carta do céu ao sul, numa noite de outono", 12, "middle", "#c9d4e6", italic=True)
    svg.save("onc-carta-do-cruzeiro-do-sul.svg")


def onc_aquecimento_do_gelo_no_copo():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 20), (-10, 40), range(0, 21, 2), range(-10, 41, 10), "tempo (min)",
             "temperatura (°C)")
    svg.line(p.left, p.y(0), p.right, p.y(0), INK, 1)
    pts = [(0, -10), (2, 0), (10, 0), (20, 40)]
    p.curve(pts, SECOND)
    for x, y in pts:
        svg.dot(*p.pt(x, y), SECOND, 3.5)
    svg.save("onc-aquecimento-do-gelo-no-copo.svg")


def onc_tabela_germinacao_do_feijao():
    table("onc-tabela-germinacao-do-feijao.svg", ["tubo", "condição da semente", "germinou em 5 dias?"],
          [["1", "algodão molhado, no claro, a 25 °C", "sim"], ["2", "algodão molhado, no escuro, a 25 °C", "sim"],
           ["3", "algodão seco, no claro, a 25 °C", "não"], ["4", "algodão molhado, na geladeira, a 5 °C", "não"],
           ["5", "coberta de água fervida e já fria (sem ar), a 25 °C", "não"]],
          [70, 400, 190])


def battery(svg, x, y, label):
    """A cell across a vertical wire at (x, y): long plate up (positive)."""
    svg.rect(x - 24, y - 12, 48, 24, "#ffffff")
    svg.line(x - 20, y - 6, x + 20, y - 6, INK, 3)
    svg.line(x - 11, y + 6, x + 11, y + 6, INK, 5)
    svg.text(x - 30, y + 5, label, 14, "end", weight="bold")
    svg.text(x + 26, y - 4, "+", 13, "start")


def resistor(svg, x, y, label, vertical=True, length=60):
    """A zigzag across a wire centred on (x, y)."""
    svg.rect(x - 14, y - length / 2, 28, length, "#ffffff") if vertical else svg.rect(x - length / 2, y - 14, length, 28, "#ffffff")
    pts = []
    n = 6
    for k in range(n + 1):
        t = -length / 2 + length * k / n
        off = 0 if k in (0, n) else (9 if k % 2 else -9)
        pts.append((x + off, y + t) if vertical else (x + t, y + off))
    svg.polyline(pts, INK, 2)
    if vertical:
        svg.text(x + 18, y + 5, label, 13, "start", weight="bold")
    else:
        svg.text(x, y - 18, label, 13, "middle", weight="bold")


def lamp(svg, x, y, label):
    svg.circle(x, y, 16, "#fff7d1", INK, 2)
    svg.line(x - 11, y - 11, x + 11, y + 11, INK, 1.5)
    svg.line(x - 11, y + 11, x + 11, y - 11, INK, 1.5)
    svg.text(x + 22, y + 5, label, 13, "start", weight="bold")


def onc_duas_lampadas_em_paralelo():
    svg = Svg(520, 300)
    left, right, top, bottom = 80, 420, 60, 240
    mid = 260
    svg.polyline([(mid, top), (left, top), (left, bottom), (mid, bottom)], INK, 2)
    svg.line(mid, top, right, top, INK, 2)
    svg.line(mid, bottom, right, bottom, INK, 2)
    svg.line(mid, top, mid, bottom, INK, 2)
    svg.line(right, top, right, bottom, INK, 2)
    svg.dot(mid, top, INK, 4)
    svg.dot(mid, bottom, INK, 4)
    battery(svg, left, 150, "12 V")
    lamp(svg, mid, 150, "24 Ω")
    lamp(svg, right, 150, "24 Ω")
    svg.save("onc-duas-lampadas-em-paralelo.svg")


def onc_grafico_posicao_do_ciclista():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 30), (0, 7), range(0, 31, 5), range(0, 8), "tempo (min)", "posição (km)")
    pts = [(0, 0), (10, 3), (20, 3), (30, 6)]
    p.curve(pts, ACCENT)
    for x, y in pts:
        svg.dot(*p.pt(x, y), ACCENT, 3.5)
    svg.save("onc-grafico-posicao-do-ciclista.svg")


def onc_tabela_temperatura_ao_dissolver():
    table("onc-tabela-temperatura-ao-dissolver.svg", ["substância", "água antes (°C)", "depois de dissolver (°C)"],
          [["hidróxido de sódio", "25", "38"], ["cloreto de sódio", "25", "24,5"], ["nitrato de amônio", "25", "16"],
           ["cloreto de cálcio", "25", "36"], ["sacarose", "25", "24,8"]], [200, 170, 230])


def onc_tabela_massa_e_volume():
    table("onc-tabela-massa-e-volume.svg", ["bloco", "massa (g)", "volume (cm³)"],
          [["cera", "19", "20"], ["cortiça", "6", "25"], ["madeira de pinho", "15", "30"], ["borracha", "30", "20"],
           ["alumínio", "54", "20"]], [200, 140, 160])


def onc_grafico_velocidade_na_frenagem():
    svg = Svg(560, 340)
    p = Plot(svg, (80, 50, 520, 280), (0, 6), (0, 25), range(0, 7), range(0, 26, 5), "tempo (s)", "velocidade (m/s)")
    pts = [(0, 20), (1, 20), (5, 0)]
    p.curve(pts, SECOND)
    for x, y in pts:
        svg.dot(*p.pt(x, y), SECOND, 3.5)
    svg.text(p.x(0.5), p.y(20) - 10, "reação", 12, "middle", SECOND)
    svg.text(p.x(3.4), p.y(11), "frenagem", 12, "start", SECOND)
    svg.save("onc-grafico-velocidade-na-frenagem.svg")


def onc_circuito_misto_de_9_volts():
    svg = Svg(560, 300)
    left, right, top, bottom = 80, 460, 60, 240
    svg.line(left, top, 300, top, INK, 2)
    svg.line(left, top, left, bottom, INK, 2)
    svg.line(left, bottom, 300, bottom, INK, 2)
    svg.line(300, top, right, top, INK, 2)
    svg.line(300, bottom, right, bottom, INK, 2)
    svg.line(300, top, 300, bottom, INK, 2)
    svg.line(right, top, right, bottom, INK, 2)
    svg.dot(300, top, INK, 4)
    svg.dot(300, bottom, INK, 4)
    battery(svg, left, 150, "9 V")
    resistor(svg, 190, top, "2 Ω", vertical=False)
    resistor(svg, 300, 150, "3 Ω")
    resistor(svg, right, 150, "6 Ω")
    svg.save("onc-circuito-misto-de-9-volts.svg")


def onc_climograma_de_uma_cidade_do_brasil_central():
    months = ["J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"]
    rain = [230, 200, 190, 120, 35, 8, 5, 12, 45, 160, 220, 250]
    temp = [22, 22, 22, 21, 20, 19, 19, 21, 23, 23, 22, 22]
    svg = Svg(600, 360)
    left, top, right, bottom = 80, 50, 520, 290
    for v in range(0, 301, 50):
        y = bottom - (bottom - top) * v / 300
        svg.line(left, y, right, y, GRID, 1)
        svg.line(left - 5, y, left, y)
        svg.text(left - 9, y + 4, str(v), 12, "end")
    for v in range(0, 31, 5):
        y = bottom - (bottom - top) * v / 30
        svg.line(right, y, right + 5, y)
        svg.text(right + 9, y + 4, str(v), 12, "start", SECOND)
    slot = (right - left) / 12
    for i, (m, r) in enumerate(zip(months, rain)):
        x = left + slot * i
        h = (bottom - top) * r / 300
        svg.rect(x + slot * 0.15, bottom - h, slot * 0.7, h, ACCENT)
        svg.text(x + slot / 2, bottom + 18, m, 12)
    pts = [(left + slot * (i + 0.5), bottom - (bottom - top) * t / 30) for i, t in enumerate(temp)]
    svg.polyline(pts, SECOND, 2.5)
    for x, y in pts:
        svg.dot(x, y, SECOND, 3.5)
    svg.line(left, bottom, right, bottom, INK, 2)
    svg.line(left, bottom, left, top - 10, INK, 2)
    svg.line(right, bottom, right, top - 10, SECOND, 2)
    svg.text(left - 4, top - 20, "chuva (mm)", 13, "start", ACCENT, "bold")
    svg.text(right + 4, top - 20, "temperatura (°C)", 13, "end", SECOND, "bold")
    svg.text((left + right) / 2, bottom + 40, "mês", 13)
    svg.save("onc-climograma-de-uma-cidade-do-brasil-central.svg")


def onc_tabela_bolhas_da_elodea():
    table("onc-tabela-bolhas-da-elodea.svg", ["distância da lâmpada (cm)", "bolhas por minuto"],
          [["10", "48"], ["20", "24"], ["30", "11"], ["40", "6"], ["50", "4"]], [260, 220])


FIGURES = [
    oba_sol_em_tres_posicoes, oba_lua_em_quatro_posicoes, oba_tabela_temperaturas_dos_planetas,
    oba_espectros_de_duas_estrelas, oba_polo_sul_celeste_a_30_graus, oba_curva_de_luz_do_transito,
    oba_galaxias_velocidade_e_distancia,
    obq_curva_de_titulacao_de_acido_fraco, obq_diagrama_de_energia_com_catalisador, obq_tabela_velocidades_iniciais,
    obq_pilha_de_niquel_e_prata, obq_tabela_ebulicao_de_massas_parecidas, obq_tabela_entalpias_de_combustao,
    obb_teia_alimentar_do_campo, obb_celula_vegetal_numerada, obb_atividade_de_duas_enzimas_e_ph,
    obb_heredograma_dominante_autossomico, obb_heredograma_ligado_ao_x, obb_fotossintese_e_intensidade_luminosa,
    obb_crescimento_logistico_de_uma_populacao, obb_glicemia_de_duas_pessoas, obb_tabela_batata_em_sacarose,
    obb_tabela_perda_de_agua_das_folhas, obb_anticorpos_em_duas_exposicoes, obb_tabela_genotipos_mn,
    obb_bicos_antes_e_depois_da_seca, obb_presas_e_predadores_ao_longo_dos_anos,
    onc_carta_do_cruzeiro_do_sul, onc_aquecimento_do_gelo_no_copo, onc_tabela_germinacao_do_feijao,
    onc_duas_lampadas_em_paralelo, onc_grafico_posicao_do_ciclista, onc_tabela_temperatura_ao_dissolver,
    onc_tabela_massa_e_volume, onc_grafico_velocidade_na_frenagem, onc_circuito_misto_de_9_volts,
    onc_climograma_de_uma_cidade_do_brasil_central, onc_tabela_bolhas_da_elodea,
]

if __name__ == "__main__":
    for draw in FIGURES:
        draw()
