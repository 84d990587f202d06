#!/usr/bin/env python3
"""Checks the two release packages scripts/package made:

    check_packages.py DIR VERSION TESTED_EXE CLOSE_REQUEST

- the Windows zip holds both programs' .exe files byte for byte as the
  build beside TESTED_EXE made them (the .exe files the Wine suite ran), and
  the two guides as .txt files Notepad shows right: a UTF-8 byte order mark,
  CRLF line ends, the text of the .md;
- the .deb declares its dependencies (SDL2, SDL2_ttf, fontconfig, a
  Japanese gothic font) and holds both programs in /usr/bin and the guides
  in /usr/share/doc/velkart736; its programs, extracted, pass the Linux
  end-to-end suite (CLOSE_REQUEST: the x11_close_request helper).

Exits 1 on any fault.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GUIDES = ("README.md", "README.ja.md")
PROGRAMS = ("velkart736", "velkart736-export")
faults = []


def check(condition, message):
    if not condition:
        faults.append(message)
    return condition


def source_text(guide):
    with open(os.path.join(ROOT, guide), "rb") as f:
        return f.read().replace(b"\r\n", b"\n")


def built_file(build, name):
    """The bytes of the file called name in the build folder's tree (None: there is none)."""
    for folder, _, files in os.walk(build):
        if name in files and "_CPack_Packages" not in folder:
            with open(os.path.join(folder, name), "rb") as f:
                return f.read()
    return None


def check_zip(path, version, tested_exe):
    folder = "velkart736-%s-windows-x64/" % version
    with zipfile.ZipFile(path) as archive:
        names = sorted(archive.namelist())
        texts = {folder + guide[:-3] + ".txt": guide for guide in GUIDES}
        exes = {folder + program + ".exe" for program in PROGRAMS}
        check(set(texts) | exes <= set(names), "%s lacks some of %s: it holds %s"
              % (path, sorted(set(texts) | exes), names))
        for name in names:
            check(name.startswith(folder), "%s: %s is outside %s" % (path, name, folder))
            if name.endswith(".exe"):
                built = built_file(os.path.dirname(tested_exe), os.path.basename(name))
                check(archive.read(name) == built, "%s: %s is not the .exe the build made and the tests ran"
                      % (path, name))
        for exe in sorted(exes & set(names)):
            print("zip: %s sha256 %s, as tested" % (exe, hashlib.sha256(archive.read(exe)).hexdigest()[:16]))
        for name, guide in texts.items():
            if name not in names:
                continue
            data = archive.read(name)
            check(data.startswith(b"\xef\xbb\xbf"), "%s: %s has no UTF-8 byte order mark" % (path, name))
            check(data.count(b"\n") == data.count(b"\r\n"), "%s: %s has line ends other than CRLF" % (path, name))
            check(data[3:].replace(b"\r\n", b"\n") == source_text(guide),
                  "%s: %s is not the text of %s" % (path, name, guide))
            data[3:].decode("utf-8")  # raises on a broken character
            print("zip: %s, %d bytes, BOM and CRLF" % (name, len(data)))


def check_deb(path, version, close_request):
    def field(name):
        return subprocess.run(["dpkg-deb", "-f", path, name], capture_output=True, text=True,
                              check=True).stdout.strip()
    check(field("Package") == "velkart736", "%s: Package is %r" % (path, field("Package")))
    check(field("Version") == version, "%s: Version is %r, not %r" % (path, field("Version"), version))
    check(field("Architecture") == "amd64", "%s: Architecture is %r" % (path, field("Architecture")))
    depends = [alternative.strip() for alternative in field("Depends").split(",")]
    names = [alternative.split()[0] for alternative in depends]
    for package in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1"):
        check(package in names, "%s: Depends lacks %s: %s" % (path, package, depends))
    check("fonts-ipafont-gothic | fonts-japanese-gothic" in depends,
          "%s: Depends lacks a Japanese gothic font: %s" % (path, depends))
    print("deb: Depends: %s" % ", ".join(depends))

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
        runnable = [check(os.access(program, os.X_OK), "%s: %s is not executable"
                          % (path, os.path.relpath(program, work))) for program in programs]
        if not all(runnable):
            return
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
