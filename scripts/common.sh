# Shared by scripts/play and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# JOBS=N in the environment sets the builds' parallelism (a shared or a small machine);
# BOBBIN_JOBS is read as well.
JOBS="${JOBS:-${BOBBIN_JOBS:-$(nproc 2>/dev/null || echo 2)}}"

bash "$ROOT/scripts/deps.sh"

# build DIR TYPE [extra cmake args...]; CMAKE_CXX_COMPILER among the extra
# args picks the compiler (a build folder keeps the compiler it was made with).
build() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" --parallel "$JOBS"
}
