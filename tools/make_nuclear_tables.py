#!/usr/bin/env python3
"""Converts the public nuclear-data evaluations into ZOV's built-in nuclear tables.

Reads  <raw>/nubase2020/nubase_4.mas20.txt   (NUBASE2020 nuclide properties, AME2020 masses)
       <raw>/frdm1995/mass-frdm95.dat         (FRDM 1995 masses, microscopic energies, deformations)
writes <out>/10_nuclides.txt ... <out>/15_element_symbols.txt in the built-in table text format
(see data/README.md for source, selection, conversion and counts of every table).

Standard library only; the output is a pure function of the two raw files.

    python3 tools/make_nuclear_tables.py [--raw DIR] [--out DIR]

The defaults are ../shared/data/raw (relative to the source tree, falling back to
/work/shared/data/raw) and data/ of the source tree.
"""

import argparse
import math
import os
import re
import struct
import sys
from decimal import Decimal

# Hydrogen-atom and neutron mass excesses (MeV) used to turn a mass excess into -BE.
ME_HYDROGEN = Decimal("7.288971064")
ME_NEUTRON = Decimal("8.0713181")

# Grid bounds of the mass and shell tables (inner Z, outer N) and of the deformation table.
N_MAX_GRID = 203
Z_MAX_GRID = 136
N_MAX_BETA = 236

# Nuclide table: elements 0 (the neutron) to 111.
Z_MAX_NUCLIDES = 111
N_ELEMENT_SYMBOLS = 120

GENERATOR = "tools/make_nuclear_tables.py"


# ----------------------------------------------------------------------------- number forms

