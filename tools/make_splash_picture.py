#!/usr/bin/env python3
"""Paints data/kovalu_splash.png, the picture of the splash window: 512 x 384, a star field with a faint
band of the Milky Way and a ringed planet, dark where the window writes its title (top right) and
its loading message (bottom left). Deterministic: the same file on every run.

Run from anywhere: python3 tools/make_splash_picture.py
"""
import math
import os
import random
import struct
import zlib

WIDTH, HEIGHT = 512, 384
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "kovalu_splash.png")

PLANET_X, PLANET_Y, PLANET_R = 300.0, 205.0, 62.0
RING_INNER, RING_OUTER = 1.35, 2.25  # in planet radii
RING_TILT = 0.32  # the ring's apparent minor-to-major axis ratio
RING_ANGLE = math.radians(-16)
LIGHT = (0.75, -0.45, 0.48)  # towards the Sun: right, up, toward the viewer


def png(pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * WIDTH * 3:(y + 1) * WIDTH * 3]) for y in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def background(rng):
    """Deep blue fading to black, with a soft diagonal band of unresolved stars."""
    image = [[0.0, 0.0, 0.0] for _ in range(WIDTH * HEIGHT)]
    grain = [rng.random() for _ in range(WIDTH * HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            t = y / HEIGHT
            base = (0.001 + 0.003 * (1 - t), 0.0015 + 0.004 * (1 - t), 0.004 + 0.012 * (1 - t))
            # Distance from the band's centre line, running from lower left to upper right.
            d = (x * 0.55 + y - 330) / 1.14
            band = math.exp(-(d / 55) ** 2) * (0.012 + 0.012 * grain[y * WIDTH + x])
            image[y * WIDTH + x] = [base[0] + band * 0.9, base[1] + band * 0.85, base[2] + band * 1.0]
    return image


def add_stars(image, rng):
    for _ in range(900):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        brightness = min(1.0, 0.04 / (rng.random() + 0.02) ** 1.1)
        warmth = rng.uniform(-1, 1)
        colour = (1 + 0.15 * warmth, 1.0, 1 - 0.2 * warmth)
        radius = 0.6 + 1.6 * brightness
        for py in range(int(y - 3 * radius), int(y + 3 * radius) + 1):
            for px in range(int(x - 3 * radius), int(x + 3 * radius) + 1):
                if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                    glow = brightness * math.exp(-((px + 0.5 - x) ** 2 + (py + 0.5 - y) ** 2) / (radius * radius * 0.5))
                    pixel = image[py * WIDTH + px]
                    for c in range(3):
                        pixel[c] += glow * colour[c]


def ring_coordinates(x, y):
    """The point's distance from the planet centre in the ring plane (planet radii) and whether the
    ring there lies in front of the planet."""
    dx, dy = x - PLANET_X, y - PLANET_Y
    u = dx * math.cos(RING_ANGLE) + dy * math.sin(RING_ANGLE)
    v = -dx * math.sin(RING_ANGLE) + dy * math.cos(RING_ANGLE)
    return math.hypot(u, v / RING_TILT) / PLANET_R, v > 0


def ring_colour(r):
    if not RING_INNER <= r <= RING_OUTER:
        return None
    s = (r - RING_INNER) / (RING_OUTER - RING_INNER)
    density = 0.55 + 0.35 * math.sin(s * 38) * math.sin(s * 7 + 1)
    if 0.62 < s < 0.68:  # a dark division
        density *= 0.15
    density *= 1 - 0.5 * s
    return (0.82 * density, 0.74 * density, 0.58 * density), min(1.0, density * 1.1)


def planet_colour(x, y):
    dx, dy = (x - PLANET_X) / PLANET_R, (y - PLANET_Y) / PLANET_R
    rr = dx * dx + dy * dy
    if rr > 1:
        return None
    dz = math.sqrt(1 - rr)
    light = max(0.0, dx * LIGHT[0] + dy * LIGHT[1] + dz * LIGHT[2])
    band = 0.85 + 0.15 * math.sin(dy * 16 + 0.6 * math.sin(dy * 5))
    shade = 0.05 + 0.95 * light
    return (0.86 * band * shade, 0.72 * band * shade, 0.50 * band * shade)


def add_planet(image):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            samples = []
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    px, py = x + sx, y + sy
                    r, in_front = ring_coordinates(px, py)
                    ring = ring_colour(r)
                    body = planet_colour(px, py)
                    samples.append((body, ring, in_front))
            if all(body is None and ring is None for body, ring, _ in samples):
                continue
            pixel = image[y * WIDTH + x]
            mixed = [0.0, 0.0, 0.0]
            for body, ring, in_front in samples:
                colour = list(pixel)
                if ring is not None and not in_front:
                    colour = [c * (1 - ring[1]) + rc * ring[1] for c, rc in zip(colour, ring[0])]
                if body is not None:
                    colour = list(body)
                if ring is not None and in_front:
                    colour = [c * (1 - ring[1]) + rc * ring[1] for c, rc in zip(colour, ring[0])]
                mixed = [m + c / 4 for m, c in zip(mixed, colour)]
            image[y * WIDTH + x] = mixed


def darken_text_areas(image):
    """Keeps the title (from x 250, y 9) and the message (from x 13, y 362) readable."""
    for y in range(HEIGHT):
        for x in range(WIDTH):
            title = max(0.0, min(1.0, (38 - y) / 12)) * max(0.0, min(1.0, (x - 220) / 30))
            message = max(0.0, min(1.0, (y - 352) / 8))
            keep = 1 - 0.6 * max(title, message)
            pixel = image[y * WIDTH + x]
            image[y * WIDTH + x] = [c * keep for c in pixel]


def main():
    rng = random.Random(1234)
    image = background(rng)
    add_stars(image, rng)
    add_planet(image)
    darken_text_areas(image)
    pixels = bytearray()
    for pixel in image:
        for c in pixel:
            # Display values from linear light.
            value = max(0.0, min(1.0, c)) ** (1 / 2.2)
            pixels.append(int(value * 255 + 0.5))
    with open(OUT, "wb") as f:
        f.write(png(pixels))


if __name__ == "__main__":
    main()
