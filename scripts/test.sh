#!/usr/bin/env bash
# Sets everything up, then runs every test: once on the normal build and once on the core
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$top/scripts/setup.sh" "$top/build"
"$top/scripts/setup.sh" "$top/build-asan" -DQUARMEL_SANITIZE=ON -DQUARMEL_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Debug
status=0
# The committed style holds for every C++ file.
(cd "$top" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror) || status=1
(cd "$top/build-asan" && ctest --output-on-failure -j2) || status=1
(cd "$top/build" && ctest --output-on-failure -j2) || status=1
exit $status
