#!/usr/bin/env bash
# Installs what building and testing Wendra needs on Debian 12: the Debian packages
# that are missing and the npm packages of the lock file. Safe to run every time.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtk-4-dev libwebkitgtk-6.0-dev nlohmann-json3-dev zlib1g-dev libgtest-dev
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2
  chromium xvfb xauth webkit2gtk-driver xdotool x11-utils openbox dbus
  nodejs npm
  libreoffice-writer-nogui pandoc python3-docx poppler-utils python3-gi gir1.2-gtk-4.0
)
missing=()
for p in "${packages[@]}"; do
  # nodejs and npm may come from elsewhere than Debian; a working command is enough.
  case "$p" in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Vite needs Node.js 20.19 or newer.
node -e 'const [a,b]=process.versions.node.split(".").map(Number); if (a < 20 || (a === 20 && b < 19)) { console.error("deps: Node.js " + process.versions.node + " is too old; Wendra needs 20.19 or newer"); process.exit(1); }'

stamp=node_modules/.wendra-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "deps: installing npm packages"
  # Browsers come from Debian; never let a package download its own.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
