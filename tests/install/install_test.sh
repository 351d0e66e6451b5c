#!/usr/bin/env bash
# Checks the program as a user gets it, away from the build tree.
#   install_test.sh tree BUILD_DIR PACKAGE_VERSION VERSION
#     cmake --install into a fresh prefix: the layout, the desktop files, the manual pages, the
#     version, and a publish of the demo with the program folder read-only.
#   install_test.sh package BUILD_DIR PACKAGE_VERSION VERSION
#     cpack's .deb: its name, dependencies and lintian's verdict, and a publish of the demo from
#     the extracted tree.
set -euo pipefail
mode=$1 build=$2 package_version=$3 version=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every file of a folder with its size, time and mode: any write into the folder changes it.
snapshot() {
  (cd "$1" && find . -printf '%p %s %T@ %m\n' | sort)
}

# Publishes the demo project of the program folder with the command found at $1, with a home
# and a key store of its own, then checks the package with Android's own tools.
publish_demo() {
  local command=$1 program=$2 apk=$work/out/Demo.apk
  mkdir -p "$work/home" "$work/out"
  env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$command" "$program/demo/demo.xml" --out "$apk" \
    --keystore "$work/keys/demo.jks" --storepass 'secret pass' --create-keystore \
    --owner 'Install Test' || fail "publishing the demo with $command"
  apksigner verify "$apk" || fail "apksigner rejects $apk"
  zipalign -c 4 "$apk" || fail "$apk is not aligned"
}

check_version() {
  local shown
  shown=$("$1" --version)
  [[ $shown == "quarmel-publish $version"* ]] || fail "--version says '$shown', not $version"
}

tree() {
  local prefix=$work/prefix program=$work/prefix/lib/quarmel
  cmake --install "$build" --prefix "$prefix" >/dev/null
  [ "$(ls "$prefix")" = "$(printf 'bin\nlib\nshare')" ] || fail "stray folders: $(ls "$prefix")"
  for command in quarmel quarmel-publish; do
    [ "$(readlink -f "$prefix/bin/$command")" = "$program/$command" ] ||
      fail "bin/$command is no link to the program folder"
  done
  diff <(cd "$build/bin" && find . -type f | sort) <(cd "$program" && find . -type f | sort) ||
    fail "the installed program folder differs from the build's"
  for page in quarmel quarmel-publish; do
    [ -s "$prefix/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" \
      2>&1 >/dev/null | (! grep .) || fail "manual page $page has mistakes"
  done
  grep -q 'storepass\\-file' <(zcat "$prefix/share/man/man1/quarmel-publish.1.gz") ||
    fail "the manual page misses the options"
  local id
  id=$(basename "$prefix"/share/applications/*.desktop .desktop)
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "AppStream metainfo"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
  for size in 16 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "$size x $size" ||
      fail "no $size pixel icon"
  done
  check_version "$prefix/bin/quarmel-publish"

  local before
  chmod -R a-w "$program"
  before=$(snapshot "$program")
  publish_demo "$prefix/bin/quarmel-publish" "$program"
  diff <(echo "$before") <(snapshot "$program") || fail "publishing wrote into the program folder"
}

package() {
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
  local deb=$work/package/quarmel_${package_version}_amd64.deb
  [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6widgets6 libzip4 openjdk-17-jre-headless aapt gstreamer1.0-plugins-good; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
  done
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian finds errors"
  dpkg-deb -x "$deb" "$work/root"
  check_version "$work/root/usr/bin/quarmel-publish"
  publish_demo "$work/root/usr/bin/quarmel-publish" "$work/root/usr/lib/quarmel"
}

"$mode"
