#!/usr/bin/env python3
"""Writes a sample game folder for Velkart736 and the CSV bytes it must produce.

    python3 tools/make_game.py OUTDIR [--wrestlers N] [--champions N] [--seed S]
    python3 tools/make_game.py OUTDIR --wrestlers 10000 --bench-only-slot0

OUTDIR/data (slot 0) and OUTDIR/save/save1..5 get retirerikisi.dat, r_kiroku.dat
(in dat/) and rekidai_yuushourikisi.dat; OUTDIR/tool is left empty for the tool
to run in. OUTDIR/expected/slotN/ gets Rdata.csv and Ydata.csv as the tool must
write them, and rreason.txt / yreason.txt naming the end each export reaches
(retired, career, mismatch or champion).

The expected files are worked out here from the values chosen, not by reading
the binary files back, so they check the tool's decoding as well as its
arithmetic. Standard library only.
"""

import argparse
import os
import random
import struct

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1

RETIRED_SIZE = 1205
BLOCK_SIZE = 19840
CAREER_SIZE = 4 + BLOCK_SIZE + 5 * 4
CHAMPION_SIZE = 41

# Career block fields by offset within the block.
BLOCK_FIELDS = [
    ("rikisiID", 0), ("tokui", 19364), ("sinchou", 19452), ("taijuu", 19460),
    ("sekkyokusei", 19464), ("tossinnryoku", 19480), ("kerutikara", 19488),
    ("migiwanryoku", 19496), ("hidariwanryoku", 19504), ("baransu", 19512),
    ("tatiaijutu", 19520), ("tuki", 19528), ("migiwakikatasa", 19536),
    ("hidariwakikatasa", 19544), ("ategai", 19552), ("migikaesi", 19560),
    ("hidarikaesi", 19568), ("migisibori", 19576), ("hidarisibori", 19584),
    ("migikakaekomi", 19592), ("hidarikakaekomi", 19600), ("hikituke", 19608),
    ("migiakuryoku", 19616), ("hidariakuryoku", 19624), ("konjou", 19636),
    ("nebari", 19644), ("gankoStored", 19648), ("migiuwatenage", 19656),
    ("hidariuwatenage", 19664), ("migisitatenage", 19672),
    ("hidarisitatenage", 19680), ("migikotenage", 19688),
    ("hidarikotenage", 19696), ("migisukuinage", 19704),
    ("hidarisukuinage", 19712), ("asihakobi", 19720), ("juunansei", 19724),
]
TAIL_FIELDS = ["zaiisuu3", "zaiisuu4", "zaiisuu5", "staminaAdjust", "agilityAdjust"]

RETIRED_INT32 = [
    ("rikisiID", 0), ("exportGate1", 57), ("yuushousuu", 80), ("kinbosisuu", 84),
    ("shukunshousuu", 88), ("kantoushousuu", 92), ("ginoushousuu", 96),
    ("winCount", 100), ("lossCount", 104), ("retireage", 1201),
]
RETIRED_INT8 = [("heyaID", 56), ("exportGate2", 61), ("rank", 70)]

ABILITIES = [name for name, _ in BLOCK_FIELDS
             if name not in ("rikisiID", "tokui", "sinchou", "taijuu", "gankoStored")]

RHEADER = (
    "rikisiID,heyaID,rank,retireage,winritu,tokui,type,yuushousuu,kinbosisuu,"
    "shukunshousuu,kantoushousuu,ginoushousuu,zaiisuu3,zaiisuu4,zaiisuu5,sinchou,"
    "taijuu,sekkyokusei,binnshousei,tossinnryoku,kerutikara,migiwanryoku,"
    "hidariwanryoku,baransu,tatiaijutu,tuki,migiwakikatasa,hidariwakikatasa,ategai,"
    "migikaesi,hidarikaesi,migisibori,hidarisibori,migikakaekomi,hidarikakaekomi,"
    "hikituke,migiakuryoku,hidariakuryoku,sutamina,konjou,nebari,asihakobi,juunansei,"
    "ganko,migiuwatenage,hidariuwatenage,migisitatenage,hidarisitatenage,"
    "migikotenage,hidarikotenage,migisukuinage,hidarisukuinage\r\n")
YHEADER = "year,month,win,lost,rank\r\n"


# ---------------------------------------------------------------- arithmetic

def wrap(x):
    """An int taken modulo 2^32 into the signed 32-bit range."""
    return (x + 2**31) % 2**32 - 2**31


