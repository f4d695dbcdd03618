#!/usr/bin/env bash
# libFuzzer runs of the readers of untrusted input (the JSON reader, the save decoder, the
# content compiler's reader), in a separate clang build (build-fuzz/,
# or $SABLECREST_FUZZ_BUILD_DIR) with address and undefined-behaviour sanitizers.
#   scripts/fuzz.sh smoke              builds and runs every fuzzer for ~20 s (test.sh does this)
#   scripts/fuzz.sh run <name> [secs]  runs one fuzzer longer (default 600 s), keeping its corpus
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SABLECREST_FUZZ_BUILD_DIR:-$root/build-fuzz}
mode=${1:-smoke}
seconds=${SMOKE_SECONDS:-20}

configure_and_build() {
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DSABLECREST_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  fi
  mapfile -t targets < <(fuzzers)
  cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
}

# Every fuzz target the build knows: the executables named fuzz_* under fuzz/.
fuzzers() {
  grep -rhoE 'fuzz_[a-z0-9_]+' "$root"/fuzz/*/CMakeLists.txt 2>/dev/null | sort -u
}

# Seed inputs read in place (never copied): the JSON conformance files when present, and for
# the content reader the shipped content sources and schema.
seed_dirs() {
  local name=$1
  local suite="$root/../shared/testdata/json-suite"
  [[ -d "$suite" ]] && echo "$suite"
  [[ "$name" == fuzz_content_* ]] && echo "$root/content"
  return 0
}

run_fuzzer() {
  local name=$1 time=$2 corpus=$3
  local binary
  binary=$(find "$build/fuzz" -type f -name "$name" -perm -u+x | head -n1)
  [[ -n "$binary" ]] || { echo "fuzz: $name was not built" >&2; return 1; }
  mkdir -p "$corpus" "$build/artifacts"
  mapfile -t seeds < <(seed_dirs "$name")
  echo "fuzz: $name for ${time}s (crash inputs go to $build/artifacts/)"
  local log="$build/artifacts/$name.log"
  if ! "$binary" -max_total_time="$time" -max_len=65536 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
      "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $name FAILED" >&2
    return 1
  fi
  grep -E '^(Done|stat::)' "$log" || true
}

case "$mode" in
  smoke)
    configure_and_build
    status=0
    for name in $(fuzzers); do
      corpus=$(mktemp -d)
      run_fuzzer "$name" "$seconds" "$corpus/corpus" || status=1
      rm -rf "$corpus"
    done
    exit "$status"
    ;;
  run)
    name=${2:?usage: scripts/fuzz.sh run <fuzzer> [seconds]}
    configure_and_build
    run_fuzzer "$name" "${3:-600}" "$build/corpus/$name"
    ;;
  *)
    echo "usage: scripts/fuzz.sh smoke | run <fuzzer> [seconds]" >&2
    exit 2
    ;;
esac
