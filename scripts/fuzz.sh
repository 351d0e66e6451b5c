#!/usr/bin/env bash
# Fuzzes every parser of files that come from other people, each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#   TARGET: project settings language form_language png jpeg gif archive (default: all)
# Builds the libFuzzer targets with clang-14 in build-fuzz/ (installing clang-14 and
# libclang-rt-14-dev besides what the normal build needs), seeds each target's corpus from the
# demo, the template, the per-form files of build/ when it exists, fuzz/seeds/ and
# fuzz/regressions/, and runs each target for
# SECONDS_PER_TARGET seconds (default 60) under AddressSanitizer and UndefinedBehaviorSanitizer.
# An input that fails is kept in build-fuzz/findings/TARGET/; once the fault is mended, put it
# (made small with -minimize_crash=1) into fuzz/regressions/TARGET/, whose inputs the tests
# replay. Exits non-zero when any target found something.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(project settings language form_language png jpeg gif archive)

if [ ! -f "$build/CMakeCache.txt" ]; then
  export CC=clang-14 CXX=clang++-14
fi
QUARMEL_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev" "$top/scripts/setup.sh" "$build" \
  -DQUARMEL_FUZZ=ON -DQUARMEL_SANITIZE=ON -DQUARMEL_BUILD_APP=OFF -DQUARMEL_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo

template=$build/bin/Resources/ReraZerorazodoDuRaz
seed() { # TARGET FILE...
  local corpus=$build/corpus/$1
  shift
  mkdir -p "$corpus"
  for file in "$@"; do
    [ -f "$file" ] && cp "$file" "$corpus/"
  done
  return 0
}
seed project "$top"/data/demo/*.xml
seed language "$top"/data/Language/*.lng
seed form_language "$top"/data/Language/*.lng "$top"/build/bin/Language/*.lng
seed png $(find "$template/res" -name '*.png')
seed jpeg "$top"/data/demo/*.jpg $(find "$template/res" -name '*.jpg')
# Small archives of the template's files, stored and compressed, with a folder entry.
mkdir -p "$build/corpus/archive"
jar cfM0 "$build/corpus/archive/stored.zip" -C "$template" AndroidManifest.xml \
  -C "$template" resources.arsc
jar cfM "$build/corpus/archive/deflated.zip" -C "$template" AndroidManifest.xml \
  -C "$template/assets" index.html -C "$template" res/drawable
for target in "${targets[@]}"; do
  seed "$target" $(find "$top/fuzz/seeds/$target" "$top/fuzz/regressions/$target" -type f 2>/dev/null)
done

export ASAN_OPTIONS=allocator_may_return_null=0:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
found=()
for target in "${targets[@]}"; do
  findings=$build/findings/$target
  mkdir -p "$findings"
  echo "== fuzz_$target: $seconds s"
  # 1 GB of memory and 10 s per input at most: a picture bomb counts as a finding.
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$build/corpus/$target" 2>&1 | tee "$build/findings/$target.log" | grep -E '^(#[0-9]+.*DONE|==|stat::number_of_executed_units|SUMMARY|artifact_prefix|Test unit written)' ; then
    :
  fi
  if compgen -G "$findings/*" > /dev/null; then
    found+=("$target")
  fi
done
if ((${#found[@]})); then
  echo "Findings in: ${found[*]} (see $build/findings/)"
  exit 1
fi
echo "No findings."
