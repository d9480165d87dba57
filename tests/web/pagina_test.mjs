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
// Each case runs on both builds: the served page, and the single file opened
// from the folder as a classroom opens it.
const ediciones = {
  served: { base: servidor.base + 'index.html' },
  'file://': { base: 'file://' + path.join(sitio, 'conchwright.html') },
};
let edicion = ediciones.served;

// Every page records its console errors, uncaught exceptions and failed requests.
const fallos = [];
async function abrePagina(url, ancho = 1280, alto = 800, nav = navegador) {
  const page = await nav.newPage();
  page.on('console', (m) => { if (m.type() === 'error') fallos.push('console: ' + m.text()); });
  page.on('pageerror', (e) => fallos.push('page error: ' + e.message));
  page.on('requestfailed', (r) => fallos.push('failed request: ' + r.url()));
  page.on('response', (r) => { if (r.status() >= 400) fallos.push(r.status() + ': ' + r.url()); });
  await page.setViewport({ width: ancho, height: alto });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: descargas });
  await page.goto(url);
  return page;
}

async function abre(fragmento = '', ancho = 1280, alto = 800, nav = navegador) {
  const page = await abrePagina(edicion.base + fragmento, ancho, alto, nav);
  await page.waitForFunction('window.conchaLista === true', { timeout: 30000 });
  return page;
}

// ----- What the page shows -------------------------------------------------------
// Passed as texts: the browser's answer would drop the sign of a zero.
const posiciones = async (page) => (await page.evaluate(() =>
  Array.from(window.conchaPagina.objeto.geometry.attributes.position.array, (v) => (Object.is(v, -0) ? '-0' : v))))
  .map(Number);
const mensaje = (page, id = 'mensaje') => page.$eval('#' + id, (e) => e.textContent);
const mensajes = (page) => page.evaluate(() =>
  ['mensaje', 'mensaje-medidas', 'mensaje-descarga'].map((id) => document.getElementById(id).textContent));
const invalido = (page, selector) => page.$eval(selector, (e) => e.getAttribute('aria-invalid'));
const fragmento = (page) => page.evaluate(() => location.hash);

// Types into a field and leaves it, as a user commits a value.
async function escribe(page, selector, texto) {
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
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
    .flatMap((l) => l.split(' ').slice(1, 4).map((x) => Math.fround(Number(x))));
}

function mismosFloats(a, b) {
  if (a.length !== b.length) return `${a.length / 3} vertices, not ${b.length / 3}`;
  const x = new Uint32Array(Float32Array.from(a).buffer), y = new Uint32Array(Float32Array.from(b).buffer);
  const texto = (v) => (Object.is(v, -0) ? '-0' : String(v));
  for (let k = 0; k < x.length; ++k)
    if (x[k] !== y[k]) return `coordinate ${k} is ${texto(a[k])}, not ${texto(b[k])}`;
  return '';
}

function afirma(condicion, texto) { if (!condicion) throw new Error(texto); }

