#!/usr/bin/env bash
# Draws the two pictures the guides open with, of what a double-click on
# velkart736-export.exe gives, from a generated game (tools/make_game.py:
# 400 wrestlers, 180 tournaments) and the Release command:
#   doc/report.png    the top of the game in progress's report page, as
#                     headless Chromium shows it in a 1280x900 window;
#   doc/workbook.png  the first two blocks of the workbook's 分布 sheet, as
#                     LibreOffice prints it (each sheet on one PDF page,
#                     drawn by pdftoppm), cut above the third block.
# Both with their colours reduced and optipng'd, so the guides stay small.
# The game lies in /tmp/velkart736-pictures/sumo, a folder named the same on
# every machine, since the page shows the game's folder; the files made
# on the way stay there to look at.
# Run it after a change that shows on the page or on that sheet:
#
#   tools/make_guide_pictures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/packages.sh"
need_packages "${BUILD_PACKAGES[@]}" chromium libreoffice-calc-nogui poppler-utils imagemagick optipng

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

cp "$work/report.png" "$work/workbook.png" "$root/doc/"
ls -l "$root/doc/report.png" "$root/doc/workbook.png"
