#!/usr/bin/python3
"""Draws the images of the installed media library into engine/Engine/Media.

Run with the system Python and python3-pil:  /usr/bin/python3 tools/make_media.py
The generated GIFs and SVGs are committed; the build never runs this script.
`make_media.py --svg` writes only the SVG bullets, and needs no python3-pil.

Every picture is a real GIF with one transparent palette entry. Smooth shapes are drawn at
eight times their size and reduced; pixels that end up more than half covered are kept and laid
over white (the colour most menus sit on), the rest become transparent. Tree lines and plus/minus
boxes are drawn pixel by pixel, because the menu places them to the pixel.
"""
import os
import random
import sys

if "--svg" not in sys.argv[1:]:
    from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "Engine", "Media")
SS = 8  # supersampling factor for smooth shapes
BULLET_SIZES = (16, 20, 24)
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


# --- output -----------------------------------------------------------------------------------

def save_gif(rgba, path, matte=(255, 255, 255)):
    """Writes an RGBA picture as a GIF whose only transparency is one palette entry."""
    rgba = rgba.convert("RGBA")
    w, h = rgba.size
    flat = Image.new("RGB", (w, h), matte)
    solid = rgba.copy()
    # Threshold the coverage: more than half covered is opaque, laid over the matte.
    alpha = solid.getchannel("A")
    flat.paste(solid.convert("RGB"), (0, 0), alpha)
    mask = alpha.point(lambda a: 255 if a >= 128 else 0)
    pal = flat.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = pal.getpalette()[: 255 * 3]
    palette += [0] * (255 * 3 - len(palette))
    palette += list(matte)  # entry 255: transparent
    out = Image.new("P", (w, h), 255)
    out.putpalette(palette)
    src = pal.load()
    dst = out.load()
    m = mask.load()
    for y in range(h):
        for x in range(w):
            if m[x, y]:
                dst[x, y] = src[x, y]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if mask.getextrema()[0] == 255:
        out.save(path, format="GIF", optimize=False)  # fully opaque: no transparent colour
    else:
        out.save(path, format="GIF", transparency=255, optimize=False)


def written(path):
    return os.path.relpath(path, ROOT)


# --- smooth drawing ---------------------------------------------------------------------------

class Smooth:
    """A square or rectangular canvas drawn in unit coordinates (0..1 of the height) at SS times
    the size, reduced with premultiplied alpha so edges blend correctly."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def p(self, x, y):
        """A point in pixel units of the final picture."""
        return (x * SS, y * SS)

    def box(self, x0, y0, x1, y1):
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def poly(self, pts, fill, outline=None, width=1.0):
        pts = [self.p(x, y) for x, y in pts]
        self.d.polygon(pts, fill=fill)
        if outline:
            self.d.line(pts + [pts[0]], fill=outline, width=max(1, round(width * SS)), joint="curve")

    def rect(self, x0, y0, x1, y1, fill, outline=None, width=1.0, radius=0.0):
        r = radius * SS
        w = max(1, round(width * SS)) if outline else 0
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=r, fill=fill, outline=outline, width=w)

    def ellipse(self, x0, y0, x1, y1, fill, outline=None, width=1.0):
        w = max(1, round(width * SS)) if outline else 0
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline, width=w)

    def line(self, pts, fill, width=1.0):
        self.d.line([self.p(x, y) for x, y in pts], fill=fill, width=max(1, round(width * SS)), joint="curve")

    def gradient_rect(self, x0, y0, x1, y1, top, bottom, radius=0.0):
        """A vertical gradient clipped to a rounded rectangle."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        ld = ImageDraw.Draw(layer)
        b = self.box(x0, y0, x1, y1)
        for yy in range(b[1], b[3] + 1):
            t = (yy - b[1]) / max(1, b[3] - b[1])
            ld.line([(b[0], yy), (b[2], yy)], fill=mix(top, bottom, t) + (255,))
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(b, radius=radius * SS, fill=255)
        self.img.paste(layer, (0, 0), mask)

    def result(self):
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.Resampling.BOX)
        return small.convert("RGBA")


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def hexrgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def rgba(text, a=255):
    return hexrgb(text) + (a,)


# --- bullets ----------------------------------------------------------------------------------
# Each bullet is drawn on an s by s canvas; m is the margin so strokes stay inside.

