# xlsxwriter-mingw.sh - sourced by scripts/build-windows: cross-builds
# libxlsxwriter for Windows from Debian's own source package, as a static
# library on the static zlib of libz-mingw-w64-dev, into DEPS/install.
# Nothing is fetched but Debian's source package; a finished build is kept.

# build_xlsxwriter_mingw ROOT DEPS
build_xlsxwriter_mingw() {
    local root=$1 deps=$2
    [ -f "$deps/install/lib/libxlsxwriter.a" ] && return 0
    need_packages dpkg-dev libz-mingw-w64-dev
    need_deb_src
    rm -rf "$deps"
    mkdir -p "$deps"
    (cd "$deps" && apt-get source -qq libxlsxwriter >/dev/null 2>&1)
    local source
    source=$(find "$deps" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -n 1)
    [ -n "$source" ] || { echo "build-windows: apt-get source libxlsxwriter gave no source tree" >&2; return 1; }
    # Its bundled minizip and tmpfileplus; tmpfile() would need rights on the drive's root folder.
    cmake -S "$source" -B "$deps/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
        -DUSE_SYSTEM_MINIZIP=OFF -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
        -DCMAKE_INSTALL_PREFIX="$deps/install" >/dev/null
    cmake --build "$deps/build" -j 2 >/dev/null
    cmake --install "$deps/build" >/dev/null
}
