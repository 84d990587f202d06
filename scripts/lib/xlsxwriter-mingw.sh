# xlsxwriter-mingw.sh - sourced by scripts/build-windows: cross-builds
# libxlsxwriter for Windows from Debian's own source package, as a static
# library on the static zlib of libz-mingw-w64-dev, into DEPS/install.
# Nothing is fetched but Debian's source package; a finished build is kept
# (marked as one with the wide file calls, paths of any length and minizip's
# unzip, so an older build is not taken for it).

# build_xlsxwriter_mingw ROOT DEPS
build_xlsxwriter_mingw() {
    local root=$1 deps=$2
    local built="$deps/install/built-with-long-paths-and-unzip"
    [ -f "$built" ] && [ -f "$deps/install/lib/libxlsxwriter.a" ] && return 0
    need_packages dpkg-dev libz-mingw-w64-dev
    need_deb_src
    rm -rf "$deps"
    mkdir -p "$deps"
    (cd "$deps" && apt-get source -qq libxlsxwriter >/dev/null 2>&1)
    local source
    source=$(find "$deps" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -n 1)
    [ -n "$source" ] || { echo "build-windows: apt-get source libxlsxwriter gave no source tree" >&2; return 1; }
    use_wide_file_names "$source" || return 1
    # xlsxwriter-mingw.patch: paths of any length ("\\?\" ones) in its
    # file calls; its temporary files made in a folder named in UTF-8 (the
    # command gives it one of its own beside the workbook); and the unzip
    # half of its minizip, built and installed, which reads the workbook
    # back. A Debian version it does not fit stops the build.
    patch -d "$source" -p1 --forward --fuzz=0 --no-backup-if-mismatch -s <"$root/scripts/lib/xlsxwriter-mingw.patch" ||
        { echo "build-windows: scripts/lib/xlsxwriter-mingw.patch does not fit libxlsxwriter's source" >&2; return 1; }
    # Its bundled minizip and tmpfileplus; tmpfile() would need rights on the drive's root folder.
    cmake -S "$source" -B "$deps/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
        -DUSE_SYSTEM_MINIZIP=OFF -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
        -DCMAKE_INSTALL_PREFIX="$deps/install" >/dev/null
    cmake --build "$deps/build" -j 2 >/dev/null
    cmake --install "$deps/build" >/dev/null
    touch "$built"
}

# use_wide_file_names SOURCE - libxlsxwriter has Windows file code that opens
# its UTF-8 names through UTF-16 (packager.c's minizip on iowin32.c, and
# utility.c's lxw_fopen), but turns it off for MinGW, whose narrow calls
# read names in the ANSI code page: a folder named ブック or 𠮷 under a
# Western one could not be written. Switched on here; each edit is checked,
# so that a new Debian version cannot silently skip one.
use_wide_file_names() {
    local source=$1
    edit_checked "$source/src/packager.c" 's/#ifdef __MINGW32__\n#undef _WIN32\n#endif\n//' || return 1
    edit_checked "$source/src/utility.c" 's/#ifdef __MINGW32__\n#undef _WIN32\n#endif\n//' || return 1
    edit_checked "$source/CMakeLists.txt" \
        's|if(MSVC)\n\(\s*list(APPEND LXW_SOURCES third_party/minizip/iowin32.c)\)|if(MSVC OR MINGW)\n\1|' || return 1
}

# edit_checked FILE SED_SCRIPT - the whole file as one text through sed; an
# edit that changes nothing is an error.
edit_checked() {
    local file=$1 script=$2
    sed -z "$script" "$file" >"$file.edited" || return 1
    if cmp -s "$file" "$file.edited"; then
        rm -f "$file.edited"
        echo "build-windows: libxlsxwriter's ${file##*/} is not as expected: cannot switch on its wide file names" >&2
        return 1
    fi
    mv "$file.edited" "$file"
}
