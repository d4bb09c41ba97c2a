#!/usr/bin/env bash
# Cross-builds samplegen-batch (the library and the core with it, without
# Qt) for arm64, armhf and i386 with Debian's cross compilers, runs each
# under qemu-user (i386 on the kernel itself where it can), and compares its --trace, the exact doubles of every
# circle, with the native build's on a corpus. Usage:
#   check_cross.sh SOURCE_DIR NATIVE_BATCH WORK_DIR
set -euo pipefail
source=$1 native=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work"

# A radius list whose sums are whole multiples of the coarsest step (0.5):
# circles that touch exactly. And one of mixed signs and sizes.
printf '1\n%.0s' $(seq 40) >"$work/touching.txt"
printf '%s\n' 3 0 -1.5 2.25 0.5 -4 1 1 1 7.5 0.01 -0.01 2 >"$work/mixed.txt"
corpus=()
for position in 0 1 2 3 4 5 6; do
  corpus+=("-s 11 -n 80 -m 5 -v 5 -k 2 -a $position")
done
corpus+=(
  "-s 3 --radius-file $work/touching.txt -a 0 -k 2"
  "-s 4 --radius-file $work/mixed.txt -a 5 -k 3"
  "-s 5 -n 60 -m 0.01 -v 5 -a 4 -k 2"  # about half the radii negative
  "-s 6 -n 1500 -m 2 -v 0.5 -a 3"
  "-s 7 -n 80 -k 2 --skip 999999999999999"  # a jump of 10^15 samples
)

failed=()
for triplet in aarch64-linux-gnu arm-linux-gnueabihf i686-linux-gnu; do
  case $triplet in
    aarch64-*) processor=aarch64 qemu=qemu-aarch64-static ;;
    arm-*) processor=armv7l qemu=qemu-arm-static ;;
    i686-*) processor=i686 qemu=qemu-i386-static ;;
  esac
  command -v "$triplet-g++" >/dev/null || fail "no $triplet-g++ (g++-${triplet%%-*}-linux-gnu...)"
  command -v "$qemu" >/dev/null || fail "no $qemu (qemu-user-static)"
  build=$work/$triplet
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=$processor \
    -DCMAKE_CXX_COMPILER="$triplet-g++" -DCMAKE_FIND_ROOT_PATH="/usr/$triplet" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DSAMPLEGEN_GUI=OFF -DSAMPLEGEN_PYTHON=OFF -DBUILD_TESTING=OFF -DSAMPLEGEN_BENCHMARKS=OFF \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; fail "$triplet: configure"; }
  cmake --build "$build" --target samplegen-batch >"$build.build.log" 2>&1 ||
    { tail -30 "$build.build.log" >&2; fail "$triplet: build"; }
  # qemu-user's i386 hangs at the first wait on a condition variable; a
  # 64-bit x86 kernel runs i386 programs itself, through the target's loader.
  run=("$qemu" -L "/usr/$triplet")
  loader=/usr/$triplet/lib/ld-linux.so.2
  if [ "$processor" = i686 ] && "$loader" --library-path "/usr/$triplet/lib" \
      "$build/src/batch/samplegen-batch" --version >/dev/null 2>&1; then
    run=("$loader" --library-path "/usr/$triplet/lib:$build/src/library")
  fi
  differ=0
  for args in "${corpus[@]}"; do
    # shellcheck disable=SC2086
    "$native" $args --trace >"$work/expected" || fail "native: $args"
    # shellcheck disable=SC2086
    "${run[@]}" "$build/src/batch/samplegen-batch" $args --trace >"$work/got" ||
      fail "$triplet: $args"
    if ! cmp -s "$work/expected" "$work/got"; then
      lines=$(diff "$work/expected" "$work/got" | grep -c '^<' || true)
      echo "$triplet: $lines of $(wc -l <"$work/expected") circles differ for: $args" >&2
      differ=$((differ + 1))
    fi
  done
  if ((differ)); then
    failed+=("$triplet")
  else
    echo "$triplet: the same doubles on all ${#corpus[@]} runs"
  fi
done
((${#failed[@]} == 0)) || fail "other doubles on ${failed[*]}"
