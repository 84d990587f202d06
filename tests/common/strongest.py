"""歴代最強 worked out by the tests themselves, from rows keyed by the
workbook's column titles (力士ID, 優勝回数, 勝ち数, 負け数, 勝率 ...): each
measure scaled to 0-1 over the wrestlers (lowest 0, highest 1, all 0 when
they are equal), times its weight, summed; 勝率 only for wrestlers with
300 bouts or more and a number for it, the others 0 on it. The order: the
highest score first, equal scores by 力士ID, then by row; equal scores share
a place. The sums go measure by measure in order, each as
weight / (max - min) * (value - min), the arithmetic the workbook's
formulas and the page's script say they do, so the scores agree to the bit."""

# Title, the columns summed, whether it is 勝率 under its rule, the default weight.
MEASURES = [
    ("優勝回数", ["優勝回数"], False, 5),
    ("通算勝ち数", ["勝ち数"], False, 2),
    ("勝率", ["勝率"], True, 2),
    ("金星", ["金星"], False, 1),
    ("三賞", ["殊勲賞", "敢闘賞", "技能賞"], False, 1),
    ("在位数3", ["在位数3"], False, 1),
    ("在位数4", ["在位数4"], False, 1),
    ("在位数5", ["在位数5"], False, 1),
]
DEFAULT_WEIGHTS = [m[3] for m in MEASURES]
MINIMUM_BOUTS = 300
TOP = 50


def value(row, measure):
    """The measure's value for `row`, or None when he is not counted on it."""
    _, columns, ratio, _ = measure
    if ratio:
        r = row["勝率"]
        if not isinstance(r, (int, float)) or r != r or r in (float("inf"), float("-inf")):
            return None
        return float(r) if row["勝ち数"] + row["負け数"] >= MINIMUM_BOUTS else None
    return float(sum(row[c] for c in columns))


def scale(rows):
    """(min, max) per measure over the wrestlers counted on it; (0, 0) for none."""
    ranges = []
    for measure in MEASURES:
        values = [v for v in (value(row, measure) for row in rows) if v is not None]
        ranges.append((min(values), max(values)) if values else (0.0, 0.0))
    return ranges


def factors(rows, weights):
    return [w / (hi - lo) if hi > lo else 0.0 for w, (lo, hi) in zip(weights, scale(rows))]


def scores(rows, weights):
    ranges, fs = scale(rows), factors(rows, weights)
    result = []
    for row in rows:
        score = 0.0
        for measure, f, (lo, _) in zip(MEASURES, fs, ranges):
            v = value(row, measure)
            if v is not None:
                score += f * (v - lo)
        result.append(score)
    return result


def top(rows, weights, count=TOP):
    """[(place, row index, score)] of the first `count` in the score's order."""
    s = scores(rows, weights)
    order = sorted(range(len(rows)), key=lambda i: (-s[i], rows[i]["力士ID"], i))[:count]
    listed = []
    for k, i in enumerate(order):
        place = listed[-1][0] if listed and listed[-1][2] == s[i] else k + 1
        listed.append((place, i, s[i]))
    return listed
