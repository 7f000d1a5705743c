#!/usr/bin/env python3
"""Writes src/platform/font_bitmap.cpp: the 8x8 and 8x16 fonts in code page 437 order.

Usage: convert_bitmap_fonts.py [FONT8.psf.gz FONT16.psf.gz] > src/platform/font_bitmap.cpp
Default sources: the Debian console-setup-linux fonts Uni2-VGA8 and Uni2-VGA16.
"""
import sys

from psf_cp437 import cp437_unicode, read_psf

# Stand-in glyphs accepted where the font has no glyph of its own.
STAND_INS_ACCEPTED = {0xFF}   # no-break space: blank

# 8x8 glyphs that the source lacks, drawn here.
DRAWN_8 = {
    0x10: ["#.......", "###.....", "#####...", "#######.",
           "#####...", "###.....", "#.......", "........"],
    0x11: ["......#.", "....###.", "..#####.", "#######.",
           "..#####.", "....###.", "......#.", "........"],
    0x1E: ["........", "...##...", "..####..", ".######.",
           "########", "########", "........", "........"],
    0x1F: ["........", "########", "########", ".######.",
           "..####..", "...##...", "........", "........"],
    0x9E: ["###.....", "#..#....", "#..#.#..", "###.###.",
           "#....#..", "#....#.#", "#.....#.", "........"],
    0xA9: ["........", "........", "######..", "##......",
           "##......", "........", "........", "........"],
    0xEC: ["........", "........", ".##.##..", "#..#..#.",
           "#..#..#.", ".##.##..", "........", "........"],
    0xEF: ["..###...", ".##.##..", "##...##.", "##...##.",
           "##...##.", "##...##.", "##...##.", "........"],
    0xF0: ["........", "######..", "........", "######..",
           "........", "######..", "........", "........"],
}


def rows_of(picture):
    return bytes(int(row.replace('#', '1').replace('.', '0'), 2) for row in picture)


# 16-row glyphs that the source lacks, drawn here (the rest are made from the 8x8 ones).
DRAWN_16 = {
    0x10: [0, 0, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0, 0, 0],
    0x11: [0, 0, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0, 0, 0],
    0x1E: [0, 0, 0, 0, 0x18, 0x18, 0x3C, 0x3C, 0x7E, 0x7E, 0xFF, 0xFF, 0, 0, 0, 0],
    0x1F: [0, 0, 0, 0, 0xFF, 0xFF, 0x7E, 0x7E, 0x3C, 0x3C, 0x18, 0x18, 0, 0, 0, 0],
}


def lookup(mapping, code):
    found = mapping.get(cp437_unicode(code))
    if found and (found[1] or code in STAND_INS_ACCEPTED):
        return found[0]
    return None


def box_weights(code):
    """(up, down, left, right) line weights 0..2 of a CP437 box-drawing character."""
    import unicodedata
    name = unicodedata.name(chr(cp437_unicode(code)), '')
    if not name.startswith('BOX DRAWINGS ') or 'DOUBLE' not in name:
        return None
    words = name[len('BOX DRAWINGS '):].split()
    weights = {'UP': 0, 'DOWN': 0, 'LEFT': 0, 'RIGHT': 0}
    if words[0] in ('LIGHT', 'DOUBLE'):       # "DOUBLE DOWN AND RIGHT": one weight for all
        words = words[1:] + [words[0]]
    pending = []
    for word in words:
        if word in weights:
            pending.append(word)
        elif word in ('VERTICAL', 'HORIZONTAL'):
            pending += ['UP', 'DOWN'] if word == 'VERTICAL' else ['LEFT', 'RIGHT']
        elif word in ('LIGHT', 'SINGLE', 'DOUBLE'):
            for d in pending:
                weights[d] = 2 if word == 'DOUBLE' else 1
            pending = []
    return weights['UP'], weights['DOWN'], weights['LEFT'], weights['RIGHT']


