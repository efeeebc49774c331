"""The drawing kit the figure scripts share: an SVG canvas, the palette and the number
format of the statements. The scripts differ in a few defaults (text size, stroke
widths, attribute order, how radii print); those are parameters of the canvas so that
each script keeps writing its files exactly as they are committed."""

import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "seed", "figures")
FONT = 'font-family="DejaVu Sans, Arial, sans-serif"'

INK = "#1a1a1a"
BLUE = "#2f6fb0"
RUST = "#c0562f"
GREEN = "#3f9a5b"
PURPLE = "#8b45a3"


def fmt(v, minus="-", whole=True):
    """A number as the statements write it: decimal comma, no trailing zeros.
    `whole` prints integral values as plain integers (never in exponent form);
    `minus` is the sign put in front of negative values."""
    if whole and abs(v - round(v)) < 1e-9:
        s = str(int(round(v)))
    else:
        s = f"{v:g}".replace(".", ",")
    return s.replace("-", minus)


class Svg:
    """A canvas with a white background, saved as one SVG file into `out`.

    Per-script defaults: text_size, dot_r, widths (default stroke widths by shape:
    circle, ellipse, path, polygon), arrow_head and arrow_edge (the head's outline
    width); linecap adds stroke-linecap to lines, round_joins names the shapes
    ("polyline", "polygon") that get stroke-linejoin, points_first puts a polygon's
    points before its paint, radius_spec formats circle and ellipse radii, accent is
    the default polyline stroke, plain_background writes the background without a
    position, and suffix is appended to saved names."""

    WIDTHS = {"circle": 2, "ellipse": 2, "path": 2, "polygon": 1.5}

    def __init__(self, width, height, *, out=OUT, suffix="", text_size=13, dot_r=4, widths=None,
                 arrow_head=9, arrow_edge=None, linecap=None, round_joins=(), points_first=False,
                 radius_spec=".1f", accent=BLUE, plain_background=False):
        self.width, self.height, self.parts = width, height, []
        self.out, self.suffix = out, suffix
        self.text_size, self.dot_r = text_size, dot_r
        self.widths = {**self.WIDTHS, **(widths or {})}
        self.arrow_head, self.arrow_edge = arrow_head, arrow_edge
        self.linecap = f' stroke-linecap="{linecap}"' if linecap else ""
        self.joins = {tag: ' stroke-linejoin="round"' if tag in round_joins else "" for tag in ("polyline", "polygon")}
        self.points_first, self.radius_spec, self.accent = points_first, radius_spec, accent
        if plain_background:
            self.add(f'<rect width="{width}" height="{height}" fill="#ffffff"/>')
        else:
            self.rect(0, 0, width, height, "#ffffff")

    def add(self, element):
        """A ready-made element, for what the other methods do not draw."""
        self.parts.append(element)

    def line(self, x1, y1, x2, y2, stroke=INK, width=2, dash=None):
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.parts.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
                          f'stroke-width="{width}"{self.linecap}{extra}/>')

    def arrow(self, x1, y1, x2, y2, stroke=INK, width=2, head=None):
        head = self.arrow_head if head is None else head
        self.line(x1, y1, x2, y2, stroke, width)
        a = math.atan2(y2 - y1, x2 - x1)
        p1 = (x2 - head * math.cos(a - 0.4), y2 - head * math.sin(a - 0.4))
        p2 = (x2 - head * math.cos(a + 0.4), y2 - head * math.sin(a + 0.4))
        self.polygon([(x2, y2), p1, p2], stroke, stroke, self.arrow_edge)

    def rect(self, x, y, w, h, fill, stroke=None, width=1.5, rx=0):
        extra = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
        extra += f' rx="{rx}"' if rx else ""
        self.parts.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}"{extra}/>')

    def circle(self, cx, cy, r, fill="none", stroke=INK, width=None, dash=None):
        width = self.widths["circle"] if width is None else width
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.parts.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:{self.radius_spec}}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width}"{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=INK, width=None, dash=None):
        width = self.widths["ellipse"] if width is None else width
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        spec = self.radius_spec
        self.parts.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:{spec}}" ry="{ry:{spec}}" fill="{fill}" '
                          f'stroke="{stroke}" stroke-width="{width}"{extra}/>')

    def dot(self, x, y, fill=INK, r=None):
        r = self.dot_r if r is None else r
        self.parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{fill}"/>')

    def text(self, x, y, value, size=None, anchor="middle", fill=INK, weight=None, italic=False):
        size = self.text_size if size is None else size
        extra = f' font-weight="{weight}"' if weight else ""
        extra += ' font-style="italic"' if italic else ""
        self.parts.append(f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" text-anchor="{anchor}" '
                          f'fill="{fill}"{extra}>{value}</text>')

    def polyline(self, points, stroke=None, width=2.5, dash=None, fill="none"):
        stroke = self.accent if stroke is None else stroke
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.parts.append(f'<polyline fill="{fill}" stroke="{stroke}" stroke-width="{width}"{self.joins["polyline"]} '
                          f'points="{pts}"{extra}/>')

    def polygon(self, points, fill, stroke=INK, width=None):
        width = self.widths["polygon"] if width is None else width
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
        paint = f'fill="{fill}" stroke="{stroke}" stroke-width="{width}"{self.joins["polygon"]}'
        self.parts.append(f'<polygon points="{pts}" {paint}/>' if self.points_first else f'<polygon {paint} points="{pts}"/>')

    def path(self, d, fill="none", stroke=INK, width=None, dash=None):
        width = self.widths["path"] if width is None else width
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.parts.append(f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"{extra}/>')

    def dimension(self, x1, y1, x2, y2, label, offset=(0, -8), size=14, anchor="middle"):
        """A measure: a line with heads at both ends and its value beside it."""
        self.arrow((x1 + x2) / 2, (y1 + y2) / 2, x1, y1, INK, 1.2, 8)
        self.arrow((x1 + x2) / 2, (y1 + y2) / 2, x2, y2, INK, 1.2, 8)
        self.text((x1 + x2) / 2 + offset[0], (y1 + y2) / 2 + offset[1], label, size, anchor)

    def arc(self, cx, cy, r, a1, a2, stroke=INK, width=1.5):
        """An arc of radius r from angle a1 to a2 (degrees, counterclockwise on the page)."""
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
        x2, y2 = cx + r * math.cos(math.radians(a2)), cy - r * math.sin(math.radians(a2))
        large = 1 if abs(a2 - a1) > 180 else 0
        self.path(f"M {x1:.1f} {y1:.1f} A {r} {r} 0 {large} 0 {x2:.1f} {y2:.1f}", stroke=stroke, width=width)

    def save(self, name):
        body = "\n".join(self.parts)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}" {FONT}>\n{body}\n</svg>\n')
        with open(os.path.join(self.out, name + self.suffix), "w", encoding="utf-8") as f:
            f.write(svg)
