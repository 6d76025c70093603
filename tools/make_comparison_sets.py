#!/usr/bin/env python3
"""Converts public fission-yield evaluations and measurements into ZOV's comparison data sets.

Reads  <raw>/nfy-endfb80-xml/     ENDF/B-VII.1 independent yields (MT454), XML
       <raw>/nfy-jeff33-xml/      JEFF-3.3 independent yields (MT454), XML
       <raw>/exfor-lohengrin/     LOHENGRIN light-group mass yields and mean charges, EXFOR
       <raw>/exfor-preneutron/    pre-neutron mass distributions of pre-actinides and p+Th232, EXFOR
       <raw>/exfor-emfission/     element yields after electromagnetic excitation, EXFOR
writes <out>/20_comparison_endf7.txt    the 60 ENDF/B-VII (one ENDF/B-VI) post-neutron mass yields
       <out>/21_comparison_jeff33.txt   the JEFF-3.3 post-neutron mass yields
       <out>/22_comparison_measured.txt LOHENGRIN, pre-neutron, electromagnetic and mean-charge sets
       <out>/23_comparison_values.txt   element yields, channel weights and the scalar sets
in the built-in table text format (data/README.md gives source, selection and conversion).

Array set: Imin, Imax, Y(Imin..Imax), dY(Imin..Imax); scalar set: value, uncertainty.
Sums are formed in double precision and rounded once to single precision; every number is
written as the shortest decimal text that reads back as the same single-precision value.

Standard library only; the output is a pure function of the raw files.

    python3 tools/make_comparison_sets.py [--raw DIR] [--out DIR] [--quiet]

The defaults are ../shared/data/raw (relative to the source tree, falling back to
/work/shared/data/raw) and data/ of the source tree.
"""

import argparse
import glob
import math
import os
import struct
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_nuclear_tables import default_raw, write_file  # noqa: E402  (shared with the table tool)

GENERATOR = "tools/make_comparison_sets.py"

# Yield threshold of the chi-square (percent, as single precision): a point of a post-neutron
# set with a yield above it must carry an uncertainty.
YIELD_MIN_CHI = struct.unpack("<f", struct.pack("<f", 0.01))[0]


# ----------------------------------------------------------------------------- number forms