def draw_box(code, height):
    """The double-line box characters, which the sources show as single lines."""
    up, down, left, right = box_weights(code)
    s = height // 2 - 1 if height == 16 else 4      # row of a single horizontal line
    rows_t, rows_b = s - 1, s + 1                   # rows of a double one
    col_l, col_r = 2, 5                             # columns of a double vertical line
    cell = [[0] * 8 for _ in range(height)]

    def hline(row, x0, x1):
        for x in range(x0, x1 + 1):
            cell[row][x] = 1

    def vline(col, y0, y1):
        for y in range(y0, y1 + 1):
            cell[y][col] = 1

    def row_stop(same, other, through, near, far):
        # where a line of a vertical arm meets the horizontal ones
        if through or (same == 0 and other == 0):
            return s
        if same == 2:
            return near
        if same == 0 and other == 2:
            return far
        return s

    def col_stop(same, other, through, near, far, centre):
        if through or (same == 0 and other == 0):
            return centre
        if same == 2:
            return near
        if same == 0 and other == 2:
            return far
        return centre

    for arm, weight in (('up', up), ('down', down)):
        if weight == 0:
            continue
        through = (down if arm == 'up' else up) > 0 and left == 0 and right == 0
        near, far = (rows_t, rows_b) if arm == 'up' else (rows_b, rows_t)
        if weight == 1:
            stop = s if (left < 2 and right < 2) or (up and down) else \
                (near if left == 2 and right == 2 else far)
            for col in (3, 4):
                vline(col, 0, stop) if arm == 'up' else vline(col, stop, height - 1)
            continue
        for col, same, other in ((col_l, left, right), (col_r, right, left)):
            stop = row_stop(same, other, through or (left == 1 or right == 1), near, far)
            vline(col, 0, stop) if arm == 'up' else vline(col, stop, height - 1)
    for arm, weight in (('left', left), ('right', right)):
        if weight == 0:
            continue
        through = (right if arm == 'left' else left) > 0 and up == 0 and down == 0
        near, far = (col_l, col_r) if arm == 'left' else (col_r, col_l)
        centre = 4 if arm == 'left' else 3
        if weight == 1:
            if up == 2 and down == 2:
                stop = near
            elif up == 2 or down == 2:
                stop = far
            else:
                stop = centre
            hline(s, 0, stop) if arm == 'left' else hline(s, stop, 7)
            continue
        for row, same, other in ((rows_t, up, down), (rows_b, down, up)):
            stop = col_stop(same, other, through or (up == 1 or down == 1), near, far, centre)
            if same == 1 or (same == 0 and other == 1):
                stop = centre
            hline(row, 0, stop) if arm == 'left' else hline(row, stop, 7)
    return bytes(int(''.join(map(str, r)), 2) for r in cell)


def font8(mapping):
    glyphs = []
    for code in range(256):
        rows = bytes(8) if code == 0 else lookup(mapping, code)
        if box_weights(code):
            rows = draw_box(code, 8)
        elif rows is None:
            rows = rows_of(DRAWN_8[code])
        glyphs.append(rows)
    return glyphs


def drawn16(code, small, have):
    """16-row forms of glyphs the 16-line source lacks."""
    if code in DRAWN_16:
        return bytes(DRAWN_16[code])
    if code == 0xB2:                    # dark shade: the light shade inverted
        return bytes(~b & 0xFF for b in have[0xB0])
    halves = {0xDC: (0, 0xFF), 0xDD: (0xF0, 0xF0), 0xDE: (0x0F, 0x0F), 0xDF: (0xFF, 0)}
    if code in halves:
        top, bottom = halves[code]
        return bytes([top] * 8 + [bottom] * 8)
    return bytes(b for row in small[code] for b in (row, row))   # the 8x8 form, rows doubled


def font16(mapping, small):
    glyphs = {}
    for code in range(256):
        rows = bytes(16) if code == 0 else lookup(mapping, code)
        if box_weights(code):
            rows = draw_box(code, 16)
        if rows is not None:
            glyphs[code] = rows
    for code in range(256):
        if code not in glyphs:
            glyphs[code] = drawn16(code, small, glyphs)
    return [glyphs[c] for c in range(256)]


def emit(name, glyphs, height):
    out = [f'const uint8_t {name}[256][{height}] = {{']
    for code, rows in enumerate(glyphs):
        values = ', '.join(f'0x{b:02X}' for b in rows)
        out.append(f'    {{{values}}},  // {code:02X}')
    out.append('};')
    return '\n'.join(out)


def main():
    args = sys.argv[1:] or ['/usr/share/consolefonts/Uni2-VGA8.psf.gz',
                            '/usr/share/consolefonts/Uni2-VGA16.psf.gz']
    h8, map8 = read_psf(args[0])
    h16, map16 = read_psf(args[1])
    if (h8, h16) != (8, 16):
        raise SystemExit('expected an 8-line and a 16-line font')
    small = font8(map8)
    print('// Generated by tools/fonts/convert_bitmap_fonts.py from the console-setup fonts')
    print('// Uni2-VGA8 and Uni2-VGA16 (public domain), mapped to code page 437. Do not edit.')
    print('#include "platform/fonts.h"')
    print()
    print('namespace platform {')
    print()
    print(emit('kFont8x8', small, 8))
    print()
    print(emit('kFont8x16', font16(map16, small), 16))
    print()
    print('}  // namespace platform')


if __name__ == '__main__':
    main()