def to_single(x):
    """The single-precision value nearest to the double x."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def plain_decimal(text):
    """A decimal number text in positional notation (no exponent), trailing zeros removed."""
    d = Decimal(text)
    if d == 0:
        return "0"
    s = format(d.normalize(), "f")
    return s


def single_text(x):
    """The shortest decimal text that reads back (text -> double -> single) as single(x)."""
    v = to_single(x)
    if v == 0.0:
        return "0"
    for digits in range(1, 10):
        s = "%.*e" % (digits - 1, v)
        if to_single(float(s)) == v:
            return plain_decimal(s)
    raise AssertionError("no round-trip text for %r" % v)


def minus_be(mass_excess_mev, z, n):
    """-BE (MeV) from a mass excess (MeV, Decimal): ME - Z x M(1H) - N x M(n)."""
    return mass_excess_mev - z * ME_HYDROGEN - n * ME_NEUTRON


def e_ld_spherical(z, a):
    """The liquid-drop mass of ZOV at zero deformation, double arithmetic rounded to single.

    Same operations in the same order as the program's liquid-drop formula with beta = 0.
    """
    alpha = 0.6307833850177863 * 0.0
    zf = float(to_single(float(z)))
    af = float(to_single(float(a)))
    asym = (af - 2.0 * zf) / af
    k = 1.0 - 1.7826 * (asym * asym)
    e_vs = -(15.4941 * af - 17.9439 * (1.0 + 0.4 * alpha * alpha) * math.pow(af, 2.0 / 3.0)) * k
    e_c = zf * zf * (0.7053 * (1.0 - 0.2 * alpha * alpha) / math.pow(af, 1.0 / 3.0) - 1.1529 / af)
    return to_single(e_c + e_vs)


# ----------------------------------------------------------------------------- NUBASE2020

class Nubase_State:
    __slots__ = ("z", "a", "i", "element", "mass_excess", "exc", "half_life", "jpi", "line")


def read_nubase(path):
    """All states of the NUBASE file, in file order, exact duplicate lines dropped."""
    states = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            line = line.rstrip("\n")
            s = Nubase_State()
            s.a = int(line[0:3])
            s.z = int(line[4:7])
            s.i = int(line[7])
            s.element = re.sub(r"^[0-9]+", "", line[11:16].strip())
            s.mass_excess = line[18:31].strip()
            s.exc = line[42:54].strip()
            s.half_life = (line[69:78].strip(), line[78:80].strip(), line[81:88].strip())
            s.jpi = line[88:102].strip()
            s.line = line
            key = (s.z, s.a, s.i)
            if key in seen:
                if seen[key] != line:
                    raise SystemExit("NUBASE: two different lines for Z=%d A=%d i=%d" % key)
                continue  # the file repeats one line verbatim
            seen[key] = line
            states.append(s)
    return states


def spin_parity(jpi):
    """Spin (float, -1 when the field gives none) and parity (1, -1, 0) of a NUBASE Jpi field.

    Tentative values (in parentheses) and values from systematics ("#") count; of a list of
    candidates the first is taken. A sign after the closing parenthesis of a list applies to
    every candidate of the list ("(1,2)-").
    """
    text = jpi.split("T=")[0].replace("*", "").replace("#", "").strip()
    common = re.search(r"\)\(?([+-])\)?$", text)
    first = text.split(",")[0].replace("(", "").replace(")", "").strip()
    m = re.match(r"(\d+)(/2)?([+-])?", first)
    if not m:
        return -1.0, 0
    j = int(m.group(1)) / (2.0 if m.group(2) else 1.0)
    sign = m.group(3) or (common.group(1) if common else None)
    parity = {"+": 1, "-": -1, None: 0}[sign]
    return j, parity


def spin_text(j):
    return str(int(j)) if j == int(j) else repr(j)


def half_life_text(value, unit, uncertainty):
    """The half-life in the table's form: "t=" + value + unit, no blanks, HTML-escaped limits.

    A half-life given only as a limit in the uncertainty column ("<26 ns") is taken from there;
    a half-life the evaluation does not give at all is "t=".
    """
    if value:
        body = value + unit
    elif uncertainty[:1] in ("<", ">"):
        body = uncertainty
    else:
        body = ""
    body = body.replace(" ", "")
    body = body.replace("&", "&amp;").replace(">", "&gt;").replace("<", "&lt;")
    return "t=" + body


def select_nuclide_states(states):
    """Ground states and first isomers of Z 0..111 that exist, ordered by Z, A, state."""
    chosen = [s for s in states
              if s.z <= Z_MAX_NUCLIDES and s.i in (0, 1) and s.exc != "non-exist"]
    chosen.sort(key=lambda s: (s.z, s.a, s.i))
    ground = {(s.z, s.a) for s in chosen if s.i == 0}
    for s in chosen:
        if s.i == 1 and (s.z, s.a) not in ground:
            raise SystemExit("NUBASE: isomer without ground state Z=%d A=%d" % (s.z, s.a))
    return chosen


def write_nuclides(states, out):
    rows = select_nuclide_states(states)
    lines = [
        "# Nuclide properties: ground states and first isomers, Z 0 to 111, from NUBASE2020.",
        "# Generated by %s; do not edit." % GENERATOR,
        "# row, Z, A, isomer number, spin (-1: none), parity, mass excess (keV),"
        " level energy (MeV), half-life",
        "@TABLE NucProp",
    ]
    for row, s in enumerate(rows, start=1):
        j, parity = spin_parity(s.jpi)
        exc = "0" if s.i == 0 else plain_decimal(Decimal(s.exc.replace("#", "")).scaleb(-3))
        items = [str(row), str(s.z), str(s.a), str(s.i), spin_text(j), str(parity),
                 s.mass_excess.replace("#", ""), exc, half_life_text(*s.half_life)]
        lines.append(", ".join(items))
    lines.append("9999")
    write_file(out, "10_nuclides.txt", lines)
    return rows


def write_exp_masses(states, out):
    ground = sorted((s for s in states if s.i == 0), key=lambda s: (s.z, s.a))
    lines = [
        "# Experimental masses (-BE, MeV): the NUBASE2020 ground states (AME2020, also the",
        "# values from systematics); -BE = mass excess - Z x 7.288971064 - N x 8.0713181 MeV.",
        "# Generated by %s; do not edit." % GENERATOR,
        "# Z, A, -BE; the end is the record -1, -1",
        "@TABLE BEexp",
    ]
    for s in ground:
        n = s.a - s.z
        if not (0 <= n <= N_MAX_GRID and 0 <= s.z <= Z_MAX_GRID):
            raise SystemExit("NUBASE: ground state outside the mass grid Z=%d A=%d" % (s.z, s.a))
        me = Decimal(s.mass_excess.replace("#", "")).scaleb(-3)
        lines.append("%d, %d, %s" % (s.z, s.a, single_text(float(minus_be(me, s.z, n)))))
    lines.append("-1, -1")
    write_file(out, "12_exp_masses.txt", lines)
    return ground


def element_symbols(states):
    symbols = {}
    for s in states:
        if 1 <= s.z <= Z_MAX_NUCLIDES:
            old = symbols.setdefault(s.z, s.element)
            if old != s.element:
                raise SystemExit("NUBASE: two symbols for Z=%d: %s, %s" % (s.z, old, s.element))
    missing = [z for z in range(1, Z_MAX_NUCLIDES + 1) if z not in symbols]
    if missing:
        raise SystemExit("NUBASE: no element symbol for Z=%s" % missing)
    return [symbols[z] for z in range(1, Z_MAX_NUCLIDES + 1)] + \
        [str(z) for z in range(Z_MAX_NUCLIDES + 1, N_ELEMENT_SYMBOLS + 1)]


def write_element_symbols(states, out):
    symbols = element_symbols(states)
    lines = [
        "# Element symbols for Z 1 to 120: NUBASE2020 symbols up to Z 111, then the numbers.",
        "# Generated by %s; do not edit." % GENERATOR,
        "@TABLE ElementSymbol",
    ]
    for k in range(0, len(symbols), 10):
        lines.append(", ".join(symbols[k:k + 10]))
    write_file(out, "15_element_symbols.txt", lines)
    return symbols


# ----------------------------------------------------------------------------- FRDM 1995

class Frdm_Nucleus:
    __slots__ = ("z", "a", "mth", "emic", "beta2", "beta4")


def read_frdm(path):
    """The nuclei of the FRDM file that carry calculated values (Mth given)."""
    nuclei = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            line = line.rstrip("\n").ljust(76)
            mth = line[24:34].strip()
            if not mth:
                continue  # light nuclei with an experimental mass only
            r = Frdm_Nucleus()
            r.z = int(line[0:4])
            r.a = int(line[4:8])
            r.mth = mth
            r.emic = line[34:44].strip() or "0"
            r.beta2 = line[44:52].strip() or "0"
            r.beta4 = line[60:68].strip() or "0"
            nuclei.append(r)
    return nuclei


def grid_lines(values):
    """Lines of a [N, Z] grid, N = 1..203 outer, Z = 1..136 inner, one line per N."""
    lines = []
    for n in range(1, N_MAX_GRID + 1):
        lines.append("# N = %d" % n)
        lines.append(", ".join(values[(n, z)] for z in range(1, Z_MAX_GRID + 1)))
    return lines


# FRDM's average pairing energy with the spherical shape factor 1 (MeV): r_mac and h.
FRDM_R_MAC = 4.80
FRDM_H = 6.6


def frdm_average_pairing(z, n):
    """The average pairing term that FRDM's macroscopic energy carries (MeV).

    Odd N adds r_mac / N^(1/3), odd Z adds r_mac / Z^(1/3), odd N and odd Z together take back
    h / A^(2/3); even-even nuclei carry none. The liquid-drop grid is the smooth reference of
    the shell and pairing corrections, so this term is removed from every FRDM value.
    """
    a = z + n
    pairing = 0.0
    if n % 2 == 1:
        pairing += FRDM_R_MAC / n ** (1.0 / 3.0)
    if z % 2 == 1:
        pairing += FRDM_R_MAC / z ** (1.0 / 3.0)
    if n % 2 == 1 and z % 2 == 1:
        pairing -= FRDM_H / a ** (2.0 / 3.0)
    return pairing


# The electrons' binding energy in FRDM's atomic mass excess (MeV): a_el Z^2.39.
FRDM_A_EL = 1.433e-5


def frdm_electron_binding(z):
    """The binding energy of the electrons that FRDM's atomic mass excess holds (MeV).

    FRDM's mass excess is that of the neutral atom, so it carries -a_el Z^2.39. The liquid-drop
    grid holds nuclear masses like the program's own liquid-drop formula beside it; the
    macroscopic mass of the program adds the electrons' binding itself (the same a_el Z^2.39),
    so it is taken out of every FRDM value here.
    """
    return FRDM_A_EL * float(z) ** 2.39


def write_ldm_masses(frdm, out):
    values = {}
    for n in range(1, N_MAX_GRID + 1):
        for z in range(1, Z_MAX_GRID + 1):
            values[(n, z)] = single_text(e_ld_spherical(z, n + z))
    from_frdm = 0
    for r in frdm:
        n = r.a - r.z
        if 1 <= n <= N_MAX_GRID and 1 <= r.z <= Z_MAX_GRID:
            mac = Decimal(r.mth) - Decimal(r.emic)
            smooth = (float(minus_be(mac, r.z, n)) - frdm_average_pairing(r.z, n) +
                      frdm_electron_binding(r.z))
            values[(n, r.z)] = single_text(smooth)
            from_frdm += 1
    lines = [
        "# Liquid-drop masses (-BE, MeV) for N 1..203 (outer) and Z 1..136 (inner): the spherical",
        "# macroscopic FRDM 1995 mass (Mth - Emic) without FRDM's average pairing term and without",
        "# the electrons' binding 1.433e-5 Z^2.39 of its atomic mass excess where FRDM has the",
        "# nucleus, else ZOV's own liquid-drop formula at zero deformation.",
        "# Generated by %s; do not edit." % GENERATOR,
        "@TABLE BEldmTF",
    ] + grid_lines(values)
    write_file(out, "11_ldm_masses.txt", lines)
    return from_frdm


def write_deformations(frdm, out):
    records = sorted(frdm, key=lambda r: (r.z, r.a))
    lines = [
        "# Ground-state deformations from FRDM 1995: Z, N, beta2, beta4;"
        " the end is the record -1, -1",
        "# Generated by %s; do not edit." % GENERATOR,
        "@TABLE Beta_gs",
    ]
    for r in records:
        n = r.a - r.z
        if not (0 <= n <= N_MAX_BETA and 0 <= r.z <= Z_MAX_GRID):
            raise SystemExit("FRDM: nucleus outside the deformation grid Z=%d A=%d" % (r.z, r.a))
        lines.append("%d, %d, %s, %s" % (r.z, n, plain_decimal(r.beta2), plain_decimal(r.beta4)))
    lines.append("-1, -1")
    write_file(out, "13_deformations.txt", lines)
    return records


def write_shell_effects(frdm, out):
    values = {(n, z): "0" for n in range(1, N_MAX_GRID + 1) for z in range(1, Z_MAX_GRID + 1)}
    inside = 0
    for r in frdm:
        n = r.a - r.z
        if 1 <= n <= N_MAX_GRID and 1 <= r.z <= Z_MAX_GRID:
            values[(n, r.z)] = plain_decimal(r.emic)
            inside += 1
    lines = [
        "# Ground-state shell effects (MeV) for N 1..203 (outer) and Z 1..136 (inner): the FRDM",
        "# 1995 microscopic energy Emic; 0 where FRDM has no value.",
        "# Generated by %s; do not edit." % GENERATOR,
        "@TABLE ShellMO",
    ] + grid_lines(values)
    write_file(out, "14_shell_effects.txt", lines)
    return inside


# ----------------------------------------------------------------------------- driver

def write_file(out, name, lines):
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def default_raw(source_dir):
    for candidate in (os.path.join(source_dir, "..", "shared", "data", "raw"),
                      "/work/shared/data/raw"):
        if os.path.isdir(candidate):
            return candidate
    return os.path.join(source_dir, "..", "shared", "data", "raw")


def main(argv):
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Make the built-in nuclear tables.")
    parser.add_argument("--raw", default=None, help="folder of the raw evaluation files")
    parser.add_argument("--out", default=os.path.join(source_dir, "data"), help="output folder")
    parser.add_argument("--quiet", action="store_true", help="print no counts")
    args = parser.parse_args(argv)
    raw = args.raw or default_raw(source_dir)

    nubase = read_nubase(os.path.join(raw, "nubase2020", "nubase_4.mas20.txt"))
    frdm = read_frdm(os.path.join(raw, "frdm1995", "mass-frdm95.dat"))
    os.makedirs(args.out, exist_ok=True)

    rows = write_nuclides(nubase, args.out)
    from_frdm = write_ldm_masses(frdm, args.out)
    ground = write_exp_masses(nubase, args.out)
    deformations = write_deformations(frdm, args.out)
    shell = write_shell_effects(frdm, args.out)
    write_element_symbols(nubase, args.out)

    if not args.quiet:
        isomers = sum(1 for s in rows if s.i == 1)
        print("nuclide rows %d (nuclei with isomers %d)" % (len(rows), isomers))
        print("liquid-drop masses from FRDM %d of %d" % (from_frdm, N_MAX_GRID * Z_MAX_GRID))
        print("experimental masses %d (Z %d..%d, N %d..%d)" % (
            len(ground), min(s.z for s in ground), max(s.z for s in ground),
            min(s.a - s.z for s in ground), max(s.a - s.z for s in ground)))
        print("deformation records %d (Z %d..%d, N %d..%d)" % (
            len(deformations), min(r.z for r in deformations), max(r.z for r in deformations),
            min(r.a - r.z for r in deformations), max(r.a - r.z for r in deformations)))
        print("shell effects from FRDM %d" % shell)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
