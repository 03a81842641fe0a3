# Sourced by the build and test scripts: a ccache that survives clean clones
# (JUCE's module sources dominate a build) and fonts that do not depend on
# what else the machine has installed. The cache lives in the user's own cache
# folder, so a user who is not root can build, and one user's cache never
# holds files another user cannot overwrite.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vellamor-ccache}"
export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export JUCE_FONT_PATH=/usr/share/fonts/truetype/dejavu
