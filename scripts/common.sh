# Shared by scripts/run, scripts/test and scripts/bench: the dependency check and the build.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps" ${extra_packages[@]+"${extra_packages[@]}"}

jobs=$(nproc 2>/dev/null || echo 2)

# configure_build DIR [cmake options...]: configures once, then builds incrementally with Ninja.
configure_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$top" -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
}

export QTWEBENGINE_DISABLE_SANDBOX=1
