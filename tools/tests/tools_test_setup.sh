# Sourced by the modbuild/modtool script tests with their MODBUILD MODTOOL arguments: the two
# programs, a work folder removed at exit, and fail, which ends the test with its message.
modbuild=$1
modtool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }
