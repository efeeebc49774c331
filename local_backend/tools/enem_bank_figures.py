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


def paired_lines(name, title, labels, series, vmin, vmax, step, unit, xunit, show_values=True):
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
            if show_values:
                svg.text(x, y - 9 if above else y + 20, f"{v:g}", 12, fill=colour, weight="bold")
        svg.line(260 + 140 * k, 50, 285 + 140 * k, 50, colour, 3)
        svg.text(292 + 140 * k, 54, legend, 12, "start")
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


def xy_line(name, title, points, xs, ys, xunit, yunit, labels=True, marks=()):
    """One series over a linear horizontal scale: xs and ys are (low, high, step);
    marks are dashed verticals (x, text, "top" or "bottom": where the text stands)."""
    svg = Svg(580, 360)
    left, top, right, bottom = 70, 60, 540, 290
    svg.text(290, 26, title, 15, weight="bold")
    def px(x):
        return left + (right - left) * (x - xs[0]) / (xs[1] - xs[0])
    def py(y):
        return bottom - (bottom - top) * (y - ys[0]) / (ys[1] - ys[0])
    y = ys[0]
    while y <= ys[1] + 1e-9:
        svg.line(left, py(y), right, py(y), GRID, 1)
        svg.line(left - 5, py(y), left, py(y))
        svg.text(left - 9, py(y) + 4, f"{y:g}".replace(".", ","), 12, "end")
        y += ys[2]
    x = xs[0]
    while x <= xs[1] + 1e-9:
        svg.line(px(x), bottom, px(x), bottom + 5)
        svg.text(px(x), bottom + 20, f"{x:g}".replace(".", ","), 12)
        x += xs[2]
    svg.line(left, bottom, right, bottom)
    svg.line(left, bottom, left, top - 10)
    svg.text(left - 4, top - 18, yunit, 12, "start")
    svg.text((left + right) / 2, bottom + 44, xunit, 12)
    for x, text, place in marks:
        svg.line(px(x), top, px(x), bottom, "#6b7785", 1.2, "5 4")
        svg.text(px(x) + 4, top + 12 if place == "top" else bottom - 8, text, 11, "start", fill="#6b7785")
    pts = [(px(x), py(y)) for x, y in points]
    svg.polyline(pts, ACCENT)
    for (x, y), (vx, vy) in zip(pts, points):
        svg.dot(x, y, ACCENT)
        if labels:
            svg.text(x, y - 10, f"{vy:g}".replace(".", ","), 12, fill=ACCENT, weight="bold")
    svg.save(name)


def kitchen_circuit():
    """The kitchen's circuit: the breaker after the 127 V supply, four sockets in parallel."""
    svg = Svg(700, 340)
    svg.text(350, 26, "Circuito das tomadas da cozinha (127 V)", 15, weight="bold")
    svg.line(80, 80, 80, 290)
    svg.text(70, 84, "fase", 12, "end")
    svg.text(70, 294, "neutro", 12, "end")
    svg.rect(105, 65, 110, 30, "#fbe9d0", INK)
    svg.text(160, 85, "disjuntor 20 A", 12)
    svg.line(80, 80, 105, 80)
    svg.line(215, 80, 650, 80)
    svg.line(80, 290, 650, 290)
    appliances = [("micro-ondas", "1 270 W"), ("air fryer", "1 524 W"), ("cafeteira", "762 W"), ("liquidificador", "381 W")]
    for k, (label, power) in enumerate(appliances):
        x = 270 + 110 * k
        svg.line(x, 80, x, 150)
        svg.dot(x, 80, INK, 3.5)
        svg.rect(x - 50, 150, 100, 70, "#dbe7f3", INK)
        svg.text(x, 178, label, 12, weight="bold")
        svg.text(x, 200, power, 12)
        svg.line(x, 220, x, 290)
        svg.dot(x, 290, INK, 3.5)
    svg.text(380, 322, "Cada aparelho ligado a uma tomada do mesmo circuito, em paralelo", 12, fill="#6b7785")
    svg.save("enem-circuito-cozinha.svg")


