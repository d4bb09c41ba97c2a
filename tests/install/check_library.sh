#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds programs against the
# library there: the example project through find_package, and the README's
# five lines through pkg-config. Each must print what samplegen-batch prints
# for the same sample. Usage: check_library.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
# lib/ or a multiarch folder under it, as the build was configured.
link=$(find "$prefix" -name libsamplegen.so -print -quit)
[ -L "$link" ] || fail "no libsamplegen.so link under $prefix"
libdir=$(dirname "$link")
soname=$(objdump -p "$libdir/libsamplegen.so" | sed -n 's/^ *SONAME *//p')
[ "$soname" = libsamplegen.so.3 ] || fail "soname '$soname'"
# No installed binary carries a search path of its own (RPATH or RUNPATH):
# the library is found where the system looks for libraries.
for f in "$libdir"/libsamplegen.so.* "$prefix"/bin/*; do
  [ -f "$f" ] && readelf -d "$f" | grep -E 'R(UN)?PATH' && fail "$f carries a search path"
done
while IFS= read -r -d '' f; do
  readelf -d "$f" | grep -E 'R(UN)?PATH' && fail "$f carries a search path"
done < <(find "$prefix" -name '_samplegen*.so' -print0)
# The headers stand alone: no Qt, nothing of the engine.
grep -l -E 'Q[A-Z][a-z]|generation/' "$prefix/include/samplegen/"*.h && fail "headers reach past the API"

# The prefix works wherever it is moved: nothing in it names where it was
# installed.
mv "$prefix" "$root/moved"
prefix=$root/moved
link=$(find "$prefix" -name libsamplegen.so -print -quit)
libdir=$(dirname "$link")

# The example project, through the CMake package, as C++17.
cmake -S "$source/examples/cpp" -B "$root/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_STANDARD=17 -DCMAKE_CXX_EXTENSIONS=OFF >/dev/null || fail "example: configure"
grep -q -- '-std=c++17' "$root/example/build.ninja" || fail "example: not built as C++17"
grep -q -- '-std=c++20' "$root/example/build.ninja" && fail "example: the package asks for C++20"
cmake --build "$root/example" >/dev/null || fail "example: build"
LD_LIBRARY_PATH=$libdir "$root/example/pack" >"$root/pack.out" || fail "example: run"
[ "$(wc -l <"$root/pack.out")" = 4 ] || fail "example printed: $(cat "$root/pack.out")"
grep -q '^1000 circles, farthest at' "$root/pack.out" || fail "example: $(head -1 "$root/pack.out")"

# The README's C++ example, through pkg-config, against the batch's bytes.
sed -n '/^```cpp readme-example/,/^```/p' "$source/README.md" | sed '1d;$d' >"$root/readme.cpp"
[ -s "$root/readme.cpp" ] || fail "no C++ example in the README"
export PKG_CONFIG_PATH=$libdir/pkgconfig
pkg-config --cflags samplegen | grep -q -- '-std=' && fail "samplegen.pc sets the language"
# shellcheck disable=SC2046
g++ -std=c++17 -pedantic-errors -o "$root/readme" "$root/readme.cpp" \
  $(pkg-config --cflags --libs samplegen) || fail "README example: build"
LD_LIBRARY_PATH=$libdir "$root/readme" >"$root/readme.out" || fail "README example: run"
# The trace's exact doubles: start angle, radius, x, y.
LD_LIBRARY_PATH=$libdir "$prefix/bin/samplegen-batch" --seed 42 --size 1000 --mean 5 --variance 5 --trace |
  awk '{ print $3, $4, $2 }' >"$root/batch.out"
cmp -s "$root/readme.out" "$root/batch.out" || fail "README example differs from the batch"
echo "library: find_package, pkg-config and the README example all work"
