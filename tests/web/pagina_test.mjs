// The web page in headless Chromium against conchwright-cli: the same shell,
// the same bytes, the same messages.
// node tests/web/pagina_test.mjs SITE CLI OUT   (OUT: a folder for files and screenshots)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { abreNavegador, sirve } from './navegador.mjs';

const [sitio, cli, salida] = process.argv.slice(2).map((a) => path.resolve(a));
const raiz = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
fs.rmSync(salida, { recursive: true, force: true });
const descargas = path.join(salida, 'descargas');
fs.mkdirSync(descargas, { recursive: true });

// ----- The server and the browser ------------------------------------------------

const servidor = await sirve(sitio);
const navegador = await abreNavegador();

// Every page records its console errors, uncaught exceptions and failed requests.
const fallos = [];
async function abre(fragmento = '', ancho = 1280, alto = 800) {
  const page = await navegador.newPage();
  page.on('console', (m) => { if (m.type() === 'error') fallos.push('console: ' + m.text()); });
  page.on('pageerror', (e) => fallos.push('page error: ' + e.message));
  page.on('requestfailed', (r) => fallos.push('failed request: ' + r.url()));
  page.on('response', (r) => { if (r.status() >= 400) fallos.push(r.status() + ': ' + r.url()); });
  await page.setViewport({ width: ancho, height: alto });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: descargas });
  await page.goto(servidor.base + fragmento);
  await page.waitForFunction('window.conchaLista === true', { timeout: 30000 });
  return page;
}

// ----- What the page shows -------------------------------------------------------
const posiciones = (page) => page.evaluate(() =>
  Array.from(window.conchaPagina.objeto.geometry.attributes.position.array));
const mensaje = (page) => page.$eval('#mensaje', (e) => e.textContent);
const fragmento = (page) => page.evaluate(() => location.hash);

// Types into a field and leaves it, as a user commits a value.
async function escribe(page, selector, texto) {
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type(texto);
  await page.keyboard.press('Enter');
}

// Picks an example and waits until the fields show its file's values: the
// first six lines as written, and 360 / the angle step as rings per revolution.
async function eligeEjemplo(page, nombre) {
  const lineas = String(fs.readFileSync(path.join(raiz, 'examples', nombre + '.vel'))).trim().split(/\r?\n/);
  const esperados = [...lineas.slice(0, 6), String(360 / Number(lineas[6]))];
  await page.select('#ejemplo', nombre);
  await page.waitForFunction((t) => [...document.querySelectorAll('#valores input[type=text]')]
    .map((e) => e.value).join() === t && document.getElementById('mensaje').textContent === '',
  { timeout: 10000 }, esperados.join());
}

async function descarga(page, selector, nombre) {
  for (const f of fs.readdirSync(descargas)) fs.rmSync(path.join(descargas, f));
  await page.click(selector);
  const ruta = path.join(descargas, nombre);
  for (let k = 0; k < 200 && !fs.existsSync(ruta); ++k) await new Promise((r) => setTimeout(r, 50));
  if (!fs.existsSync(ruta)) throw new Error(`no ${nombre} was downloaded: ${await mensaje(page)}`);
  return fs.readFileSync(ruta);
}

