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
mkdir -p "$CARPETA_HOSTS/$host" && cd "$CARPETA_HOSTS/$host" && exec sh -c "$*"
