#!/usr/bin/env python3
"""Draws the figures of the ENEM model days (seed/question_bank/enem/prova-modelo-*.txt)
from the data their items state, as SVG files in seed/figures/. The files are kept in the
repository; run this again after changing an item's data:

    python3 local_backend/tools/enem_model_figures.py
"""

import functools
import math

from svg_kit import BLUE, INK, RUST
from svg_kit import Svg as Canvas

GRID, ACCENT, SECOND = "#e6e6e6", BLUE, RUST
Svg = functools.partial(Canvas, widths={"path": 1.5})


def axes(svg, left, top, right, bottom, vmax, step, unit):
    """A vertical scale from 0 to vmax with grid lines, and the axis lines."""
    v = 0
    while v <= vmax:
        y = bottom - (bottom - top) * v / vmax
        svg.line(left, y, right, y, GRID, 1)
        svg.line(left - 5, y, left, y)
        svg.text(left - 9, y + 4, f"{v:g}".replace(".", ","), 12, "end")
        v += step
    svg.line(left, bottom, right, bottom)
    svg.line(left, bottom, left, top - 10)
    svg.text(left - 4, top - 18, unit, 12, "start")


def bars(name, title, labels, values, vmax, step, unit):
    svg = Svg(560, 330)
    left, top, right, bottom = 70, 60, 530, 280
    svg.text(280, 26, title, 15, weight="bold")
    axes(svg, left, top, right, bottom, vmax, step, unit)
    slot = (right - left) / len(labels)
    for i, (label, value) in enumerate(zip(labels, values)):
        x = left + slot * i + slot * 0.2
        h = (bottom - top) * value / vmax
        svg.rect(x, bottom - h, slot * 0.6, h, ACCENT)
        svg.text(x + slot * 0.3, bottom - h - 6, f"{value:g}", 12)
        svg.text(x + slot * 0.3, bottom + 18, label, 12)
    svg.save(name)


def lines(name, title, labels, series, vmin, vmax, step, unit, xunit):
    svg = Svg(580, 350)
    left, top, right, bottom = 70, 60, 540, 280
    svg.text(290, 26, title, 15, weight="bold")
    v = vmin
    while v <= vmax:
        y = bottom - (bottom - top) * (v - vmin) / (vmax - vmin)
        svg.line(left, y, right, y, GRID, 1)
        svg.line(left - 5, y, left, y)
        svg.text(left - 9, y + 4, f"{v:g}", 12, "end")
        v += step
    svg.line(left, bottom, right, bottom)
    svg.line(left, bottom, left, top - 10)
    svg.text(left - 4, top - 18, unit, 12, "start")
    xs = [left + 20 + (right - left - 40) * i / (len(labels) - 1) for i in range(len(labels))]
    for x, label in zip(xs, labels):
        svg.line(x, bottom, x, bottom + 5)
        svg.text(x, bottom + 20, label, 12)
    svg.text((left + right) / 2, bottom + 42, xunit, 12)
    for k, (legend, values, colour) in enumerate(series):
        pts = [(x, bottom - (bottom - top) * (v - vmin) / (vmax - vmin)) for x, v in zip(xs, values) if v is not None]
        svg.polyline(pts, colour)
        for (x, y), v in zip(pts, [v for v in values if v is not None]):
            svg.dot(x, y, colour)
            svg.text(x, y - 9, f"{v:g}", 11, fill=colour)
        if legend:
            svg.line(right - 150, 52 + 18 * k, right - 125, 52 + 18 * k, colour, 3)
            svg.text(right - 118, 56 + 18 * k, legend, 12, "start")
    svg.save(name)


def table(name, title, header, rows, widths):
    width = sum(widths) + 40
    row_h = 34
    svg = Svg(width, 70 + row_h * (len(rows) + 1) + 20)
    svg.text(width / 2, 28, title, 15, weight="bold")
    top = 50
    for r, cells in enumerate([header] + rows):
        y = top + r * row_h
        x = 20
        for c, (cell, w) in enumerate(zip(cells, widths)):
            svg.rect(x, y, w, row_h, "#dbe7f3" if r == 0 else "#ffffff", INK)
            svg.text(x + w / 2, y + 22, cell, 13, weight="bold" if r == 0 else None)
            x += w
    svg.save(name)


def pie(name, title, slices, total_label):
    svg = Svg(560, 340)
    svg.text(280, 26, title, 15, weight="bold")
    cx, cy, r = 170, 185, 125
    colours = ["#2f6fb0", "#c0562f", "#3f9a5b", "#d4a72c", "#8b45a3", "#6b7785"]
    angle = -math.pi / 2
    for k, (label, share) in enumerate(slices):
        end = angle + 2 * math.pi * share / 100
        x1, y1 = cx + r * math.cos(angle), cy + r * math.sin(angle)
        x2, y2 = cx + r * math.cos(end), cy + r * math.sin(end)
        big = 1 if end - angle > math.pi else 0
        svg.path(f"M {cx} {cy} L {x1:.1f} {y1:.1f} A {r} {r} 0 {big} 1 {x2:.1f} {y2:.1f} Z", colours[k], "#ffffff")
        mid = (angle + end) / 2
        svg.text(cx + r * 0.68 * math.cos(mid), cy + r * 0.68 * math.sin(mid) + 5, f"{share}%", 13, fill="#ffffff", weight="bold")
        svg.rect(340, 90 + 30 * k, 16, 16, colours[k])
        svg.text(364, 103 + 30 * k, f"{label}: {share}%", 13, "start")
        angle = end
    svg.text(340, 300, total_label, 13, "start")
    svg.save(name)


