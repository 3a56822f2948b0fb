# The level table in README.md is what bobbin-solve finds for the shipped levels now
# (scripts/level-table writes it; run it after changing a level or the solver).
source "$(dirname "$0")/support/lib.bash"
[ -x "$BUILD/bobbin-solve" ] || fail "no $BUILD/bobbin-solve"
bash "$SRC/scripts/level-table" --check "$BUILD"