// ----- What the command line writes ----------------------------------------------
function ejecuta(args) {
  try {
    execFileSync(cli, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    return '';
  } catch (e) {
    return String(e.stderr).trim();
  }
}

// Named as the page names its downloads, since a file's name may be in it.
function archivoCli(args, ext) {
  fs.mkdirSync(path.join(salida, 'cli'), { recursive: true });
  const ruta = path.join(salida, 'cli', 'shell.' + ext);
  const error = ejecuta([...args, '-o', ruta]);
  if (error) throw new Error(error);
  return fs.readFileSync(ruta);
}

// The float32 vertices of an OBJ file, whose numbers read back exactly.
function verticesObj(bytes) {
  return String(bytes).split('\n').filter((l) => l.startsWith('v '))
    .flatMap((l) => l.split(' ').slice(1).map((x) => Math.fround(Number(x))));
}

function mismosFloats(a, b) {
  if (a.length !== b.length) return `${a.length / 3} vertices, not ${b.length / 3}`;
  const x = new Uint32Array(Float32Array.from(a).buffer), y = new Uint32Array(Float32Array.from(b).buffer);
  for (let k = 0; k < x.length; ++k)
    if (x[k] !== y[k]) return `coordinate ${k} is ${a[k]}, not ${b[k]}`;
  return '';
}

function afirma(condicion, texto) { if (!condicion) throw new Error(texto); }

// ----- The cases -----------------------------------------------------------------
const pruebas = [];
const prueba = (nombre, cuerpo) => pruebas.push({ nombre, cuerpo });

prueba('the page loads with no console error or failed request', async () => {
  const page = await abre();
  await page.close();
  afirma(fallos.length === 0, fallos.join('\n'));
});

prueba('the start-up shell is the vertices of the command line\'s OBJ', async () => {
  const page = await abre();
  const p = await posiciones(page);
  const obj = verticesObj(archivoCli(['export'], 'obj'));
  afirma(obj.length === 3 * 16 * 19, `the OBJ has ${obj.length / 3} vertices`);
  const diferencia = mismosFloats(p, obj);
  afirma(!diferencia, diferencia);
  await page.close();
});

prueba('the W slider changes the shell and the link, which opens the same shell', async () => {
  const page = await abre();
  const antes = await posiciones(page);
  await page.focus('#r-1');
  for (let k = 0; k < 400; ++k) await page.keyboard.press('ArrowRight');
  const f = await fragmento(page);
  const w = new URLSearchParams(f.slice(1)).get('W');
  afirma(w && Number(w) > 1 && Number(w) < 10, `the fragment ${f} holds no new W`);
  const despues = await posiciones(page);
  afirma(mismosFloats(antes, despues) !== '', 'the shell did not change');
  afirma(await page.$eval('#t-1', (e) => e.value) === w, 'the W field does not show the link\'s W');
  const otra = await abre(f);
  const diferencia = mismosFloats(await posiciones(otra), despues);
  afirma(!diferencia, 'the link gives another shell: ' + diferencia);
  const obj = verticesObj(archivoCli(['export', '-W', w], 'obj'));
  afirma(!mismosFloats(despues, obj), 'the shell is not the command line\'s for W ' + w);
  await page.close();
  await otra.close();
});

// Each download against the command line's export with the same values and options.
const exportaciones = [
  { nombre: 'STL surface, start-up values', formato: 'stl', args: ['export'] },
  { nombre: 'STL solid of the whelk at 60 mm', formato: 'stl', ejemplo: 'whelk', tipo: 1,
    tamano: '60', args: ['export', path.join(raiz, 'examples/whelk.vel'), '--solid', '--size', '60', '--pose', 'upright'] },
  { nombre: 'STL wall 0.15 of a typed shell', formato: 'stl', fragmento: '#W=2.5&T=1.5&revolutions=3&rings=29',
    tipo: 2, grosor: '0.15', args: ['export', '-W', '2.5', '-T', '1.5', '--revolutions', '3', '--rings', '29', '--wall', '0.15', '--pose', 'upright'] },
  { nombre: 'OBJ surface of the nautilus', formato: 'obj', ejemplo: 'nautilus',
    args: ['export', path.join(raiz, 'examples/nautilus.vel')] },
  { nombre: 'PLY solid of the snail', formato: 'ply', ejemplo: 'snail', tipo: 1,
    args: ['export', path.join(raiz, 'examples/snail.vel'), '--solid', '--pose', 'upright'] },
  { nombre: 'PLY surface of the snail', formato: 'ply', ejemplo: 'snail',
    args: ['export', path.join(raiz, 'examples/snail.vel')] },
  { nombre: 'STL surface of the whelk at 60 mm', formato: 'stl', ejemplo: 'whelk', tamano: '60',
    args: ['export', path.join(raiz, 'examples/whelk.vel'), '--size', '60'] },
  { nombre: 'STL surface of a shell in Raup\'s model', formato: 'stl',
    fragmento: '#model=raup&D=0.3&W=2.5&T=3&S=1.5&revolutions=4&rings=24',
    args: ['export', '--model', 'raup', '-D', '0.3', '-W', '2.5', '-T', '3', '-S', '1.5', '--revolutions', '4', '--rings', '24'] },
  { nombre: 'OBJ solid of a shell in Raup\'s model', formato: 'obj', tipo: 1,
    fragmento: '#model=raup&D=0.2&W=20000&T=0.5&S=0.8&revolutions=3&resolution=16&rings=30',
    args: ['export', '--model', 'raup', '-D', '0.2', '-W', '20000', '-T', '0.5', '-S', '0.8', '--revolutions', '3',
      '--resolution', '16', '--rings', '30', '--solid', '--pose', 'upright'] },
  { nombre: '3DS surface of the clam', formato: '3ds', ejemplo: 'clam',
    args: ['export', path.join(raiz, 'examples/clam.vel')] },
  { nombre: 'parameter file of a typed shell', formato: 'vel', boton: '#vel',
    fragmento: '#D=0.25&S=1.3&rings=29&resolution=12.5',
    args: ['save', '-D', '0.25', '-S', '1.3', '--rings', '29', '--resolution', '12.5'] },
];

prueba('every download is byte for byte the command line\'s file', async () => {
  const malos = [];
  for (const c of exportaciones) {
    const page = await abre(c.fragmento || '');
    if (c.ejemplo) await eligeEjemplo(page, c.ejemplo);
    await page.click(`input[name=tipo][value="${c.tipo || 0}"]`);
    if (c.grosor) await escribe(page, '#grosor', c.grosor);
    if (c.tamano) await escribe(page, '#tamano', c.tamano);
    const bytes = await descarga(page, c.boton || `button[data-formato="${c.formato}"]`, 'shell.' + c.formato);
    const esperado = archivoCli(c.args, c.formato);
    fs.writeFileSync(path.join(salida, 'pagina.' + c.formato), bytes);
    if (Buffer.compare(bytes, esperado) !== 0)
      malos.push(`${c.nombre}: ${bytes.length} bytes differ from the command line's ${esperado.length}`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// A refused value: the command line's words, and the shell before it stays.
const rechazos = [
  { nombre: 'W above its range', campo: 1, texto: '20000', args: ['-W', '20000'] },
  { nombre: 'D below its range', campo: 0, texto: '-1', args: ['-D', '-1'] },
  { nombre: 'too few rings per revolution', campo: 6, texto: '3', args: ['--rings', '3'] },
  { nombre: 'more rings than the grids hold', campo: 6, texto: '360', fragmento: '#revolutions=10',
    args: ['--revolutions', '10', '--rings', '360'] },
  { nombre: 'W above Raup\'s range', campo: 1, texto: '2e6', fragmento: '#model=raup', antes: ['--model', 'raup'],
    args: ['-W', '2e6'] },
  { nombre: 'S below Raup\'s range', campo: 3, texto: '0.01', fragmento: '#model=raup', antes: ['--model', 'raup'],
    args: ['-S', '0.01'] },
];

prueba('a refused value shows the command line\'s message and keeps the shell', async () => {
  const malos = [];
  for (const c of rechazos) {
    const page = await abre(c.fragmento || '');
    const antes = await posiciones(page), fragmentoAntes = await fragmento(page);
    await escribe(page, '#t-' + c.campo, c.texto);
    const error = ejecuta(['export', ...(c.antes || []), ...c.args, '-o', path.join(salida, 'nunca.stl')]);
    // "conchwright-cli: -W 20000: 20000 is outside ...": the page names the field, not the option.
    const esperado = error.replace(/^conchwright-cli: /, '').replace(c.args.join(' ') + ': ', '');
    const visto = await mensaje(page);
    if (visto !== esperado) malos.push(`${c.nombre}: "${visto}", not "${esperado}"`);
    if (mismosFloats(await posiciones(page), antes)) malos.push(`${c.nombre}: the shell changed`);
    if (await fragmento(page) !== fragmentoAntes) malos.push(`${c.nombre}: the link changed`);
    const invalido = await page.$eval('#t-' + c.campo, (e) => e.getAttribute('aria-invalid'));
    if (invalido !== 'true') malos.push(`${c.nombre}: the field is not marked invalid`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// The measure panel against the command line's CSV row, with the page's wall
// fraction and size given to measure as --wall and --size.
const medidas = [
  { nombre: 'a typed shell', fragmento: '#W=3&T=1.2&revolutions=3&rings=24',
    args: ['-W', '3', '-T', '1.2', '--revolutions', '3', '--rings', '24', '--wall', '0.1'] },
  { nombre: 'the whelk at 60 mm with a wall of 0.2', ejemplo: 'whelk', grosor: '0.2', tamano: '60',
    args: [path.join(raiz, 'examples/whelk.vel'), '--wall', '0.2', '--size', '60'] },
  { nombre: 'a shell in Raup\'s model', fragmento: '#model=raup&D=0.4&W=8&T=2&S=1.2&revolutions=3&rings=36',
    args: ['--model', 'raup', '-D', '0.4', '-W', '8', '-T', '2', '-S', '1.2', '--revolutions', '3', '--rings', '36', '--wall', '0.1'] },
];

prueba('the measure panel shows the command line\'s CSV row', async () => {
  const malos = [];
  for (const c of medidas) {
    const page = await abre(c.fragmento || '');
    if (c.ejemplo) await eligeEjemplo(page, c.ejemplo);
    if (c.grosor) await escribe(page, '#grosor', c.grosor);
    if (c.tamano) await escribe(page, '#tamano', c.tamano);
    const cli = String(archivoCli(['measure', ...c.args], 'csv')).split('\n');
    await page.waitForFunction((f) => document.getElementById('fila-csv').value === f, { timeout: 5000 }, cli[1])
      .catch(() => {});
    const fila = await page.$eval('#fila-csv', (e) => e.value);
    if (fila !== cli[1]) malos.push(`${c.nombre}: "${fila}", not "${cli[1]}"`);
    const tabla = await page.$$eval('#tabla-medidas tr', (f) => f.map((r) => r.cells[0].textContent.replace(/ /g, '_')));
    if (tabla.join() !== cli[0]) malos.push(`${c.nombre}: the table names ${tabla.join()}`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// The share of the view's pixels that are not its background.
const partesConcha = (page, png) => page.evaluate(async (b64, fondo) => {
  const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
  const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
  c.drawImage(img, 0, 0);
  const d = c.getImageData(0, 0, img.width, img.height).data;
  let n = 0;
  for (let k = 0; k < d.length; k += 4)
    if (Math.abs(d[k] - fondo[0]) + Math.abs(d[k + 1] - fondo[1]) + Math.abs(d[k + 2] - fondo[2]) > 30) ++n;
  return n / (d.length / 4);
}, png, [0x10, 0x14, 0x18]);

const anchos = [
  { nombre: 'phone', ancho: 390, alto: 844 },
  { nombre: 'desktop', ancho: 1280, alto: 800 },
];

prueba('at 390 and 1280 pixels nothing overflows and the view shows the shell', async () => {
  const malos = [];
  for (const c of anchos) {
    const page = await abre('#W=3&T=1.2&revolutions=4&rings=24', c.ancho, c.alto);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const [scroll, vista] = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    if (scroll !== vista) malos.push(`${c.nombre}: scrollWidth ${scroll}, viewport ${vista}`);
    await page.screenshot({ path: path.join(salida, `pagina-${c.ancho}.png`), fullPage: true });
    const lienzo = await page.$('#lienzo');
    const parte = await partesConcha(page, await lienzo.screenshot({ encoding: 'base64' }));
    if (!(parte > 0.05)) malos.push(`${c.nombre}: the shell covers ${parte} of the view`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// ----- Run -----------------------------------------------------------------------
let fallidas = 0;
try {
  for (const p of pruebas) {
    try {
      await p.cuerpo();
      console.log('ok      ' + p.nombre);
    } catch (e) {
      ++fallidas;
      console.log('FAILED  ' + p.nombre + '\n        ' + String(e.message).replace(/\n/g, '\n        '));
    }
  }
  if (fallos.length) {
    ++fallidas;
    console.log('FAILED  errors on the pages:\n        ' + fallos.join('\n        '));
  }
} finally {
  await navegador.close();
  servidor.proceso.kill();
}
console.log(`${fallidas} failed; files and screenshots in ${salida}`);
process.exit(fallidas ? 1 : 0);