def pedigree():
    """A family's pedigree for phenylketonuria: squares men, circles women, filled the
    affected; II-3 and his wife II-4 wait for III-1, the child asked about."""
    svg = Svg(560, 380)
    svg.text(280, 26, "Heredograma de uma família", 15, weight="bold")
    def man(x, y, label, filled=False):
        svg.rect(x - 16, y - 16, 32, 32, INK if filled else "#ffffff", INK)
        svg.text(x, y + 36, label, 12)
    def woman(x, y, label, filled=False):
        svg.parts.append(f'<circle cx="{x}" cy="{y}" r="16" fill="{INK if filled else "#ffffff"}" stroke="{INK}" stroke-width="1.5"/>')
        svg.text(x, y + 36, label, 12)
    for y, roman in ((84, "I"), (194, "II"), (304, "III")):
        svg.text(40, y, roman, 14, weight="bold")
    man(190, 80, "1")
    woman(290, 80, "2")
    svg.line(206, 80, 274, 80)
    svg.line(240, 80, 240, 130)
    svg.line(130, 130, 330, 130)
    woman(130, 190, "1", True)
    woman(230, 190, "2")
    man(330, 190, "3")
    for x in (130, 230, 330):
        svg.line(x, 130, x, 174)
    woman(430, 190, "4")
    svg.line(346, 190, 414, 190)
    svg.line(380, 190, 380, 284)
    svg.path("M 380 284 L 396 300 L 380 316 L 364 300 Z", "#ffffff")
    svg.text(380, 305, "?", 14, weight="bold")
    svg.text(380, 336, "1", 12)
    svg.rect(90, 290, 16, 16, INK, INK)
    svg.text(112, 303, "afetado", 12, "start")
    svg.rect(90, 316, 16, 16, "#ffffff", INK)
    svg.text(112, 329, "não afetado", 12, "start")
    svg.save("enem-heredograma-fenilcetonuria.svg")


def nature():
    xy_line("enem-solubilidade-nitrato.svg", "Solubilidade do nitrato de potássio em água",
            [(0, 13), (20, 32), (40, 64), (60, 110), (80, 169)], (0, 80, 20), (0, 180, 30),
            "temperatura (°C)", "g por 100 g de água")
    kitchen_circuit()
    pedigree()
    paired_lines("enem-predador-presa.svg", "Populações de lebres e de linces numa região",
                 [str(y) for y in range(0, 11)],
                 [("lebres (presas)", [30, 50, 70, 55, 30, 20, 35, 60, 75, 50, 30], ACCENT),
                  ("linces (predadores)", [4, 5, 8, 11, 10, 6, 4, 5, 9, 12, 9], SECOND)],
                 0, 80, 10, "centenas de indivíduos", "anos de observação", show_values=False)
    xy_line("enem-frenagem-velocidade.svg", "Velocidade do carro desde que o motorista vê o obstáculo",
            [(0, 20), (0.5, 20), (4.5, 0)], (0, 5, 0.5), (0, 25, 5), "tempo (s)", "velocidade (m/s)",
            labels=False, marks=((0.5, "início da frenagem", "top"),))
    xy_line("enem-enzima-temperatura.svg", "Atividade de uma enzima humana conforme a temperatura",
            [(10, 15), (20, 35), (30, 70), (37, 100), (40, 90), (50, 30), (60, 5)], (0, 70, 10), (0, 100, 20),
            "temperatura (°C)", "atividade (% da máxima)", marks=((37, "37 °C", "bottom"),))
    table("enem-tabela-combustiveis.svg", "Energia e gás carbônico na queima de combustíveis",
          ["Combustível", "Energia liberada (kJ por g)", "CO₂ emitido (g por g)"],
          [["hidrogênio", "142", "0"], ["metano (gás natural)", "55", "2,75"], ["gasolina", "47", "3,1"], ["etanol", "30", "1,9"]],
          [200, 230, 200])
    table("enem-tabela-ph-produtos.svg", "pH de produtos do dia a dia, a 25 °C",
          ["Produto", "pH"],
          [["suco de limão", "2"], ["vinagre", "3"], ["café", "5"], ["água pura", "7"], ["solução de bicarbonato", "8"],
           ["água sanitária", "12"]], [260, 120])
    table("enem-tabela-mariposas.svg", "Formas da mariposa num bosque inglês (aproximado)",
          ["Ano", "Forma clara", "Forma escura"],
          [["1850", "98%", "2%"], ["1950", "10%", "90%"], ["2000", "85%", "15%"]], [120, 170, 170])


