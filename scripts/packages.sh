#!/usr/bin/env bash
# install_missing PACKAGE...: installs the Debian packages of the list that
# are not installed yet (nothing when all are). Sourced by the build scripts.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Two scripts that install at once (CI's two builds) take turns.
    $sudo flock /var/lock/qirel-packages.lock sh -c \
      'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"' \
      install "${missing[@]}"
  fi
}
