// The page's own server (scripts/serve-web.sh) on a free port of 127.0.0.1 and
// headless Chromium with software WebGL, for the browser tests and the page's benchmark.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const raiz = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const puppeteer = createRequire(path.join(raiz, 'tools/node/'))('puppeteer-core');

// Port 0: the system picks a free one, which the server prints.
export function sirve(sitio) {
  return new Promise((resolve, reject) => {
    const p = spawn(path.join(raiz, 'scripts/serve-web.sh'), ['0', path.resolve(sitio)],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    p.on('error', reject);
    p.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ proceso: p, base: `http://127.0.0.1:${m[1]}/` });
    });
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
}

export function abreNavegador(mas = []) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', ...mas],
  });
}
