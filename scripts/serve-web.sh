#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh wrote: scripts/serve-web.sh [PORT]
# (default 8000), on this machine only; open http://127.0.0.1:PORT/.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
site=build-web/site
if [ ! -f "$site/index.html" ]; then
  echo "serve-web.sh: no page in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "Serving $site at http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
