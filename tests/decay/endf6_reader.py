#!/usr/bin/env python3
"""Test-only reader of ENDF-6 fission-product-yield tapes.

Written for the tests from the published ENDF-6 format (ENDF-102: the 80-column line, the
control records TPID, SEND, FEND, MEND, TEND, the HEAD, CONT, TEXT and LIST records, MF1/MT451
and the MF8 yield sections MT454 and MT459). It shares no code with ZOV's writer.

Usage: endf6_reader.py FILE...
Every file is read as a sequence of tapes. On success a summary is printed (one line per tape,
material and LIST record) and the exit status is 0; the first fault found is printed as
"ERROR <file>:<line>: <what>" and the exit status is 1.
"""

import math
import sys


class Fault(Exception):
    pass


class Card:
    """One 80-column line: six 11-column data fields and MAT, MF, MT, NS."""

    def __init__(self, text, number):
        self.number = number
        self.text = text
        if len(text) != 80:
            raise Fault(number, "line has %d columns, not 80" % len(text))
        self.data = text[:66]
        self.mat = control_integer(text[66:70], number, "MAT")
        self.mf = control_integer(text[70:72], number, "MF")
        self.mt = control_integer(text[72:75], number, "MT")
        self.ns = control_integer(text[75:80], number, "NS")

    def field(self, k):
        return self.data[11 * k : 11 * k + 11]

    def real(self, k):
        return real_field(self.field(k), self.number)

    def integer(self, k):
        return integer_field(self.field(k), self.number)


def control_integer(text, number, name):
    s = text.strip()
    if not s:
        raise Fault(number, "%s field is blank" % name)
    try:
        return int(s)
    except ValueError:
        raise Fault(number, "%s field %r is no integer" % (name, text))


def real_field(text, number):
    """An ENDF-6 real: Fortran E or F form, the letter E may be left out (1.234567+8)."""
    s = text.strip()
    if not s:
        return 0.0
    if "e" not in s.lower():
        for i in range(len(s) - 1, 0, -1):
            if s[i] in "+-":
                s = s[:i] + "e" + s[i:]
                break
    try:
        return float(s)
    except ValueError:
        raise Fault(number, "field %r is no real number" % text)


def integer_field(text, number):
    s = text.strip()
    if not s:
        return 0
    try:
        return int(s)
    except ValueError:
        raise Fault(number, "field %r is no integer" % text)


def read_cards(path):
    with open(path, "rb") as f:
        raw = f.read()
    if b"\r" in raw:
        raise Fault(0, "carriage return in file")
    if raw and not raw.endswith(b"\n"):
        raise Fault(0, "last line has no line end")
    text = raw.decode("ascii")
    return [Card(t, i + 1) for i, t in enumerate(text.split("\n")[:-1])] if text else []


