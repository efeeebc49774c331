#!/usr/bin/env python3
"""Draws the figures of the ENEM area files (seed/question_bank/enem/humanas.txt,
linguagens.txt, matematica.txt, natureza.txt) from the data their items state, as SVG
files in seed/figures/, with the drawing helpers of the model days' figures. The files are
kept in the repository; run this again after changing an item's data:

    python3 local_backend/tools/enem_bank_figures.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from enem_model_figures import ACCENT, GRID, INK, SECOND, Svg, bars, lines, pie, table  # noqa: E402

THIRD = "#3f9a5b"


def paired_lines(name, title, labels, series, vmin, vmax, step, unit, xunit):
    """Two series on one scale, each point labelled on the side away from the other
    series, the legend under the title."""
    svg = Svg(580, 370)
    left, top, right, bottom = 70, 80, 540, 300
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
    (_, first, _), (_, second, _) = series
    for k, (legend, values, colour) in enumerate(series):
        others = second if k == 0 else first
        pts = [(x, bottom - (bottom - top) * (v - vmin) / (vmax - vmin)) for x, v in zip(xs, values)]
        svg.polyline(pts, colour)
        for (x, y), v, o in zip(pts, values, others):
            svg.dot(x, y, colour)
            above = v > o or (v == o and k == 0)
            svg.text(x, y - 9 if above else y + 20, f"{v:g}", 12, fill=colour, weight="bold")
        svg.line(300 + 120 * k, 50, 325 + 120 * k, 50, colour, 3)
        svg.text(332 + 120 * k, 54, legend, 12, "start")
    svg.save(name)


def mathematics():
    lines("enem-nivel-reservatorio.svg", "Nível do reservatório (% da capacidade)",
          ["0", "1", "2", "3", "4", "5"],
          [(None, [80, 74, 68, 62, 56, 50], ACCENT)], 0, 100, 20, "%", "semanas desde o início da estiagem")
    table("enem-planos-celular.svg", "Planos de internet móvel",
          ["Plano", "Mensalidade", "Franquia", "Cada GB além da franquia"],
          [["A", "R$ 40,00", "10 GB", "R$ 5,00"], ["B", "R$ 55,00", "20 GB", "R$ 4,00"], ["C", "R$ 70,00", "30 GB", "R$ 3,00"]],
          [80, 140, 120, 240])
    bars("enem-gols-por-partida.svg", "Partidas do time na temporada, por gols marcados",
         ["0 gols", "1 gol", "2 gols", "3 gols", "4 gols"], [6, 10, 8, 4, 2], 12, 2, "partidas")
    table("enem-tabela-imc.svg", "Classificação pelo índice de massa corporal (IMC)",
          ["IMC (kg/m²)", "Classificação"],
          [["menor que 18,5", "abaixo do peso"], ["de 18,5 a 24,9", "peso normal"], ["de 25,0 a 29,9", "sobrepeso"],
           ["30,0 ou mais", "obesidade"]], [220, 220])
    pie("enem-transporte-escola.svg", "Como os 800 estudantes chegam à escola",
        [("Ônibus", 45), ("A pé", 20), ("Carro", 15), ("Bicicleta", 10), ("Van escolar", 10)],
        "Total: 800 estudantes")
    paired_lines("enem-receita-despesa.svg", "Receita e despesa de uma loja (mil reais)",
          ["jan", "fev", "mar", "abr", "mai", "jun"],
          [("receita", [30, 34, 28, 40, 46, 38], ACCENT), ("despesa", [26, 27, 30, 31, 41, 37], SECOND)],
          20, 50, 5, "mil R$", "mês")


def main():
    mathematics()


if __name__ == "__main__":
    main()
