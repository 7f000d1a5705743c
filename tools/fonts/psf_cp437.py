#!/usr/bin/env python3
"""Reads a PSF1 or PSF2 console font with a Unicode table and answers its glyphs in code page 437 order."""
import gzip
import struct

# Code page 437 as Unicode; 0x00..0x1F and 0x7F are the graphic forms, not control codes.
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def cp437_unicode(code):
    if code < 0x20:
        return LOW[code]
    if code == 0x7F:
        return 0x2302
    if code == 0xFF:
        return 0x00A0
    return ord(bytes([code]).decode('cp437'))


def read_psf(path):
    """Answers (height, {codepoint: (rows, primary)}) for an 8-pixel-wide PSF1 or PSF2 font.

    A glyph is primary for the first code point of its entry; the others it only stands in
    for (these fonts show the double box lines and the triangles as single lines and arrows).
    """
    data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
    if data[:2] == b'\x36\x04':
        mode, height = data[2], data[3]
        if not mode & 0x06:
            raise SystemExit(f'{path}: PSF1 font without a Unicode table')
        length = 512 if mode & 0x01 else 256
        glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(length)]
        table = data[4 + length * height:]
        units = struct.unpack(f'<{len(table) // 2}H', table[:len(table) // 2 * 2])
        entries, entry = [], []
        for u in units:
            if u == 0xFFFF:
                entries.append(entry)
                entry = []
            else:
                entry.append(u)
        mapping = {}
        for glyph, entry in enumerate(entries[:length]):
            if 0xFFFE in entry:   # sequences after 0xFFFE are combining forms
                entry = entry[:entry.index(0xFFFE)]
            for k, u in enumerate(entry):
                if u not in mapping or (k == 0 and not mapping[u][1]):
                    mapping[u] = (glyphs[glyph], k == 0)
        return height, mapping
    magic, _version, headersize, flags, length, charsize, height, width = \
        struct.unpack('<8I', data[:32])
    if magic != 0x864AB572 or width != 8 or not flags & 1:
        raise SystemExit(f'{path}: not an 8-wide PSF font with a Unicode table')
    glyphs = [data[headersize + i * charsize: headersize + (i + 1) * charsize]
              for i in range(length)]
    table = data[headersize + length * charsize:]
    mapping = {}
    pos = 0
    for glyph in range(length):
        end = table.index(0xFF, pos)
        single = table[pos:end].split(b'\xfe')[0]   # sequences after 0xFE are combining forms
        for k, ch in enumerate(single.decode('utf-8')):
            u = ord(ch)
            if u not in mapping or (k == 0 and not mapping[u][1]):
                mapping[u] = (glyphs[glyph], k == 0)
        pos = end + 1
    return height, mapping
