#!/usr/bin/env bash
# modbuild writes a daily-reading module and modtool prints a day's reading of it.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"

{
  printf '# a short plan\n'
  printf '1\tsubtitle\tJanuary: the beginning\n'
  for d in 1 2 3 4 5; do printf '1\t%s\tGen %s\n' "$d" "$d"; done
  printf '2\tsubtitle\tFebruary\n2\t1\tRev 22:1-5\n2\t2\tNo such book\n'
} >"$work/plan.tsv"
"$modbuild" daily --out "$work/DailyBible.pdb" --source "$work/plan.tsv"

out=$("$modtool" daily "$work/DailyBible.pdb" 1 2)
# The plan is shown from today's entry on.
expected=$(printf 'January: the beginning\n* 2\tGen 2\tGenesis 2:1\n  3\tGen 3\tGenesis 3:1\n  4\tGen 4\tGenesis 4:1\n  5\tGen 5\tGenesis 5:1')
[ "$out" = "$expected" ] || fail "January 2: $out"
# The last day is shown from the day before it.
out=$("$modtool" daily "$work/DailyBible.pdb" 1 5)
[ "$(printf '%s\n' "$out" | sed -n 2p)" = "  4	Gen 4	Genesis 4:1" ] || fail "January 5: $out"
out=$("$modtool" daily "$work/DailyBible.pdb" 2 1)
expected=$(printf 'February\n* 1\tRev 22:1-5\tRevelation 22:1\n  2\tNo such book\t(no verse)')
[ "$out" = "$expected" ] || fail "February 1: $out"
# A month without a plan has a subtitle-less, empty plan.
[ "$("$modtool" daily "$work/DailyBible.pdb" 7 1)" = "" ] || fail "July has a plan"

if "$modtool" daily "$work/DailyBible.pdb" 13 1 2>/dev/null; then fail "month 13 accepted"; fi
printf '1\t32\tGen 1\n' >"$work/bad.tsv"
if "$modbuild" daily --out "$work/bad.pdb" --source "$work/bad.tsv" 2>/dev/null; then
  fail "day 32 accepted"
fi
echo "daily tools: ok"