def trapezoid():
    svg = Svg(460, 350)
    # A right trapezoid drawn at 6 px per metre: the 40 m depth is the left side, at right
    # angles to the parallel sides, the 20 m front (top) and the 30 m back (bottom).
    s, x0, y0 = 6, 110, 300
    top = y0 - 40 * s
    svg.path(f"M {x0} {y0} L {x0 + 30 * s} {y0} L {x0 + 20 * s} {top} L {x0} {top} Z", "#e3f0dc")
    svg.path(f"M {x0} {y0 - 14} h 14 v 14", "none")
    svg.path(f"M {x0} {top + 14} h 14 v -14", "none")
    svg.text(x0 + 15 * s, y0 + 26, "fundo: 30 m", 14)
    svg.text(x0 + 10 * s, top - 12, "frente: 20 m", 14)
    svg.text(x0 - 12, (y0 + top) / 2 + 5, "40 m", 14, "end")
    svg.line(x0 - 40, top - 34, 420, top - 34, "#6b7785", 1.5, "6 4")
    svg.text(400, top - 42, "rua", 13, fill="#6b7785")
    svg.save("enem-modelo-terreno-trapezio.svg")


def parallel_circuit():
    svg = Svg(540, 300)
    def resistor(x, y, label):
        pts = [(x, y - 30)] + [(x + (10 if k % 2 else -10), y - 24 + 8 * k) for k in range(7)] + [(x, y + 30)]
        svg.polyline(pts, "#8b45a3")
        svg.text(x + 22, y + 5, label, 15, "start")
    # battery on the left, the common wire through the ammeter on top, two branches
    svg.line(60, 60, 168, 60)
    svg.parts.append('<circle cx="190" cy="60" r="22" fill="#ffffff" stroke="#1a1a1a" stroke-width="2"/>')
    svg.text(190, 66, "A", 17, weight="bold")
    svg.line(212, 60, 420, 60)
    svg.line(60, 60, 60, 125)
    svg.line(35, 125, 85, 125, INK, 3)
    svg.line(48, 145, 72, 145, INK, 6)
    svg.line(60, 145, 60, 250)
    svg.text(30, 120, "+", 16)
    svg.text(98, 142, "12 V", 15, "start")
    svg.line(60, 250, 420, 250)
    for x, label in ((280, "L1: 6 Ω"), (420, "L2: 12 Ω")):
        svg.line(x, 60, x, 125)
        resistor(x, 155, label)
        svg.line(x, 185, x, 250)
        svg.dot(x, 60, INK, 3.5)
        svg.dot(x, 250, INK, 3.5)
    svg.save("enem-modelo-circuito-paralelo.svg")


def main():
    bars("enem-modelo-chuva-reservatorio.svg", "Chuva mensal no município (mm)",
         ["jan", "fev", "mar", "abr", "mai", "jun"], [240, 210, 180, 90, 60, 30], 250, 50, "mm")
    table("enem-modelo-tabela-idosos.svg", "População do município",
          ["Censo", "Habitantes", "Com 60 anos ou mais"],
          [["2010", "80 000", "8 000"], ["2022", "100 000", "14 000"]], [120, 160, 220])
    lines("enem-modelo-temperatura-dia.svg", "Temperatura do ar ao longo do dia",
          ["0 h", "4 h", "8 h", "12 h", "16 h", "20 h", "24 h"],
          [(None, [14, 11, 16, 25, 28, 20, 15], ACCENT)], 0, 30, 5, "°C", "hora do dia")
    pie("enem-modelo-orcamento-familiar.svg", "Orçamento mensal da família",
        [("Moradia", 35), ("Alimentação", 25), ("Transporte", 15), ("Educação", 10), ("Saúde", 8), ("Lazer", 7)],
        "Total: R$ 4.000,00")
    table("enem-modelo-tabela-frete.svg", "Frete por pacote",
          ["Massa do pacote", "Frete"],
          [["até 5 kg", "R$ 25,00"], ["mais de 5 kg até 10 kg", "R$ 40,00"], ["mais de 10 kg até 20 kg", "R$ 65,00"],
           ["acima de 20 kg", "R$ 65,00 + R$ 3,00 por kg acima de 20"]], [230, 320])
    lines("enem-modelo-desemprego.svg", "Taxa de desemprego no estado (%)",
          ["2019", "2020", "2021", "2022", "2023", "2024"],
          [(None, [12, 14, 13, 10, 8, 8], SECOND)], 0, 16, 2, "%", "ano")
    lines("enem-modelo-glicemia.svg", "Glicose no sangue após a ingestão de açúcar",
          ["0", "30", "60", "90", "120", "150", "180"],
          [("pessoa 1", [90, 140, 125, 105, 90, 88, 90], ACCENT),
           ("pessoa 2", [120, 210, 260, 250, 240, 230, 220], SECOND)],
          0, 280, 40, "mg/dL", "minutos após a ingestão")
    trapezoid()
    parallel_circuit()
    bars("enem-modelo-populacao-urbana.svg", "População urbana no total do Brasil (%)",
         ["1950", "1970", "1991", "2010"], [36, 56, 75, 84], 100, 20, "%")


if __name__ == "__main__":
    main()
