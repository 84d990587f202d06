#!/usr/bin/env python3
"""Checks the two release packages scripts/package made:

    check_packages.py DIR VERSION TESTED_EXE CLOSE_REQUEST

- the Windows zip holds, at its root, both programs' .exe files as the
  build beside TESTED_EXE made them (the .exe files the Wine suite ran),
  stripped, each with its version resource and icon; LICENSE.txt; and the
  guides and the changelog as HTML pages that declare UTF-8, show the tables
  as tables, link only to files and ids the zip holds and name in a link's
  text no other file than the one it opens; the guides, in headless
  Chromium, split no file's name in a table cell, and the Japanese one has
  no space where its source breaks a line; extracted into a
  game's folder as Explorer's "Extract All" does (a folder named after the
  zip), its velkart736-export.exe run there under Wine finds the game and
  writes its tables;
- the .deb passes lintian (no error, no warning, no hardening flag missing),
  declares its dependencies (SDL2, SDL2_ttf, fontconfig, a Japanese gothic
  font) and holds both programs in /usr/bin, the .exe's icon pictures in
  /usr/share/icons/hicolor, their manual pages (which
  render with man -l and name every option --help names), and the guides in /usr/share/doc/velkart736
  with every picture they show; its
  programs, extracted, answer --help and --version with no display, and
  pass the Linux end-to-end suite (CLOSE_REQUEST: the x11_close_request
  helper).

Exits 1 on any fault.
"""
import gzip
import hashlib
import html
import html.parser
import os
import posixpath
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import zipfile
import zlib

import check_exe

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from driver import find_wine  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checkout import ROOT  # noqa: E402
from game import expected_csv, make_game  # noqa: E402
from locales import JAPANESE, lang_env, locale_path  # noqa: E402
GUIDES = ("README.md", "README.ja.md")
PROGRAMS = ("velkart736", "velkart736-export")
ICON = open(os.path.join(ROOT, "app", "velkart736.ico"), "rb").read()
MINGW_STRIP = "x86_64-w64-mingw32-strip"
faults = []


def check(condition, message):
    if not condition:
        faults.append(message)
    return condition


def source_text(guide):
    with open(os.path.join(ROOT, guide), "rb") as f:
        return f.read().replace(b"\r\n", b"\n")


# A picture in a guide's Markdown: ![text](file).
PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)\)")


def guide_pictures(guide):
    """The files a guide shows as pictures, relative to the guide."""
    return PICTURE.findall(source_text(guide).decode("utf-8"))


def built_file(build, name):
    """The bytes of the file called name in the build folder's tree (None: there is none)."""
    for folder, _, files in os.walk(build):
        if name in files and "_CPack_Packages" not in folder:
            with open(os.path.join(folder, name), "rb") as f:
                return f.read()
    return None


class Links(html.parser.HTMLParser):
    """The ids, link targets, links' (href, text) and declared charset of an HTML page."""
    def __init__(self):
        super().__init__()
        self.ids, self.targets, self.charset, self.tables = set(), [], None, 0
        self.links, self.link = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.targets.append(attrs[name])
        if tag == "meta" and attrs.get("charset"):
            self.charset = attrs["charset"].lower()
        self.tables += tag == "table"
        if tag == "a" and attrs.get("href") is not None:
            self.link = [attrs["href"], ""]

    def handle_data(self, data):
        if self.link is not None:
            self.link[1] += data

    def handle_endtag(self, tag):
        if tag == "a" and self.link is not None:
            self.links.append(tuple(self.link))
            self.link = None


# A link's text that is a file's name: it must be the name of the file it opens.
FILE_NAME = re.compile(r"^[\w.-]+\.(md|html|txt)$|^LICENSE$")