def to_single(x):
    """The single-precision value nearest to the double x."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def single_text(x):
    """The shortest decimal text that reads back (text -> double -> single) as single(x).

    Positional for decimal exponents -4..6, otherwise mantissa and a two-digit exponent.
    """
    v = to_single(x)
    if v == 0.0:
        return "0"
    for digits in range(1, 10):
        s = "%.*e" % (digits - 1, v)
        if to_single(float(s)) == v:
            break
    else:
        raise AssertionError("no round-trip text for %r" % v)
    mantissa, exponent = s.split("e")
    exponent = int(exponent)
    if -4 <= exponent <= 6:
        text = format(Decimal(s).normalize(), "f")
        if text.endswith(".0"):
            text = text[:-2]
        return text
    if "." in mantissa:
        mantissa = mantissa.rstrip("0").rstrip(".")
    return "%se%s%02d" % (mantissa, "-" if exponent < 0 else "+", abs(exponent))


def value_lines(values, per_line=8):
    texts = [single_text(v) for v in values]
    return [", ".join(texts[i:i + per_line]) for i in range(0, len(texts), per_line)]


def array_set(name, comments, imin, imax, y, dy):
    """The lines of one array set; y and dy are dicts mass -> double (missing: 0)."""
    ys = [y.get(a, 0.0) for a in range(imin, imax + 1)]
    ds = [dy.get(a, 0.0) for a in range(imin, imax + 1)]
    return (["#"] + ["# " + c for c in comments] + ["@TABLE " + name, "%d, %d" % (imin, imax)] +
            value_lines(ys) + value_lines(ds))


def stepped_set(name, comments, imin, imax, step, y, dy):
    """An array set that holds the values at Imin, Imin + step, ..., Imax only."""
    masses = range(imin, imax + 1, step)
    return (["#"] + ["# " + c for c in comments] + ["@TABLE " + name, "%d, %d" % (imin, imax)] +
            value_lines([y[a] for a in masses]) + value_lines([dy[a] for a in masses]))


def scalar_set(name, value, uncertainty):
    return ["@TABLE " + name, "%s, %s" % (single_text(float(value)), single_text(float(uncertainty)))]


def check_post_neutron(name, imin, imax, y, dy):
    """Every point that a chi-square can accept (Y above the threshold) has an uncertainty."""
    for a in range(imin, imax + 1):
        if to_single(y.get(a, 0.0)) > YIELD_MIN_CHI and to_single(dy.get(a, 0.0)) <= 0.0:
            raise SystemExit("%s: mass %d has a yield %r without uncertainty" % (name, a, y[a]))


# ----------------------------------------------------------------------------- evaluations

def read_ifp(path, energy_ev):
    """The independent-yield rows (ZA, FPS, Y, DY) of the list at the given incident energy."""
    root = ET.parse(path).getroot()
    for head in root.iter("HEAD"):
        if head.get("MT") != "IFP":
            continue
        for lst in head.iter("LIST"):
            if float(lst.get("Ei")) == energy_ev:
                return [(int(float(c.get("ZA"))), float(c.get("Y")), float(c.get("DY")))
                        for c in lst.iter("CONT")]
    raise SystemExit("%s: no independent yields at %r eV" % (path, energy_ev))


def mass_yields(rows):
    """Y(A) = 100 x sum of Y, dY(A) = 100 x sqrt(sum of DY^2), over all Z and isomers at A."""
    sums = {}
    for za, y, dy in rows:
        s = sums.setdefault(za % 1000, [0.0, 0.0])
        s[0] += y
        s[1] += dy * dy
    return ({a: 100.0 * s[0] for a, s in sums.items()},
            {a: 100.0 * math.sqrt(s[1]) for a, s in sums.items()})


def longest_run(masses):
    """The longest run of consecutive masses (the lowest of equally long runs)."""
    best = None
    ms = sorted(masses)
    start = ms[0]
    for i, m in enumerate(ms):
        if i + 1 == len(ms) or ms[i + 1] != m + 1:
            if best is None or m - start > best[1] - best[0]:
                best = (start, m)
            if i + 1 < len(ms):
                start = ms[i + 1]
    return best


# ENDF/B-VII sets: set name, file, incident energy (eV).
ENDF_SETS = [
    ("CF252S_APOST_ENDF7", "sfy-098_Cf_252", 0.0),
    ("CF250S_APOST_ENDF7", "sfy-098_Cf_250", 0.0),
    ("CM244S_APOST_ENDF7", "sfy-096_Cm_244", 0.0),
    ("CM246S_APOST_ENDF7", "sfy-096_Cm_246", 0.0),
    ("CM248S_APOST_ENDF7", "sfy-096_Cm_248", 0.0),
    ("ES253S_APOST_ENDF7", "sfy-099_Es_253", 0.0),
    ("FM254S_APOST_ENDF7", "sfy-100_Fm_254", 0.0),
    ("FM256S_APOST_ENDF7", "sfy-100_Fm_256", 0.0),
    ("U238S_APOST_ENDF7", "sfy-092_U_238", 0.0),
    ("AM241T_APOST_ENDF7", "nfy-095_Am_241", 0.0253),
    ("AM242T_APOST_ENDF7", "nfy-095_Am_242m1", 0.0253),
    ("CF249T_APOST_ENDF7", "nfy-098_Cf_249", 0.0253),
    ("CF251T_APOST_ENDF7", "nfy-098_Cf_251", 0.0252),
    ("CM243T_APOST_ENDF7", "nfy-096_Cm_243", 0.0253),
    ("CM245T_APOST_ENDF7", "nfy-096_Cm_245", 0.0253),
    ("ES254T_APOST_ENDF7", "nfy-099_Es_254", 0.0253),
    ("FM255T_APOST_ENDF7", "nfy-100_Fm_255", 0.0253),
    ("NP237T_APOST_ENDF7", "nfy-093_Np_237", 0.0253),
    ("PU239T_APOST_ENDF7", "nfy-094_Pu_239", 0.0253),
    ("PU240T_APOST_ENDF7", "nfy-094_Pu_240", 0.0253),
    ("PU241T_APOST_ENDF7", "nfy-094_Pu_241", 0.0253),
    ("PU242T_APOST_ENDF7", "nfy-094_Pu_242", 0.0253),
    ("TH227T_APOST_ENDF7", "nfy-090_Th_227", 0.0253),
    ("TH229T_APOST_ENDF7", "nfy-090_Th_229", 0.0253),
    ("U232T_APOST_ENDF7", "nfy-092_U_232", 0.0253),
    ("U233T_APOST_ENDF7", "nfy-092_U_233", 0.0253),
    ("U235T_APOST_ENDF7", "nfy-092_U_235", 0.0253),
    ("AM241F_APOST_ENDF7", "nfy-095_Am_241", 5e5),
    ("AM243F_APOST_ENDF7", "nfy-095_Am_243", 5e5),
    ("CM242F_APOST_ENDF7", "nfy-096_Cm_242", 5e5),
    ("CM243F_APOST_ENDF7", "nfy-096_Cm_243", 5e5),
    ("CM244F_APOST_ENDF7", "nfy-096_Cm_244", 5e5),
    ("CM246F_APOST_ENDF7", "nfy-096_Cm_246", 5e5),
    ("CM248F_APOST_ENDF6", "nfy-096_Cm_248", 5e5),
    ("NP237F_APOST_ENDF7", "nfy-093_Np_237", 5e5),
    ("NP238F_APOST_ENDF7", "nfy-093_Np_238", 5e5),
    ("PA231F_APOST_ENDF7", "nfy-091_Pa_231", 5e5),
    ("PU238F_APOST_ENDF7", "nfy-094_Pu_238", 5e5),
    ("PU239F_APOST_ENDF7", "nfy-094_Pu_239", 5e5),
    ("PU240F_APOST_ENDF7", "nfy-094_Pu_240", 5e5),
    ("PU241F_APOST_ENDF7", "nfy-094_Pu_241", 5e5),
    ("PU242F_APOST_ENDF7", "nfy-094_Pu_242", 5e5),
    ("TH232F_APOST_ENDF7", "nfy-090_Th_232", 5e5),
    ("U233F_APOST_ENDF7", "nfy-092_U_233", 5e5),
    ("U234F_APOST_ENDF7", "nfy-092_U_234", 5e5),
    ("U235F_APOST_ENDF7", "nfy-092_U_235", 5e5),
    ("U236F_APOST_ENDF7", "nfy-092_U_236", 5e5),
    ("U237F_APOST_ENDF7", "nfy-092_U_237", 5e5),
    ("U238F_APOST_ENDF7", "nfy-092_U_238", 5e5),
    ("TH232HE_APOST_ENDF7", "nfy-090_Th_232", 1.4e7),
    ("U233HE_APOST_ENDF7", "nfy-092_U_233", 1.4e7),
    ("U234HE_APOST_ENDF7", "nfy-092_U_234", 1.4e7),
    ("U235HE_APOST_ENDF7", "nfy-092_U_235", 1.4e7),
    ("U236HE_APOST_ENDF7", "nfy-092_U_236", 1.4e7),
    ("U238HE_APOST_ENDF7", "nfy-092_U_238", 1.4e7),
    ("NP237HE_APOST_ENDF7", "nfy-093_Np_237", 1.4e7),
    ("PU239HE_APOST_ENDF7", "nfy-094_Pu_239", 1.4e7),
    ("PU240HE_APOST_ENDF7", "nfy-094_Pu_240", 1.4e7),
    ("PU242HE_APOST_ENDF7", "nfy-094_Pu_242", 1.4e7),
    ("AM241HE_APOST_ENDF7", "nfy-095_Am_241", 1.4e7),
]
ENDF_IMIN = 66
ENDF_IMAX = 172

# JEFF-3.3 sets: set name, file (Z-symbol-A part of the name), incident energy (eV).
JEFF_SETS = [
    ("AM241T_APOST_JEFF33", "95-Am-241", 0.0253),
    ("AM242mT_APOST_JEFF33", "95-Am-242M", 0.0253),
    ("AM243T_APOST_JEFF33", "95-Am-243", 0.0253),
    ("CM243T_APOST_JEFF33", "96-Cm-243", 0.0253),
    ("CM244T_APOST_JEFF33", "96-Cm-244", 0.0253),
    ("CM245T_APOST_JEFF33", "96-Cm-245", 0.0253),
    ("NP237T_APOST_JEFF33", "93-Np-237", 0.0253),
    ("NP238T_APOST_JEFF33", "93-Np-238", 0.0253),
    ("PU238T_APOST_JEFF33", "94-Pu-238", 0.0253),
    ("PU239T_APOST_JEFF33", "94-Pu-239", 0.0253),
    ("PU241T_APOST_JEFF33", "94-Pu-241", 0.0253),
    ("U233T_APOST_JEFF33", "92-U-233", 0.0253),
    ("U235T_APOST_JEFF33", "92-U-235", 0.0253),
    ("U236T_APOST_JEFF33", "92-U-236", 0.0253),
    ("AM241F_APOST_JEFF33", "95-Am-241", 4e5),
    ("AM243F_APOST_JEFF33", "95-Am-243", 4e5),
    ("CM243F_APOST_JEFF33", "96-Cm-243", 4e5),
    ("CM244F_APOST_JEFF33", "96-Cm-244", 4e5),
    ("CM245F_APOST_JEFF33", "96-Cm-245", 4e5),
    ("NP237F_APOST_JEFF33", "93-Np-237", 4e5),
    ("NP238F_APOST_JEFF33", "93-Np-238", 4e5),
    ("PU238F_APOST_JEFF33", "94-Pu-238", 4e5),
    ("PU239F_APOST_JEFF33", "94-Pu-239", 4e5),
    ("PU240F_APOST_JEFF33", "94-Pu-240", 4e5),
    ("PU241F_APOST_JEFF33", "94-Pu-241", 4e5),
    ("PU242F_APOST_JEFF33", "94-Pu-242", 4e5),
    ("TH232F_APOST_JEFF33", "90-Th-232", 4e5),
    ("U233F_APOST_JEFF33", "92-U-233", 4e5),
    ("U234F_APOST_JEFF33", "92-U-234", 4e5),
    ("U235F_APOST_JEFF33", "92-U-235", 4e5),
    ("U236F_APOST_JEFF33", "92-U-236", 4e5),
    ("U238F_APOST_JEFF33", "92-U-238", 4e5),
    ("TH232HE_APOST_JEFF33", "90-Th-232", 1.4e7),
    ("U233HE_APOST_JEFF33", "92-U-233", 1.4e7),
    ("U235HE_APOST_JEFF33", "92-U-235", 1.4e7),
    ("U238HE_APOST_JEFF33", "92-U-238", 1.4e7),
]


def energy_text(ev):
    if ev == 0.0:
        return "spontaneous fission"
    if ev < 1.0:
        return "incident neutrons of %s eV" % repr(ev)
    if ev < 1e6:
        return "incident neutrons of %g keV" % (ev / 1e3)
    return "incident neutrons of %g MeV" % (ev / 1e6)


def write_endf(raw, out):
    lines = [
        "# Post-neutron mass yields (percent per fission) of ENDF/B-VII.1 (the ENDF/B-VIII.0 files of",
        "# the same yields), CM248F of ENDF/B-VI: Y(A) = 100 x the sum of the independent yields",
        "# (MT454) at A over all Z and isomeric states, dY(A) = 100 x sqrt(sum of their squared",
        "# uncertainties), for A %d..%d." % (ENDF_IMIN, ENDF_IMAX),
        "# Generated by %s; do not edit." % GENERATOR,
    ]
    summary = []
    for name, stem, ev in ENDF_SETS:
        y, dy = mass_yields(read_ifp(os.path.join(raw, "nfy-endfb80-xml", stem + ".xml"), ev))
        check_post_neutron(name, ENDF_IMIN, ENDF_IMAX, y, dy)
        lines += array_set(name, ["%s.xml, %s" % (stem, energy_text(ev))], ENDF_IMIN, ENDF_IMAX, y, dy)
        summary.append((name, ENDF_IMIN, ENDF_IMAX))
    write_file(out, "20_comparison_endf7.txt", lines)
    return summary


def write_jeff(raw, out):
    lines = [
        "# Post-neutron mass yields (percent per fission) of JEFF-3.3: Y(A) = 100 x the sum of the",
        "# independent yields (MT454) at A over all Z and isomeric states, dY(A) = 100 x sqrt(sum of",
        "# their squared uncertainties), over the longest run of consecutive masses of the list.",
        "# Generated by %s; do not edit." % GENERATOR,
    ]
    summary = []
    for name, nuclide, ev in JEFF_SETS:
        paths = glob.glob(os.path.join(raw, "nfy-jeff33-xml", "nfpy_*_%s.xml" % nuclide))
        if len(paths) != 1:
            raise SystemExit("JEFF-3.3: no single file for %s" % nuclide)
        y, dy = mass_yields(read_ifp(paths[0], ev))
        imin, imax = longest_run(y.keys())
        if imin < 49 or imax > 200:
            raise SystemExit("%s: range %d..%d outside 49..200" % (name, imin, imax))
        check_post_neutron(name, imin, imax, y, dy)
        lines += array_set(name, ["%s, %s" % (os.path.basename(paths[0]), energy_text(ev))],
                           imin, imax, y, dy)
        summary.append((name, imin, imax))
    write_file(out, "21_comparison_jeff33.txt", lines)
    return summary


# ----------------------------------------------------------------------------- EXFOR

def exfor_number(text):
    """An EXFOR field as a float; None when blank."""
    text = text.strip()
    if not text:
        return None
    # EXFOR writes exponents also without the letter E ("1.2-3"), not in the entries used here.
    return float(text)


def exfor_data(path, subentry):
    """The DATA table of a subentry: a list of dicts field name -> float or None."""
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\n") for line in f]
    start = None
    for i, line in enumerate(lines):
        if line.startswith("SUBENT") and line[11:22].strip() == subentry:
            start = i
            break
    if start is None:
        raise SystemExit("%s: no subentry %s" % (path, subentry))
    i = start
    while not lines[i].startswith("DATA "):
        if lines[i].startswith("ENDSUBENT"):
            raise SystemExit("%s: subentry %s has no data" % (path, subentry))
        i += 1
    n_fields, n_rows = int(lines[i][11:22]), int(lines[i][22:33])
    per_record = (n_fields + 5) // 6

    def fields(first):
        items = []
        for line in lines[first:first + per_record]:
            line = line.ljust(66)
            items += [line[k:k + 11] for k in range(0, 66, 11)]
        return items[:n_fields]

    names = [s.strip() for s in fields(i + 1)]
    rows = []
    first = i + 1 + 2 * per_record
    for r in range(n_rows):
        values = fields(first + r * per_record)
        rows.append({n: exfor_number(v) for n, v in zip(names, values)})
    if not lines[first + n_rows * per_record].startswith("ENDDATA"):
        raise SystemExit("%s/%s: data rows do not end with ENDDATA" % (path, subentry))
    return rows


def by_mass(rows, key="MASS", value="DATA", error="DATA-ERR"):
    """Integer index -> (value, uncertainty or None) of the rows of a table."""
    out = {}
    for row in rows:
        index = row[key]
        if index != int(index):
            raise SystemExit("index %r is not an integer" % index)
        out[int(index)] = (row[value], row.get(error))
    return out


def measured_set(name, comments, imin, imax, points):
    """An array set from measured points: a mass without a value with an uncertainty is Y 0, dY 0."""
    y, dy, empty = {}, {}, []
    for a in range(imin, imax + 1):
        v, d = points.get(a, (None, None))
        if v is None or d is None:
            empty.append(a)
            continue
        y[a], dy[a] = v, d
    check_post_neutron(name, imin, imax, y, dy)
    return array_set(name, comments, imin, imax, y, dy), empty


def interpolated(points, lo, hi):
    """Linear interpolation of (x, y) points (rising x) at the integers lo..hi inside their span."""
    out = {}
    for a in range(lo, hi + 1):
        if not points or a < points[0][0] or a > points[-1][0]:
            continue
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 <= a <= x1:
                out[a] = y0 + (y1 - y0) * (a - x0) / (x1 - x0)
                break
        else:
            out[a] = points[0][1]  # a single point
    return out


def rising(points, what):
    for (x0, _), (x1, _) in zip(points, points[1:]):
        if not x1 > x0:
            raise SystemExit("%s: masses do not rise at %r" % (what, x1))
    return points


def write_measured(raw, out):
    loh = os.path.join(raw, "exfor-lohengrin")
    pre = os.path.join(raw, "exfor-preneutron")
    em = os.path.join(raw, "exfor-emfission")
    lines = [
        "# Measured comparison sets: LOHENGRIN light-group mass yields (post-neutron), pre-neutron",
        "# mass yields, element yields after electromagnetic excitation and mean element numbers,",
        "# from EXFOR entries. A mass inside a range without a measured value with an uncertainty",
        "# is Y 0, dY 0.",
        "# Generated by %s; do not edit." % GENERATOR,
    ]
    summary, empties = [], {}

    def add(name, comments, imin, imax, points):
        set_lines, empty = measured_set(name, comments, imin, imax, points)
        lines.extend(set_lines)
        summary.append((name, imin, imax))
        empties[name] = empty

    # LOHENGRIN, light group (percent per fission or normalised to 100 as the entries give).
    add("U233T_APOST_LOH", ["EXFOR 22130/003, chain yields, normalised to 100"], 79, 106,
        by_mass(exfor_data(os.path.join(loh, "22130.x4"), "22130003")))
    add("TH229T_APOST_LOH", ["EXFOR 22143/003, chain yields, normalised to 100"], 78, 100,
        by_mass(exfor_data(os.path.join(loh, "22143.x4"), "22143003")))
    add("U235T_APOST_LOH", ["EXFOR 21054/087, chain yields (A 79..110), PC/FIS"], 69, 110,
        by_mass(exfor_data(os.path.join(loh, "21054.x4"), "21054087")))
    np238 = by_mass(exfor_data(os.path.join(loh, "23179.x4"), "23179003"))
    np238 = {a: p for a, p in np238.items() if a <= 84}
    np238.update(by_mass(exfor_data(os.path.join(loh, "22179.x4"), "22179004")))
    add("NP238T_APOST_LOH", ["EXFOR 23179/003 (A 74..84) and 22179/004 (A 85..110), PC/FIS"], 74, 110,
        np238)
    cf249 = by_mass(exfor_data(os.path.join(loh, "22296.x4"), "22296004"))
    cf249 = {a: p for a, p in cf249.items() if a <= 87}
    cf249.update(by_mass(exfor_data(os.path.join(loh, "22116.x4"), "22116003")))
    add("CF249T_APOST_LOH", ["EXFOR 22296/004 (A 69..87, PC/FIS) and 22116/003 (A 88..120,",
                             "normalised to 100)"], 69, 120, cf249)
    cf251 = by_mass(exfor_data(os.path.join(loh, "23578.x4"), "23578002"))
    total = sum(v for v, _ in cf251.values())
    cf251 = {a: (100.0 * v / total, None if d is None else 100.0 * d / total) for a, (v, d) in cf251.items()}
    add("CF251T_APOST_LOH", ["EXFOR 23578/002, relative yields normalised to 100 over all its points"],
        80, 124, cf251)

    # Pre-neutron mass yields.
    hg = exfor_data(os.path.join(pre, "23799.x4"), "23799005")
    counts = sum(r["DATA"] for r in hg)
    hg_y = {int(r["MASS"]): 100.0 * r["DATA"] / counts for r in hg}
    hg_dy = {int(r["MASS"]): 100.0 * r["DATA-ERR"] / counts for r in hg}
    if sorted(hg_y) != list(range(61, 120, 2)):
        raise SystemExit("Hg180: the masses are not 61, 63, ..., 119")
    lines.extend(stepped_set("Hg180_APRE", [
        "EXFOR 23799/005, 180Tl beta-delayed fission, counts per 2 u at A 61, 63, ..., 119; per-mass",
        "yields normalised to 200 over all masses; the set holds the 30 values at every second mass"],
        61, 119, 2, hg_y, hg_dy))
    summary.append(("Hg180_APRE", 61, 119))

    at = rising([(r["MASS"], r["DATA"]) for r in exfor_data(os.path.join(pre, "C2483.x4"), "C2483003")],
                "At213")
    at_y = interpolated(at, 70, 140)
    lines.extend(array_set("At213_APRE", [
        "EXFOR C2483/003, Bi209(alpha,f), PC/FIS, interpolated linearly to the integer masses inside",
        "the measured span; no uncertainties (dY 0)"], 70, 140, at_y, {}))
    summary.append(("At213_APRE", 70, 140))

    pa = [r for r in exfor_data(os.path.join(pre, "D1086.x4"), "D1086002") if r["EN"] == 28.0]
    pa_y = interpolated(rising([(r["MASS"], r["DATA"]) for r in pa], "Pa233"), 70, 165)
    pa_dy = interpolated(rising([(r["MASS"], r["DATA-ERR"]) for r in pa if r["DATA-ERR"] is not None],
                                "Pa233"), 70, 165)
    lines.extend(array_set("Pa233_APRE", [
        "EXFOR D1086/002, Th232(p,f) at Ep 28 MeV, PC/FIS, interpolated linearly to the integer masses",
        "inside the measured span; dY interpolated between the points that carry an uncertainty"],
        70, 165, pa_y, pa_dy))
    summary.append(("Pa233_APRE", 70, 165))

    # Element yields after electromagnetic excitation: DATA +- ERR-S, longest run of elements.
    for name, sub in (("TH222em_ZEMFRS", "G0075023"), ("TH226em_ZEMFRS", "G0075019"),
                      ("TH229em_ZEMFRS", "G0075016"), ("U232em_EMFRS", "G0075004")):
        points = by_mass(exfor_data(os.path.join(em, "G0075.x4"), sub), "ELEMENT", "DATA", "ERR-S")
        zmin, zmax = longest_run(points.keys())
        lines.extend(array_set(name, ["EXFOR %s/%s, electromagnetic-induced fission, PC/FIS, Z %d..%d" % (
            sub[:5], sub[5:], zmin, zmax)], zmin, zmax,
            {z: points[z][0] for z in points}, {z: points[z][1] for z in points}))
        summary.append((name, zmin, zmax))

    # Mean element number per post-neutron mass; A 80 as the program has always carried it.
    zp = by_mass(exfor_data(os.path.join(loh, "21689.x4"), "21689013"))
    zp[80] = (32.043, zp[80][1])
    lines.extend(array_set("U235T_ZVSAPOST", [
        "EXFOR 21689/013, most probable charge per mass, A 80..107 (32.043 at A 80, EXFOR 32.042)"],
        80, 107, {a: p[0] for a, p in zp.items()}, {a: p[1] for a, p in zp.items()}))
    summary.append(("U235T_ZVSAPOST", 80, 107))

    write_file(out, "22_comparison_measured.txt", lines)
    return summary, empties


# ----------------------------------------------------------------------------- fixed values

ZPOST_U235T = ["0.017699", "0.394436", "0.89601", "4.064661", "4.958954", "15.68425", "12.20175",
               "18.97167", "12.01754", "17.82596", "7.731565", "4.787956", "0.261549"]

MODES = [
    ("PU238S_MODES", 1, ["0.27", "0.73"], ["0.02", "0.02"]),
    ("PU240S_MODES", 1, ["0.29", "0.71"], ["0.02", "0.02"]),
    ("PU244S_MODES", 1, ["0.69", "0.31"], ["0.02", "0.02"]),
    ("BI205_22MeV_MODES", 0, ["0.29", "0", "0", "0", "0", "0.71"],
     ["0.13", "0.05", "0.05", "0.01", "0.01", "0.13"]),
    ("BI205_26MeV_MODES", 0, ["0.42", "0", "0", "0", "0", "0.58"],
     ["0.02", "0.05", "0.05", "0.01", "0.01", "0.02"]),
    ("BI205_31MeV_MODES", 0, ["0.57", "0", "0", "0", "0", "0.43"],
     ["0.02", "0.05", "0.05", "0.01", "0.01", "0.02"]),
    ("BI209_28_5MeV_MODES", 0, ["0.55", "0", "0", "0", "0", "0.45"],
     ["0.05", "0.05", "0.05", "0.01", "0.01", "0.05"]),
    ("BI209_31_7MeV_MODES", 0, ["0.62", "0", "0", "0", "0", "0.38"],
     ["0.01", "0.05", "0.05", "0.01", "0.01", "0.01"]),
]

SCALARS = [
    ("CF252S_NUBAR", "3.759", "0.0048"), ("CM242S_NUBAR", "2.532", "0.012"),
    ("CM244S_NUBAR", "2.69", "0.01"), ("U233T_NUBAR", "2.4884", "0.004"),
    ("U235T_NUBAR", "2.4169", "0.036"), ("NP237T_NUBAR", "2.5218", "0.05"),
    ("NP238T_NUBAR", "2.772", "0.05"), ("PU239T_NUBAR", "2.876", "0.0051"),
    ("PU241T_NUBAR", "2.9307", "0.006"), ("AM241T_NUBAR", "3.213", "0.032"),
    ("CM243T_NUBAR", "3.214", "0.038"), ("CM244T_NUBAR", "3.48", "0.08"),
    ("CM245T_NUBAR", "3.711", "0.06"),
    ("U235T_Zeo", "23.7", "0.7"), ("PU239T_Zeo", "11.6", "0.6"),
    ("TH229T_Zeo", "40", "4"), ("CF249T_Zeo", "4.6", "0.7"),
    ("U233T_TKEPRE", "170.13", "0.2"), ("U233T_TKEPOST", "168.24", "0.2"),
    ("U235T_TKEPRE", "0", "0"), ("PU239F_TKEPRE", "175.2", "0.2"),
    ("PU240F_TKEPRE", "177.9", "0.5"), ("PU240F_TKEPOST", "175.9", "0.5"),
    ("PU242F_TKEPRE", "179.5", "0.4"), ("PU242F_TKEPOST", "177.3", "0.4"),
    ("PU239HE_TKEPRE", "174.46", "0.27"), ("PU239HE_TKEPOST", "171.1", "0.2"),
    ("U235HE_TKEPOST", "165.9", "0.6"),
    ("U235T_NUDEL", "0.0165", "0.001"), ("PU239T_NUDEL", "0.006", "0.0004"),
]


def write_values(out):
    lines = [
        "# Comparison sets of fixed values: U235T light-group element yields (LOHENGRIN, uncertainty",
        "# one tenth of each value, 0.01 at Z 31), fission-channel weights (fractions), and the",
        "# scalar sets (value, uncertainty): prompt-neutron multiplicities, global even-odd effects",
        "# of the element yields (%), mean total kinetic energies (MeV), delayed neutrons per fission.",
        "# Generated by %s; do not edit." % GENERATOR,
    ]
    z = {31 + i: float(v) for i, v in enumerate(ZPOST_U235T)}
    dz = {31 + i: float(Decimal(v) / 10) for i, v in enumerate(ZPOST_U235T)}
    dz[31] = 0.01
    lines += array_set("U235T_ZPOST", ["Z 31..43"], 31, 43, z, dz)
    summary = [("U235T_ZPOST", 31, 43)]
    lines.append("#")
    lines.append("# Channel weights: channels Imin..Imax (0 super-long, 1..5 standard channels).")
    for name, first, values, errors in MODES:
        last = first + len(values) - 1
        lines += ["@TABLE " + name, "%d, %d" % (first, last),
                  ", ".join(single_text(float(v)) for v in values),
                  ", ".join(single_text(float(v)) for v in errors)]
        summary.append((name, first, last))
    lines.append("#")
    lines.append("# Scalar sets.")
    for name, value, error in SCALARS:
        lines += scalar_set(name, value, error)
    write_file(out, "23_comparison_values.txt", lines)
    return summary


# ----------------------------------------------------------------------------- driver

def main(argv):
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Make the built-in comparison data sets.")
    parser.add_argument("--raw", default=None, help="folder of the raw evaluation files")
    parser.add_argument("--out", default=os.path.join(source_dir, "data"), help="output folder")
    parser.add_argument("--quiet", action="store_true", help="print no summary")
    args = parser.parse_args(argv)
    raw = args.raw or default_raw(source_dir)
    os.makedirs(args.out, exist_ok=True)

    endf = write_endf(raw, args.out)
    jeff = write_jeff(raw, args.out)
    measured, empties = write_measured(raw, args.out)
    values = write_values(args.out)

    if not args.quiet:
        print("ENDF/B-VII sets %d, JEFF-3.3 sets %d, measured sets %d, fixed-value array sets %d, "
              "scalar sets %d" % (len(endf), len(jeff), len(measured), len(values), len(SCALARS)))
        for name, imin, imax in jeff + measured:
            print("  %-22s %3d..%3d" % (name, imin, imax))
        for name, masses in empties.items():
            if masses:
                print("  %s: Y 0, dY 0 at %s" % (name, ", ".join(str(a) for a in masses)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