def tdiv(a, b):
    """Integer division truncating toward zero, as C does."""
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def int8(byte):
    return byte - 256 if byte >= 128 else byte


def win_ratio_text(win, loss):
    bouts = wrap(win + loss)
    if bouts == 0:
        if win == 0:
            return "-NAN"
        return "+INF" if win > 0 else "-INF"
    # Both ints are exact as doubles, so this is the correctly rounded quotient;
    # "%.6f" rounds its exact binary value half to even and keeps "-0".
    return "%.6f" % (win / bouts)


def agility(sinchou, taijuu, adjust):
    value = wrap(wrap(60 - tdiv(wrap(sinchou - 159), 2)) - tdiv(wrap(taijuu - 69), 5))
    value = wrap(value + adjust)
    limit = wrap(tdiv(wrap(3 * wrap(sinchou - 169)), 2) + 140)
    if taijuu > limit:
        value = wrap(value - wrap(2 * wrap(taijuu - limit)))
    return min(max(value, 10), 99)


def stance(tokui):
    tokui = min(max(tokui, 3), 19)
    if tokui == 3:
        label = "tukiosi"
    elif tokui <= 8:
        label = "migiyotu"
    elif tokui <= 13:
        label = "hidariyotu"
    elif tokui <= 18:
        label = "sotoyotu"
    else:
        label = "morozasi"
    return tokui, label


def passes_gate(w):
    return w["exportGate1"] > 1 or int8(w["exportGate2"]) > 1


def rdata_row(w):
    tokui, label = stance(w["tokui"])
    agi = agility(w["sinchou"], w["taijuu"], w["agilityAdjust"])
    values = [w["rikisiID"], int8(w["heyaID"]), int8(w["rank"]), w["retireage"],
              win_ratio_text(w["winCount"], w["lossCount"]), tokui, label,
              w["yuushousuu"], w["kinbosisuu"], w["shukunshousuu"],
              w["kantoushousuu"], w["ginoushousuu"],
              w["zaiisuu3"], w["zaiisuu4"], w["zaiisuu5"],
              w["sinchou"], w["taijuu"], w["sekkyokusei"], agi]
    values += [w[n] for n in (
        "tossinnryoku", "kerutikara", "migiwanryoku", "hidariwanryoku", "baransu",
        "tatiaijutu", "tuki", "migiwakikatasa", "hidariwakikatasa", "ategai",
        "migikaesi", "hidarikaesi", "migisibori", "hidarisibori", "migikakaekomi",
        "hidarikakaekomi", "hikituke", "migiakuryoku", "hidariakuryoku")]
    values.append(wrap(agi + w["staminaAdjust"] + 80))
    values += [w["konjou"], w["nebari"], w["asihakobi"], w["juunansei"],
               wrap(100 - w["gankoStored"])]
    values += [w[n] for n in (
        "migiuwatenage", "hidariuwatenage", "migisitatenage", "hidarisitatenage",
        "migikotenage", "hidarikotenage", "migisukuinage", "hidarisukuinage")]
    return ",".join(str(v) for v in values) + "\r\n"


# ---------------------------------------------------------------- records

class Noise:
    """A few random byte patterns for the unused parts of records, so bytes read
    from a wrong offset never look right, without 200 MB of fresh randomness."""

    def __init__(self, rng, size, kinds=8):
        self.patterns = [rng.randbytes(size) for _ in range(kinds)]
        self.rng = rng

    def take(self):
        return bytearray(self.rng.choice(self.patterns))


def retired_bytes(w, noise):
    b = noise.take()
    for name, off in RETIRED_INT32:
        struct.pack_into("<i", b, off, w[name])
    for name, off in RETIRED_INT8:
        b[off] = w[name]
    return bytes(b)


def career_bytes(w, noise):
    b = noise.take()
    for name, off in BLOCK_FIELDS:
        struct.pack_into("<i", b, 4 + off, w[name])
    for i, name in enumerate(TAIL_FIELDS):
        struct.pack_into("<i", b, 4 + BLOCK_SIZE + 4 * i, w[name])
    return bytes(b)


def champion_bytes(c, rng):
    b = bytearray(rng.randbytes(CHAMPION_SIZE))
    struct.pack_into("<iiii", b, 0, c["year"], c["month"], c["win"], c["lost"])
    b[28] = c["rank"]
    return bytes(b)


