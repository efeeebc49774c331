#!/usr/bin/env python3
"""Writes loader_cat.lottie: a cat's head that nods while a gold dot circles it.

The animation is plain Lottie shape layers (200 x 200, 90 frames at 30 fps, looping),
packed as a dotLottie archive: manifest.json plus animations/loader_cat.json. Run it here
to remake the file."""
import json
import os
import zipfile

FUR = [0.545, 0.271, 0.639, 1]        # purple
FUR_DARK = [0.380, 0.180, 0.450, 1]
GOLD = [0.925, 0.784, 0.333, 1]
PINK = [0.96, 0.62, 0.72, 1]
WHITE = [1, 1, 1, 1]
FRAMES = 90


def static(value):
    return {"a": 0, "k": value}


def keyed(frames):
    keys = []
    for t, value in frames:
        keys.append({"t": t, "s": value, "i": {"x": [0.4], "y": [1]}, "o": {"x": [0.6], "y": [0]}})
    return {"a": 1, "k": keys}


def transform(position=(0, 0), anchor=(0, 0), scale=None):
    return {"ty": "tr", "p": static(list(position)), "a": static(list(anchor)),
            "s": scale or static([100, 100]), "r": static(0), "o": static(100)}


def fill(color, opacity=100):
    return {"ty": "fl", "c": static(color), "o": static(opacity), "r": 1}


def stroke(color, width):
    return {"ty": "st", "c": static(color), "o": static(100), "w": static(width), "lc": 2, "lj": 2}


def group(*items, tr=None):
    return {"ty": "gr", "it": list(items) + [tr or transform()]}


def ellipse(center, size):
    return {"ty": "el", "p": static(list(center)), "s": static(list(size)), "d": 1}


def polygon(vertices, closed=True):
    zeros = [[0, 0]] * len(vertices)
    return {"ty": "sh", "ks": static({"c": closed, "v": vertices, "i": zeros, "o": zeros})}


def layer(index, name, shapes, ks):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ks": ks, "ao": 0,
            "shapes": shapes, "ip": 0, "op": FRAMES, "st": 0, "bm": 0}


def layer_transform(position, anchor, rotation=static(0), scale=static([100, 100, 100])):
    return {"o": static(100), "r": rotation, "p": static(position + [0]), "a": static(anchor + [0]), "s": scale}




def eye(x):
    """A gold eye with a dark pupil."""
    return group(ellipse([x, 104], [5, 9]), fill(FUR_DARK)), group(ellipse([x, 104], [14, 18]), fill(GOLD))


head = layer(2, "head", [
    # Lottie draws the first shape on top: the face first, the head and the ears under it.
    *eye(82), *eye(118),
    group(polygon([[95, 122], [105, 122], [100, 128]]), fill(PINK)),
    group(polygon([[60, 124], [84, 126]], closed=False), stroke(WHITE, 2)),
    group(polygon([[60, 134], [84, 130]], closed=False), stroke(WHITE, 2)),
    group(polygon([[140, 124], [116, 126]], closed=False), stroke(WHITE, 2)),
    group(polygon([[140, 134], [116, 130]], closed=False), stroke(WHITE, 2)),
    group(polygon([[92, 136], [100, 140], [108, 136]], closed=False), stroke(FUR_DARK, 3)),
    group(polygon([[68, 84], [72, 60], [86, 78]]), fill(PINK, 80)),
    group(polygon([[132, 84], [128, 60], [114, 78]]), fill(PINK, 80)),
    group(ellipse([100, 112], [96, 82]), fill(FUR)),
    group(polygon([[62, 92], [70, 48], [96, 80]]), fill(FUR)),
    group(polygon([[138, 92], [130, 48], [104, 80]]), fill(FUR)),
], layer_transform([100, 150], [100, 150],
                   rotation=keyed([(0, -4), (FRAMES / 2, 4), (FRAMES, -4)])))

orbit = layer(1, "orbit", [
    group(ellipse([100, 18], [14, 14]), fill(GOLD)),
    group(ellipse([100, 100], [172, 172]), stroke(FUR_DARK, 3)),
], layer_transform([100, 100], [100, 100],
                   rotation={"a": 1, "k": [{"t": 0, "s": [0], "i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}},
                                           {"t": FRAMES, "s": [360]}]}))

animation = {"v": "5.7.0", "fr": 30, "ip": 0, "op": FRAMES, "w": 200, "h": 200, "nm": "loader_cat", "ddd": 0,
             "assets": [], "layers": [orbit, head]}
manifest = {"version": "1", "generator": "kelvra loader_cat_recipe.py",
            "animations": [{"id": "loader_cat", "speed": 1, "loop": True}]}

here = os.path.dirname(os.path.abspath(__file__))
with zipfile.ZipFile(os.path.join(here, "loader_cat.lottie"), "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("manifest.json", json.dumps(manifest, indent=1))
    archive.writestr("animations/loader_cat.json", json.dumps(animation, separators=(",", ":")))
