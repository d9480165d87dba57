#!/bin/sh
# ssh for the tests: each host is a folder of this machine, $CARPETA_HOSTS/HOST,
# where the command runs as ssh would run it there. ssh's own options are
# dropped; GNU parallel and rsync call it as they would call ssh.
while [ $# -gt 0 ]; do
  case "$1" in
    -l|-p|-o|-i|-F|-S|-E|-c|-m|-J) shift 2 ;;
    -*) shift ;;
    *) break ;;
  esac
done
host=$1
shift
[ "$1" = "--" ] && shift
# sshd sets SHELL to the login shell; GNU parallel's remote worker runs the
# command with $SHELL, and a CI runner may have none set.
SHELL=$(getent passwd "$(id -u)" | cut -d: -f7)
export SHELL="${SHELL:-/bin/sh}"
mkdir -p "$CARPETA_HOSTS/$host" && cd "$CARPETA_HOSTS/$host" && exec sh -c "$*"
