#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Marrowick need.
# Idempotent: nothing is fetched when every package is already present.
#   --coverage  also what the coverage of the samples needs (`make coverage`): gcovr
set -euo pipefail

PACKAGES=(
  # build (lld: the linker of the many large test programs)
  cmake ninja-build g++ ccache pkg-config lld
  # the install tree's checks (launcher, metainfo, manual page) and the Debian package
  desktop-file-utils appstream groff-base dpkg-dev
  # tests, benchmarks, fuzzing; a virtual display for the windowed benchmarks (bench/moonshot.sh);
  # Python for the test of the coverage tool (tools/states)
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth python3
  # engine core templates (headers only), archives, scripts
  libirrlicht-dev zlib1g-dev liblua5.1-0-dev libpugixml-dev
  # physics: contact detection on Box2D 2.4
  libbox2d-dev
  # window, input and the platform layer; OpenGL ES 1.1 on Mesa; images; URL requests
  libsdl2-dev libx11-dev libxext-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libpng-dev libjpeg62-turbo-dev libcurl4-openssl-dev
  xdg-utils
  # the community client's chat (XMPP) and the chat server its tests start
  libgloox-dev libgnutls28-dev prosody openssl
  # its password store (the desktop's secret service) and the private session bus its tests start
  libsecret-1-dev dbus-daemon
  # sound: effects on openal-soft, files through libsndfile
  libopenal-dev libsndfile1-dev
  # the bundle generator: Japanese glyphs drawn from a Debian font through FreeType; the
  # catalogue's texts drawn from the system's Latin and Japanese fonts
  libfreetype-dev fonts-ipafont-gothic fonts-dejavu-core
)

for option in "$@"; do
  case "$option" in
    --coverage) PACKAGES+=(gcovr) ;;
    *) echo "install-deps: unknown option $option (only --coverage)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
