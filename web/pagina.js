// Conchwright's page: the controls, the 3D view, the downloads and the link.
// Every number comes from the WebAssembly module; this file only shows them.
import * as THREE from 'three';
import ConchaModulo from './conchwright.js';

const M = await ConchaModulo();
const concha = new M.Concha();
// As the command line names the values, for the link's fragment.
const claves = ['D', 'W', 'T', 'S', 'revolutions', 'resolution', 'rings'];
const LOG_W = 1; // W's slider steps its logarithm
const $ = (id) => document.getElementById(id);

// ----- Values -------------------------------------------------------------
let textos = concha.textosDeVel(concha.vel()); // the last good values, as typed
let modelo = 'native'; // the model of the last good values
const campos = [], deslizadores = [], rotulos = [];
const modeloPedido = () => $('modelo').value;

function construyeControles() {
  M.rangos(modelo).forEach((r, k) => {
    const fila = document.createElement('div');
    fila.className = 'valor';
    const etiqueta = document.createElement('label');
    etiqueta.htmlFor = 't-' + k;
    etiqueta.textContent = r.nombre;
    const d = document.createElement('input');
    d.type = 'range';
    d.id = 'r-' + k;
    d.setAttribute('aria-label', r.nombre + (k === LOG_W ? ' slider (logarithmic)' : ' slider'));
    const t = document.createElement('input');
    t.type = 'text';
    t.id = 't-' + k;
    t.inputMode = 'decimal';
    t.autocomplete = 'off';
    t.spellcheck = false;
    const rango = document.createElement('span');
    rango.className = 'rango';
    rango.id = 'g-' + k;
    t.setAttribute('aria-describedby', rango.id + ' mensaje');
    d.addEventListener('input', (e) => {
      t.value = textoDeDeslizador(k);
      marcaEntrada(e.timeStamp);
      intenta(k, t.value);
    });
    t.addEventListener('change', () => intenta(k, t.value.trim()));
    fila.append(etiqueta, d, t, rango);
    $('valores').append(fila);
    campos.push(t);
    deslizadores.push(d);
    rotulos.push(rango);
  });
  ponRangos();
}

// The sliders' ranges in the chosen model.
function ponRangos() {
  M.rangos(modeloPedido()).forEach((r, k) => {
    const d = deslizadores[k];
    if (k === LOG_W) {
      d.min = Math.log10(r.minimo); d.max = Math.log10(r.maximo); d.step = 0.001;
    } else {
      d.min = r.minimo; d.max = r.maximo; d.step = r.paso;
    }
    rotulos[k].textContent = r.minimo + ' to ' + r.maximo + (k === LOG_W ? ', logarithmic slider' : '');
    ponDeslizador(k, campos[k].value);
  });
}

// The value a slider stands for: W to four significant digits.
function textoDeDeslizador(k) {
  const v = Number(deslizadores[k].value);
  return k === LOG_W ? String(Number((10 ** v).toPrecision(4))) : String(v);
}

function ponDeslizador(k, texto) {
  const v = Number(texto);
  if (Number.isFinite(v)) deslizadores[k].value = k === LOG_W ? Math.log10(v) : v;
}

function muestraValores() {
  textos.forEach((t, k) => {
    campos[k].value = t;
    campos[k].removeAttribute('aria-invalid');
    ponDeslizador(k, t);
  });
}

// Tries the values with text k replaced; on a refusal the shell stays.
function intenta(k, texto) {
  const nuevos = textos.slice();
  nuevos[k] = texto;
  return intentaTodos(nuevos, k);
}

function intentaTodos(nuevos, k) {
  if (!concha.pon(modeloPedido(), nuevos)) {
    const c = concha.campo();
    campos.forEach((t) => t.removeAttribute('aria-invalid'));
    campos[c >= 0 ? c : k].setAttribute('aria-invalid', 'true');
    $('mensaje').textContent = concha.mensaje();
    return false;
  }
  textos = nuevos;
  modelo = modeloPedido();
  $('mensaje').textContent = '';
  muestraValores();
  ponFragmento();
  actualizaMalla();
  pideMedidas();
  return true;
}

