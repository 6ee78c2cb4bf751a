#!/usr/bin/env bash
# Starts an unlocked gnome-keyring (secrets component) on the current session bus,
# runs the given command, and stops the keyring afterwards.
set -u
own_runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR="$own_runtime"
fi
keyring_home=$(mktemp -d)
export XDG_DATA_HOME="$keyring_home"

# In the foreground (as a child of this script) so it can be stopped by its id;
# the password on stdin creates and unlocks a fresh login keyring.
printf 'varnel-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring_pid=$!
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; then
    break
  fi
  kill -0 "$keyring_pid" 2>/dev/null || { echo "with-keyring.sh: gnome-keyring-daemon did not start" >&2; break; }
  sleep 0.1
done

"$@"
rc=$?
kill "$keyring_pid" 2>/dev/null
wait "$keyring_pid" 2>/dev/null
rm -rf "$keyring_home"
[ -n "$own_runtime" ] && rm -rf "$own_runtime"
exit $rc
