#!/usr/bin/env bash
# Makes the Debian packages from a built tree (scripts/package.sh BUILD_DIR) and checks them:
# lintian, the AppStream metadata, the desktop entry, and one version everywhere. With CI=true or
# KORVAN_TEST_INSTALL=1 it then installs them with apt, runs the installed programs, checks the
# file types and the manual page, removes them and checks that nothing of them stays.
# usage: packaging/check_packages.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scripts/package.sh "$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
app_id=org.korvanremote.KorvanRemote
gui=0
[ -e "$build/src/ui/korvan-remote" ] && gui=1

expected="korvan-tools_${version}_${arch}.deb"
((gui)) && expected="korvan-remote_${version}_${arch}.deb
$expected"
[ "$(ls dist | sort)" = "$(sort <<<"$expected")" ] || fail "dist/ holds $(ls dist), not $expected"

# One version: the project's, the changelog's, the metadata's release and the manual pages'.
changelog_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "packaging/debian/changelog is at $changelog_version, the project at $version"
grep -q "<release version=\"$version\"" "packaging/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata has no release $version"
for page in packaging/man/*.1; do
  grep -q "^\.TH .* \"Korvan Remote $version\"" "$page" || fail "$page is not of version $version"
done

appstreamcli validate --no-net "packaging/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"
desktop-file-validate "data/share/applications/$app_id.desktop" || fail "desktop-file-validate"
lintian --fail-on error,warning --info dist/*.deb || fail "lintian"

installing=0
[[ ${CI:-} == true || ${KORVAN_TEST_INSTALL:-} == 1 ]] && installing=1
if ((installing == 0)); then
  ((failures == 0)) || exit 1
  echo "packages made and checked (set KORVAN_TEST_INSTALL=1 to install and remove them too)"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
packages=(korvan-tools)
((gui)) && packages+=(korvan-remote)
debs=()
for deb in dist/*.deb; do debs+=("$PWD/$deb"); done
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall --no-install-recommends \
  "${debs[@]}"

expect() {  # what command...: the command prints exactly what
  local want=$1 got
  shift
  got=$("$@" 2>/dev/null) || fail "$* exits with $?"
  [ "$got" = "$want" ] || fail "$* prints '$got', not '$want'"
}
expect "korvan-tool $version" /usr/bin/korvan-tool --version
/usr/bin/korvan-sim --help >/dev/null || fail "korvan-sim --help"
[ "$(man -w korvan-tool)" = /usr/share/man/man1/korvan-tool.1.gz ] || fail "man -w korvan-tool"
[ -f /usr/share/bash-completion/completions/korvan-tool ] || fail "no bash completion"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ((gui)); then
  expect "korvan-remote $version" env QT_QPA_PLATFORM=offscreen /usr/bin/korvan-remote --version
  packaging/installed_help.sh /usr/bin/korvan-remote \
    /usr/share/korvan-remote/korvan-remote-help.html || fail "Help > Hints of the installed editor"
  # The triggers of shared-mime-info and desktop-file-utils registered the types and the entry.
  printf 'XPCR' >"$work/show.xpc"
  if command -v xdg-mime >/dev/null; then
    expect application/x-korvan-set xdg-mime query filetype "$work/show.xpc"
    expect "$app_id.desktop" xdg-mime query default application/x-korvan-set
    expect "$app_id.desktop" xdg-mime query default application/x-korvan-bank
  fi
fi

# Everything the packages put on the machine goes with them.
dpkg -L "${packages[@]}" | sort -u >"$work/files"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y -qq "${packages[@]}"
while read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder stays only while another package or other files use it.
    dpkg -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ] || fail "$path stays"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path stays"
  fi
done <"$work/files"
if ((gui)) && command -v xdg-mime >/dev/null; then
  [ -z "$(xdg-mime query default application/x-korvan-set)" ] ||
    fail "the desktop entry is still registered"
  [ "$(xdg-mime query filetype "$work/show.xpc")" != application/x-korvan-set ] ||
    fail "the file type is still registered"
fi

((failures == 0)) || exit 1
echo "packages made, checked, installed, tried and removed"
