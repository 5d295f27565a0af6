# Shared by the scripts in this folder; source it, do not run it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages SECTION...: installs what is missing of these sections of packages.txt.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: scripts/packages.txt lists what the build needs." >&2
        return
    fi
    local section package missing=() as_root=()
    for section; do
        for package in $(awk -v head="[$section]" '/^\[/ { on = $0 == head; next } on && /^[a-z]/' \
            "$root/scripts/packages.txt"); do
            [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
        done
    done
    ((${#missing[@]})) || return 0

    echo "Installing missing packages: ${missing[*]}" >&2
    if ((EUID != 0)); then
        as_root=(sudo)
        command -v sudo >/dev/null || {
            echo "There is no sudo. As root, run: apt-get install ${missing[*]}" >&2
            exit 1
        }
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: configures on first use, builds, and leaves the build folder's path in $build_dir.
build() {
    local preset=$1
    shift
    build_dir=$root/build
    [[ $preset == default ]] || build_dir+=/$preset
    export CCACHE_SLOPPINESS=pch_defines,time_macros  # without which nothing that uses a precompiled header is cached
    [[ -f $build_dir/build.ninja ]] || cmake -S "$root" --preset "$preset" >&2
    cmake --build "$build_dir" --target "${@:-all}" >&2
}
