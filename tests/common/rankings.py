"""The records book's rankings worked out by the tests themselves, from
the wrestlers' rows: what the page and the workbook must list."""

# A ranking lists every wrestler placed this high or better, in no more
# rows than this; the rest of a tie with the last row are counted.
PLACES, ROWS = 20, 50


def expected_ranking(wrestlers, value, takes, lowest=False, wrestler_id=lambda w: int(w["rikisiID"])):
    """(順位, 力士ID, value) of every wrestler that `takes` takes, placed
    PLACES or better, at most ROWS of them, and how many more tie with the
    last; highest first, or lowest first when told; a tie by 力士ID either
    way, and a tie's place the place of its first."""
    ranked = sorted((w for w in wrestlers if takes(w)), key=lambda w: (value(w) if lowest else -value(w), wrestler_id(w)))
    listed, more = [], 0
    for i, w in enumerate(ranked):
        place = next(j for j in range(i + 1) if value(ranked[j]) == value(w)) + 1
        if place > PLACES:
            break
        if len(listed) == ROWS:
            more += 1
        else:
            listed.append((place, wrestler_id(w), value(w)))
    return listed, more
