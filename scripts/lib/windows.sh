# What the Windows cross build needs besides Debian's MinGW-w64 compiler, which scripts/setup
# installs. Source it, then:
#   windows_deps DIR   # makes DIR/prefix: libpng built for Windows, and the header-only libraries
#   windows_qt         # Qt 6 for Windows, built once per machine into a cache folder; prints its path
# Debian packages zlib for MinGW-w64 (libz-mingw-w64-dev) but neither libpng nor Qt, so both are
# built from Debian's own source packages (the versions the machine has installed, when the archive
# still has them), fetched with `apt-get source` through a private source list made from the
# machine's own Debian sources: the machine's apt configuration stays as it is. nlohmann-json and
# cxxopts are header-only; their headers and CMake files are copied from the machine's packages.
# Each step is skipped once done.

# The machine's Debian archives (those signed with Debian's archive keys, or, in the one-line
# format, named .../debian or .../debian-security) as a deb822 list of source archives.
debian_source_list() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # One stanza at a time (stanzas end at a blank line); portable awk, mawk included.
    awk 'function flush() {
        if (text != "" && types ~ /(^| )deb( |$)/ && (text ~ /debian-archive-keyring/ || uris ~ /\/debian(-security)?\/?( |$)/))
          printf "Types: deb-src\n%s\n", text
        text = ""; types = ""; uris = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
      /^URIs:/ { uris = $0 }
      { text = text $0 "\n" }
      END { flush() }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" {
        i = 2; options = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { options = options " " $i; i++ } options = options " " $i; i++ }
        uri = $i; suite = $(i + 1); components = ""
        for (j = i + 2; j <= NF; j++) components = components " " $j
        if (uri !~ /\/debian(-security)?\/?$/) next
        signed = "/usr/share/keyrings/debian-archive-keyring.gpg"
        if (match(options, /signed-by=[^] ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\nSigned-By: %s\n\n", uri, suite, components, signed
      }' "$file"
  done
}

# debian_source PACKAGE INSTALLED-PACKAGE DIR: unpacks Debian's source of PACKAGE into DIR/source,
# at the version of INSTALLED-PACKAGE on this machine when the archive has it (else the newest),
# and prints the source folder. A security archive's index may name sources that its mirror does
# not serve; the main archives alone are tried after it.
debian_source() {
  local package=$1 installed=$2 dir=$3
  local apt=$dir/apt version
  mkdir -p "$apt" "$dir/source"
  debian_source_list >"$apt/all.sources"
  [ -s "$apt/all.sources" ] ||
    { echo "build-windows: the machine's apt configuration names no Debian archive" >&2; return 1; }
  # Without the stanzas that name a security suite.
  awk 'BEGIN { RS = ""; ORS = "\n\n" } !/Suites:[^\n]*-security/' "$apt/all.sources" >"$apt/main.sources"
  version=$(dpkg-query -W -f='${source:Version}' "$installed" 2>/dev/null || true)
  echo "build-windows: fetching Debian's $package source package" >&2
  local list src
  for list in all main; do
    [ -s "$apt/$list.sources" ] || continue
    mkdir -p "$apt/lists-$list/partial"
    local apt_options=(-o "Dir::Etc::SourceList=$apt/$list.sources" -o Dir::Etc::SourceParts=/nonexistent
      -o "Dir::State::Lists=$apt/lists-$list" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
      -o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" -qq update >&2 || continue
    rm -rf "${dir:?}/source"/*
    (cd "$dir/source" &&
      { [ -n "$version" ] && apt-get "${apt_options[@]}" -qq source "$package=$version" 2>/dev/null ||
        apt-get "${apt_options[@]}" -qq source "$package" 2>/dev/null; } >/dev/null)
    src=$(find "$dir/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
    if [ -n "$src" ]; then
      echo "$src"
      return 0
    fi
  done
  echo "build-windows: apt-get source $package gave no source folder" >&2
  return 1
}

windows_deps() {
  local dir=$1 prefix=$1/prefix
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  prefix=$dir/prefix

  if [ ! -f "$prefix/lib/libpng16.a" ]; then
    local src
    src=$(debian_source libpng1.6 libpng-dev "$dir/libpng")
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

# Qt's configuration for the Windows program: static, so that the program is one .exe; only
# Core, Gui, Widgets, the Windows platform plugin and its style, with Qt's own bundled libraries.
# Each feature that is off is one the program never uses; tablet events also need wintab.h, which
# Debian's source leaves out. The DirectWrite font database is built only with Direct2D, yet the
# Windows plugin asks for it whenever DirectWrite 3 is on: off, the plugin keeps its default GDI
# font database. Optimised for size: the program's speed is in its own code.
# The stamp holds this list, so that a change of it builds Qt again.
windows_qt_options=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_freetype=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)

windows_qt() {
  local version
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+~-].*//')
  [ -n "$version" ] || { echo "build-windows: Debian's qt6-base-dev is not installed" >&2; return 1; }
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/tilewright
  local prefix=$cache/qt6-mingw-$version
  local stamp
  stamp=$(printf '%s\n' "qt6-base $version" "$(x86_64-w64-mingw32-g++-posix -dumpversion)" \
    "${windows_qt_options[@]}")
  # One build at a time per cache: a second checkout's build-windows waits here, then finds the
  # first one's Qt finished and takes it. The lock goes with the process (this function runs in
  # a command substitution), so a killed build leaves none behind.
  mkdir -p "$cache"
  local lock
  exec {lock}>"$cache/qt6-mingw.lock"
  if ! flock -n "$lock"; then
    echo "build-windows: another build of Qt for Windows is using $cache; waiting for it to finish" >&2
    flock "$lock"
  fi
  # The stamp is written last, after a complete install: a prefix without it, or with another
  # one, is half-built or out of date and is built again from the start.
  if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
    echo "$prefix"
    return 0
  fi

  local work=$cache/qt6-mingw-work
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  local src
  src=$(debian_source qt6-base qt6-base-dev "$work")
  echo "build-windows: building Qt $version for Windows into $prefix, once per machine" \
    "(about 30 minutes on two cores)" >&2
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${windows_qt_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; echo "build-windows: Qt's configure failed (log: $work/configure.log)" >&2; return 1; }
  # Ninja's own lines go to a log; every 50th step and every failure are shown, so that a
  # half-hour build says how far it has got.
  : >"$work/build.log"
  cmake --build "$work/build" -j"$(nproc)" >>"$work/build.log" 2>&1 &
  local builder=$!
  tail -n +1 -f "$work/build.log" --pid=$builder | awk '/^\[[0-9]+\/[0-9]+\]/ { if (++n % 50 == 0) { print "build-windows: Qt " $1; fflush() } next } /FAILED|error:/' >&2
  wait $builder || { tail -n 30 "$work/build.log" >&2; echo "build-windows: Qt's build failed (log: $work/build.log)" >&2; return 1; }
  cmake --install "$work/build" >/dev/null
  printf '%s\n' "$stamp" >"$prefix/stamp.new"
  mv "$prefix/stamp.new" "$prefix/stamp"
  rm -rf "$work"
  echo "$prefix"
}