def bullet_arrow(c, s):
    m = s * 0.22
    mid = s / 2
    c.poly([(m, mid - s * 0.09), (mid, mid - s * 0.09), (mid, m), (s - m, mid),
            (mid, s - m), (mid, mid + s * 0.09), (m, mid + s * 0.09)],
           fill=rgba("#2f6fc6"), outline=rgba("#1d4f94"), width=max(1.0, s / 20))


def triangle(c, s, down):
    m = s * 0.28
    mid = s / 2
    if down:
        pts = [(m, mid - s * 0.14), (s - m, mid - s * 0.14), (mid, mid + s * 0.2)]
    else:
        pts = [(mid - s * 0.14, m), (mid + s * 0.2, mid), (mid - s * 0.14, s - m)]
    c.poly(pts, fill=rgba("#4d5561"), outline=rgba("#3a414b"), width=max(1.0, s / 24))


def dot(c, s, base, dark):
    r = s * 0.27
    mid = s / 2
    c.ellipse(mid - r, mid - r, mid + r, mid + r, fill=rgba(dark))
    r2 = r - max(1.0, s / 20)
    c.ellipse(mid - r2, mid - r2, mid + r2, mid + r2, fill=rgba(base))
    h = r * 0.45
    c.ellipse(mid - r * 0.55, mid - r * 0.6, mid - r * 0.55 + h * 1.3, mid - r * 0.6 + h,
              fill=(255, 255, 255, 170))


def bullet_square(c, s):
    m = s * 0.3
    c.rect(m, m, s - m, s - m, fill=rgba("#3f7fd0"), outline=rgba("#24528f"),
           width=max(1.0, s / 20), radius=s * 0.06)


def folder(c, s, open_):
    m = s / 16
    back = rgba("#e0a82e")
    line = rgba("#a8741a")
    # back panel with tab
    c.poly([(m, 3.5 * m), (5.5 * m, 3.5 * m), (6.8 * m, 5 * m), (15 * m, 5 * m),
            (15 * m, 13.5 * m), (m, 13.5 * m)], fill=back, outline=line, width=s / 16)
    if open_:
        c.rect(2.5 * m, 6 * m, 13.5 * m, 10 * m, fill=rgba("#ffffff"), outline=rgba("#bfbfbf"),
               width=s / 24)
        c.poly([(3 * m, 8 * m), (15.6 * m, 8 * m), (13.7 * m, 13.5 * m), (m, 13.5 * m)],
               fill=rgba("#f7cf5c"), outline=line, width=s / 16)
    else:
        c.poly([(m, 6.5 * m), (15 * m, 6.5 * m), (15 * m, 13.5 * m), (m, 13.5 * m)],
               fill=rgba("#f5c54a"), outline=line, width=s / 16)
        c.line([(1.8 * m, 7.5 * m), (14.2 * m, 7.5 * m)], fill=rgba("#fbe29b"), width=s / 24)


def paper(c, s, lines, question=False):
    m = s / 16
    fold = 4 * m
    x0, y0, x1, y1 = 3 * m, 1.2 * m, 13 * m, 14.8 * m
    c.poly([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)],
           fill=rgba("#ffffff"), outline=rgba("#7f8b99"), width=s / 16)
    c.poly([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)],
           fill=rgba("#dde3ea"), outline=rgba("#7f8b99"), width=s / 20)
    if lines:
        for i, y in enumerate((6.5, 8.5, 10.5, 12.5)):
            right = 11 * m if i % 2 else 10 * m
            c.line([(5 * m, y * m), (right, y * m)], fill=rgba("#5b8fd1"), width=max(1.0, s / 16))
    if question:
        font = ImageFont.truetype(FONT_BOLD, round(9.5 * m * SS))
        c.d.text(((x0 + x1 - 1.0 * m) / 2 * SS, (y0 + y1 + 1.5 * m) / 2 * SS), "?",
                 font=font, fill=rgba("#2f6fc6"), anchor="mm")


