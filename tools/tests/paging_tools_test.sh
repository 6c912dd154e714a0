#!/usr/bin/env bash
# Paging through the sample e-book: forward from its start to the end, and after every page a
# page back returns to the page before.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$modbuild")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$top/scripts/sample-library" --build "$build" "$work/root" ShortBooks >/dev/null
out=$("$modtool" --root "$work/root" render '\My Documents\Bible\ShortBooks.pdb' 0:0 \
  --scroll pages:all "$work/walk.png")
grep -qx 'pages [1-9][0-9]* wrong returns 0' <<<"$out" || fail "the e-book's pages: '$out'"
echo "paging: ok"