# Run in each guide as a browser shows it: every file's name in a table
# cell, in code or in text, lies on one line; the names that are split.
SPLIT_NAMES = """<script>
window.addEventListener("load", () => {
  const split = [];
  const name = /[\\w.-]+\\.(?:csv|dat|exe|xlsx|txt|html|md|zip|part)\\b/g;
  for (const cell of document.querySelectorAll("td, th")) {
    for (const code of cell.querySelectorAll("code"))
      if (code.getClientRects().length > 1) split.push(code.textContent);
    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      for (const m of node.data.matchAll(name)) {
        const range = document.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        if (new Set([...range.getClientRects()].map(r => Math.round(r.top))).size > 1) split.push(m[0]);
      }
    }
  }
  const out = document.createElement("pre");
  out.id = "split-names";
  out.textContent = JSON.stringify(split);
  document.body.appendChild(out);
});
</script>"""

# Two Japanese characters (or Japanese punctuation) a source line break
# separates: a browser shows the break as a space, which Japanese has not.
JAPANESE_GAP = re.compile("[\u3001-\u30ff\u4e00-\u9fff\uff01-\uff60]\n[\u3001-\u30ff\u4e00-\u9fff\uff01-\uff60]")


def check_layout(path, name, page):
    """The guide's tables split no file's name at a laptop's width and at a
    narrow window's, in headless Chromium; a Japanese guide's paragraphs
    have no gap where the Markdown source breaks a line."""
    text = re.sub(r"(?s)<pre.*?</pre>", "", page)
    gaps = JAPANESE_GAP.findall(text)
    check(not gaps, "%s: %s shows a space between Japanese characters at %d line breaks, as %r"
          % (path, name, len(gaps), gaps[:3]))
    with tempfile.TemporaryDirectory(prefix="velkart-page-") as work:
        probe = os.path.join(work, name)
        with open(probe, "w", encoding="utf-8") as f:
            f.write(page.replace("</body>", SPLIT_NAMES + "</body>"))
        for width in (1280, 800, 600):
            result = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                     "--user-data-dir=" + os.path.join(work, "profile"),
                                     "--window-size=%d,900" % width, "--virtual-time-budget=3000", "--dump-dom",
                                     "file://" + probe], capture_output=True, text=True, timeout=180)
            found = re.search(r'<pre id="split-names">(.*?)</pre>', result.stdout)
            if not check(found is not None, "%s: %s did not open in Chromium: %s" % (path, name, result.stderr[-300:])):
                return
            split = html.unescape(found.group(1))
            check(split == "[]", "%s: %s, %d pixels wide, splits these names: %s" % (path, name, width, split))
    print("zip: %s keeps every file's name in a table on one line" % name)


def check_pages(path, archive, names):
    """Every HTML page declares UTF-8, and every link of it finds its file in
    the zip and, with a #fragment, the element of that id."""
    pages = {}
    for name in names:
        if name.endswith(".html"):
            pages[name] = Links()
            pages[name].feed(archive.read(name).decode("utf-8"))
    for name, page in pages.items():
        check(page.charset == "utf-8", "%s: %s declares no UTF-8" % (path, name))
        for target in page.targets:
            if target.startswith(("http://", "https://", "mailto:", "data:")):
                continue
            file, _, fragment = urllib.parse.unquote(target).partition("#")
            linked = posixpath.normpath(posixpath.join(posixpath.dirname(name), file)) if file else name
            if not check(linked in names, "%s: %s links to %s, which the zip does not hold" % (path, name, target)):
                continue
            if fragment and linked in pages:
                check(fragment in pages[linked].ids, "%s: %s links to %s, which has no such id"
                      % (path, name, target))
        for target, text in page.links:
            file = urllib.parse.unquote(target).partition("#")[0]
            check(not FILE_NAME.match(text.strip()) or text.strip() == posixpath.basename(file),
                  "%s: %s labels a link to %s %r" % (path, name, target, text.strip()))
        print("zip: %s, UTF-8, %d links, %d tables" % (name, len(page.targets), page.tables))
        if name in [guide[:-3] + ".html" for guide in GUIDES]:
            check_layout(path, name, archive.read(name).decode("utf-8"))
    for guide in GUIDES:
        page = pages.get(guide[:-3] + ".html")
        check(page is None or page.tables > 0, "%s: %s shows its tables as no HTML table" % (path, guide))


