# packages.sh - sourced by the scripts: installs the Debian packages they
# need and the machine lacks, with one apt-get run.

# need_packages PACKAGE...: installs those that are not installed yet.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The packages every build needs (gettext: msgfmt compiles the message catalog).
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev fonts-ipafont-gothic
    libxlsxwriter-dev libminizip-dev python3 gettext liburing-dev)

# What a build with the tests needs besides (libfuse3: the modelled hard disk
# that every such build compiles).
TEST_BUILD_PACKAGES=(libgtest-dev libbenchmark-dev libfuse3-dev)

# project_version BUILD_DIR: the version project() set in that build.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# need_deb_src: lets `apt-get source` fetch Debian's source packages, adding
# a deb-src entry for Debian's own archive (the release this machine runs)
# when apt has none.
need_deb_src() {
    apt-get source --print-uris --only-source base-files >/dev/null 2>&1 && return 0
    local codename sudo=()
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Adding Debian's deb-src entry for $codename" >&2
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" "$codename" | "${sudo[@]}" tee /etc/apt/sources.list.d/velkart736-debian-src.sources >/dev/null
    "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=900 >/dev/null
}
