#!/usr/bin/env python3
"""Converts the ENDF/B-VIII.1 decay sublibrary into ZOV's built-in decay table.

Reads  <raw>/decay-endfb81/dec-*.endf            (ENDF-6, MF=8 MT=457: half-lives, decay modes)
       <raw>/decay-chain-endfb71/chain_endfb71.xml (Li-8 and Li-9, whose ENDF copies are broken)
       <raw>/nubase2020/nubase_4.mas20.txt        (the isomers of the nuclide table, to pair with)
writes <out>/16_decay.txt: the tables Branching_Table and A_ref_Data in the built-in table text
format (see data/README.md for the mapping, the pairing of isomers and the counts).

Standard library only; the output is a pure function of the raw files.

    python3 tools/make_decay_table.py [--raw DIR] [--out DIR] [--quiet]

The defaults are those of tools/make_nuclear_tables.py.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_nuclear_tables as nuclear  # noqa: E402  (the NUBASE reader and the file writer)

GENERATOR = "tools/make_decay_table.py"
TABLE_FILE = "16_decay.txt"

Z_MAX = 88
LAST_RECORD = (88, 234)
MAX_RECORDS = 3425           # records 1..3425 of the program's decay table (0 is the neutron row)
END_MARK = "9999"

SECONDS_PER_YEAR = Decimal(31556926)
UNIT_SECONDS = {
    "ys": Decimal("1e-24"), "zs": Decimal("1e-21"), "as": Decimal("1e-18"), "fs": Decimal("1e-15"),
    "ps": Decimal("1e-12"), "ns": Decimal("1e-9"), "us": Decimal("1e-6"), "ms": Decimal("1e-3"),
    "s": Decimal(1), "m": Decimal(60), "h": Decimal(3600), "d": Decimal(86400),
    "y": SECONDS_PER_YEAR, "ky": SECONDS_PER_YEAR * Decimal("1e3"),
    "My": SECONDS_PER_YEAR * Decimal("1e6"), "Gy": SECONDS_PER_YEAR * Decimal("1e9"),
    "Ty": SECONDS_PER_YEAR * Decimal("1e12"), "Py": SECONDS_PER_YEAR * Decimal("1e15"),
    "Ey": SECONDS_PER_YEAR * Decimal("1e18"), "Zy": SECONDS_PER_YEAR * Decimal("1e21"),
    "Yy": SECONDS_PER_YEAR * Decimal("1e24"),
}

# Pairing of an ENDF isomer with the first isomer of the nuclide table.
PAIR_T_FACTOR = Decimal("1.5")
PAIR_E_RELATIVE = Decimal("0.02")
PAIR_E_ABSOLUTE_EV = Decimal(1000)

# Items 6..11 of a row, as indices 0..5 of its percent list.
B_MINUS, B_PLUS, DELAYED_1, DELAYED_2, IT, ALPHA = range(6)

# ENDF decay modes (RTYP) -> (items of the row, daughter (dZ, dA), folded into another mode).
# Modes that ZOV does not follow are taken with the nearest mode it follows: beta-3n and
# beta-4n with beta-2n, beta-alpha and double beta- with beta-, beta+alpha and beta+ fission
# with beta+. Particle emission (n, 2n, p, 2p) is left out.
MODES = {
    Decimal("1"): ((B_MINUS,), (1, 0), False),
    Decimal("1.5"): ((B_MINUS, DELAYED_1), (1, -1), False),
    Decimal("1.55"): ((B_MINUS, DELAYED_2), (1, -2), False),
    Decimal("1.555"): ((B_MINUS, DELAYED_2), (1, -2), True),
    Decimal("1.5555"): ((B_MINUS, DELAYED_2), (1, -2), True),
    Decimal("1.4"): ((B_MINUS,), (1, 0), True),
    Decimal("1.1"): ((B_MINUS,), (1, 0), True),
    Decimal("2"): ((B_PLUS,), (-1, 0), False),
    Decimal("2.7"): ((B_PLUS, DELAYED_1), (-2, -1), False),
    Decimal("2.77"): ((B_PLUS, DELAYED_2), (-3, -2), False),
    Decimal("2.4"): ((B_PLUS,), (-1, 0), True),
    Decimal("2.6"): ((B_PLUS,), (-1, 0), True),
    Decimal("3"): ((IT,), (0, 0), False),
    Decimal("4"): ((ALPHA,), (-2, -4), False),
}
LEFT_OUT_MODES = {Decimal("5"), Decimal("5.5"), Decimal("7"), Decimal("7.7")}

# Li-8 and Li-9 have shifted columns in the ENDF copy; their decay data come from the
# ENDF/B-VII.1 chain file. Its mode names, as ENDF decay modes.
CHAIN_MODES = {
    "beta-": Decimal("1"), "beta-,n": Decimal("1.5"), "beta-,n,n": Decimal("1.55"),
    "beta-,alpha": Decimal("1.4"), "ec/beta+": Decimal("2"), "ec/beta+,p": Decimal("2.7"),
    "ec/beta+,p,p": Decimal("2.77"), "IT": Decimal("3"), "alpha": Decimal("4"),
}
FROM_CHAIN = {(3, 8): "Li8", (3, 9): "Li9"}


class Material:
    """One ENDF decay material: a nuclide state with its half-life (s) and decay modes."""

    def __init__(self):
        self.z = 0
        self.a = 0
        self.liso = 0
        self.elis = Decimal(0)     # level energy (eV)
        self.t_half = Decimal(0)   # s
        self.stable = False        # NST = 1
        self.modes = []            # (RTYP, RFS, BR)
        self.name = ""


# ----------------------------------------------------------------------------- reading

def endf_number(field):
    """An ENDF-6 real ("1.500000+0", "-1.00000+0", "9.9999930-1", "1.0E+2") as a Decimal."""
    text = field.strip()
    if not text:
        return Decimal(0)
    m = re.match(r"^([+-]?(?:\d+\.?\d*|\.\d+))(?:[eE]?([+-]\d+))?$", text)
    if not m:
        raise SystemExit("ENDF: unreadable number %r" % field)
    return Decimal(m.group(1) + ("E" + m.group(2) if m.group(2) else ""))


def endf_fields(line):
    return [line[11 * i:11 * (i + 1)] for i in range(6)]


def read_endf(path):
    m = Material()
    m.name = os.path.basename(path)
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\n") for line in f]
    info = [line for line in lines if line[70:75] == " 1451"]
    decay = [line for line in lines if line[70:75] == " 8457"]
    head = endf_fields(decay[0])
    za = int(endf_number(head[0]))
    m.z, m.a = za // 1000, za % 1000
    m.liso = int(head[3])
    m.stable = int(head[4]) == 1
    m.elis = endf_number(endf_fields(info[1])[0])
    times = endf_fields(decay[1])
    m.t_half = endf_number(times[0])
    n_energies = int(times[4])
    spin_line = 2 + (n_energies + 5) // 6
    spin = endf_fields(decay[spin_line])
    n_values, n_modes = int(spin[4]), int(spin[5])
    values = []
    for line in decay[spin_line + 1:spin_line + 1 + (n_values + 5) // 6]:
        values += [endf_number(x) for x in endf_fields(line)]
    for k in range(n_modes if not m.stable else 0):
        rtyp, rfs, _, _, br, _ = values[6 * k:6 * k + 6]
        m.modes.append((rtyp.normalize(), int(rfs), br))
    return m


def chain_nuclides(path):
    """The chain file's nuclides by name: (half-life text, [(mode name, target, ratio)])."""
    out = {}
    for n in ET.parse(path).getroot().iter("nuclide_table"):
        modes = [(d.get("type"), d.get("target"), d.get("branching_ratio"))
                 for d in n.iter("decay_type")]
        out[n.get("name")] = (n.get("half_life"), modes)
    return out