def timeless(exe):
    """An .exe's bytes with the two header fields zeroed that every strip
    writes anew: the time stamp and the checksum over the file."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    data = bytearray(exe)
    data[pe + 8:pe + 12] = bytes(4)
    data[pe + 24 + 64:pe + 24 + 68] = bytes(4)
    return bytes(data)


def stripped_build(build, name):
    """The bytes of the build's .exe called name as stripping it makes them
    (None: there is no such .exe)."""
    built = built_file(build, name)
    if built is None:
        return None
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, name)
        with open(copy, "wb") as f:
            f.write(built)
        subprocess.run([MINGW_STRIP, copy], check=True)
        with open(copy, "rb") as f:
            return timeless(f.read())


def check_extracted(path, archive):
    """The zip extracted where a player extracts it, in the game's folder
    beside data and save, into a folder named after the zip: the command
    started there with no argument finds the game one folder up and writes
    the game in progress's tables beside itself, the bytes expected; and it
    speaks Japanese on a Japanese system, English on another."""
    wine, wineserver = find_wine()
    if not check(wine is not None, "%s: no 64-bit Wine to run the extracted .exe with" % path):
        return
    work = tempfile.mkdtemp(prefix="velkart-zip-")
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=os.path.join(work, "prefix"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    try:
        game = os.path.join(work, "game")
        make_game(game)
        folder = os.path.join(game, os.path.basename(path)[:-len(".zip")])
        archive.extractall(folder)
        result = subprocess.run([wine, "velkart736-export.exe", "--slot", "current"], cwd=folder, env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        check(result.returncode == 0, "%s: velkart736-export.exe in the extracted folder: exit code %d: %s"
              % (path, result.returncode, result.stderr.decode("utf-8", "replace")))
        for table in ("Rdata", "Ydata"):
            written = os.path.join(folder, table + "-current.csv")
            expected = expected_csv(game, 0, table)
            check(os.path.isfile(written) and open(written, "rb").read() == expected,
                  "%s: extracted and run in the game's folder, velkart736-export.exe did not write %s as expected"
                  % (path, os.path.basename(written)))
        print("zip: extracted into a game's folder, its velkart736-export.exe writes the tables there")
        # The user's UI language, which Wine takes from the locale.
        for locale_env, line in ((dict(env, LC_ALL="C.UTF-8", LANG="C.UTF-8"),
                                  "velkart736-export: bad slot '9' (current, save1 ... save5, all, or 0 to 5)"),
                                 (dict(env, **{key: value for key, value in japanese_env(work).items()
                                               if key in ("LANG", "LOCPATH")}, LC_ALL=JAPANESE),
                                  "velkart736-export: スロット '9' は使えません（current、save1 〜 save5、all、または 0 〜 5）")):
            result = subprocess.run([wine, "velkart736-export.exe", "--slot", "9"], cwd=folder, env=locale_env,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            shown = result.stderr.decode("utf-8", "replace").splitlines()
            check(result.returncode == 1 and line in shown, "%s: velkart736-export.exe --slot 9 under %s: %r"
                  % (path, locale_env["LC_ALL"], shown))
        print("zip: its velkart736-export.exe speaks Japanese under a Japanese locale, English under another")
    finally:
        subprocess.run([wineserver, "-k"], env=env, timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


def check_zip(path, version, tested_exe):
    with zipfile.ZipFile(path) as archive:
        names = sorted(archive.namelist())
        pages = {guide[:-3] + ".html" for guide in GUIDES + ("CHANGELOG.md",)}
        exes = {program + ".exe" for program in PROGRAMS}
        licence = "LICENSE.txt"
        check(pages | exes | {licence} <= set(names), "%s lacks some of %s: it holds %s"
              % (path, sorted(pages | exes | {licence}), names))
        for name in names:
            check("/" not in name, "%s: %s is not at the zip's root" % (path, name))
        for exe in sorted(exes & set(names)):
            data = archive.read(exe)
            check(timeless(data) == stripped_build(os.path.dirname(tested_exe), posixpath.basename(exe)),
                  "%s: %s is not the .exe the build made and the tests ran, stripped" % (path, exe))
            for fault in check_exe.strip_faults(data) + check_exe.faults(data, version, ICON, posixpath.basename(exe)):
                check(False, "%s: %s: %s" % (path, exe, fault))
            print("zip: %s sha256 %s, as tested, stripped, %d bytes"
                  % (exe, hashlib.sha256(data).hexdigest()[:16], len(data)))
        check_pages(path, archive, set(names))
        if licence in names:
            data = archive.read(licence)
            check(data.count(b"\n") == data.count(b"\r\n"), "%s: %s has line ends other than CRLF" % (path, licence))
            check(data.lstrip(b"\xef\xbb\xbf").replace(b"\r\n", b"\n") == source_text("LICENSE"),
                  "%s: %s is not the text of LICENSE" % (path, licence))
        check_extracted(path, archive)


def png_pixels(data):
    """A PNG's (width, height, RGBA bytes top row first), for the 8-bit RGBA
    images without filters that tools/make_icon.py writes (None: another kind)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if (depth, colour, interlace) != (8, 6, 0):
        return None
    raw, stride = zlib.decompress(chunks[b"IDAT"]), width * 4 + 1
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    if any(row[0] != 0 for row in rows):
        return None
    return width, height, b"".join(row[1:] for row in rows)


