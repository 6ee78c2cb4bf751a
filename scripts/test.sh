#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan,
# and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
jobs=$(nproc)
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON
cmake --build build-tests -j "$jobs"
# The feedback-mail tests keep the password in a real secret store: give the run
# its own session bus and an unlocked keyring.
rc=0
dbus-run-session -- bash scripts/with-keyring.sh \
  ctest --test-dir build-tests --output-on-failure -j "$jobs" --timeout 600 || rc=$?
# CTest shows only failing output; a skipped test function says here why it was
# skipped (a missing sample, a process that another run started).
log=build-tests/Testing/Temporary/LastTest.log
if grep -q '^SKIP' "$log" 2>/dev/null; then
  echo "Skipped:"
  grep '^SKIP' "$log" | sort | uniq
fi
exit "$rc"
