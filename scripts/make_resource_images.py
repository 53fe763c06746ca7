#!/usr/bin/python3
"""Draws the six embedded images of the red-metal theme into resources/.

The images are committed, so a build never runs this script. Run it again only to change the
artwork:  /usr/bin/python3 scripts/make_resource_images.py  (needs python3-pil and python3-numpy).

Everything is procedural and seeded, so repeated runs give the same files.
"""

import os
import sys

import numpy as np
from PIL import Image

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def smooth_noise_1d(rng, length, scales):
    """Sum of linearly interpolated random curves, one per (cell size, amplitude) pair."""
    total = np.zeros(length, dtype=np.float64)
    positions = np.arange(length, dtype=np.float64)
    for cell, amplitude in scales:
        knots = rng.uniform(-1.0, 1.0, size=int(length / cell) + 2)
        total += amplitude * np.interp(positions / cell, np.arange(knots.size), knots)
    return total


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def to_rgb8(rgb):
    return np.clip(np.rint(rgb * 255.0), 0, 255).astype(np.uint8)


# ---------------------------------------------------------------------------------------------
# Faceplate: brushed red metal, 5504 x 3072, RGB.
#
# Brushing runs horizontally, so a row changes only slowly from left to right; the PNG row
# filters then turn it into long runs of tiny differences and the file stays small even at
# this size. All variation across x is smooth; the grain lives in y.

def make_faceplate(path):
    width, height = 5504, 3072
    rng = np.random.RandomState(20240611)

    y = np.arange(height, dtype=np.float64)
    x = np.arange(width, dtype=np.float64)
    ny = y / (height - 1)
    nx = x / (width - 1)

    # Fine grain of the brushing (per row) and broader bands of polish.
    grain = smooth_noise_1d(rng, height, [(1.0, 0.030), (3.0, 0.025), (17.0, 0.020), (160.0, 0.030)])
    # A slow sheen across the plate and a soft highlight band in the upper third.
    sheen_x = 0.06 * np.cos(2.0 * np.pi * (nx - 0.35)) + smooth_noise_1d(rng, width, [(900.0, 0.02)])
    light_y = 1.0 + 0.10 * np.exp(-((ny - 0.30) / 0.22) ** 2) - 0.12 * ny
    # Darker rim, as if the plate were slightly curved at its edges.
    vignette_x = 1.0 - 0.10 * smoothstep(0.80, 1.0, np.abs(2.0 * nx - 1.0))
    vignette_y = 1.0 - 0.12 * smoothstep(0.75, 1.0, np.abs(2.0 * ny - 1.0))

    base = np.array([0.56, 0.10, 0.08])
    brightness = (light_y * vignette_y * (1.0 + grain))[:, None] * (vignette_x * (1.0 + sheen_x))[None, :]

    image = np.empty((height, width, 3), dtype=np.uint8)
    for channel in range(3):
        # Highlights lean toward a warmer, paler red, as polished metal does.
        lift = np.clip(brightness - 1.0, 0.0, None) * (0.35 if channel else 0.15)
        image[:, :, channel] = to_rgb8(base[channel] * brightness + lift)

    Image.fromarray(image, "RGB").save(path, optimize=True)


# ---------------------------------------------------------------------------------------------
# Knob body: 420 x 420, RGBA. The code draws tick marks from 0.39 to 0.457 of the side from
# the centre and a pointer from 0.225 to 0.34, so the body (with its shadow) stays inside
# 0.38 of the side.