def ico_pixels(size):
    """The .exe's icon image of size pixels as (width, height, RGBA bytes top row first)."""
    for entry in range(struct.unpack_from("<H", ICON, 4)[0]):
        width, height, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", ICON, 6 + 16 * entry)
        if (width or 256, height or 256) != (size, size):
            continue
        image = ICON[offset:offset + length]
        if image.startswith(b"\x89PNG"):
            return png_pixels(image)
        bgra = image[40:40 + size * size * 4]
        rows = [bgra[y * size * 4:(y + 1) * size * 4] for y in reversed(range(size))]
        return size, size, b"".join(bytes((r, g, b, a)) for row in rows for b, g, r, a in struct.iter_unpack("4B", row))
    return None


def check_icons(path, work):
    """The window's icon in the icon theme, the same pictures as the .exe's."""
    for size in (48, 256):
        icon = os.path.join(work, "usr", "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "velkart736.png")
        if not check(os.path.isfile(icon), "%s: no %s" % (path, os.path.relpath(icon, work))):
            continue
        with open(icon, "rb") as f:
            check(png_pixels(f.read()) == ico_pixels(size),
                  "%s: %s is not the .exe's %d-pixel icon" % (path, os.path.relpath(icon, work), size))
    print("deb: the icon in share/icons/hicolor, 48 and 256 pixels, the .exe's pictures")


def check_lintian(path):
    """Debian's own check: no error or warning, and no hardening flag missing
    (those are only information, so they are asked for with -I).
    hardening-no-fortify-functions means only that a program calls no
    checked variant of a buffer function, which a program built with
    _FORTIFY_SOURCE may also do when the compiler knows no size to check;
    so it counts as a missing flag only when every program carries it."""
    result = subprocess.run(["lintian", "-I", "--tag-display-limit", "0", path], capture_output=True, text=True)
    lines = result.stdout.splitlines()
    unfortified = [line for line in lines if ": hardening-no-fortify-functions " in line]
    tags = [line for line in lines if line[:2] in ("E:", "W:")
            or (": hardening-" in line and (line not in unfortified or len(unfortified) == len(PROGRAMS)))]
    check(result.returncode == 0 and not tags, "%s: lintian says:\n%s%s" % (path, result.stdout, result.stderr))
    print("deb: lintian: %s" % ("; ".join(result.stdout.splitlines()) or "nothing to say"))


def japanese_env(work):
    """The environment with LANG=ja_JP.UTF-8, the locale made with localedef
    under `work` (LOCPATH) when the system lacks it."""
    return lang_env(JAPANESE, locale_path(JAPANESE, os.path.join(work, "locales")))


def check_manual(path, page, env, heading):
    """A manual page renders under `env`, without a warning from groff, at
    a terminal's usual width and a narrow one."""
    if not check(os.path.isfile(page), "%s: no manual page %s" % (path, page)):
        return
    for width in ("80", "60"):
        result = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                                env=dict(env, MANWIDTH=width))
        check(result.returncode == 0 and not result.stderr and heading in result.stdout,
              "%s: man -l %s at width %s: exit %d, %s" % (path, page, width, result.returncode, result.stderr.strip()))
    print("deb: man -l %s, %d lines" % (page, result.stdout.count("\n")))


