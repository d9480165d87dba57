#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh wrote: scripts/serve-web.sh [PORT [SITE]]
# (default 8000 and build-web/site; port 0 takes a free one), on this machine
# only; open the address it prints. A file goes out as the gzipped copy beside
# it to a browser that takes gzip, so nothing is compressed while serving.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
site=${2:-build-web/site}
if [ ! -f "$site/index.html" ]; then
  echo "serve-web.sh: no page in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
exec python3 -u - "$port" "$site" <<'PY'
import http.server, os, sys

puerto, sitio = int(sys.argv[1]), sys.argv[2]

class Pagina(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8'}

    def __init__(self, *a, **k):
        super().__init__(*a, directory=sitio, **k)

    def send_head(self):
        ruta = self.translate_path(self.path)
        if os.path.isdir(ruta):
            ruta = os.path.join(ruta, 'index.html')
        comprimido = ruta + '.gz'
        acepta = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (acepta and os.path.isfile(ruta) and os.path.isfile(comprimido)):
            return super().send_head()
        f = open(comprimido, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(ruta))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, *a):
        pass

servidor = http.server.ThreadingHTTPServer(('127.0.0.1', puerto), Pagina)
print(f'Serving {sitio} at http://127.0.0.1:{servidor.server_address[1]}/', flush=True)
servidor.serve_forever()
PY