def book(c, s, open_):
    m = s / 16
    if open_:
        # two pages spread, cover showing underneath
        c.poly([(0.6 * m, 4 * m), (8 * m, 5.2 * m), (15.4 * m, 4 * m), (15.4 * m, 14 * m),
                (8 * m, 15 * m), (0.6 * m, 14 * m)], fill=rgba("#2d5fa3"))
        c.poly([(1.5 * m, 2.5 * m), (8 * m, 4 * m), (8 * m, 13.8 * m), (1.5 * m, 12.4 * m)],
               fill=rgba("#ffffff"), outline=rgba("#7f8b99"), width=s / 20)
        c.poly([(14.5 * m, 2.5 * m), (8 * m, 4 * m), (8 * m, 13.8 * m), (14.5 * m, 12.4 * m)],
               fill=rgba("#f4f6f9"), outline=rgba("#7f8b99"), width=s / 20)
        for y in (6.2, 8.2, 10.2):
            c.line([(3 * m, (y - 0.4) * m), (6.8 * m, (y + 0.4) * m)], fill=rgba("#9fb4cf"), width=max(1.0, s / 20))
            c.line([(9.2 * m, (y + 0.4) * m), (13 * m, (y - 0.4) * m)], fill=rgba("#9fb4cf"), width=max(1.0, s / 20))
    else:
        # pages block, then the cover in front, spine at the left
        c.rect(4 * m, 2.2 * m, 14.2 * m, 14.4 * m, fill=rgba("#f3efe3"), outline=rgba("#8c8678"),
               width=s / 20, radius=0.6 * m)
        c.rect(2 * m, 1.2 * m, 12.8 * m, 13.4 * m, fill=rgba("#2f69b5"), outline=rgba("#1d4680"),
               width=s / 16, radius=0.8 * m)
        c.rect(2 * m, 1.2 * m, 4.2 * m, 13.4 * m, fill=rgba("#1f4f8f"), radius=0.6 * m)
        c.rect(6 * m, 4 * m, 11 * m, 6.2 * m, fill=rgba("#e9eef6"), radius=0.3 * m)


def bullet_home(c, s):
    m = s / 16
    c.poly([(3.2 * m, 8 * m), (12.8 * m, 8 * m), (12.8 * m, 14.2 * m), (3.2 * m, 14.2 * m)],
           fill=rgba("#f7f3ea"), outline=rgba("#6b5a45"), width=s / 16)
    c.poly([(1 * m, 8.6 * m), (8 * m, 1.8 * m), (15 * m, 8.6 * m)], fill=rgba("#c94a3a"),
           outline=rgba("#8e2f24"), width=s / 16)
    c.rect(6.7 * m, 10 * m, 9.3 * m, 14.2 * m, fill=rgba("#8a5a2b"))


def bullet_mail(c, s):
    m = s / 16
    c.rect(1.5 * m, 3.8 * m, 14.5 * m, 12.6 * m, fill=rgba("#ffffff"), outline=rgba("#52637a"),
           width=s / 16, radius=0.6 * m)
    c.line([(2 * m, 4.4 * m), (8 * m, 9 * m), (14 * m, 4.4 * m)], fill=rgba("#52637a"), width=s / 16)


def bullet_star(c, s):
    import math
    mid = s / 2
    ro, ri = s * 0.42, s * 0.18
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = ro if i % 2 == 0 else ri
        pts.append((mid + r * math.cos(a), mid + 0.04 * s + r * math.sin(a)))
    c.poly(pts, fill=rgba("#f5b92e"), outline=rgba("#b7800d"), width=max(1.0, s / 20))


BULLETS = [
    ("arrow", bullet_arrow),
    ("triangle_closed", lambda c, s: triangle(c, s, False)),
    ("triangle_open", lambda c, s: triangle(c, s, True)),
    ("dot", lambda c, s: dot(c, s, "#3f86dc", "#1f5aa6")),
    ("dot_green", lambda c, s: dot(c, s, "#43a85a", "#247a37")),
    ("dot_orange", lambda c, s: dot(c, s, "#f29a2e", "#c06a0c")),
    ("square", bullet_square),
    ("folder_closed", lambda c, s: folder(c, s, False)),
    ("folder_open", lambda c, s: folder(c, s, True)),
    ("document", lambda c, s: paper(c, s, True)),
    ("page", lambda c, s: paper(c, s, False, question=True)),
    ("book_closed", lambda c, s: book(c, s, False)),
    ("book_open", lambda c, s: book(c, s, True)),
    ("home", bullet_home),
    ("mail", bullet_mail),
    ("star", bullet_star),
    # Draws nothing: a leaf keeps its text in line with its bulleted siblings.
    ("spacer", lambda c, s: None),
]