def check_japanese(path, work, programs):
    """The Japanese side of the .deb: the message catalog, found from the
    programs' own folder, and the Japanese manual pages, which man finds for
    LANG=ja_JP.UTF-8 and shows with nothing on standard error."""
    env = japanese_env(work)
    catalog = os.path.join(work, "usr", "share", "locale", "ja", "LC_MESSAGES", "velkart736.mo")
    check(os.path.isfile(catalog), "%s: no %s" % (path, os.path.relpath(catalog, work)))
    for program, first in zip(programs, ("使い方: velkart736 ", "使い方: velkart736-export ")):
        result = subprocess.run([program, "--help"], env=env, capture_output=True, timeout=30)
        shown = result.stdout.decode("utf-8", "replace")
        check(result.returncode == 0 and shown.startswith(first),
              "%s: %s --help under %s: %r" % (path, os.path.basename(program), JAPANESE, shown[:80]))
    man_dir = os.path.join(work, "usr", "share", "man")
    for program in PROGRAMS:
        check_manual(path, os.path.join(man_dir, "ja", "man1", program + ".1.gz"), env, "書式")
        # MANPATH, not -M: man-db looks in a path's language folders only then.
        result = subprocess.run(["man", program], capture_output=True, text=True,
                                env=dict(env, MANPATH=man_dir, MANWIDTH="80", MANPAGER="cat", PAGER="cat"))
        check(result.returncode == 0 and not result.stderr and "書式" in result.stdout,
              "%s: LANG=%s man %s: exit %d, %r, %r" % (path, JAPANESE, program, result.returncode,
                                                      result.stderr.strip(), result.stdout[:200]))
    print("deb: the Japanese catalog and manual pages, shown for LANG=%s" % JAPANESE)


def check_answers(path, programs, version):
    """--help and --version of the window tool answer with no display, in a
    folder where nothing gets written, and the version is the command's."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    with tempfile.TemporaryDirectory() as folder:
        answers = {}
        for program in programs:
            for option in ("--help", "--version"):
                result = subprocess.run([program, option], cwd=folder, env=env, capture_output=True, text=True,
                                        timeout=30)
                answers[os.path.basename(program), option] = result.stdout
                check(result.returncode == 0 and result.stdout and not result.stderr,
                      "%s: %s %s with no display: exit %d, %r" % (path, os.path.basename(program), option,
                                                                 result.returncode, result.stderr))
        check(not os.listdir(folder), "%s: --help and --version wrote %s" % (path, os.listdir(folder)))
    check(answers["velkart736", "--help"].startswith("Usage: velkart736 "),
          "%s: velkart736 --help prints %r" % (path, answers["velkart736", "--help"]))
    for program in PROGRAMS:
        check(answers[program, "--version"] == "%s %s\n" % (program, version),
              "%s: %s --version prints %r" % (path, program, answers[program, "--version"]))
    print("deb: velkart736 --help and --version with no display, exit 0: %s"
          % answers["velkart736", "--version"].strip())
    return answers


def check_manual_options(path, work, answers):
    """Each option a program's --help names, its manual page names too."""
    for program in PROGRAMS:
        for folder in ("man1", os.path.join("ja", "man1")):
            page = os.path.join(work, "usr", "share", "man", folder, program + ".1.gz")
            if not os.path.isfile(page):
                continue
            with gzip.open(page, "rt", encoding="utf-8") as f:
                source = f.read().replace("\\-", "-")
            options = sorted(set(re.findall(r"--[a-z][a-z-]*", answers[program, "--help"])))
            missing = [option for option in options if option not in source]
            check(not missing, "%s: the manual page %s of %s lacks %s, which its --help names"
                  % (path, folder, program, " ".join(missing)))