def make_dial_body(path):
    size = 420
    centre = (size - 1) / 2.0
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float64)
    dx, dy = xx - centre, yy - centre
    r = np.hypot(dx, dy)
    angle = np.arctan2(dy, dx)

    skirt_radius = 0.355 * size       # 149 px
    cap_radius = 0.275 * size         # 115.5 px
    shadow_radius = 0.378 * size      # 158.8 px

    # Soft drop shadow, offset downward.
    r_shadow = np.hypot(dx, dy - 5.0)
    shadow_alpha = 0.55 * (1.0 - smoothstep(skirt_radius - 6.0, shadow_radius, r_shadow))

    # Knurled skirt: fine ridges around the rim, lit from the upper left.
    ridges = 0.5 + 0.5 * np.cos(angle * 72.0)
    light = 0.5 + 0.5 * np.cos(angle + np.pi * 0.75)
    skirt = 0.10 + 0.10 * light + 0.05 * ridges * smoothstep(cap_radius + 4.0, skirt_radius - 2.0, r)

    # Spun-metal cap: a conic sheen with two opposite highlights, and a bevel at its edge.
    conic = 0.5 + 0.5 * np.cos(2.0 * (angle + np.pi / 4.0))
    cap = 0.16 + 0.12 * conic + 0.04 * (1.0 - r / cap_radius)
    bevel = smoothstep(cap_radius - 5.0, cap_radius, r) * (1.0 - smoothstep(cap_radius, cap_radius + 3.0, r))
    cap_edge_light = 0.10 * bevel * (0.5 + 0.5 * np.cos(angle + np.pi * 0.75))

    in_cap = 1.0 - smoothstep(cap_radius - 0.5, cap_radius + 0.5, r)
    grey = in_cap * cap + (1.0 - in_cap) * skirt + cap_edge_light
    rgb = np.stack([grey * 1.02, grey * 0.98, grey * 0.96], axis=-1)

    body_alpha = 1.0 - smoothstep(skirt_radius - 0.75, skirt_radius + 0.75, r)
    alpha = body_alpha + (1.0 - body_alpha) * shadow_alpha
    # The shadow is black; premultiply the body over it, then store straight alpha.
    colour = rgb * body_alpha[..., None] / np.maximum(alpha, 1e-6)[..., None]

    image = np.dstack([to_rgb8(colour), to_rgb8(alpha)])
    Image.fromarray(image, "RGBA").save(path, optimize=True)


# ---------------------------------------------------------------------------------------------
# Buttons: 4x artwork for 80 x 22 and 60 x 22 buttons, RGBA. The code draws the button text on
# top in a light colour, so both faces stay dark enough to read it; the lit face glows amber.

def rounded_rect_coverage(width, height, inset, radius):
    yy, xx = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    left, top = inset, inset
    right, bottom = width - inset, height - inset
    cx = np.clip(xx, left + radius, right - radius)
    cy = np.clip(yy, top + radius, bottom - radius)
    distance = np.hypot(xx - cx, yy - cy) - radius
    outside = np.maximum(np.maximum(left - xx, xx - right), np.maximum(top - yy, yy - bottom))
    distance = np.where((xx > left + radius) & (xx < right - radius) | (yy > top + radius) & (yy < bottom - radius),
                        outside, distance)
    return np.clip(0.5 - distance, 0.0, 1.0)


def make_button(path, width, lit):
    height = 88
    yy, xx = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    ny = yy / height
    nx = xx / width

    outer = rounded_rect_coverage(width, height, 1.0, 16.0)
    face = rounded_rect_coverage(width, height, 7.0, 11.0)

    # Bezel: dark, brighter at the top edge and darker at the bottom.
    bezel = 0.10 + 0.10 * (1.0 - ny)
    bezel_rgb = np.stack([bezel * 1.05, bezel * 0.92, bezel * 0.88], axis=-1)

    if lit:
        glow = np.exp(-(((nx - 0.5) / 0.55) ** 2) - (((ny - 0.55) / 0.6) ** 2))
        face_rgb = np.stack([0.34 + 0.36 * glow, 0.17 + 0.20 * glow, 0.05 + 0.05 * glow], axis=-1)
        rim = np.array([0.95, 0.67, 0.32])
    else:
        shade = 0.15 + 0.06 * (1.0 - ny) + 0.015 * np.cos(2.0 * np.pi * nx)
        face_rgb = np.stack([shade * 1.05, shade * 0.95, shade * 0.90], axis=-1)
        rim = np.array([0.45, 0.40, 0.36])

    # A thin highlight where the face meets the bezel, strongest along the top.
    inner_edge = face * (1.0 - rounded_rect_coverage(width, height, 9.0, 9.0))
    edge_strength = (0.35 + 0.45 * (1.0 - ny)) * inner_edge
    face_rgb = face_rgb * (1.0 - edge_strength[..., None]) + rim * edge_strength[..., None]

    rgb = bezel_rgb * (1.0 - face[..., None]) + face_rgb * face[..., None]
    image = np.dstack([to_rgb8(rgb), to_rgb8(outer)])
    Image.fromarray(image, "RGBA").save(path, optimize=True)


def main():
    os.makedirs(RESOURCES, exist_ok=True)
    jobs = [
        ("faceplate.png", make_faceplate),
        ("dial_body_reference.png", make_dial_body),
        ("button_80_unlit@4x.png", lambda p: make_button(p, 320, False)),
        ("button_80_lit@4x.png", lambda p: make_button(p, 320, True)),
        ("button_60_unlit@4x.png", lambda p: make_button(p, 240, False)),
        ("button_60_lit@4x.png", lambda p: make_button(p, 240, True)),
    ]
    for name, job in jobs:
        path = os.path.join(RESOURCES, name)
        job(path)
        print(f"{name}: {os.path.getsize(path)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