def replace_from_chain(m, chain):
    name = FROM_CHAIN[(m.z, m.a)]
    half_life, modes = chain[name]
    m.t_half = Decimal(half_life)
    m.modes = []
    for mode, target, ratio in modes:
        rfs = int(target.split("_m")[1]) if "_m" in target else 0
        m.modes.append((CHAIN_MODES[mode], rfs, Decimal(ratio)))


def nubase_number(text):
    """The leading number of a NUBASE value ("609.8", "~4", ">1.5", "100#"), None if none."""
    m = re.search(r"\d+\.?\d*(?:[eE][+-]?\d+)?", text.replace("#", ""))
    return Decimal(m.group(0)) if m else None


class Table_Isomer:
    def __init__(self, s):
        self.z, self.a = s.z, s.a
        self.energy_ev = Decimal(s.exc.replace("#", "")) * 1000
        value, unit, _ = s.half_life
        number = nubase_number(value)
        self.t_half = number * UNIT_SECONDS[unit] if number is not None and unit in UNIT_SECONDS else None


# ----------------------------------------------------------------------------- conversion

def same_level(endf, iso):
    """True when the ENDF isomer is the nuclide table's first isomer of its nucleus."""
    if iso.t_half is not None and iso.t_half > 0 and endf.t_half > 0:
        hi, lo = max(iso.t_half, endf.t_half), min(iso.t_half, endf.t_half)
        if hi <= PAIR_T_FACTOR * lo:
            return True
    diff = abs(endf.elis - iso.energy_ev)
    return diff <= PAIR_E_ABSOLUTE_EV or diff <= PAIR_E_RELATIVE * iso.energy_ev