def plausible_wrestler(rng, rid):
    w = {
        "rikisiID": rid,
        "heyaID": rng.randrange(0, 60),
        "exportGate1": rng.choice([0, 1, 1, 2, 3, 5]),
        "exportGate2": rng.choice([0, 1, 2, 3]),
        "rank": rng.randrange(0, 12),
        "yuushousuu": rng.choice([0, 0, 0, 1, 2, 5, 12]),
        "kinbosisuu": rng.randrange(0, 6),
        "shukunshousuu": rng.randrange(0, 8),
        "kantoushousuu": rng.randrange(0, 8),
        "ginoushousuu": rng.randrange(0, 8),
        "winCount": rng.randrange(0, 900),
        "lossCount": rng.randrange(1, 900),
        "retireage": rng.randrange(19, 41),
        "tokui": rng.randrange(0, 23),
        "sinchou": rng.randrange(165, 205),
        "taijuu": rng.randrange(80, 230),
        "gankoStored": rng.randrange(0, 101),
        "zaiisuu3": rng.randrange(0, 40),
        "zaiisuu4": rng.randrange(0, 40),
        "zaiisuu5": rng.randrange(0, 40),
        "staminaAdjust": rng.randrange(-15, 16),
        "agilityAdjust": rng.randrange(-15, 16),
    }
    for name in ABILITIES:
        w[name] = rng.randrange(0, 101)
    return w


def plausible_champion(rng, year, month):
    win = rng.randrange(11, 16)
    return {"year": year, "month": month, "win": win,
            "lost": 15 - win, "rank": rng.choice([0, 0, 1, 1, 2, 3, 4, 8])}


# Edge cases, applied over plausible wrestlers; each slot gets a share.
EDGE_CASES = [
    {"exportGate1": 1, "exportGate2": 1},           # gate fails
    {"exportGate1": 0, "exportGate2": 0x80},        # gate2 is -128, not 128
    {"exportGate1": -1, "exportGate2": 0xFF},       # both negative
    {"exportGate1": 1, "exportGate2": 2},           # gate2 alone passes
    {"exportGate1": INT32_MAX, "exportGate2": 0},
    {"tokui": 3}, {"tokui": 4}, {"tokui": 8}, {"tokui": 9}, {"tokui": 13},
    {"tokui": 14}, {"tokui": 18}, {"tokui": 19}, {"tokui": -5}, {"tokui": 40},
    {"winCount": 0, "lossCount": 0, "exportGate1": 2},
    {"winCount": 7, "lossCount": -7, "exportGate1": 2},
    {"winCount": -3, "lossCount": 3, "exportGate1": 2},
    {"winCount": 0, "lossCount": -4, "exportGate1": 2},
    {"winCount": 1, "lossCount": 127, "exportGate1": 2},
    {"winCount": INT32_MAX, "lossCount": 1, "exportGate1": 2},
    {"rank": 0xFF, "heyaID": 0x80, "exportGate1": 2},
    {"sinchou": 170, "taijuu": 200, "agilityAdjust": 0, "exportGate1": 2},
    {"sinchou": 150, "taijuu": 60, "agilityAdjust": 0, "exportGate1": 2},
    {"sinchou": 185, "taijuu": 1073741824, "exportGate1": 2},
    {"agilityAdjust": INT32_MAX, "staminaAdjust": INT32_MAX, "exportGate1": 2},
    {"gankoStored": INT32_MIN, "exportGate1": 2},
]


# ---------------------------------------------------------------- slots

