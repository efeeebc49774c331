#!/usr/bin/env python3
"""Writes trophy.lottie: a gold cup that springs in, then a shine that flares on its rim.

The animation is plain Lottie shape layers (200 x 200, 60 frames at 60 fps), packed as a
dotLottie archive: manifest.json plus animations/trophy.json. Run it here to remake the file."""
import json
import os
import zipfile

GOLD = [0.925, 0.784, 0.333, 1]
DEEP_GOLD = [0.788, 0.635, 0.227, 1]
LIGHT = [1.0, 0.945, 0.722, 1]
WHITE = [1, 1, 1, 1]


def static(value):
    return {"a": 0, "k": value}


def keyed(frames):
    """Keyframes [(t, value)], eased in and out."""
    keys = []
    for t, value in frames:
        keys.append({"t": t, "s": value, "i": {"x": [0.4], "y": [1]}, "o": {"x": [0.6], "y": [0]}})
    return {"a": 1, "k": keys}


def transform(position=(0, 0)):
    return {"ty": "tr", "p": static(list(position)), "a": static([0, 0]), "s": static([100, 100]),
            "r": static(0), "o": static(100)}


def fill(color, opacity=100):
    return {"ty": "fl", "c": static(color), "o": static(opacity), "r": 1}


def stroke(color, width):
    return {"ty": "st", "c": static(color), "o": static(100), "w": static(width), "lc": 2, "lj": 2}


def group(*items):
    return {"ty": "gr", "it": list(items) + [transform()]}


def rect(center, size, roundness=0):
    return {"ty": "rc", "p": static(list(center)), "s": static(list(size)), "r": static(roundness), "d": 1}


def ellipse(center, size):
    return {"ty": "el", "p": static(list(center)), "s": static(list(size)), "d": 1}


def path(vertices, ins, outs):
    return {"ty": "sh", "ks": static({"c": True, "v": vertices, "i": ins, "o": outs})}


def layer(index, name, shapes, ks):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ks": ks, "ao": 0,
            "shapes": shapes, "ip": 0, "op": 60, "st": 0, "bm": 0}


def layer_transform(position, anchor, scale, rotation=static(0), opacity=static(100)):
    return {"o": opacity, "r": rotation, "p": static(position + [0]), "a": static(anchor + [0]), "s": scale}


cup_scale = {"a": 1, "k": [
    {"t": 0, "s": [20, 20, 100], "i": {"x": [0.3], "y": [1.6]}, "o": {"x": [0.6], "y": [0]}},
    {"t": 22, "s": [100, 100, 100]}]}

cup = layer(2, "cup", [
    group(path([[60, 40], [140, 40], [100, 120]],
               [[0, 45], [0, 0], [30, 0]],
               [[0, 0], [0, 45], [-30, 0]]), fill(GOLD)),
    group(rect([84, 66], [9, 38], 4.5), fill(LIGHT, 70)),
    group(rect([100, 132], [14, 26]), fill(DEEP_GOLD)),
    group(rect([100, 152], [60, 14], 4), fill(GOLD)),
    group(rect([100, 166], [80, 10], 3), fill(DEEP_GOLD)),
    group(ellipse([56, 62], [30, 36]), stroke(GOLD, 8)),
    group(ellipse([144, 62], [30, 36]), stroke(GOLD, 8)),
], layer_transform([100, 166], [100, 166], cup_scale))

star = path([[0, -16], [4, -4], [16, 0], [4, 4], [0, 16], [-4, 4], [-16, 0], [-4, -4]],
            [[0, 0]] * 8, [[0, 0]] * 8)
shine = layer(1, "shine", [group(star, fill(WHITE))],
              layer_transform([132, 44], [0, 0],
                              keyed([(18, [0, 0, 100]), (32, [110, 110, 100]), (48, [0, 0, 100])]),
                              rotation=keyed([(18, 0), (48, 90)])))

animation = {"v": "5.7.0", "fr": 60, "ip": 0, "op": 60, "w": 200, "h": 200, "nm": "trophy", "ddd": 0,
             "assets": [], "layers": [shine, cup]}
manifest = {"version": "1", "generator": "kelvra trophy_recipe.py",
            "animations": [{"id": "trophy", "speed": 1, "loop": False}]}

here = os.path.dirname(os.path.abspath(__file__))
with zipfile.ZipFile(os.path.join(here, "trophy.lottie"), "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("manifest.json", json.dumps(manifest, indent=1))
    archive.writestr("animations/trophy.json", json.dumps(animation, separators=(",", ":")))