// ----- The cases -----------------------------------------------------------------
const pruebas = [];
// solo: the build a case is about, when it is about one.
const prueba = (nombre, cuerpo, solo) => pruebas.push({ nombre, cuerpo, solo });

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
  { nombre: 'glTF surface of the nautilus', formato: 'glb', ejemplo: 'nautilus',
    args: ['export', path.join(raiz, 'examples/nautilus.vel')] },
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
  // The page names the field where the command line names the option.
  { nombre: 'a number with letters after it', campo: 1, texto: '3abc', args: ['-W', '3abc'], opcion: ['-W', 'W'] },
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
    let esperado = error.split('\n')[0].replace(/^conchwright-cli: /, '').replace(c.args.join(' ') + ': ', '');
    if (c.opcion) esperado = esperado.replace(c.opcion[0] + ' ', c.opcion[1] + ' ');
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
    await page.screenshot({ path: path.join(salida, `pagina-${c.ancho}${edicion === ediciones.served ? '' : '-file'}.png`), fullPage: true });
    const lienzo = await page.$('#lienzo');
    const parte = await partesConcha(page, await lienzo.screenshot({ encoding: 'base64' }));
    if (!(parte > 0.05)) malos.push(`${c.nombre}: the shell covers ${parte} of the view`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// ----- The link ------------------------------------------------------------------
// A model the page does not have: refused in the command line's words, the
// model and the shell that were there kept, and the page still takes values.
const modelosMalos = [
  { nombre: 'an unknown model', fragmento: '#model=foo&W=3', modelo: 'foo' },
  { nombre: 'a link cut short', fragmento: '#model=nat', modelo: 'nat' },
  { nombre: 'an unknown model after Raup\'s', antes: '#model=raup&D=0.3&W=2.5&T=3&S=1.5', fragmento: '#model=foo', modelo: 'foo' },
];

prueba('a bad model in the link is refused, keeping the model, and the page stays usable', async () => {
  const malos = [];
  for (const c of modelosMalos) {
    const page = await abre(c.antes || '');
    const antes = await posiciones(page), modeloAntes = await page.$eval('#modelo', (e) => e.value);
    if (c.antes) await page.evaluate((f) => { location.hash = f; }, c.fragmento);
    else {
      await page.close();
      // Opened with the bad link: what was there is the start-up shell.
      Object.assign(c, { pagina: await abre(c.fragmento) });
    }
    const p = c.pagina || page;
    await p.waitForFunction(() => document.getElementById('mensaje').textContent !== '', { timeout: 5000 }).catch(() => {});
    // The command line's words, the growing tube among the models the page offers.
    const error = ejecuta(['export', '--model', c.modelo, '-o', path.join(salida, 'nunca.stl')]).split('\n')[0];
    const esperado = error.replace(/^conchwright-cli: --model/, 'the model');
    const visto = await mensaje(p);
    if (visto !== esperado) malos.push(`${c.nombre}: "${visto}", not "${esperado}"`);
    const modelo = await p.$eval('#modelo', (e) => e.value);
    if (modelo !== modeloAntes) malos.push(`${c.nombre}: the model list shows '${modelo}', not '${modeloAntes}'`);
    if (mismosFloats(await posiciones(p), antes)) malos.push(`${c.nombre}: the shell changed`);
    const marcados = await p.$$eval('[aria-invalid=true]', (v) => v.map((e) => e.id));
    if (marcados.length) malos.push(`${c.nombre}: ${marcados} marked invalid`);
    await escribe(p, '#t-1', '3');
    const [m] = await mensajes(p);
    if (m) malos.push(`${c.nombre}: W 3 typed afterwards is refused: "${m}"`);
    const args = modeloAntes === 'raup' ? ['--model', 'raup', '-D', '0.3', '-T', '3', '-S', '1.5'] : [];
    const obj = verticesObj(archivoCli(['export', ...args, '-W', '3'], 'obj'));
    if (mismosFloats(await posiciones(p), obj)) malos.push(`${c.nombre}: W 3 does not give the command line's shell`);
    await p.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// A value the link brings that the page refuses: shown and marked as a typed one.
const enlacesMalos = [
  { nombre: 'letters after a number', fragmento: '#W=3abc', campo: 1, texto: '3abc' },
  { nombre: 'D below its range', fragmento: '#D=-1&W=3', campo: 0, texto: '-1' },
  { nombre: 'too few rings', fragmento: '#rings=3', campo: 6, texto: '3' },
];

prueba('a bad value in the link shows its message and marks its field aria-invalid', async () => {
  const malos = [];
  for (const c of enlacesMalos) {
    const page = await abre(c.fragmento);
    if (!await mensaje(page)) malos.push(`${c.nombre}: no message`);
    const valor = await page.$eval('#t-' + c.campo, (e) => e.value);
    if (valor !== c.texto) malos.push(`${c.nombre}: the field shows '${valor}'`);
    if (await invalido(page, '#t-' + c.campo) !== 'true') malos.push(`${c.nombre}: the field is not marked aria-invalid`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

prueba('a + in a typed value is encoded in the link, which opens the same value', async () => {
  const page = await abre();
  await escribe(page, '#t-1', '1.5e+1');
  const f = await fragmento(page);
  afirma(f.includes('W=1.5e%2B1'), `the link is ${f}`);
  const otra = await abre(f);
  const [valor, m] = [await otra.$eval('#t-1', (e) => e.value), await mensaje(otra)];
  afirma(valor === '1.5e+1' && m === '', `the link opens W '${valor}' with "${m}"`);
  const diferencia = mismosFloats(await posiciones(otra), verticesObj(archivoCli(['export', '-W', '1.5e+1'], 'obj')));
  afirma(!diferencia, 'the link\'s shell is not the command line\'s W 1.5e+1: ' + diferencia);
  await page.close();
  await otra.close();
});

// ----- The three message lines -------------------------------------------------------
// The wall fraction and the size as measure and export take them: the page
// names the field where the command line names --wall and --size.
const opciones = [
  { nombre: 'a size too small', campo: 'tamano', texto: '0.001', args: ['--size', '0.001'] },
  { nombre: 'a size too large', campo: 'tamano', texto: '1e9', args: ['--size', '1e9'] },
  { nombre: 'a size that is no number', campo: 'tamano', texto: '5mm', args: ['--size', '5mm'] },
  { nombre: 'a wall fraction of 1.5', campo: 'grosor', texto: '1.5', args: ['--wall', '1.5'] },
  { nombre: 'a wall fraction of 0', campo: 'grosor', texto: '0', args: ['--wall', '0'] },
];
const nombreCampo = { '--size': 'Size', '--wall': 'Wall fraction' };
const buena = { tamano: '', grosor: '0.1' };

prueba('a bad wall or size: the measures and downloads refuse it apart, and each message clears when mended', async () => {
  const malos = [];
  const fila = String(archivoCli(['measure'], 'csv')).split('\n')[1].split(',');
  const columnaPared = String(archivoCli(['measure'], 'csv')).split('\n')[0].split(',').indexOf('wall_volume');
  for (const c of opciones) {
    const page = await abre();
    const w = await page.$eval('#t-1', (e) => e.value);
    await escribe(page, '#' + c.campo, c.texto);
    const error = ejecuta(['measure', ...c.args]).split('\n')[0];
    const esperado = error.replace(/^conchwright-cli: (--\w+)/, (_, o) => nombreCampo[o]);
    await page.waitForFunction(() => document.getElementById('mensaje-medidas').textContent !== '', { timeout: 3000 }).catch(() => {});
    let [valores, medidas, descarga] = await mensajes(page);
    if (medidas !== esperado) malos.push(`${c.nombre}: the measures say "${medidas}", not "${esperado}"`);
    if (valores || descarga) malos.push(`${c.nombre}: other lines say "${valores}", "${descarga}"`);
    const celdas = (await page.$eval('#fila-csv', (e) => e.value)).split(',');
    // A bad size empties every measure, a bad wall only the wall's.
    const esperadas = c.campo === 'tamano' ? [''] : fila.map((v, k) => (k === columnaPared ? '' : v));
    if (celdas.join() !== esperadas.join()) malos.push(`${c.nombre}: the row is "${celdas}"`);
    if (await invalido(page, '#' + c.campo) !== 'true') malos.push(`${c.nombre}: the field is not marked aria-invalid`);
    await page.click('button[data-formato="stl"]');
    [valores, medidas, descarga] = await mensajes(page);
    const exporta = ejecuta(['export', ...c.args, '-o', path.join(salida, 'nunca.stl')]).split('\n')[0]
      .replace(/^conchwright-cli: (--\w+)/, (_, o) => nombreCampo[o]);
    if (descarga !== exporta) malos.push(`${c.nombre}: the download says "${descarga}", not "${exporta}"`);
    if (valores) malos.push(`${c.nombre}: the parameters' line says "${valores}"`);
    // A bad value elsewhere does not touch these two lines, nor clear them.
    await escribe(page, '#t-1', '20000');
    [valores, medidas, descarga] = await mensajes(page);
    if (!valores || medidas !== esperado || descarga !== exporta)
      malos.push(`${c.nombre}: after a bad W the lines are "${valores}", "${medidas}", "${descarga}"`);
    await escribe(page, '#t-1', w);
    await escribe(page, '#' + c.campo, buena[c.campo]);
    await page.waitForFunction((f) => document.getElementById('fila-csv').value === f, { timeout: 3000 }, fila.join())
      .catch(() => {});
    [valores, medidas, descarga] = await mensajes(page);
    if (valores || medidas || descarga) malos.push(`${c.nombre}: once mended the lines still say "${valores}", "${medidas}", "${descarga}"`);
    if (await page.$eval('#fila-csv', (e) => e.value) !== fila.join()) malos.push(`${c.nombre}: once mended the row is "${await page.$eval('#fila-csv', (e) => e.value)}", not the command line's "${fila}"`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

prueba('a refused .vel download leaves the parameters\' line alone and clears with the native model', async () => {
  const page = await abre('#model=raup&D=0.3&W=2.5&T=3&S=1.5');
  await page.click('#vel');
  let [valores, medidas, descarga] = await mensajes(page);
  afirma(descarga.startsWith('A .vel file holds only') && !valores && !medidas, `the lines say "${valores}", "${medidas}", "${descarga}"`);
  await page.select('#modelo', 'native');
  [valores, medidas, descarga] = await mensajes(page);
  afirma(!valores && !descarga, `with the native model the lines say "${valores}", "${descarga}"`);
  await page.close();
});

// ----- Described shells ----------------------------------------------------------
const ejemplosConch = fs.readdirSync(path.join(raiz, 'examples')).filter((f) => f.endsWith('.conch')).sort();

// Waits until the page has taken a change: the link moved on, or a message came.
async function esperaCambio(page, hace) {
  const antes = await fragmento(page);
  await hace();
  await page.waitForFunction((f) => location.hash !== f || document.getElementById('mensaje').textContent !== '',
    { timeout: 20000 }, antes);
}

async function abreArchivo(page, ruta) {
  await esperaCambio(page, async () => (await page.$('#abre')).uploadFile(ruta));
}

// The measure row once it is there (it follows the shell by a moment).
async function filaMedidas(page, esperada) {
  await page.waitForFunction((f) => document.getElementById('fila-csv').value === f, { timeout: 20000 }, esperada)
    .catch(() => {});
  return page.$eval('#fila-csv', (e) => e.value);
}

// One described shell in the page against the command line's: the view's
// vertices and a download against its export, the .conch against its save,
// the panel against its measure, and the link against a page opened from it.
// extra: the download's own export options; medida: the measure's.
async function comparaConLinea(page, nombre, args, formato = 'obj', extra = [], medida = []) {
  const malos = [];
  const cli = (orden, ext, mas = []) => archivoCli([orden, ...args, ...mas], ext);
  const visto = await posiciones(page);
  const obj = verticesObj(cli('export', 'obj'));
  const diferencia = mismosFloats(visto, obj);
  if (diferencia) malos.push(`${nombre}: the view is not the command line's OBJ: ${diferencia}`);
  const bytes = await descarga(page, `button[data-formato="${formato}"]`, 'shell.' + formato);
  const esperado = cli('export', formato, extra);
  if (Buffer.compare(bytes, esperado) !== 0)
    malos.push(`${nombre}: the ${formato} download's ${bytes.length} bytes differ from the command line's ${esperado.length}`);
  const conch = await descarga(page, '#conch', 'shell.conch');
  if (Buffer.compare(conch, cli('save', 'conch')) !== 0)
    malos.push(`${nombre}: the .conch download is not the command line's save:\n${conch}`);
  const medidas = String(cli('measure', 'csv', medida)).split('\n')[1];
  const fila = await filaMedidas(page, medidas);
  if (fila !== medidas) malos.push(`${nombre}: the measures are "${fila}", not "${medidas}"`);
  const f = await fragmento(page);
  const otra = await abre(f);
  const enlace = mismosFloats(await posiciones(otra), obj);
  if (enlace) malos.push(`${nombre}: the link ${f.slice(0, 60)}... opens another shell: ${enlace}`);
  await otra.close();
  return malos;
}

prueba('each example .conch opened from a file is the command line\'s shell, download, save, measures and link', async () => {
  const malos = [];
  for (const n of ejemplosConch) {
    const page = await abre();
    const ruta = path.join(raiz, 'examples', n);
    await abreArchivo(page, ruta);
    const m = await mensaje(page);
    if (m) { malos.push(`${n}: "${m}"`); await page.close(); continue; }
    malos.push(...await comparaConLinea(page, n, [ruta]));
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// A pattern preset with its two diffusion constants changed, as a file the
// test writes from the command line's own save of the preset.
function patronConDifusion(nombre, a, b) {
  const texto = String(archivoCli(['save', '--pattern', nombre], 'conch'));
  const d = JSON.parse(texto);
  afirma(d.pattern, `the command line's save of --pattern ${nombre} holds no pattern`);
  const cambiado = texto.replace(/"diffusion_a": [^,]+,/, `"diffusion_a": ${a},`)
    .replace(/"diffusion_b": [^,]+,/, `"diffusion_b": ${b},`);
  const ruta = path.join(salida, `patron-${nombre}.conch`);
  fs.writeFileSync(ruta, cambiado);
  afirma(JSON.parse(cambiado).pattern.diffusion_a === a, 'the test could not set the diffusion');
  return ruta;
}

// Each shell built with the page's own controls: [selector, value] pairs,
// a select chosen or a field typed, against the command line's options.
const descritas = [
  { nombre: 'a dextral ribbed and corded shell', formato: 'stl',
    pasos: [['#mano', 'right'], ['#t-ribs', '12'], ['#t-ribs-height', '0.08'], ['#t-cords', '8'], ['#t-cords-height', '0.04']],
    args: ['--hand', 'right', '--ribs', '12,0.08', '--cords', '8,0.04'] },
  { nombre: 'a dextral ribbed solid at 60 mm', formato: 'stl', tipo: 1, tamano: '60',
    pasos: [['#t-1', '2.5'], ['#t-4', '3'], ['#mano', 'right'], ['#t-ribs', '20']],
    args: ['-W', '2.5', '--revolutions', '3', '--hand', 'right', '--ribs', '20'],
    extra: ['--solid', '--size', '60', '--pose', 'upright'], medida: ['--size', '60'] },
  { nombre: 'the dextral whelk\'s section, then the ellipse', formato: 'ply',
    pasos: [['#ejemplo', 'dextral-whelk'], ['#seccion', 'ellipse']],
    args: ['-D', '0', '-W', '3', '-T', '3', '-S', '1', '--revolutions', '6', '--resolution', '40', '--rings', '60', '--hand', 'right'] },
  { nombre: 'the dextral whelk\'s section, the ellipse and the section again', formato: 'obj',
    pasos: [['#ejemplo', 'dextral-whelk'], ['#seccion', 'ellipse'], ['#seccion', 'cargada']],
    args: [path.join(raiz, 'examples/dextral-whelk.conch')] },
  { nombre: 'a growing tube from its fields', formato: 'stl',
    pasos: [['#modelo', 'tube'], ['#t-E', '0.05'], ['#t-C', '0.2'], ['#t-T', '0.1'], ['#t-length', '25']],
    args: ['--model', 'tube', '-E', '0.05', '-C', '0.2', '-T', '0.1', '--length', '25', '--rings', '6', '--resolution', '24'] },
  { nombre: 'a growing tube with a profile of C', formato: 'obj',
    pasos: [['#modelo', 'tube'], ['#perfil-valor', 'C', false], ['#perfil', '0:0,8:0.9,30:0.9'], ['#t-rings', '0']],
    args: ['--model', 'tube', '-E', '0.06', '--length', '30', '--resolution', '24', '--profile', 'C', '0:0,8:0.9,30:0.9'] },
  { nombre: 'the dots pattern', formato: 'ply', pasos: [['#patron', 'dots']], args: ['--pattern', 'dots'] },
  { nombre: 'the branching pattern on a dextral shell, as glTF with its vertex colours', formato: 'glb',
    pasos: [['#t-1', '3'], ['#t-4', '4'], ['#mano', 'right'], ['#patron', 'branching']],
    args: ['-W', '3', '--revolutions', '4', '--hand', 'right', '--pattern', 'branching'] },
  { nombre: 'the stripes pattern with other diffusion constants', formato: 'ply',
    pasos: [['#patron', 'stripes'], ['#t-diffusion-a', '0.1'], ['#t-diffusion-b', '0.3']],
    args: () => [patronConDifusion('stripes', 0.1, 0.3)] },
];

// A select chosen or a field typed; cambia false: a choice that leaves the shell as it is.
async function sigue(page, [selector, valor, cambia = true]) {
  const select = await page.$eval(selector, (e) => e.tagName === 'SELECT');
  const hace = () => (select ? page.select(selector, valor) : escribe(page, selector, valor));
  await (cambia ? esperaCambio(page, hace) : hace());
  const m = await mensaje(page);
  if (m) throw new Error(`${selector} ${valor}: "${m}"`);
}

prueba('the page\'s hand, section, ornament, tube and pattern controls give the command line\'s shell', async () => {
  const malos = [];
  for (const c of descritas) {
    const page = await abre();
    try {
      for (const p of c.pasos) await sigue(page, p);
      await page.click(`input[name=tipo][value="${c.tipo || 0}"]`);
      if (c.tamano) await escribe(page, '#tamano', c.tamano);
      const args = typeof c.args === 'function' ? c.args() : c.args;
      malos.push(...await comparaConLinea(page, c.nombre, args, c.formato, c.extra, c.medida));
    } catch (e) {
      malos.push(`${c.nombre}: ${e.message}`);
    }
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// The vertex colours of a binary PLY, as bytes, in vertex order.
function coloresPly(bytes) {
  const fin = bytes.indexOf('end_header\n') + 'end_header\n'.length;
  const cabecera = String(bytes.subarray(0, fin)).split('\n');
  const vertices = Number(/element vertex (\d+)/.exec(cabecera.join('\n'))[1]);
  const propiedades = [];
  for (const l of cabecera.slice(cabecera.findIndex((x) => x.startsWith('element vertex')) + 1)) {
    if (!l.startsWith('property')) break;
    const [, tipo, nombre] = l.split(' ');
    propiedades.push({ nombre, largo: tipo === 'float' ? 4 : 1 });
  }
  const paso = propiedades.reduce((s, p) => s + p.largo, 0);
  const colores = [];
  for (let v = 0; v < vertices; ++v) {
    let o = fin + v * paso;
    for (const p of propiedades) {
      if (['red', 'green', 'blue'].includes(p.nombre)) colores.push(bytes[o]);
      o += p.largo;
    }
  }
  return colores;
}

prueba('a pattern\'s colours are on the shell in the view, as the command line\'s PLY colours its vertices', async () => {
  const page = await abre('#W=3&T=1.2&revolutions=4&resolution=40&rings=90');
  const lienzo = await page.$('#lienzo');
  const liso = await lienzo.screenshot({ encoding: 'base64' });
  await sigue(page, ['#patron', 'stripes']);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await lienzo.screenshot({ path: path.join(salida, `patron${edicion === ediciones.served ? '' : '-file'}.png`) });
  const pintado = await lienzo.screenshot({ encoding: 'base64' });
  // The view's colours back in sRGB bytes, as three.js converts them.
  const vistos = await page.evaluate(() => {
    const { objeto } = window.conchaPagina;
    const c = objeto.geometry.attributes.color;
    if (!c || !objeto.material.vertexColors) return null;
    return Array.from(c.array, (x) => Math.round(255 * (x <= 0.0031308 ? 12.92 * x : 1.055 * x ** (1 / 2.4) - 0.055)));
  });
  afirma(vistos, 'the view has no vertex colours');
  const ply = coloresPly(archivoCli(['export', '-W', '3', '-T', '1.2', '--revolutions', '4', '--resolution', '40',
    '--rings', '90', '--pattern', 'stripes'], 'ply'));
  afirma(vistos.length === ply.length, `the view colours ${vistos.length / 3} vertices, the PLY ${ply.length / 3}`);
  const distinto = vistos.findIndex((x, k) => x !== ply[k]);
  afirma(distinto < 0, `colour ${distinto} is ${vistos[distinto]} in the view, ${ply[distinto]} in the PLY`);
  // Dark pigment shows where the plain shell had none: the pixels well below
  // the ground's brightness that are as red-brown as the pigment.
  const pigmento = (png) => page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    let n = 0;
    for (let k = 0; k < d.length; k += 4) if (d[k] > 40 && d[k] > 1.6 * d[k + 2] && d[k] < 160) ++n;
    return n / (d.length / 4);
  }, png);
  const [antes, despues] = [await pigmento(liso), await pigmento(pintado)];
  afirma(despues > 0.005 && despues > 5 * antes, `pigment covers ${despues} of the view, ${antes} before the pattern`);
  await page.close();
});

// A refusal keeps the shell: a file's words and a typed tube value's are the
// command line's, naming the key where it names the file or the option.
const rechazosDescritos = [
  { nombre: 'a .conch with W out of range', archivo: ['malo.conch', '{"conchwright": 1, "W": 20000}\n'] },
  { nombre: 'a .conch with an unknown key', archivo: ['clave.conch', '{"conchwright": 1, "ribs": 3}\n'] },
  { nombre: 'a tube\'s E out of range', pasos: [['#modelo', 'tube']], campo: '#t-E', texto: '200',
    args: ['--model', 'tube', '-E', '200'], opcion: ['-E 200: ', 'E: '] },
  { nombre: 'a profile whose l does not increase', pasos: [['#modelo', 'tube'], ['#perfil-valor', 'C', false]], campo: '#perfil',
    texto: '0:1,0:2', args: ['--model', 'tube', '--profile', 'C', '0:1,0:2'], opcion: ['--profile C 0:1,0:2: ', 'C: '] },
];

prueba('a refused .conch or described value shows the command line\'s message and keeps the shell', async () => {
  const malos = [];
  for (const c of rechazosDescritos) {
    const page = await abre();
    for (const p of c.pasos || []) await sigue(page, p);
    const antes = await posiciones(page), fragmentoAntes = await fragmento(page);
    let esperado;
    if (c.archivo) {
      const ruta = path.join(salida, c.archivo[0]);
      fs.writeFileSync(ruta, c.archivo[1]);
      await (await page.$('#abre')).uploadFile(ruta);
      await page.waitForFunction(() => document.getElementById('mensaje').textContent !== '', { timeout: 5000 }).catch(() => {});
      esperado = ejecuta(['export', ruta, '-o', path.join(salida, 'nunca.stl')]).split('\n')[0]
        .replace(/^conchwright-cli: /, '').replace(path.dirname(ruta) + '/', '');
    } else {
      await escribe(page, c.campo, c.texto);
      esperado = ejecuta(['export', ...c.args, '-o', path.join(salida, 'nunca.stl')]).split('\n')[0]
        .replace(/^conchwright-cli: /, '').replace(c.opcion[0], c.opcion[1]);
      if (await invalido(page, c.campo) !== 'true') malos.push(`${c.nombre}: the field is not marked invalid`);
    }
    const visto = await mensaje(page);
    if (visto !== esperado) malos.push(`${c.nombre}: "${visto}", not "${esperado}"`);
    if (mismosFloats(await posiciones(page), antes)) malos.push(`${c.nombre}: the shell changed`);
    if (await fragmento(page) !== fragmentoAntes) malos.push(`${c.nombre}: the link changed`);
    await page.close();
  }
  afirma(malos.length === 0, malos.join('\n'));
});

// ----- Named views -------------------------------------------------------------------
// The whelk: its apex up, the aperture's centre off the axis. The camera's
// direction from the shell's centre against the apex and the last ring's centre,
// both from the mesh itself.
prueba('the view buttons are the command line\'s named views and turn the shell as named', async () => {
  const page = await abre();
  await eligeEjemplo(page, 'whelk');
  const botones = await page.$$eval('#vistas button', (b) => b.map((e) => [e.dataset.vista, e.textContent]));
  const nombres = ['apertural', 'abapertural', 'apical', 'umbilical', 'lateral'];
  afirma(botones.map((b) => b[0]).join() === nombres.join(), `the buttons are ${botones}`);
  afirma(botones.every(([v, t]) => t.toLowerCase() === v), `the buttons say ${botones.map((b) => b[1])}`);
  for (const v of nombres) afirma(!ejecuta(['render', '--view', v, '-o', path.join(salida, 'vista.png')]), `the command line has no view ${v}`);
  const direcciones = {};
  for (const v of nombres) {
    await page.click(`#vistas button[data-vista="${v}"]`);
    direcciones[v] = await page.evaluate(() => {
      const { camara, objeto, concha } = window.conchaPagina;
      const p = objeto.geometry.attributes.position.array, c = objeto.geometry.boundingSphere.center;
      const R = Math.floor(concha.totalAnillos()), P = p.length / 3 / (R + 1);
      const centro = (i) => {
        const s = [0, 0, 0];
        for (let j = 0; j < P - 1; ++j) for (let k = 0; k < 3; ++k) s[k] += p[3 * (i * P + j) + k] / (P - 1);
        return s;
      };
      const d = [camara.position.x - c.x, camara.position.y - c.y, camara.position.z - c.z];
      const l = Math.hypot(...d);
      const boca = centro(R), apice = centro(0), antes = centro(R - 1);
      // The last ring's plane normal by Newell's method over its points.
      const n = [0, 0, 0];
      for (let j = 0; j < P - 1; ++j) {
        const a = 3 * (R * P + j), b = 3 * (R * P + (j + 1) % (P - 1));
        n[0] += (p[a + 1] - p[b + 1]) * (p[a + 2] + p[b + 2]);
        n[1] += (p[a + 2] - p[b + 2]) * (p[a] + p[b]);
        n[2] += (p[a] - p[b]) * (p[a + 1] + p[b + 1]);
      }
      camara.updateMatrixWorld();
      const v = camara.position.clone().set(...boca).project(camara);
      return { d: d.map((x) => x / l), boca, apice, antes, normal: n, bocaEnPantalla: v.y };
    });
  }
  const { boca, apice } = direcciones.apertural;
  afirma(apice[1] > boca[1], 'the whelk\'s apex is not up');
  // From the axis (through the apex) out to the aperture, across the axis.
  const fuera = [boca[0] - apice[0], 0, boca[2] - apice[2]];
  const lf = Math.hypot(...fuera);
  const haciaBoca = (d) => (d[0] * fuera[0] + d[2] * fuera[2]) / lf;
  const { apical, umbilical, apertural, abapertural, lateral } = direcciones;
  const malos = [];
  if (!(apical.d[1] > 0.99)) malos.push(`apical looks from ${apical.d}, not down the axis from the apex`);
  if (!(umbilical.d[1] < -0.99)) malos.push(`umbilical looks from ${umbilical.d}, not up the axis`);
  if (!(apical.bocaEnPantalla < 0 && umbilical.bocaEnPantalla < 0)) malos.push('along the axis the last ring is not at the bottom');
  for (const [n, x] of Object.entries({ apertural, abapertural, lateral }))
    if (!(Math.abs(x.d[1]) < 0.01)) malos.push(`${n} is not level: ${x.d}`);
  // Apertural looks straight into the aperture: along its plane's normal laid
  // level (the axis stays upright), from the side the shell grows towards.
  const { normal, antes } = direcciones.apertural;
  const nivel = [normal[0], 0, normal[2]], ln = Math.hypot(...nivel);
  const crece = [boca[0] - antes[0], boca[1] - antes[1], boca[2] - antes[2]];
  const deFrente = Math.abs(apertural.d[0] * nivel[0] + apertural.d[2] * nivel[2]) / ln;
  if (!(deFrente > 0.99)) malos.push(`apertural is not face-on to the aperture: ${deFrente}`);
  if (!(apertural.d.reduce((s, x, k) => s + x * crece[k], 0) > 0)) malos.push('apertural does not look into the aperture');
  if (!(haciaBoca(lateral.d) > 0.99)) malos.push('lateral does not show the last ring nearest');
  const opuesta = apertural.d.reduce((s, x, k) => s + x * abapertural.d[k], 0);
  if (!(opuesta < -0.99)) malos.push(`abapertural is not the other side of apertural: ${opuesta}`);
  afirma(malos.length === 0, malos.join('\n'));
  await page.close();
});

// ----- Speed ---------------------------------------------------------------------
// The benchmark's largest shell: its vertices are a subset of the command line's
// OBJ, and the full mesh is back once the slider or the view stops.
prueba('a moving slider or view draws a reduced mesh, and the full one when it stops', async () => {
  const fragmentoGrande = '#W=3&T=2&revolutions=10&resolution=40&rings=150';
  const page = await abre(fragmentoGrande);
  const estado = () => page.evaluate(() => {
    const { objeto, reducido } = window.conchaPagina;
    return { completo: objeto.visible, reducido: reducido.visible,
      triangulos: reducido.geometry.index ? reducido.geometry.index.count / 3 : 0,
      todos: objeto.geometry.index.count / 3, posiciones: Array.from(reducido.geometry.attributes.position?.array || []) };
  });
  const malos = [];
  const caja = await (await page.$('#r-1')).boundingBox();
  const y = caja.y + caja.height / 2;
  await page.mouse.move(caja.x + 0.3 * caja.width, y);
  await page.mouse.down();
  for (let k = 1; k <= 5; ++k) await page.mouse.move(caja.x + (0.3 + 0.02 * k) * caja.width, y);
  let e = await estado();
  if (!(e.reducido && !e.completo && e.triangulos > 0 && e.triangulos <= 8000 && e.triangulos < e.todos / 10))
    malos.push(`while W moves: full ${e.completo}, reduced ${e.reducido} with ${e.triangulos} of ${e.todos} triangles`);
  const w = await page.$eval('#t-1', (x) => x.value);
  const obj = verticesObj(archivoCli(['export', ...fragmentoGrande.slice(1).split('&').flatMap((kv) => {
    const [k, v] = kv.split('=');
    return [k.length === 1 ? '-' + k : '--' + k, k === 'W' ? w : v];
  })], 'obj'));
  const llaves = new Set();
  for (let k = 0; k < obj.length; k += 3) llaves.add(obj.slice(k, k + 3).join());
  const fuera = [];
  for (let k = 0; k < e.posiciones.length; k += 3) {
    const v = e.posiciones.slice(k, k + 3).map(Math.fround).join();
    if (!llaves.has(v)) fuera.push(v);
  }
  if (fuera.length) malos.push(`${fuera.length} vertices of the reduced mesh are not the command line's, as ${fuera[0]}`);
  await page.mouse.up();
  e = await estado();
  if (!(e.completo && !e.reducido)) malos.push(`once W stops: full ${e.completo}, reduced ${e.reducido}`);
  const diferencia = mismosFloats(await posiciones(page), obj);
  if (diferencia) malos.push('once W stops the mesh is not the command line\'s: ' + diferencia);
  // The orbit drag.
  const lienzo = await (await page.$('#lienzo')).boundingBox();
  await page.mouse.move(lienzo.x + lienzo.width / 2, lienzo.y + lienzo.height / 2);
  await page.mouse.down();
  for (let k = 1; k <= 5; ++k) await page.mouse.move(lienzo.x + lienzo.width / 2 + 10 * k, lienzo.y + lienzo.height / 2);
  e = await estado();
  if (!(e.reducido && !e.completo)) malos.push(`while the view turns: full ${e.completo}, reduced ${e.reducido}`);
  await page.mouse.up();
  e = await estado();
  if (!(e.completo && !e.reducido)) malos.push(`once the view stops: full ${e.completo}, reduced ${e.reducido}`);
  await page.close();
  afirma(malos.length === 0, malos.join('\n'));
});

// ----- Colours, layout and transfer ------------------------------------------------------
// WCAG's contrast of the "Open" link against what lies behind it.
const contraste = (page, selector) => page.$eval(selector, (e) => {
  const rgb = (t) => t.match(/[\d.]+/g).map(Number);
  const lum = ([r, g, b]) => [r, g, b].map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  }).reduce((a, c, k) => a + c * [0.2126, 0.7152, 0.0722][k], 0);
  let fondo = null;
  for (let n = e; n && !fondo; n = n.parentElement) {
    const c = rgb(getComputedStyle(n).backgroundColor);
    if (c.length < 4 || c[3] > 0) fondo = c;
  }
  const [a, b] = [lum(rgb(getComputedStyle(e).color)), lum(fondo || [255, 255, 255])];
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
});

prueba('the "Open" link has a contrast of at least 4.5, also in the projector view', async () => {
  const page = await abre();
  const normal = await contraste(page, '#enlace');
  await page.click('#proyector');
  const proyector = await contraste(page, '#enlace');
  afirma(normal >= 4.5 && proyector >= 4.5, `contrast ${normal.toFixed(2)}, ${proyector.toFixed(2)} in the projector view`);
  await page.close();
});

// The page on a phone, with the WebAssembly slow to come: nothing may move
// once painted (the layout shifts that Chromium counts, as Lighthouse sums them).
prueba('the page does not shift as its module arrives', async () => {
  const page = await navegador.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, deviceScaleFactor: 2 });
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().endsWith('.wasm') || r.url().endsWith('pagina.js')) setTimeout(() => r.continue(), 1500);
    else r.continue();
  });
  await page.goto(edicion.base);
  await page.waitForFunction('window.conchaLista === true', { timeout: 30000 });
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  const cambios = await page.evaluate(() => new Promise((r) => {
    new PerformanceObserver((l) => r(l.getEntries().filter((e) => !e.hadRecentInput)
      .map((e) => [e.value, e.sources.map((s) => s.node?.id || s.node?.className || s.node?.nodeName)]))).observe({ type: 'layout-shift', buffered: true });
    setTimeout(() => r([]), 1000);
  }));
  const suma = cambios.reduce((s, c) => s + c[0], 0);
  await page.screenshot({ path: path.join(salida, `movil${edicion === ediciones.served ? '' : '-file'}.png`) });
  await page.close();
  afirma(suma < 0.01, `the layout shifts by ${suma.toFixed(3)}: ${JSON.stringify(cambios)}`);
});

prueba('the served page sends its files gzipped, three.js bundled and minified', async () => {
  const page = await navegador.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const cuerpos = new Map(), recibidos = new Map();
  cdp.on('Network.responseReceived', (e) => recibidos.set(e.requestId, e.response));
  cdp.on('Network.loadingFinished', (e) => cuerpos.set(e.requestId, e.encodedDataLength));
  await page.goto(edicion.base);
  await page.waitForFunction('window.conchaLista === true', { timeout: 30000 });
  const malos = [];
  let total = 0;
  for (const [id, r] of recibidos) {
    total += cuerpos.get(id) || 0;
    const cabeceras = Object.fromEntries(Object.entries(r.headers).map(([k, v]) => [k.toLowerCase(), v]));
    if (r.url.startsWith('http') && cabeceras['content-encoding'] !== 'gzip') malos.push(`${r.url} is sent as it is`);
    if (/three\.(module|core)/.test(r.url)) malos.push(`${r.url} is fetched on its own`);
  }
  const guion = fs.readFileSync(path.join(sitio, 'pagina.js'), 'utf8');
  if (!guion.includes('Three.js Authors')) malos.push('three.js is not in pagina.js');
  // Minified, its names are shortened (three.js's own build has this line).
  if (guion.includes('class WebGLRenderer')) malos.push('three.js in pagina.js is not minified');
  console.log(`        the served page transfers ${(total / 1024).toFixed(0)} kB`);
  // A budget that keeps Lighthouse's mobile score (bench/bench_web.mjs) at
  // 0.9: the page, the module with the description's reader and the glTF
  // writer, three.js and the described examples.
  if (!(total < 440 * 1024)) malos.push(`the page transfers ${total} bytes`);
  await page.close();
  afirma(malos.length === 0, malos.join('\n'));
}, 'served');

// ----- Where the page cannot run ------------------------------------------------------
prueba('the served page opened from its folder says it cannot start there, and which file can', async () => {
  const page = await abrePagina('file://' + path.join(sitio, 'index.html'));
  await page.waitForFunction(() => !document.getElementById('aviso').hidden, { timeout: 5000 }).catch(() => {});
  const aviso = await page.$eval('#aviso', (e) => (e.hidden ? '' : e.textContent));
  await page.screenshot({ path: path.join(salida, 'carpeta-index.png') });
  await page.close();
  // The refused module is the browser's own console error, not the page's fault.
  fallos.splice(0, fallos.length, ...fallos.filter((f) => !f.includes('pagina.js') && !f.includes('CORS') && !f.includes('net::ERR_FAILED')));
  afirma(aviso.includes('conchwright.html'), `the page says "${aviso}"`);
}, 'served');

prueba('without WebGL the page says so on the page and still measures', async () => {
  const sinGl = await abreNavegador(['--disable-webgl', '--disable-3d-apis']);
  const antes = fallos.length;
  try {
    const page = await abre('#W=3', 1280, 800, sinGl);
    const aviso = await page.$eval('#aviso', (e) => (e.hidden ? '' : e.textContent));
    afirma(aviso.startsWith('No 3D view'), `the page says "${aviso}"`);
    await page.waitForFunction(() => document.getElementById('fila-csv').value !== '', { timeout: 5000 }).catch(() => {});
    const fila = await page.$eval('#fila-csv', (e) => e.value);
    afirma(fila === String(archivoCli(['measure', '-W', '3'], 'csv')).split('\n')[1], `the measures are "${fila}"`);
  } finally {
    await sinGl.close();
    // three.js says in the console that it found no WebGL, as it should.
    fallos.splice(antes, fallos.length - antes, ...fallos.slice(antes).filter((f) => !f.includes('WebGL')));
  }
});

// ----- Run -----------------------------------------------------------------------
// PRUEBAS=PATTERN runs only the cases whose names match it.
const filtro = process.env.PRUEBAS ? new RegExp(process.env.PRUEBAS) : null;
let fallidas = 0;
try {
  for (const [nombre, e] of Object.entries(ediciones)) {
    edicion = e;
    for (const p of pruebas) {
      if ((p.solo && p.solo !== nombre) || (filtro && !filtro.test(p.nombre))) continue;
      const titulo = `${nombre}: ${p.nombre}`;
      try {
        await p.cuerpo();
        console.log('ok      ' + titulo);
      } catch (e) {
        ++fallidas;
        console.log('FAILED  ' + titulo + '\n        ' + String(e.message).replace(/\n/g, '\n        '));
      }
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
