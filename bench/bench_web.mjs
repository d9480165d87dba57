// Speed of the web page in headless Chromium: one regeneration of the largest
// shell (1501 rings of 41 points) in WebAssembly against the native
// RegeneraConcha measured in the same run (goal: at most 3x), and the time
// from a slider's input event to the frame that shows it while dragging, and
// the frames a second while W's slider or the view is dragged on the largest
// shell, which draws a reduced mesh meanwhile (goal: at least 30, in software
// WebGL), beside the page's bare frame rate measured in the same run; and
// Lighthouse's mobile performance score of the served page (goal: 0.9).
// node bench/bench_web.mjs SITE BENCH_MODEL
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { abreNavegador, sirve } from '../tests/web/navegador.mjs';

const [sitio, bench] = process.argv.slice(2).map((a) => path.resolve(a));
const Meta = 3, MetaFotogramas = 30, MetaLighthouse = 0.9;
const raiz = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

const mediana = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentil = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

// The native median, in milliseconds, from the model's own benchmark.
function nativo() {
  const texto = execFileSync(bench, ['--benchmark_filter=^BM_RegeneraConcha/1$',
    '--benchmark_repetitions=11'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
    .replace(/\x1b\[[0-9;]*m/g, '');
  const m = /BM_RegeneraConcha\/1_median\s+([\d.]+) (ns|us|ms)/.exec(texto);
  if (!m) throw new Error('no median in the output of ' + bench);
  return Number(m[1]) * { ns: 1e-6, us: 1e-3, ms: 1 }[m[2]];
}


const servidor = await sirve(sitio);
const navegador = await abreNavegador();
let estado = 0;
try {
  const abre = async (fragmento) => {
    const page = await navegador.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(servidor.base + fragmento);
    await page.waitForFunction('window.conchaLista === true', { timeout: 30000 });
    return page;
  };

  // The benchmark's shell: W 3, T 2, 10 revolutions of 150 rings, 40 segments.
  const page = await abre('#W=3&T=2&revolutions=10&resolution=40&rings=150');
  const antes = nativo();
  const web = await page.evaluate(() => {
    const c = window.conchaPagina.concha;
    const veces = [];
    for (let r = 0; r < 31; ++r) {
      const t0 = performance.now();
      for (let k = 0; k < 20; ++k) c.regenera();
      veces.push((performance.now() - t0) / 20);
    }
    veces.sort((a, b) => a - b);
    return { mediana: veces[15], anillos: c.totalAnillos(), vertices: c.vertices() };
  });
  const despues = nativo();
  const suelo = Math.min(antes, despues);
  const razon = web.mediana / suelo;
  console.log(`RegeneraConcha, ${web.anillos + 1} rings, ${web.vertices} vertices:`);
  console.log(`  WebAssembly ${web.mediana.toFixed(3)} ms, native ${suelo.toFixed(3)} ms ` +
              `(${antes.toFixed(3)}, ${despues.toFixed(3)}): ${razon.toFixed(2)}x, goal ${Meta}x`);
  if (!(razon <= Meta)) estado = 1;
  await page.close();

  // Dragging W's slider on a typical shell and the largest for four seconds.
  const mayor = '#W=3&T=2&revolutions=10&resolution=40&rings=150';
  for (const fragmento of ['#W=3&T=1.2&revolutions=4&rings=24', mayor]) {
    const p = await abre(fragmento);
    const caja = await (await p.$('#r-1')).boundingBox();
    const y = caja.y + caja.height / 2;
    await p.mouse.move(caja.x + 0.1 * caja.width, y);
    await p.mouse.down();
    await p.evaluate(() => { window.conchaTiempos.length = 0; window.conchaFotogramas = 0; });
    const t0 = Date.now();
    let paso = 0;
    while (Date.now() - t0 < 4000) {
      const f = (paso++ % 200) / 200;
      await p.mouse.move(caja.x + (0.1 + 0.5 * (f < 0.5 ? f : 1 - f)) * caja.width, y);
    }
    const segundos = (Date.now() - t0) / 1000;
    await p.mouse.up();
    const [tiempos, fotogramas] = await p.evaluate(() => [window.conchaTiempos.slice(), window.conchaFotogramas]);
    // The page's own pace: a new slider position at every frame, for three seconds.
    const propio = await p.evaluate(() => new Promise((resolve) => {
      const d = document.getElementById('r-1');
      const t0 = performance.now(), f0 = window.conchaFotogramas;
      window.conchaTiempos.length = 0;
      let k = 0;
      const paso = () => {
        if (performance.now() - t0 > 3000) {
          resolve([(window.conchaFotogramas - f0) / ((performance.now() - t0) / 1000), window.conchaTiempos.slice()]);
          return;
        }
        d.value = 0.2 + 0.3 * Math.abs(Math.sin(k++ / 20));
        d.dispatchEvent(new Event('input', { bubbles: true }));
        requestAnimationFrame(paso);
      };
      requestAnimationFrame(paso);
    }));
    console.log(`Dragging W on ${fragmento.slice(1)} (software WebGL):\n` +
      `  mouse: input to frame median ${mediana(tiempos).toFixed(1)} ms, 95% ${percentil(tiempos, 0.95).toFixed(1)} ms, ` +
      `${(fotogramas / segundos).toFixed(1)} frames/s over ${tiempos.length} inputs\n` +
      `  an input every frame: ${propio[0].toFixed(1)} frames/s, input to frame median ` +
      `${mediana(propio[1]).toFixed(1)} ms`);
    if (fragmento === mayor) {
      const ok = propio[0] >= MetaFotogramas && fotogramas / segundos >= MetaFotogramas;
      console.log(`  goal ${MetaFotogramas} frames/s on the largest shell: ${ok ? 'met' : 'MISSED'}`);
      if (!ok) estado = 1;
    }
    await p.close();
  }

  // Turning the largest shell with the mouse for three seconds, and the
  // floor: frames the page's loop gives a second with nothing to draw.
  {
    const p = await abre(mayor);
    const caja = await (await p.$('#lienzo')).boundingBox();
    const [x, y] = [caja.x + caja.width / 2, caja.y + caja.height / 2];
    await p.mouse.move(x, y);
    await p.mouse.down();
    const f0 = await p.evaluate(() => window.conchaFotogramas);
    const t0 = Date.now();
    let paso = 0;
    while (Date.now() - t0 < 3000) await p.mouse.move(x + 200 * Math.sin(paso++ / 30), y);
    const orbita = (await p.evaluate(() => window.conchaFotogramas) - f0) / ((Date.now() - t0) / 1000);
    await p.mouse.up();
    const suelo = await p.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const f = () => (performance.now() - t0 > 2000 ? resolve(n / ((performance.now() - t0) / 1000)) : (++n, requestAnimationFrame(f)));
      requestAnimationFrame(f);
    }));
    const ok = orbita >= MetaFotogramas;
    console.log(`Turning the view of ${mayor.slice(1)} (software WebGL): ${orbita.toFixed(1)} frames/s ` +
      `(floor: ${suelo.toFixed(1)} frames/s with nothing drawn), goal ${MetaFotogramas}: ${ok ? 'met' : 'MISSED'}`);
    if (!ok) estado = 1;
    await p.close();
  }
  // Lighthouse as it scores a phone: simulated slow network and CPU.
  {
    const informe = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'lighthouse-')), 'informe.json');
    execFileSync(path.join(raiz, 'tools/node/node_modules/.bin/lighthouse'), [servidor.base, '--quiet',
      '--only-categories=performance', '--output=json', '--output-path=' + informe,
      '--chrome-flags=--headless=new --no-sandbox --use-gl=swiftshader --enable-unsafe-swiftshader'],
    { env: { ...process.env, CHROME_PATH: '/usr/bin/chromium' }, stdio: 'ignore' });
    const r = JSON.parse(fs.readFileSync(informe, 'utf8'));
    fs.rmSync(path.dirname(informe), { recursive: true, force: true });
    const nota = r.categories.performance.score;
    const cifras = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
      'cumulative-layout-shift', 'speed-index', 'total-byte-weight'].map((k) => `${k} ${r.audits[k].displayValue}`);
    const ok = nota >= MetaLighthouse;
    console.log(`Lighthouse ${r.lighthouseVersion}, mobile (${r.configSettings.throttlingMethod}): performance ` +
      `${nota}, goal ${MetaLighthouse}: ${ok ? 'met' : 'MISSED'}\n  ${cifras.join(', ')}`);
    if (!ok) estado = 1;
  }
} finally {
  await navegador.close();
  servidor.proceso.kill();
}
process.exit(estado);
