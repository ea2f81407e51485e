#!/usr/bin/env bash
# Starts a local Firebird 3 server on 127.0.0.1:3050 for the multi-workstation tests, sets the
# SYSDBA password to the one the program's settings use by default (ZENTARO_DB_PASSWORD overrides)
# and gives the program's database user, as which the tests' workstations connect, the tests'
# password (ZENTARO_DBUSER, default ZENTARO; ZENTARO_DBUSER_PASSWORD, default zentaro).
# Passwords go to isql in a file readable by its owner alone, never on a command line.
set -euo pipefail
PASSWORD="${ZENTARO_DB_PASSWORD:-masterkey}"
DBUSER="${ZENTARO_DBUSER:-ZENTARO}"
DBUSER_PASSWORD="${ZENTARO_DBUSER_PASSWORD:-zentaro}"
DATA_DIR="${ZENTARO_SERVER_DATA:-/tmp/zentaro-server-data}"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "${1:-start}" in
  start)
    [ -x /usr/sbin/fbguard ] || { echo "fbserver: firebird3.0-server is not installed" >&2; exit 1; }
    if ! listening; then
      as_root su -s /bin/sh firebird -c '/usr/sbin/fbguard -daemon -forever'
      for _ in $(seq 1 50); do listening && break; sleep 0.2; done
      listening || { echo "fbserver: nothing listens on 3050" >&2; exit 1; }
    fi
    as_root mkdir -p "$DATA_DIR"
    as_root chown firebird:firebird "$DATA_DIR"
    as_root chmod 0777 "$DATA_DIR"
    scratch="127.0.0.1:$DATA_DIR/scratch.fdb"
    tmp="$(mktemp)"
    chmod 0600 "$tmp"
    # The package leaves a random SYSDBA password; move it to the configured one once.
    printf "CONNECT '%s' USER 'SYSDBA' PASSWORD '%s';\n" "$scratch" "$PASSWORD" >"$tmp"
    if ! isql-fb -q -i "$tmp" </dev/null >/dev/null 2>&1; then
      current="$(as_root sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)"
      as_root rm -f "$DATA_DIR/scratch.fdb"
      printf "CREATE DATABASE '%s' USER 'SYSDBA' PASSWORD '%s';\nALTER USER SYSDBA PASSWORD '%s';\nCOMMIT;\n" \
        "$scratch" "$current" "$PASSWORD" >"$tmp"
      isql-fb -q -i "$tmp" </dev/null >/dev/null 2>&1 || {
        echo "fbserver: could not set the SYSDBA password" >&2; rm -f "$tmp"; exit 1; }
    fi
    printf "CONNECT '%s' USER 'SYSDBA' PASSWORD '%s';\nCREATE OR ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" \
      "$scratch" "$PASSWORD" "$DBUSER" "$DBUSER_PASSWORD" >"$tmp"
    isql-fb -q -i "$tmp" </dev/null >/dev/null 2>&1 || {
      echo "fbserver: could not set the program user $DBUSER" >&2; rm -f "$tmp"; exit 1; }
    rm -f "$tmp"
    echo "fbserver: listening on 127.0.0.1:3050, databases in $DATA_DIR"
    ;;
  *) echo "usage: $0 start" >&2; exit 2 ;;
esac