def pair_isomers(materials, isomers):
    """Program state (0 or 1) of every ENDF material that ZOV follows, by (Z, A, LISO)."""
    states = {}
    for m in materials:
        if m.liso == 0:
            states[(m.z, m.a, 0)] = 0
    for (z, a), iso in isomers.items():
        candidates = sorted(m.liso for m in materials
                            if (m.z, m.a) == (z, a) and m.liso >= 1 and same_level(m, iso))
        if candidates:
            states[(z, a, candidates[0])] = 1
    return states


def plain(d):
    """A Decimal in positional notation, trailing zeros removed."""
    return nuclear.plain_decimal(str(d))


def half_life_item(t):
    d = t.normalize()
    if d.adjusted() < -6:
        mantissa, exponent = ("%e" % d).split("e")
        return "%se%d" % (plain(Decimal(mantissa)), int(exponent))
    return plain(d)


class Counts:
    def __init__(self):
        self.paired = 0
        self.unpaired = []
        self.rerouted = 0
        self.folded = 0
        self.left_out = 0
        self.stable_by_rule = []
        self.stable = 0
        self.continuation = 0
        self.table_isomers_alone = 0


def record_rows(m, states, counts):
    """The row and the continuation row (or None) of one material, each 11 items."""
    key = (m.z, m.a, states[(m.z, m.a, m.liso)])
    if m.stable or m.t_half == 0:
        if not m.stable:
            counts.stable_by_rule.append("%d-%d" % (m.z, m.a))
        else:
            counts.stable += 1
        return [[str(m.z), str(m.a), str(key[2]), "1", "stable"] + ["0"] * 6], key
    first = [Decimal(0)] * 6
    second = [Decimal(0)] * 6
    used_second = False
    for rtyp, rfs, br in m.modes:
        if rtyp in LEFT_OUT_MODES:
            counts.left_out += 1
            continue
        if rtyp not in MODES:
            raise SystemExit("%s: decay mode RTYP %s is not mapped" % (m.name, rtyp))
        items, (dz, da), folded = MODES[rtyp]
        if folded:
            counts.folded += 1
        row = first
        if rfs > 0:
            daughter = (m.z + dz, m.a + da, rfs)
            if states.get(daughter) == 1:
                row = second
                used_second = True
            else:
                counts.rerouted += 1
        percent = 100 * br
        for item in items:
            row[item] += percent
    rows = []
    for z_item, row in ((str(m.z), first), (str(-m.z), second)):
        if row is second and not used_second:
            continue
        if row[B_MINUS] > 0 and row[B_PLUS] > 0 and (row[DELAYED_1] > 0 or row[DELAYED_2] > 0):
            raise SystemExit("%s: beta-, beta+ and delayed particles in one row" % m.name)
        rows.append([z_item, str(m.a), str(key[2]), half_life_item(m.t_half), "s"] +
                    [plain(p) for p in row])
    if used_second:
        counts.continuation += 1
    return rows, key