def decimal_bars(name, title, labels, values, vmax, step, unit, reference=None):
    """Bars with their values inside, written with a decimal comma, and a dashed
    reference line (value, text) when given, its text as a legend."""
    svg = Svg(560, 330)
    left, top, right, bottom = 70, 60, 530, 280
    svg.text(280, 26, title, 15, weight="bold")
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
    if reference:  # behind the bars, seen between them
        value, text = reference
        y = bottom - (bottom - top) * value / vmax
        svg.line(left, y, right, y, SECOND, 2, "6 4")
        svg.line(right - 200, top - 8, right - 170, top - 8, SECOND, 2, "6 4")
        svg.text(right - 164, top - 4, text, 12, "start", fill=SECOND)
    slot = (right - left) / len(labels)
    for i, (label, value) in enumerate(zip(labels, values)):
        x = left + slot * i + slot * 0.2
        h = (bottom - top) * value / vmax
        svg.rect(x, bottom - h, slot * 0.6, h, ACCENT)
        svg.text(x + slot * 0.3, bottom - h + 18, f"{value:g}".replace(".", ","), 13, fill="#ffffff", weight="bold")
        svg.text(x + slot * 0.3, bottom + 18, label, 12)
    svg.save(name)


def industrial_map():
    """A town's sketch map: the river flowing north to south through the town, the
    water intake upstream, the prevailing wind from the east, five candidate areas."""
    svg = Svg(560, 460)
    svg.text(280, 26, "Município: áreas em estudo para o distrito industrial", 15, weight="bold")
    svg.rect(40, 50, 400, 380, "#f3f1e7", INK)
    # the river, north to south
    svg.path("M 230 50 C 210 120, 260 170, 235 240 S 215 360, 240 430", "none", "#4a90c8")
    svg.parts[-1] = svg.parts[-1].replace('stroke-width="1.5"', 'stroke-width="9"')
    svg.text(262, 404, "rio: corre", 12, "start", fill="#2f6fb0")
    svg.text(262, 418, "para o sul", 12, "start", fill="#2f6fb0")
    svg.rect(170, 190, 130, 90, "#c9c3b0", INK)
    svg.text(235, 232, "área", 12, weight="bold")
    svg.text(235, 248, "urbana", 12, weight="bold")
    svg.dot(228, 96, "#c0562f", 6)
    svg.text(246, 92, "captação de água", 11, "start", fill="#c0562f")
    svg.text(246, 106, "da cidade", 11, "start", fill="#c0562f")
    areas = [(1, 360, 110), (2, 110, 110), (3, 360, 360), (4, 110, 360), (5, 235, 315)]
    for n, x, y in areas:
        svg.parts.append(f'<circle cx="{x}" cy="{y}" r="18" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
        svg.text(x, y + 5, str(n), 15, weight="bold")
    # the compass and the wind
    svg.line(500, 120, 500, 70)
    svg.parts.append('<path d="M 500 62 l -7 14 l 14 0 Z" fill="#1a1a1a"/>')
    svg.text(500, 56, "N", 14, weight="bold")
    svg.text(500, 150, "ventos", 12)
    svg.text(500, 165, "predominantes", 12)
    svg.text(500, 180, "de leste", 12)
    for y in (205, 225, 245):
        svg.line(530, y, 470, y, "#6b7785", 2.5)
        svg.parts.append(f'<path d="M 470 {y} l 10 -6 l 0 12 Z" fill="#6b7785"/>')
    svg.text(500, 300, "escala", 11)
    svg.line(470, 312, 530, 312)
    svg.text(500, 328, "2 km", 11)
    svg.save("enem-mapa-distrito-industrial.svg")


def humanities():
    decimal_bars("enem-fecundidade-brasil.svg", "Filhos por mulher no Brasil (valores aproximados)",
                 ["1960", "1970", "1980", "1991", "2000", "2010", "2022"], [6.3, 5.8, 4.4, 2.9, 2.4, 1.9, 1.6], 7, 1,
                 "filhos por mulher", (2.1, "nível de reposição: 2,1"))
    industrial_map()
    table("enem-tabela-estabelecimentos-rurais.svg", "Estabelecimentos rurais no Brasil (valores arredondados)",
          ["Tipo de estabelecimento", "Parte do número de estabelecimentos", "Parte da área ocupada"],
          [["Agricultura familiar", "77%", "23%"], ["Não familiar", "23%", "77%"]], [210, 320, 210])


def languages():
    bars("enem-leitura-suportes.svg", "Estudantes que leram no último mês, por suporte (%)",
         ["livro impresso", "celular", "computador", "leitor digital"], [38, 71, 24, 6], 80, 20, "%")


def main():
    mathematics()
    nature()
    humanities()
    languages()


if __name__ == "__main__":
    main()
