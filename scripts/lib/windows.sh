# What the Windows cross build needs besides Debian's MinGW-w64 compiler, which scripts/setup
# installs. Source it, then:
#   windows_deps DIR   # makes DIR/prefix: libpng built for Windows, and the header-only libraries
# Debian packages zlib for MinGW-w64 (libz-mingw-w64-dev) but not libpng, so libpng is built from
# Debian's own source package (the machine's libpng-dev version when the archive has it),
# fetched with `apt-get source` from the main archive (its point releases carry the security
# fixes) through a private source list in DIR/apt: the machine's apt configuration stays as it is. nlohmann-json and cxxopts are header-only; their headers and
# CMake files are copied from the machine's Debian packages. Each step is skipped once done.

windows_deps() {
  local dir=$1 prefix=$1/prefix
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  prefix=$dir/prefix

  if [ ! -f "$prefix/lib/libpng16.a" ]; then
    local apt=$dir/apt version
    mkdir -p "$apt/lists/partial" "$apt/source"
    cat >"$apt/deb-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    local apt_options=(-o "Dir::Etc::SourceList=$apt/deb-src.sources" -o Dir::Etc::SourceParts=/nonexistent
      -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
      -o APT::Sandbox::User=root)
    echo "build-windows: fetching Debian's libpng1.6 source package"
    apt-get "${apt_options[@]}" -qq update
    # The same version as the machine's libpng, when the archive still has it.
    version=$(dpkg-query -W -f='${source:Version}' libpng-dev 2>/dev/null || true)
    rm -rf "$apt/source"/*
    (cd "$apt/source" &&
      { [ -n "$version" ] && apt-get "${apt_options[@]}" -qq source "libpng1.6=$version" 2>/dev/null ||
        apt-get "${apt_options[@]}" -qq source libpng1.6; } >/dev/null)
    local src
    src=$(find "$apt/source" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    [ -n "$src" ] || { echo "build-windows: apt-get source libpng1.6 gave no source folder" >&2; return 1; }

    echo "build-windows: building libpng for Windows from $(basename "$src")"
    cmake -S "$src" -B "$dir/libpng-build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
      -DSKIP_INSTALL_FILES=ON >/dev/null
    cmake --build "$dir/libpng-build" -j"$(nproc)" >/dev/null
    cmake --install "$dir/libpng-build" >/dev/null
  fi

  mkdir -p "$prefix/include" "$prefix/share/cmake" "$prefix/lib/cmake"
  cp -a /usr/include/nlohmann "$prefix/include/"
  cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  cp -a /usr/include/cxxopts.hpp "$prefix/include/"
  cp -a /usr/lib/cmake/cxxopts "$prefix/lib/cmake/"
}