class Reader:
    def __init__(self, cards):
        self.cards = cards
        self.i = 0
        self.out = []

    def peek(self):
        if self.i >= len(self.cards):
            last = self.cards[-1].number if self.cards else 0
            raise Fault(last, "file ends inside a tape")
        return self.cards[self.i]

    def take(self):
        c = self.peek()
        self.i += 1
        return c

    def expect(self, c, cond, what):
        if not cond:
            raise Fault(c.number, what)

    # ---- tapes
    def tapes(self):
        n = 0
        while self.i < len(self.cards):
            n += 1
            tpid = self.take()
            self.expect(tpid, (tpid.mf, tpid.mt, tpid.ns) == (0, 0, 0), "tape does not start with a TPID line")
            self.out.append("TAPE %d TPID=%s" % (n, tpid.data.rstrip()))
            while self.peek().mat != -1:
                self.material()
            tend = self.take()
            self.expect(tend, (tend.mf, tend.mt, tend.ns) == (0, 0, 0), "TEND is not MF 0, MT 0, NS 0")
        if n == 0:
            raise Fault(0, "no tape in file")
        self.out.append("TAPES %d" % n)

    # ---- one material: files until MEND (MAT 0)
    def material(self):
        mat = self.peek().mat
        self.expect(self.peek(), mat > 0, "material number %d is not positive" % mat)
        sections = {}
        order = []
        while True:
            c = self.peek()
            if c.mat == 0:
                self.take()
                self.expect(c, (c.mf, c.mt, c.ns) == (0, 0, 0), "MEND is not MF 0, MT 0, NS 0")
                self.expect(c, c.data.strip() == "", "MEND carries data")
                break
            self.expect(c, c.mat == mat, "MAT %d inside material %d" % (c.mat, mat))
            self.expect(c, c.mf > 0, "file number %d where a file starts" % c.mf)
            mf = c.mf
            while True:
                c = self.peek()
                if (c.mf, c.mt) == (0, 0):
                    self.take()
                    self.expect(c, c.mat == mat, "FEND carries MAT %d in material %d" % (c.mat, mat))
                    self.expect(c, c.ns == 0, "FEND is not NS 0")
                    self.expect(c, c.data.strip() == "", "FEND carries data")
                    break
                self.expect(c, c.mf == mf, "MF %d inside file %d" % (c.mf, mf))
                mt = c.mt
                self.expect(c, (mf, mt) not in sections, "section MF %d MT %d twice" % (mf, mt))
                sections[(mf, mt)] = self.section(mat, mf, mt)
                order.append((mf, mt))
        self.expect(self.cards[self.i - 1], (1, 451) in sections, "material without MF1/MT451")
        self.check_material(mat, sections, order)

    # ---- one section: lines NS 1, 2, ... then SEND (MT 0, NS 99999)
    def section(self, mat, mf, mt):
        lines = []
        while True:
            c = self.take()
            self.expect(c, c.mat == mat and c.mf == mf, "MAT/MF changes inside section MF %d MT %d" % (mf, mt))
            if c.mt == 0:
                self.expect(c, c.ns == 99999, "SEND is not NS 99999")
                self.expect(c, lines, "empty section")
                return lines
            self.expect(c, c.mt == mt, "MT %d inside section MT %d" % (c.mt, mt))
            self.expect(c, c.ns == len(lines) + 1, "NS %d where %d is due" % (c.ns, len(lines) + 1))
            lines.append(c)

    def check_material(self, mat, sections, order):
        head = sections[(1, 451)]
        self.expect(head[0], len(head) >= 4, "MT451 shorter than its HEAD and three CONT records")
        h, c1, c2, c3 = head[0:4]
        za, awr = h.real(0), h.real(1)
        nwd, nxc = c3.integer(4), c3.integer(5)
        self.expect(c3, len(head) == 4 + nwd + nxc, "MT451 holds %d lines, not 4 + NWD + NXC" % len(head))
        self.expect(h, za == math.floor(za) and za > 1000, "ZA %r is no ZA number" % za)
        self.expect(h, awr > 0, "AWR is not positive")
        self.expect(c1, c1.integer(5) == 6, "NFOR is not 6")
        awi, emax, nsub = c2.real(0), c2.real(1), c2.integer(4)
        self.expect(c2, (awi, nsub) in ((0.0, 5), (1.0, 11)), "AWI/NSUB %r/%r is no fission-yield sublibrary" % (awi, nsub))
        directory = {}
        for d in head[4 + nwd :]:
            self.expect(d, d.data[:22].strip() == "", "directory line with data in its first two fields")
            key = (d.integer(2), d.integer(3))
            self.expect(d, key not in directory, "section MF %d MT %d listed twice" % key)
            directory[key] = d.integer(4)
            self.expect(d, key in sections, "directory lists MF %d MT %d, which is missing" % key)
            self.expect(d, directory[key] == len(sections[key]),
                        "NC %d for MF %d MT %d, which holds %d lines" % (directory[key], key[0], key[1], len(sections[key])))
        for key in order:
            self.expect(head[0], key in directory, "MF %d MT %d missing from the directory" % key)
        self.out.append("MAT %d ZA=%d AWR=%r LIS=%d ELIS=%r EMAX=%r NSUB=%d NWD=%d NC451=%d"
                        % (mat, za, awr, c1.integer(2), c1.real(0), emax, nsub, nwd, len(head)))
        for mt in (454, 459):
            if (8, mt) in sections:
                self.yields(mt, sections[(8, mt)], za, awr)

    def yields(self, mt, lines, za, awr):
        head = lines[0]
        self.expect(head, head.real(0) == za and head.real(1) == awr, "MF8 HEAD repeats not ZA and AWR of MT451")
        n_lists = head.integer(2)
        k = 1
        for j in range(n_lists):
            self.expect(lines[-1], k < len(lines), "MT%d ends after %d of LE+1 = %d LIST records" % (mt, j, n_lists))
            lh = lines[k]
            e, i_code, nn, nfp = lh.real(0), lh.integer(2), lh.integer(4), lh.integer(5)
            self.expect(lh, nn == 4 * nfp, "NN %d is not 4 NFP (%d)" % (nn, nfp))
            self.expect(lh, math.isfinite(e) and e >= 0, "energy %r" % e)
            n_lines = (nn + 5) // 6
            self.expect(lh, k + 1 + n_lines <= len(lines), "LIST runs past its section")
            values = []
            for c in lines[k + 1 : k + 1 + n_lines]:
                for f in range(6):
                    if len(values) < nn:
                        values.append(c.real(f))
                    else:
                        self.expect(c, c.field(f).strip() == "", "data after the last value of a LIST")
            sum_y = 0.0
            sum_dy2 = 0.0
            for q in range(nfp):
                zafp, fps, y, dy = values[4 * q : 4 * q + 4]
                c = lines[k + 1 + (4 * q) // 6]
                self.expect(c, zafp == math.floor(zafp) and zafp > 1000, "ZAFP %r is not integral" % zafp)
                self.expect(c, fps == math.floor(fps) and fps >= 0, "FPS %r is not integral" % fps)
                self.expect(c, math.isfinite(y) and y >= 0, "Y %r" % y)
                self.expect(c, math.isfinite(dy) and dy >= 0, "DY %r" % dy)
                sum_y += y
                sum_dy2 += dy * dy
            self.out.append("LIST MT=%d E=%r I=%d NFP=%d SUMY=%.6g FIRST=%s" % (
                mt, e, i_code, nfp, sum_y,
                "%d/%d" % (values[0], values[1]) if nfp else "-"))
            k += 1 + n_lines
        self.expect(lines[-1], k == len(lines), "MT%d holds lines after its LE+1 = %d LIST records" % (mt, n_lists))


def main(paths):
    status = 0
    for path in paths:
        try:
            r = Reader(read_cards(path))
            r.tapes()
            print("FILE %s" % path)
            for line in r.out:
                print(line)
        except Fault as f:
            print("ERROR %s:%d: %s" % (path, f.args[0], f.args[1]))
            status = 1
        except (OSError, UnicodeDecodeError) as e:
            print("ERROR %s:0: %s" % (path, e))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
