#!/usr/bin/env bash
# abi.sh check BUILD: compares the plug-in of BUILD (the dev build: debug
# information, no sanitizer instrumentation) with the committed baseline
# tests/abi/libvorn_callback_agents.abi; any change, harmless ones included,
# fails until the baseline is updated, except the coming and going of
# standard library template instantiations (std-instantiations.suppr says
# why). The ctest test abi.matches_the_baseline runs it.
# abi.sh record BUILD: records BUILD's plug-in as that baseline
# (`./run abi-baseline`).
# Run from the checkout.
set -euo pipefail
mode="$1" build="$2"
baseline=tests/abi/libvorn_callback_agents.abi
suppressions=tests/abi/std-instantiations.suppr

# write_abi FILE: records the ABI of the plug-in in FILE. Only the types
# declared in the installed headers count, so internal helpers may change
# freely. Source locations and the build's folders are left out, so the
# record does not depend on where the tree was checked out or built. Host
# classes whose virtual functions are defined in libvorn_host appear only as
# declarations: their layout is libvorn_host's, not the plug-in's.
write_abi() {
  local file="$1" headers="$build/abi-headers"
  rm -rf "$headers"
  cmake --install "$build" --prefix "$headers" >/dev/null
  abidw --no-corpus-path --no-show-locs --headers-dir "$headers/include/vorn/callback_agents" \
    "$build/libvorn_callback_agents.so" |
    sed -e "s|path='$PWD/|path='|g" -e "s| comp-dir-path='[^']*'||g" >"$file"
}

case "$mode" in
  record)
    write_abi "$baseline"
    echo "Wrote $baseline"
    ;;
  check)
    current="$build/libvorn_callback_agents.abi"
    write_abi "$current"
    if ! abidiff --harmless --no-show-locs --suppressions "$suppressions" "$baseline" "$current"; then
      echo "The ABI of libvorn_callback_agents differs from $baseline (above)." >&2
      echo "If the change is meant, record it with ./run abi-baseline, commit the" >&2
      echo "new baseline and note the change." >&2
      exit 1
    fi
    echo "abi: libvorn_callback_agents matches $baseline"
    ;;
  *)
    echo "usage: abi.sh {check|record} BUILD" >&2
    exit 2
    ;;
esac