def check_deb(path, version, close_request):
    def field(name):
        return subprocess.run(["dpkg-deb", "-f", path, name], capture_output=True, text=True,
                              check=True).stdout.strip()
    check(field("Package") == "velkart736", "%s: Package is %r" % (path, field("Package")))
    check(field("Version") == version, "%s: Version is %r, not %r" % (path, field("Version"), version))
    check(field("Architecture") == "amd64", "%s: Architecture is %r" % (path, field("Architecture")))
    depends = [alternative.strip() for alternative in field("Depends").split(",")]
    names = [alternative.split()[0] for alternative in depends]
    for package in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1", "libxlsxwriter4", "libminizip1"):
        check(package in names, "%s: Depends lacks %s: %s" % (path, package, depends))
    check("fonts-ipafont-gothic | fonts-japanese-gothic" in depends,
          "%s: Depends lacks a Japanese gothic font: %s" % (path, depends))
    print("deb: Depends: %s" % ", ".join(depends))
    check_lintian(path)

    work = tempfile.mkdtemp(prefix="velkart-deb-")
    try:
        subprocess.run(["dpkg-deb", "-x", path, work], check=True)
        bin_dir = os.path.join(work, "usr", "bin")
        programs = [os.path.join(bin_dir, program) for program in PROGRAMS]
        wanted = programs + [os.path.join(work, "usr", "share", "doc", "velkart736", guide) for guide in GUIDES]
        for file in wanted:
            check(os.path.isfile(file), "%s: no %s" % (path, os.path.relpath(file, work)))
        for guide in GUIDES:
            doc = os.path.join(work, "usr", "share", "doc", "velkart736", guide)
            if os.path.isfile(doc):
                with open(doc, "rb") as f:
                    check(f.read() == open(os.path.join(ROOT, guide), "rb").read(),
                          "%s: %s is not the source's" % (path, guide))
            for picture in guide_pictures(guide):
                check(os.path.isfile(os.path.join(os.path.dirname(doc), picture)),
                      "%s: %s shows %s, which the package lacks" % (path, guide, picture))
        check_icons(path, work)
        runnable = [check(os.access(program, os.X_OK), "%s: %s is not executable"
                          % (path, os.path.relpath(program, work))) for program in programs]
        for program in PROGRAMS:
            check_manual(path, os.path.join(work, "usr", "share", "man", "man1", program + ".1.gz"),
                         dict(os.environ, LC_ALL="C.UTF-8"), "SYNOPSIS")
        if not all(runnable):
            return
        check_japanese(path, work, programs)
        check_manual_options(path, work, check_answers(path, programs, version))
        print("deb: the extracted usr/bin programs through the Linux end-to-end suite", flush=True)
        env = dict(os.environ, VELKART_BIN=programs[0], VELKART_EXPORT_BIN=programs[1],
                   VELKART_CLOSE_REQUEST=close_request)
        suite = subprocess.run([sys.executable, os.path.join(ROOT, "tests", "e2e", "e2e_linux.py")], env=env)
        check(suite.returncode == 0, "%s: the extracted programs failed the end-to-end suite" % path)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) != 5:
        print("usage: check_packages.py DIR VERSION TESTED_EXE CLOSE_REQUEST", file=sys.stderr)
        return 2
    folder, version, tested_exe, close_request = argv[1:]
    zip_path = os.path.join(folder, "velkart736-%s-windows-x64.zip" % version)
    deb_path = os.path.join(folder, "velkart736_%s_amd64.deb" % version)
    for path, check_one in ((zip_path, lambda: check_zip(zip_path, version, tested_exe)),
                            (deb_path, lambda: check_deb(deb_path, version, close_request))):
        if check(os.path.isfile(path), "no %s" % path):
            check_one()
    for fault in faults:
        print("check_packages: %s" % fault, file=sys.stderr)
    print("packages: %s" % ("%d faults" % len(faults) if faults else "both as they must be"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