def make_bullets():
    for name, draw in BULLETS:
        for s in BULLET_SIZES:
            c = Smooth(s, s)
            draw(c, s)
            save_gif(c.result(), os.path.join(ROOT, "Bullet Icons", f"{name}_{s}.gif"))


# --- SVG bullets ------------------------------------------------------------------------------
#
# Sharp at any size and screen density. An SVG shown as an <img> takes no colour from its page
# (currentColor is black there), so every bullet is drawn in one mid-tone that reads on light and
# dark pages alike: #737B8C has a contrast of 4.2:1 on white and 3.9:1 on #1E1E1E (3:1 is what
# a picture's parts need), with the shapes filled by the same colour at a fifth of its strength.
# They go into Bullet Icons, beside the GIFs, so that every bullet field can choose them.

SVG_COLOUR = "#737B8C"
SVG_FILL = f'fill="{SVG_COLOUR}" fill-opacity=".2"'
SVG_BULLETS = {
    "page": f'<path d="M3.5 1.5h6l3 3v10h-9z" {SVG_FILL}/><path d="M9.5 1.5v3h3"/>',
    "document": f'<path d="M3.5 1.5h9v13h-9z" {SVG_FILL}/><path d="M5.5 5h5M5.5 8h5M5.5 11h3"/>',
    "folder_closed": f'<path d="M1.5 3.5h5l1.5 1.5h6.5v8.5h-13z" {SVG_FILL}/>',
    "folder_open": f'<path d="M1.5 13.5v-10h5l1.5 1.5h5.5v2"/><path d="M1.5 13.5l2.5-6h11l-2.5 6z" {SVG_FILL}/>',
    "home": f'<path d="M3.5 7v7.5h3.5v-4h2v4h3.5V7" {SVG_FILL}/><path d="M1.5 8.5L8 2l6.5 6.5"/>',
    "mail": f'<rect x="1.5" y="3.5" width="13" height="9" rx="1" {SVG_FILL}/><path d="M1.5 4.5L8 9l6.5-4.5"/>',
    "link": '<path d="M6.5 9.5a2.5 2.5 0 0 0 3.5 0l3-3a2.5 2.5 0 0 0-3.5-3.5l-1 1"/>'
            '<path d="M9.5 6.5a2.5 2.5 0 0 0-3.5 0l-3 3a2.5 2.5 0 0 0 3.5 3.5l1-1"/>',
    "download": '<path d="M8 1.5v8.5M4.5 6.5L8 10l3.5-3.5"/><path d="M2.5 11v3h11v-3"/>',
}


def make_svg_bullets():
    folder_ = os.path.join(ROOT, "Bullet Icons")
    os.makedirs(folder_, exist_ok=True)
    for name, shapes in SVG_BULLETS.items():
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" fill="none" '
                f'stroke="{SVG_COLOUR}" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">'
                f'{shapes}</svg>\n')
        with open(os.path.join(folder_, f"{name}.svg"), "w", encoding="ascii", newline="\n") as f:
            f.write(text)


# --- menu pictures ----------------------------------------------------------------------------

MENU_WIDTH, MENU_HEIGHT = 120, 20
MENU_LABELS = ["Home", "Products", "Services", "Support", "Downloads", "News", "Events", "Partners",
               "Careers", "Search", "Site Map", "About Us", "Contact"]


def menu_button(label, over):
    c = Smooth(MENU_WIDTH, MENU_HEIGHT)
    if over:
        border, top, bottom, text = "#1f4f8f", "#5b97e0", "#2a62b0", (255, 255, 255, 255)
    else:
        border, top, bottom, text = "#a9bcd6", "#fbfcfe", "#dfe8f3", (31, 59, 99, 255)
    c.rect(0, 0, MENU_WIDTH, MENU_HEIGHT, fill=rgba(border), radius=4)
    c.gradient_rect(1, 1, MENU_WIDTH - 1, MENU_HEIGHT - 1, hexrgb(top), hexrgb(bottom), radius=3)
    img = c.result()
    d = ImageDraw.Draw(img)
    # a small chevron at the left, then the label
    chev = (255, 255, 255, 255) if over else (63, 127, 208, 255)
    d.polygon([(9, 6), (13, 10), (9, 14), (9, 12), (11, 10), (9, 8)], fill=chev)
    font = ImageFont.truetype(FONT_BOLD, 11)
    d.text((20, MENU_HEIGHT / 2), label, font=font, fill=text, anchor="lm")
    return img