def make_slot(rng, slot, wrestlers, champions):
    """Records for one slot and how its files are cut or spoiled."""
    ws = [plausible_wrestler(rng, 1000 * (slot + 1) + i) for i in range(wrestlers)]
    # This slot's share of the edge cases, early on, before any spoiled record;
    # all but the gate cases pass the gate so that their rows show.
    for k, edge in enumerate(EDGE_CASES[slot::6]):
        if 1 + 2 * k < len(ws):
            ws[1 + 2 * k].update({"exportGate1": 2, **edge})
    year = 1958 + 10 * slot
    cs = []
    for i in range(champions):
        cs.append(plausible_champion(rng, year + i // 6, 1 + 2 * (i % 6)))
    if cs:
        cs[len(cs) // 2]["rank"] = 0xFF
    layout = {
        "retired": ws, "career": list(ws), "champion": cs,
        "retired_cut": 0, "career_cut": 0, "champion_cut": 0,
    }
    if slot == 1:
        layout["champion_cut"] = 17            # a cut trailing champion record
    if slot == 2:
        layout["retired_cut"] = 700            # a cut trailing retired record
    if slot == 3 and len(ws) > 2:              # an identifier mismatch part way
        other = dict(ws[len(ws) // 2])
        other["rikisiID"] += 1
        layout["career"] = ws[:len(ws) // 2] + [other] + ws[len(ws) // 2 + 1:]
    if slot == 4:
        layout["champion"] = []                # an empty champion file
        layout["career_cut"] = 9000            # a cut career record with retired ones left
        layout["career"] = ws[:max(len(ws) - 3, 0)]
    if slot == 5:
        layout["career"] = ws[:len(ws) * 2 // 3]   # career file runs out first
    return layout


def expected_rdata(layout):
    rows = [RHEADER]
    retired, career = layout["retired"], layout["career"]
    i = 0
    while True:
        if i >= len(retired):
            return "".join(rows), "retired"
        if i >= len(career):
            return "".join(rows), "career"
        if retired[i]["rikisiID"] != career[i]["rikisiID"]:
            return "".join(rows), "mismatch"
        if passes_gate(retired[i]):
            rows.append(rdata_row(retired[i]))
        i += 1


def expected_ydata(layout):
    rows = [YHEADER]
    for c in layout["champion"]:
        rows.append("%d,%d,%d,%d,%d\r\n" % (c["year"], c["month"], c["win"], c["lost"], int8(c["rank"])))
    return "".join(rows), "champion"


def write_records(path, records, to_bytes, cut):
    """Writes whole records, then the first `cut` bytes of one more."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb", buffering=1 << 20) as f:
        last = b""
        for r in records:
            last = to_bytes(r)
            f.write(last)
        if cut:
            f.write(last[:cut] if len(last) >= cut else bytes(cut))


def write_slot(outdir, slot, layout, rng):
    base = os.path.join(outdir, "data") if slot == 0 else os.path.join(outdir, "save", "save%d" % slot)
    rnoise = Noise(rng, RETIRED_SIZE)
    cnoise = Noise(rng, CAREER_SIZE)
    write_records(os.path.join(base, "dat", "retirerikisi.dat"), layout["retired"],
                  lambda w: retired_bytes(w, rnoise), layout["retired_cut"])
    write_records(os.path.join(base, "dat", "r_kiroku.dat"), layout["career"],
                  lambda w: career_bytes(w, cnoise), layout["career_cut"])
    write_records(os.path.join(base, "rekidai_yuushourikisi.dat"), layout["champion"],
                  lambda c: champion_bytes(c, rng), layout["champion_cut"])

    expected = os.path.join(outdir, "expected", "slot%d" % slot)
    os.makedirs(expected, exist_ok=True)
    for name, (text, reason) in (("R", expected_rdata(layout)), ("Y", expected_ydata(layout))):
        with open(os.path.join(expected, name + "data.csv"), "wb") as f:
            f.write(text.encode("ascii"))
        with open(os.path.join(expected, name.lower() + "reason.txt"), "w") as f:
            f.write(reason + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("outdir")
    parser.add_argument("--wrestlers", type=int, default=None,
                        help="retired wrestlers per slot (default: a few dozen, varied)")
    parser.add_argument("--champions", type=int, default=None,
                        help="champion records per slot (default: a few dozen, varied)")
    parser.add_argument("--seed", type=int, default=736)
    parser.add_argument("--bench-only-slot0", action="store_true",
                        help="write slot 0 only, plain records without edge cases")
    args = parser.parse_args()

    os.makedirs(os.path.join(args.outdir, "tool"), exist_ok=True)
    slots = [0] if args.bench_only_slot0 else range(6)
    for slot in slots:
        rng = random.Random(args.seed * 10 + slot)
        wrestlers = args.wrestlers if args.wrestlers is not None else rng.randrange(30, 60)
        champions = args.champions if args.champions is not None else rng.randrange(24, 48)
        if args.bench_only_slot0:
            ws = [plausible_wrestler(rng, 1 + i) for i in range(wrestlers)]
            cs = [plausible_champion(rng, 1958 + i // 6, 1 + 2 * (i % 6)) for i in range(champions)]
            layout = {"retired": ws, "career": ws, "champion": cs,
                      "retired_cut": 0, "career_cut": 0, "champion_cut": 0}
        else:
            layout = make_slot(rng, slot, wrestlers, champions)
        write_slot(args.outdir, slot, layout, rng)


if __name__ == "__main__":
    main()