def convert(raw):
    folder = os.path.join(raw, "decay-endfb81")
    names = sorted(n for n in os.listdir(folder) if n.startswith("dec-") and n.endswith(".endf"))
    chain = chain_nuclides(os.path.join(raw, "decay-chain-endfb71", "chain_endfb71.xml"))
    materials = []
    for name in names:
        z = int(name[4:7])
        if z > Z_MAX:
            continue
        a = int(re.match(r"dec-\d+_[A-Za-z]+_(\d+)", name).group(1))
        if (z, a) in FROM_CHAIN:
            m = Material()
            m.name, m.z, m.a = name, z, a
            m.liso = int(name.split("m")[-1].split(".")[0]) if re.search(r"m\d+\.endf$", name) else 0
            replace_from_chain(m, chain)
        else:
            m = read_endf(os.path.join(folder, name))
        materials.append(m)

    nubase = nuclear.read_nubase(os.path.join(raw, "nubase2020", "nubase_4.mas20.txt"))
    isomers = {(s.z, s.a): Table_Isomer(s) for s in nuclear.select_nuclide_states(nubase)
               if s.i == 1 and s.z <= Z_MAX}
    states = pair_isomers(materials, isomers)

    counts = Counts()
    followed = [m for m in materials if (m.z, m.a, m.liso) in states]
    counts.unpaired = [m.name[8:-5].replace("_", "-") for m in materials
                       if (m.z, m.a, m.liso) not in states]
    counts.paired = sum(1 for m in followed if m.liso > 0)
    counts.table_isomers_alone = sum(1 for (z, a) in isomers
                                     if not any(states.get((z, a, m.liso)) == 1
                                                for m in materials if (m.z, m.a) == (z, a)))
    followed.sort(key=lambda m: (m.z, m.a, states[(m.z, m.a, m.liso)]))
    rows = []
    keys = []
    for m in followed:
        r, key = record_rows(m, states, counts)
        rows += r
        keys.append(key)
    if keys[0] != (0, 1, 0):
        raise SystemExit("the decay table must start with the neutron")
    if len(set(keys)) != len(keys):
        raise SystemExit("two records for one nuclide state")
    records = len(keys) - 1
    if records > MAX_RECORDS:
        raise SystemExit("%d records: more than the program's %d" % (records, MAX_RECORDS))
    if keys[-1][:2] != LAST_RECORD:
        raise SystemExit("the decay table must end with Z %d, A %d" % LAST_RECORD)
    return rows, records, counts


A_REF = [1, 3, 5, 8, 10, 12, 14, 16, 19, 20, 23, 24, 27, 28, 31, 32, 36, 38, 39, 42, 45, 46, 50, 52,
         55, 57, 59, 60, 63, 67, 69, 72, 74, 77, 79, 82, 83, 87, 89, 91, 93, 95, 97, 99, 103, 106,
         107, 110, 111, 118, 121, 125, 127, 130, 133, 135, 138, 140, 141, 143, 146, 148, 151, 155,
         157, 161, 163, 166, 169, 171, 175, 176, 181, 182, 185, 188, 191, 194, 195, 198, 203, 207,
         209, 211, 213, 215, 217, 219, 221, 223]


def write_table(rows, out):
    lines = [
        "# Decay table: half-lives and decay fractions of the nuclide states Z 0 to 88, from the",
        "# ENDF/B-VIII.1 decay sublibrary (Li-8, Li-9 from the ENDF/B-VII.1 chain file).",
        "# Generated by %s; do not edit." % GENERATOR,
        "# Z (negative: continuation row, decays into the daughter's first isomer), A, isomer number,",
        "# half-life, unit, percent beta-, beta+, one delayed n or p, two delayed n or p, IT, alpha",
        "@TABLE Branching_Table",
    ]
    lines += [", ".join(r) for r in rows]
    lines.append(END_MARK)
    lines += [
        "",
        "# Reference mass numbers of Z 1 to 90: a nuclide with N above A - Z lies on the",
        "# beta-minus side of stability.",
        "@TABLE A_ref_Data",
    ]
    for k in range(0, len(A_REF), 15):
        lines.append(", ".join(str(a) for a in A_REF[k:k + 15]))
    nuclear.write_file(out, TABLE_FILE, lines)


def main(argv):
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Make the built-in decay table.")
    parser.add_argument("--raw", default=None, help="folder of the raw evaluation files")
    parser.add_argument("--out", default=os.path.join(source_dir, "data"), help="output folder")
    parser.add_argument("--quiet", action="store_true", help="print no counts")
    args = parser.parse_args(argv)
    raw = args.raw or nuclear.default_raw(source_dir)
    rows, records, counts = convert(raw)
    os.makedirs(args.out, exist_ok=True)
    write_table(rows, args.out)
    if not args.quiet:
        print("rows %d, records %d (+ the neutron row), continuation rows %d" % (
            len(rows), records, counts.continuation))
        print("isomers paired %d, ENDF isomers left out %d, table isomers without ENDF partner %d" % (
            counts.paired, len(counts.unpaired), counts.table_isomers_alone))
        print("branches re-routed to the ground state %d, modes folded %d, modes left out %d" % (
            counts.rerouted, counts.folded, counts.left_out))
        print("ENDF isomers left out: %s" % " ".join(counts.unpaired))
        print("stable %d, stable by rule (T1/2 = 0) %d: %s" % (
            counts.stable, len(counts.stable_by_rule), " ".join(counts.stable_by_rule)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
