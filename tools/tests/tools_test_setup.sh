# Sourced by the modbuild/modtool script tests with their MODBUILD MODTOOL arguments: the two
# programs, a work folder removed at exit, and fail, which ends the test with its message.
modbuild=$1
modtool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# The width and height a PNG's header gives: "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