def file_stem(label):
    return label.lower().replace(" ", "_")


def make_menu_pictures():
    for label in MENU_LABELS:
        stem = file_stem(label)
        save_gif(menu_button(label, False), os.path.join(ROOT, "Menu Pictures", f"{stem}.gif"))
        save_gif(menu_button(label, True), os.path.join(ROOT, "Menu Pictures", f"{stem}_over.gif"))


# --- backgrounds ------------------------------------------------------------------------------

def wrap_blur(values, n, radius):
    """Box blur of an n by n field that wraps at the edges, so the result tiles."""
    out = [0.0] * (n * n)
    k = 2 * radius + 1
    tmp = [0.0] * (n * n)
    for y in range(n):
        for x in range(n):
            tmp[y * n + x] = sum(values[y * n + (x + i) % n] for i in range(-radius, radius + 1)) / k
    for y in range(n):
        for x in range(n):
            out[y * n + x] = sum(tmp[((y + i) % n) * n + x] for i in range(-radius, radius + 1)) / k
    return out


def make_backgrounds():
    n = 64
    rnd = random.Random(20240517)
    # Paper: warm off-white with a soft grain that wraps at the edges.
    field = wrap_blur([rnd.random() for _ in range(n * n)], n, 1)
    lo, hi = min(field), max(field)
    img = Image.new("RGBA", (n, n))
    px = img.load()
    for y in range(n):
        for x in range(n):
            t = (field[y * n + x] - lo) / (hi - lo)
            px[x, y] = mix((246, 242, 232), (252, 250, 244), t) + (255,)
    save_gif(img, os.path.join(ROOT, "Backgrounds", "paper.gif"))

    # Pinstripe: white with a faint blue-grey stripe every eighth column.
    img = Image.new("RGBA", (n, n), (255, 255, 255, 255))
    px = img.load()
    for y in range(n):
        for x in range(n):
            if x % 8 == 0:
                px[x, y] = (236, 241, 247, 255)
            elif x % 8 == 1:
                px[x, y] = (246, 248, 251, 255)
    save_gif(img, os.path.join(ROOT, "Backgrounds", "pinstripe.gif"))

    # Graph paper: pale blue cells of 16 pixels with a stronger line every 64.
    img = Image.new("RGBA", (n, n), (251, 252, 255, 255))
    px = img.load()
    for y in range(n):
        for x in range(n):
            if x == 0 or y == 0:
                px[x, y] = (214, 226, 243, 255)
            elif x % 16 == 0 or y % 16 == 0:
                px[x, y] = (233, 240, 250, 255)
    save_gif(img, os.path.join(ROOT, "Backgrounds", "graph_paper.gif"))


# --- tree lines and plus/minus ----------------------------------------------------------------
# The menu draws, for an item height H (20 by default): joints H by H, the plus/minus box H/2 by
# H/2 centred in its column, and line pieces of H/4 and H/2. The pictures are drawn for H = 20:
# every line runs through pixel 9 of a 20-pixel column (pixel 4 of a 10-pixel piece, which the
# menu places 5 pixels in), so lines, joints and boxes meet without a step.

JOINT = 20
PIECE = 10
CENTRE = 9        # the line's pixel in a joint
PIECE_CENTRE = 4  # the line's pixel in a 10-pixel piece

# name: (line colour, dotted)
TREELINE_STYLES = {
    "Black": ("#000000", False),
    "Blue": ("#3b6fb6", False),
    "Gray": ("#a3a3a3", False),
    "Green": ("#3f8f4f", False),
    "Red": ("#c0392b", False),
    "Dotted": ("#808080", True),
}

# name: (border, sign, fill top, fill bottom)
PLUSMINUS_STYLES = {
    "Black": ("#404040", "#000000", "#ffffff", "#e6e6e6"),
    "Blue": ("#5b86c0", "#1d4f94", "#ffffff", "#dfe9f6"),
    "Gray": ("#9a9a9a", "#505050", "#ffffff", "#ececec"),
    "Green": ("#5e9e6a", "#25703a", "#ffffff", "#e0f0e3"),
    "Red": ("#c86a5f", "#a02a1e", "#ffffff", "#f8e2df"),
}


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def put_line(img, pts, colour, dotted, phase):
    px = img.load()
    for x, y in pts:
        if not dotted or (x + y + phase) % 2 == 0:
            px[x, y] = colour


