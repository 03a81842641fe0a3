#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need. As a
# user who is not root it installs through sudo, and only when something is
# missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format patch
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev valgrind
    xvfb x11-utils xauth libxdamage-dev fonts-dejavu-core fontconfig-config
    lilv-utils liblilv-dev lv2-dev sordi dpf-source
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

asRoot=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
        echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "then run this command again." >&2
        exit 1
    fi
    asRoot=(sudo)
fi

echo "Installing: ${missing[*]}"
# sudo clears the environment, so the frontend setting goes through env.
# apt's chatter is shown only when the installation fails.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { "${asRoot[@]}" apt-get update -qq &&
    "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"; } > "$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages failed." >&2
    exit 1
fi