// ----- The link --------------------------------------------------------------
function fragmento() {
  return 'model=' + modelo + '&' + claves.map((c, k) => c + '=' + encodeURIComponent(textos[k])).join('&');
}

function ponFragmento() {
  const f = '#' + fragmento();
  history.replaceState(null, '', f);
  $('url').value = location.href;
  $('enlace').href = f;
}

// The values of a fragment, over the current ones; null when it names none.
// Its model goes into the model's list.
function textosDeFragmento(f) {
  const p = new URLSearchParams(f.replace(/^#/, ''));
  let alguno = p.has('model');
  if (alguno) { $('modelo').value = p.get('model'); ponRangos(); }
  const t = textos.slice();
  claves.forEach((c, k) => {
    if (p.has(c)) { t[k] = p.get(c); alguno = true; }
  });
  return alguno ? t : null;
}

window.addEventListener('hashchange', () => {
  const t = textosDeFragmento(location.hash);
  if (t) { muestraTextos(t); intentaTodos(t, 0); }
});

function muestraTextos(t) {
  t.forEach((x, k) => { campos[k].value = x; ponDeslizador(k, x); });
}

// ----- The view --------------------------------------------------------------
const lienzo = $('lienzo');
const renderizador = new THREE.WebGLRenderer({ canvas: lienzo, antialias: true });
renderizador.setPixelRatio(Math.min(window.devicePixelRatio, 2));
const escena = new THREE.Scene();
escena.background = new THREE.Color(0x101418);
const camara = new THREE.PerspectiveCamera(35, 1, 0.1, 5000);
escena.add(camara);
escena.add(new THREE.HemisphereLight(0xffffff, 0x303040, 1.2));
const luz = new THREE.DirectionalLight(0xffffff, 2.2);
luz.position.set(1, 1.5, 2);
camara.add(luz);
const material = new THREE.MeshStandardMaterial({
  color: 0xf1e6cf, roughness: 0.55, metalness: 0.0, side: THREE.DoubleSide,
});
const objeto = new THREE.Mesh(new THREE.BufferGeometry(), material);
escena.add(objeto);

// The camera on a sphere around the shell's centre.
const orbita = { azimut: 0.6, elevacion: 0.35, radio: 120, centro: new THREE.Vector3() };
let radioConcha = 50;

function colocaCamara() {
  const { azimut, elevacion, radio, centro } = orbita;
  camara.position.set(
    centro.x + radio * Math.cos(elevacion) * Math.sin(azimut),
    centro.y + radio * Math.sin(elevacion),
    centro.z + radio * Math.cos(elevacion) * Math.cos(azimut));
  camara.lookAt(centro);
  camara.near = Math.max(radio / 1000, radio - 4 * radioConcha);
  camara.far = radio + 4 * radioConcha;
  camara.updateProjectionMatrix();
  pide();
}

function encuadra() {
  const ajuste = Math.min(camara.aspect, 1);
  orbita.radio = (1.15 * radioConcha) / Math.sin(THREE.MathUtils.degToRad(camara.fov / 2)) / ajuste;
  colocaCamara();
}

const vistas = {
  front: [0, 0], side: [Math.PI / 2, 0], top: [0, 1.55], bottom: [0, -1.55], iso: [0.6, 0.35],
};

function ponVista(nombre) {
  [orbita.azimut, orbita.elevacion] = vistas[nombre];
  encuadra();
}

let primera = true;
function actualizaMalla() {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(concha.posiciones().slice(), 3));
  g.setAttribute('normal', new THREE.BufferAttribute(concha.normales().slice(), 3));
  g.setIndex(new THREE.BufferAttribute(concha.indices().slice(), 1));
  g.computeBoundingSphere();
  objeto.geometry.dispose();
  objeto.geometry = g;
  orbita.centro.copy(g.boundingSphere.center);
  radioConcha = Math.max(g.boundingSphere.radius, 1e-3);
  $('recuento').textContent = concha.vertices() + ' vertices, ' +
    g.index.count / 3 + ' triangles, ' + concha.totalAnillos() + ' rings';
  if (primera) { primera = false; encuadra(); } else colocaCamara();
}

// Drawing on demand, once a frame at most; the time from each slider's input
// to the frame that shows it is kept for the speed figures.
let pedido = false, entrada = null;
const tiempos = [];
window.conchaTiempos = tiempos;
window.conchaFotogramas = 0;
function marcaEntrada(t) { if (entrada === null) entrada = t; }
function pide() {
  if (pedido) return;
  pedido = true;
  requestAnimationFrame(() => {
    pedido = false;
    renderizador.render(escena, camara);
    window.conchaFotogramas++;
    if (entrada !== null) {
      tiempos.push(performance.now() - entrada);
      if (tiempos.length > 500) tiempos.shift();
      entrada = null;
    }
  });
}

new ResizeObserver(() => {
  const w = lienzo.clientWidth, h = lienzo.clientHeight;
  if (!w || !h) return;
  renderizador.setSize(w, h, false);
  camara.aspect = w / h;
  encuadra(); // a narrower view needs the camera farther off
}).observe(lienzo);

// Orbit with one pointer, zoom with the wheel or two pointers, keys when focused.
const punteros = new Map();
let distanciaPellizco = 0;
lienzo.addEventListener('pointerdown', (e) => {
  lienzo.setPointerCapture(e.pointerId);
  punteros.set(e.pointerId, [e.clientX, e.clientY]);
});
lienzo.addEventListener('pointermove', (e) => {
  const antes = punteros.get(e.pointerId);
  if (!antes) return;
  punteros.set(e.pointerId, [e.clientX, e.clientY]);
  if (punteros.size === 2) {
    const [a, b] = [...punteros.values()];
    const d = Math.hypot(a[0] - b[0], a[1] - b[1]);
    if (distanciaPellizco) acerca(distanciaPellizco / d);
    distanciaPellizco = d;
    return;
  }
  gira(-(e.clientX - antes[0]) * 0.01, (e.clientY - antes[1]) * 0.01);
});
const suelta = (e) => { punteros.delete(e.pointerId); distanciaPellizco = 0; };
lienzo.addEventListener('pointerup', suelta);
lienzo.addEventListener('pointercancel', suelta);
lienzo.addEventListener('wheel', (e) => {
  e.preventDefault();
  acerca(Math.exp(e.deltaY * 0.001));
}, { passive: false });
lienzo.addEventListener('keydown', (e) => {
  const pasos = { ArrowLeft: [-0.15, 0], ArrowRight: [0.15, 0], ArrowUp: [0, 0.15], ArrowDown: [0, -0.15] };
  if (pasos[e.key]) gira(...pasos[e.key]);
  else if (e.key === '+' || e.key === '=') acerca(1 / 1.15);
  else if (e.key === '-') acerca(1.15);
  else return;
  e.preventDefault();
});

function gira(da, de) {
  orbita.azimut += da;
  orbita.elevacion = Math.max(-1.55, Math.min(1.55, orbita.elevacion + de));
  colocaCamara();
}

function acerca(f) {
  orbita.radio = Math.max(radioConcha * 0.2, Math.min(radioConcha * 40, orbita.radio * f));
  colocaCamara();
}

document.querySelectorAll('#vistas button').forEach((b) =>
  b.addEventListener('click', () => ponVista(b.dataset.vista)));

// ----- Downloads -----------------------------------------------------------------
// A number field of the export: empty gives vacio; anything but a number refuses.
function numeroDe(id, nombre, vacio) {
  const t = $(id).value.trim();
  if (t === '' && vacio !== undefined) return vacio;
  const v = Number(t);
  if (t === '' || !Number.isFinite(v)) {
    $('mensaje').textContent = nombre + ' needs a number, not \'' + t + '\'';
    return null;
  }
  return v;
}

function guarda(bytes, nombre) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = nombre;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function descarga(formato) {
  const tipo = Number(document.querySelector('input[name=tipo]:checked').value);
  const grosor = numeroDe('grosor', 'Wall fraction');
  const tamano = numeroDe('tamano', 'Size', 0);
  if (grosor === null || tamano === null) return;
  if (tamano < 0) {
    $('mensaje').textContent = 'Size needs millimetres above 0, not \'' + $('tamano').value + '\'';
    return;
  }
  const bytes = concha.exporta(formato, tipo, grosor, tamano);
  if (!bytes.length) { $('mensaje').textContent = concha.mensaje(); return; }
  $('mensaje').textContent = '';
  guarda(bytes.slice(), 'shell.' + formato);
}

document.querySelectorAll('button[data-formato]').forEach((b) =>
  b.addEventListener('click', () => descarga(b.dataset.formato)));
$('vel').addEventListener('click', () => {
  if (modelo !== 'native') {
    $('mensaje').textContent = 'A .vel file holds only the native model\'s values, not a shell of Raup\'s model';
    return;
  }
  guarda(new TextEncoder().encode(concha.vel()), 'shell.vel');
});

$('modelo').addEventListener('change', () => { ponRangos(); intentaTodos(textos.slice(), 0); });

// ----- Measures ------------------------------------------------------------------
// The export's wall fraction and size; the command line's default accuracy.
const columnas = M.columnasMedidas();
const celdas = columnas.map((c) => {
  const fila = document.createElement('tr');
  const nombre = document.createElement('th');
  nombre.scope = 'row';
  nombre.textContent = c.replace(/_/g, ' ');
  const valor = document.createElement('td');
  fila.append(nombre, valor);
  $('tabla-medidas').append(fila);
  return valor;
});

// After the frame that shows the shell, and at most every 150 ms while a
// slider moves: the measures cost more than the shell.
let medidaPedida = null, ultimaMedida = -Infinity;
function pideMedidas() {
  clearTimeout(medidaPedida);
  const espera = Math.max(0, 150 - (performance.now() - ultimaMedida));
  medidaPedida = setTimeout(() => { ultimaMedida = performance.now(); mide(); }, espera);
}

function mide() {
  const grosor = Number($('grosor').value), t = $('tamano').value.trim();
  const tamano = t === '' ? 0 : Number(t);
  const valores = concha.mide(1e-6, grosor, tamano, true);
  if (valores.length !== columnas.length) {
    celdas.forEach((c) => { c.textContent = ''; });
    $('fila-csv').value = '';
    $('mensaje').textContent = 'Measures: ' + concha.mensaje();
    return;
  }
  valores.forEach((v, k) => { celdas[k].textContent = v; });
  $('fila-csv').value = valores.join(',');
  window.conchaMedidas = valores;
}
$('grosor').addEventListener('change', pideMedidas);
$('tamano').addEventListener('change', pideMedidas);

// ----- Examples ------------------------------------------------------------------
async function cargaEjemplos() {
  const nombres = await (await fetch('examples/index.json')).json();
  for (const n of nombres) {
    const o = document.createElement('option');
    o.value = n;
    o.textContent = n.replace(/-/g, ' ');
    $('ejemplo').append(o);
  }
}

$('ejemplo').addEventListener('change', async () => {
  const n = $('ejemplo').value;
  if (!n) return;
  const texto = await (await fetch('examples/' + encodeURIComponent(n) + '.vel')).text();
  const t = concha.textosDeVel(texto);
  if (t.length !== textos.length) { $('mensaje').textContent = n + '.vel: ' + concha.mensaje(); return; }
  // A parameter file holds the native model's values.
  $('modelo').value = 'native';
  ponRangos();
  muestraTextos(t);
  intentaTodos(t, 0);
});

$('proyector').addEventListener('click', () => {
  const activo = document.documentElement.classList.toggle('proyector');
  $('proyector').setAttribute('aria-pressed', String(activo));
});

// ----- Start ---------------------------------------------------------------------
construyeControles();
const inicio = textosDeFragmento(location.hash);
if (!inicio || !intentaTodos(inicio, 0)) {
  const mensaje = $('mensaje').textContent;
  intentaTodos(textos, 0);
  if (inicio) { muestraTextos(inicio); $('mensaje').textContent = mensaje; }
}
await cargaEjemplos();
// For the browser tests and the speed figures.
window.conchaPagina = { concha, objeto, textos: () => textos.slice() };
window.conchaLista = true;
