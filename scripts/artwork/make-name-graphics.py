#!/usr/bin/env python3
"""Draws the two graphics that carry the product's name: the banner across the main window
(recom/m_head.jpg, 950 x 70) and the header of the default newsletter (Images/NEW1.jpg,
600 x 120). Each is written as SVG, drawn by rsvg-convert (Debian librsvg2-bin, fonts: DejaVu
Sans) and turned into a JPEG by ImageMagick. Run by hand when the artwork changes:
    scripts/artwork/make-name-graphics.py resources
"""
import os
import subprocess
import sys
import tempfile

NAVY, TEAL, CORAL, CREAM = '#17305C', '#1A8C96', '#E0705A', '#F6EBD9'


def badge(cx, cy, r):
    """A coral disc with a cream envelope: the product's mark."""
    w, h = r * 1.05, r * 0.72
    x, y = cx - w / 2, cy - h / 2
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{CORAL}"/>'
            f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{r * 0.08:.1f}" fill="{CREAM}"/>'
            f'<path d="M{x:.1f} {y + 1:.1f} L{cx:.1f} {cy + h * 0.12:.1f} L{x + w:.1f} {y + 1:.1f}" fill="none" '
            f'stroke="{CORAL}" stroke-width="{r * 0.1:.1f}" stroke-linejoin="round"/>')


def bubbles(width, height, count, seed):
    """Soft light circles towards the right, as on the other shipped headers."""
    out, state = [], seed
    for k in range(count):
        state = (state * 1103515245 + 12345) % 2 ** 31
        x = width * (0.7 + 0.3 * (state % 1000) / 1000)
        state = (state * 1103515245 + 12345) % 2 ** 31
        y = height * (0.1 + 0.8 * (state % 1000) / 1000)
        r = height * (0.14 + 0.3 * ((k * 37) % 10) / 10)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="#FFFFFF" fill-opacity="0.08"/>')
    return ''.join(out)


def frame(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0.4">'
            f'<stop offset="0" stop-color="{NAVY}"/><stop offset="1" stop-color="{TEAL}"/></linearGradient></defs>'
            f'<rect width="{width}" height="{height}" fill="url(#g)"/>{body}</svg>')


def name(x, y, size, anchor='start'):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
            f'text-anchor="{anchor}" fill="#FFFFFF">Brevora<tspan dx="{size * 0.28:.0f}" fill="{CORAL}" '
            f'font-weight="normal">pro</tspan></text>')


def banner():
    return frame(950, 70, bubbles(950, 70, 9, 7) + badge(38, 35, 21) + name(74, 46, 30))


def newsletter_header():
    body = (bubbles(600, 120, 8, 3) + badge(70, 58, 38) + name(128, 66, 40) +
            f'<text x="131" y="92" font-family="DejaVu Sans" font-size="13" letter-spacing="5" '
            f'fill="{CREAM}">NEWSLETTER</text>'
            f'<rect y="116" width="600" height="4" fill="{CORAL}"/>')
    return frame(600, 120, body)


def render(svg, target):
    with tempfile.TemporaryDirectory() as folder:
        source, drawn = os.path.join(folder, 'art.svg'), os.path.join(folder, 'art.png')
        with open(source, 'w') as file:
            file.write(svg)
        subprocess.run(['rsvg-convert', '-o', drawn, source], check=True)
        subprocess.run(['convert', drawn, '-quality', '92', target], check=True)


if __name__ == '__main__':
    resources = sys.argv[1] if len(sys.argv) > 1 else 'resources'
    render(banner(), os.path.join(resources, 'recom', 'm_head.jpg'))
    render(newsletter_header(), os.path.join(resources, 'Images', 'NEW1.jpg'))