def joint(kind, colour, dotted):
    img = blank(JOINT, JOINT)
    c = hexrgb(colour) + (255,)
    top = 0 if kind in ("mid", "btm") else CENTRE
    bottom = CENTRE if kind == "btm" else JOINT - 1
    put_line(img, [(CENTRE, y) for y in range(top, bottom + 1)], c, dotted, 0)
    put_line(img, [(x, CENTRE) for x in range(CENTRE, JOINT)], c, dotted, 0)
    return img


def make_treelines():
    for name, (colour, dotted) in TREELINE_STYLES.items():
        folder_ = os.path.join(ROOT, "Treelines", name)
        c = hexrgb(colour) + (255,)
        for kind in ("top", "mid", "btm"):
            save_gif(joint(kind, colour, dotted), os.path.join(folder_, f"{kind}.gif"))
        # The horizontal piece follows a plus/minus box at an odd column, the vertical piece
        # starts a row at an even one: the phases keep the dots on the joints' grid.
        h = blank(JOINT, PIECE)
        put_line(h, [(x, PIECE_CENTRE) for x in range(JOINT)], c, dotted, 0)
        save_gif(h, os.path.join(folder_, "hline.gif"))
        v = blank(PIECE, JOINT)
        put_line(v, [(PIECE_CENTRE, y) for y in range(JOINT)], c, dotted, 1)
        save_gif(v, os.path.join(folder_, "vline.gif"))


def sign_box(style, plus):
    border, sign, top, bottom = (hexrgb(v) for v in style)
    img = blank(PIECE, PIECE)
    px = img.load()
    n = 9  # the box is 9 by 9 so the sign has a centre pixel on the line
    for y in range(n):
        for x in range(n):
            edge = x in (0, n - 1) or y in (0, n - 1)
            corner = x in (0, n - 1) and y in (0, n - 1)
            if corner:
                px[x, y] = mix(border, (255, 255, 255), 0.55) + (255,)
            elif edge:
                px[x, y] = border + (255,)
            else:
                px[x, y] = mix(top, bottom, (y - 1) / (n - 3)) + (255,)
    c = PIECE_CENTRE
    for i in range(2, n - 2):
        px[i, c] = sign + (255,)
        if plus:
            px[c, i] = sign + (255,)
    return img


def make_plusminus():
    for name, style in PLUSMINUS_STYLES.items():
        folder_ = os.path.join(ROOT, "PlusMinus", name)
        save_gif(sign_box(style, True), os.path.join(folder_, "plus.gif"))
        save_gif(sign_box(style, False), os.path.join(folder_, "minus.gif"))


# --- the two fixed pictures -------------------------------------------------------------------

def make_fixed():
    save_gif(blank(2, 2), os.path.join(ROOT, "202.gif"))
    # "Image missing": a small picture frame, torn, with a red cross.
    c = Smooth(16, 16)
    c.rect(1, 1.5, 15, 14.5, fill=rgba("#ffffff"), outline=rgba("#8a94a3"), width=1.0, radius=1)
    c.poly([(3, 12), (6.5, 7.5), (9, 10), (10.5, 8.5), (13, 12)], fill=rgba("#b9c7d8"))
    c.ellipse(10, 3.5, 12.5, 6, fill=rgba("#d7dee8"))
    c.line([(5, 4.5), (11, 10.5)], fill=rgba("#d9262a"), width=2.2)
    c.line([(11, 4.5), (5, 10.5)], fill=rgba("#d9262a"), width=2.2)
    save_gif(c.result(), os.path.join(ROOT, "404.gif"))


def main():
    make_svg_bullets()
    if "--svg" in sys.argv[1:]:
        print(f"{len(SVG_BULLETS)} SVG bullets in {os.path.normpath(os.path.join(ROOT, 'Bullet Icons'))}")
        return 0
    make_fixed()
    make_bullets()
    make_menu_pictures()
    make_backgrounds()
    make_treelines()
    make_plusminus()
    for folder_ in ("Bullet Icons", "Menu Pictures", "Backgrounds", "PlusMinus", "Treelines"):
        keep = os.path.join(ROOT, folder_, ".keep")
        if os.path.exists(keep):
            os.remove(keep)
    count = sum(len([f for f in files if f.endswith(".gif")]) for _, _, files in os.walk(ROOT))
    print(f"{count} images in {os.path.normpath(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
