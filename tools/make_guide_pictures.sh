#!/usr/bin/env bash
# Draws the three pictures the guides show of what a double-click on
# velkart736-export.exe gives, from a generated game (tools/make_game.py:
# 400 wrestlers, 180 tournaments) and the Release command:
#   doc/report.png    the top of the game in progress's report page, as
#                     headless Chromium shows it in a 1280x900 window;
#   doc/wrestler.png  the page's view of a wrestler with honours (the one
#                     the most rankings list, the lowest 力士ID on a tie),
#                     opened at its route #力士/<ID> in headless Chromium
#                     1280 pixels wide, driven by Selenium, which says where
#                     the view's rows lie: cut below the last row of his
#                     abilities that ends within 900 pixels;
#   doc/workbook.png  the first two blocks of the workbook's 分布 sheet, as
#                     LibreOffice prints it (each sheet on one PDF page,
#                     drawn by pdftoppm), cut above the third block.
# Each with its colours reduced and optipng'd, so the guides stay small.
# The game lies in /tmp/velkart736-pictures/sumo, a folder named the same on
# every machine, since the page shows the game's folder; the files made
# on the way stay there to look at.
# Run it after a change that shows on the page, in its views or on that
# sheet:
#
#   tools/make_guide_pictures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/packages.sh"
need_packages "${BUILD_PACKAGES[@]}" chromium chromium-driver python3-selenium libreoffice-calc-nogui poppler-utils \
    imagemagick optipng

cd "$root"
cmake --preset release >/dev/null && cmake --build --preset release --target velkart736-export >/dev/null
work=/tmp/velkart736-pictures
rm -rf "$work"
mkdir -m 700 "$work"
python3 "$root/tools/make_game.py" "$work/sumo" --wrestlers 400 --champions 180 --bench-only-slot0 >/dev/null
"$root/build/release/velkart736-export" --game "$work/sumo" --slot current --format xlsx,html --output "$work" 2>/dev/null

# small PICTURE: fewer colours and optipng, the text still sharp; not
# dithered, so that a bar or a cell of one colour stays one colour.
small() {
    convert "$1" +dither -colors 64 "$1"
    optipng -quiet -o5 "$1"
}

# A profile of its own, so a Chromium the user has open is not disturbed.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/chromium" \
    --window-size=1280,900 --screenshot="$work/report.png" "file://$work/velkart736-current.html" >/dev/null 2>&1
small "$work/report.png"

# Debian's python3, the one python3-selenium is for, as tests/html/page_test.py runs.
/usr/bin/python3 - "$work" <<'EOF'
import base64
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

work = sys.argv[1]
options = webdriver.ChromeOptions()
for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--user-data-dir=" + work + "/selenium", "--window-size=1280,900"):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get("file://" + work + "/velkart736-current.html")
    # The wrestler in the most rankings of 歴代ランキング (a block's column 2 is
    # its 力士ID), the lowest ID on a tie.
    wrestler = driver.execute_script(
        "const places = new Map();"
        "for (const block of document.querySelectorAll('#rankings .ranking-block'))"
        "  for (const id of new Set(Array.from(block.querySelectorAll('tbody tr td:nth-child(2) a'),"
        "                                      a => Number(a.textContent))))"
        "    places.set(id, (places.get(id) || 0) + 1);"
        "return [...places].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0][0];")
    driver.execute_script("location.hash = arguments[0];", "#力士/%d" % wrestler)
    WebDriverWait(driver, 10).until(lambda d: d.execute_script(
        "return !!document.querySelector('section[data-view=wrestler] table.abilities');"))
    width, height = driver.execute_script(
        "const ends = Array.from(document.querySelectorAll('table.abilities tbody tr'),"
        "                        tr => tr.getBoundingClientRect().bottom + scrollY);"
        "return [document.documentElement.clientWidth, Math.ceil(Math.max(...ends.filter(end => end <= 900)))];")
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "captureBeyondViewport": True,
        "clip": {"x": 0, "y": 0, "width": width, "height": height + 1, "scale": 1}})
    with open(work + "/wrestler.png", "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print("make_guide_pictures: the view of 力士ID %d, %dx%d" % (wrestler, width, height + 1))
finally:
    driver.quit()
EOF
small "$work/wrestler.png"

office=(soffice "-env:UserInstallation=file://$work/libreoffice" --headless)
"${office[@]}" --convert-to 'pdf:calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}}' \
    --outdir "$work" "$work/velkart736-current.xlsx" >/dev/null 2>&1
pdf=$work/velkart736-current.pdf
# The 分布 sheet is the page with the 勝率 histogram's chart; its third
# block's title (身長) is where the picture ends.
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
page=
for p in $(seq 1 "$pages"); do
    if pdftotext -f "$p" -l "$p" "$pdf" - | grep -qx '勝率の分布'; then page=$p; break; fi
done
[ -n "$page" ] || { echo "make_guide_pictures: no 分布 sheet in $pdf" >&2; exit 1; }
top=$(pdftotext -f "$page" -l "$page" -bbox "$pdf" - | sed -n 's/.*yMin="\([0-9.]*\)".*>身長<\/word>.*/\1/p' | head -1)
[ -n "$top" ] || { echo "make_guide_pictures: no 身長 block on page $page of $pdf" >&2; exit 1; }
dpi=90
pdftoppm -f "$page" -l "$page" -r $dpi -png -singlefile "$pdf" "$work/workbook"
height=$(awk -v top="$top" -v dpi=$dpi 'BEGIN { printf "%d", (top - 6) * dpi / 72 }')
convert "$work/workbook.png" -crop "x$height+0+0" +repage -trim +repage -bordercolor white -border 12 "$work/workbook.png"
small "$work/workbook.png"

cp "$work/report.png" "$work/wrestler.png" "$work/workbook.png" "$root/doc/"
ls -l "$root/doc/report.png" "$root/doc/wrestler.png" "$root/doc/workbook.png"
