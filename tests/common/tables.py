"""The CSV tables as the workbook's and the page's suites read them: a
slot's table that make_game.py works out, in rows of texts, and the game's
Japanese name that both show for each of the CSV's stance words."""
from game import expected_csv

STANCE_NAMES = {"tukiosi": "突き押し", "migiyotu": "右四つ", "hidariyotu": "左四つ", "sotoyotu": "外四つ",
                "morozasi": "もろ差し"}


def expected_table(game, slot, table):
    """make_game.py's CSV of `table` ("Rdata", "Ydata") for `slot` as
    (header, rows), each row its fields as texts, for comparing cell by
    cell; the CSV must end with its last row's line end."""
    lines = expected_csv(game, slot, table).decode("ascii").split("\r\n")
    assert lines[-1] == ""
    return lines[0].split(","), [line.split(",") for line in lines[1:-1]]
