#!/usr/bin/env bash
# Starts an unlocked gnome-keyring (secrets component) on the current session bus,
# runs the given command, and stops the keyring afterwards.
set -u
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
keyring_home=$(mktemp -d)
export HOME_KEYRING_DIR="$keyring_home"
export XDG_DATA_HOME="$keyring_home"
eval "$(printf 'varnel-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export GNOME_KEYRING_CONTROL
"$@"
rc=$?
[ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
rm -rf "$keyring_home"
exit $rc
