#!/usr/bin/env bash
# Paging through a sample module from its start to the end: the e-book, or with a third
# argument "bible" the whole sample Bible (record-positioned, few block tags) from Genesis 1:1.
# After every page a page back must return to the page before.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$modbuild")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
module=ShortBooks
start=0:0
if [[ "${3:-}" == bible ]]; then
  module=WEB
  start=Gen.1.1
fi
"$top/scripts/sample-library" --build "$build" "$work/root" "$module" >/dev/null
out=$("$modtool" --root "$work/root" render "\\My Documents\\Bible\\$module.pdb" "$start" \
  --scroll pages:all "$work/walk.png")
grep -qx 'pages [1-9][0-9]* wrong returns 0' <<<"$out" || fail "the pages of $module: '$out'"
echo "paging $module: ok"
