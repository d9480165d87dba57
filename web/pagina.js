// Conchwright's page: the controls, the 3D view, the downloads and the link.
// Every number comes from the WebAssembly module; this file only shows them.
import * as THREE from 'three';
import ConchaModulo from './conchwright.js';
import ejemplos from './ejemplos.js';

const $ = (id) => document.getElementById(id);
// What keeps the page from running, said on the page and not only in the console.
function avisa(texto) {
  $('aviso').textContent = texto;
  $('aviso').hidden = false;
}

let M, concha;
// As the command line names the values, for the link's fragment.
const claves = ['D', 'W', 'T', 'S', 'revolutions', 'resolution', 'rings'];
const LOG_W = 1; // W's slider steps its logarithm

// Three message lines, one for each cause, each cleared when its cause is mended.
const mensajes = { valores: 'mensaje', medidas: 'mensaje-medidas', descarga: 'mensaje-descarga' };
const di = (linea, texto) => { $(mensajes[linea]).textContent = texto; };

// ----- Values -------------------------------------------------------------
let textos; // the last good values, as typed
let modelo = 'native'; // the model of the last good values
const campos = [], deslizadores = [], rotulos = [];
const modeloPedido = () => $('modelo').value;
const esModelo = (n) => [...$('modelo').options].some((o) => o.value === n);

// The rows replace the placeholders of index.html, which hold their place
// while the module loads.
function construyeControles() {
  const filas = M.rangos(modelo).map((r, k) => {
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
      mueve();
      intenta(k, t.value);
    });
    d.addEventListener('change', para);
    t.addEventListener('change', () => intenta(k, t.value.trim()));
    fila.append(etiqueta, d, t, rango);
    campos.push(t);
    deslizadores.push(d);
    rotulos.push(rango);
    return fila;
  });
  $('valores').replaceChildren(...filas);
  $('valores').removeAttribute('aria-hidden');
  ponRangos();
}

// The seven's ranges in the chosen model; the tube has rows of its own.
function ponRangos() {
  M.rangos(modeloPedido() === 'tube' ? 'native' : modeloPedido()).forEach((r, k) => {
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

function marcaInvalido(k) {
  campos.forEach((t) => t.removeAttribute('aria-invalid'));
  if (k >= 0) campos[k].setAttribute('aria-invalid', 'true');
}

// Tries the values with text k replaced; on a refusal the shell stays.
function intenta(k, texto) {
  const nuevos = textos.slice();
  nuevos[k] = texto;
  return intentaTodos(nuevos, k);
}

// The field a refusal names: the module's, else the one typed in.
let invalido = -1;
function intentaTodos(nuevos, k, sola = false) {
  if (!concha.pon(modeloPedido(), nuevos, sola)) {
    const c = concha.campo();
    invalido = c >= 0 ? c : k;
    marcaInvalido(invalido);
    di('valores', concha.mensaje());
    return false;
  }
  invalido = -1;
  textos = nuevos;
  di('valores', '');
  muestraValores();
  cambiaConcha();
  return true;
}

// After any change of the shell: every control, the link, the view, the measures.
function cambiaConcha() {
  modelo = concha.modelo();
  muestraDescripcion();
  ponFragmento();
  actualizaMalla();
  pideMedidas();
  compruebaDescarga();
}

// ----- The link --------------------------------------------------------------
// The seven values as typed, or the whole description when it holds more.
function fragmento() {
  if (!concha.sencilla()) return 'conch=' + encodeURIComponent(concha.conchCorta());
  return 'model=' + modelo + '&' + claves.map((c, k) => c + '=' + encodeURIComponent(textos[k])).join('&');
}

function ponFragmento() {
  const f = '#' + fragmento();
  history.replaceState(null, '', f);
  $('url').value = location.href;
  $('enlace').href = f;
}

// The values of a fragment, over the current ones: null when it names none,
// a message when its model is none of the list's (the model then stays).
function textosDeFragmento(f) {
  const p = new URLSearchParams(f.replace(/^#/, ''));
  if (p.has('conch')) return { conch: p.get('conch') };
  let alguno = false;
  if (p.has('model')) {
    const m = p.get('model');
    if (m === 'tube') return { cambios: tuboInicial };
    // The module's words for a model it does not know.
    if (!esModelo(m)) return { mensaje: concha.pon(m, textos, false) ? '' : concha.mensaje() };
    $('modelo').value = m;
    ponRangos();
    alguno = true;
  }
  const t = textos.slice();
  claves.forEach((c, k) => {
    if (p.has(c)) { t[k] = p.get(c); alguno = true; }
  });
  return alguno ? { textos: t } : null;
}

// A link's values: on a refusal the shell before it stays, and the fields
// show the link's texts, the refused one marked.
function abreFragmento(f) {
  const l = textosDeFragmento(f);
  if (!l) return;
  if (l.conch !== undefined || l.cambios) {
    if (!(l.cambios ? edita(l.cambios) : aplica(l.conch, 'link'))) ponFragmento();
    return;
  }
  if (l.mensaje !== undefined) {
    muestraValores();
    ponFragmento();
    di('valores', l.mensaje);
    return;
  }
  if (intentaTodos(l.textos, 0)) return;
  const mensaje = $('mensaje').textContent, k = invalido;
  if (modeloPedido() !== modelo) { $('modelo').value = modelo; ponRangos(); }
  ponFragmento();
  muestraTextos(l.textos);
  marcaInvalido(k);
  di('valores', mensaje);
}

window.addEventListener('hashchange', () => { if (concha) abreFragmento(location.hash); });

function muestraTextos(t) {
  t.forEach((x, k) => { campos[k].value = x; ponDeslizador(k, x); });
}

// ----- The whole description ---------------------------------------------------
// Hand, section, ornament, pattern and the growing tube's values edit the
// description as a .conch holds it, and the module reads that text as the
// command line reads the file: its checks and its words are the command line's.
const descripcion = () => JSON.parse(concha.conch());
let seccionCargada = null, patronCargado = null;
const presets = {}; // the pattern presets, as a .conch holds them
let ornamentoInicial; // the ornament's start-up values

// The values edited by a row of their own, by their key in the description.
const extras = [
  { id: 'E', ruta: ['E'], tubo: true },
  { id: 'C', ruta: ['C'], tubo: true },
  { id: 'T', ruta: ['T'], tubo: true },
  { id: 'S', ruta: ['S'], tubo: true },
  { id: 'length', ruta: ['length'], tubo: true },
  { id: 'resolution', ruta: ['resolution'], tubo: true },
  // Left out of the file, the spacing is automatic.
  { id: 'rings', ruta: ['rings'], tubo: true, inicial: () => 0 },
  { id: 'ribs', ruta: ['ornament', 'ribs', 'count'], adorno: true },
  { id: 'ribs-height', ruta: ['ornament', 'ribs', 'height'], adorno: true },
  { id: 'cords', ruta: ['ornament', 'cords', 'count'], adorno: true },
  { id: 'cords-height', ruta: ['ornament', 'cords', 'height'], adorno: true },
  { id: 'diffusion-a', ruta: ['pattern', 'diffusion_a'], patron: true },
  { id: 'diffusion-b', ruta: ['pattern', 'diffusion_b'], patron: true },
];
const valorEn = (d, ruta) => ruta.reduce((o, k) => (o === undefined ? o : o[k]), d);

// A description's text tried; on a refusal the shell stays and the line says why.
function aplica(texto, origen = '', cambios = null) {
  if (!(cambios === null ? concha.ponConcha(texto) : concha.edita(cambios))) {
    di('valores', (origen ? origen + ': ' : '') + concha.mensaje());
    return false;
  }
  invalido = -1;
  di('valores', '');
  if (concha.modelo() !== 'tube') {
    textos = concha.textos();
    muestraValores();
  }
  cambiaConcha();
  return true;
}

// Keys of the current description set, each a JSON pointer to a value's
// JSON text ('null' leaves the key out); the module edits the description.
function edita(cambios) {
  return aplica(null, '', '{' + Object.entries(cambios).map(([p, v]) => JSON.stringify(p) + ':' + v).join(',') + '}');
}
const cambiaClave = (ruta, texto) => edita({ ['/' + ruta.join('/')]: texto });

// A file's description, whose section and pattern stay on offer beside the ellipse and the presets.
function abreConch(texto, nombre) {
  if (!aplica(texto, nombre)) return;
  const d = descripcion();
  seccionCargada = d.section.kind === 'ellipse' ? null : concha.parte('/section');
  patronCargado = d.pattern && !nombrePatron(d.pattern) ? concha.parte('/pattern') : null;
  // The profile editor on the first value the file gives a profile.
  const perfilado = ['E', 'C', 'T'].find((k) => Array.isArray(d[k]));
  if (perfilado) $('perfil-valor').value = perfilado;
  muestraDescripcion();
}

// The preset a pattern is, whatever its diffusion constants; the one chosen first.
function nombrePatron(p) {
  const sin = (x) => JSON.stringify(Object.entries({ ...x, diffusion_a: 0, diffusion_b: 0 }).sort());
  const nombres = [$('patron').value, ...Object.keys(presets)];
  return nombres.find((n) => presets[n] && sin(JSON.parse(presets[n])) === sin(p));
}

// The growing tube starts as a gently curved horn, in the hand, section and
// pattern of the shell before it; ornament it has none.
const tuboInicial = {
  '/model': '"tube"', '/D': 'null', '/W': 'null', '/revolutions': 'null', '/rings': '6', '/angle_step': 'null',
  '/ornament': 'null', '/E': '0.06', '/C': '0.06', '/T': '0', '/S': '1', '/length': '30', '/resolution': '24',
};

function muestraDescripcion() {
  const d = descripcion(), tubo = d.model === 'tube';
  $('modelo').value = d.model;
  $('valores').hidden = tubo;
  $('valores-tubo').hidden = !tubo;
  $('mano').value = d.hand;
  if (d.section.kind !== 'ellipse') seccionCargada = concha.parte('/section');
  $('seccion').options[1].disabled = !seccionCargada;
  $('seccion').value = d.section.kind === 'ellipse' ? 'ellipse' : 'cargada';
  const n = d.pattern ? nombrePatron(d.pattern) || 'cargado' : '';
  if (n === 'cargado') patronCargado = concha.parte('/pattern');
  $('patron').querySelector('[value=cargado]').disabled = !patronCargado;
  $('patron').value = n;
  for (const x of extras) {
    let v = valorEn(d, x.ruta);
    // Without a pattern its constants have no value to show.
    if (v === undefined) v = x.inicial ? x.inicial() : x.adorno ? valorEn(ornamentoInicial, x.ruta.slice(1)) : '';
    // A value given by its profile is edited there.
    const perfil = Array.isArray(v);
    x.campo.disabled = x.deslizador.disabled = perfil || (x.tubo && !tubo) || (x.adorno && tubo) ||
      (x.patron && !d.pattern);
    x.campo.value = perfil ? 'profile' : String(v);
    x.campo.removeAttribute('aria-invalid');
    if (!perfil && v !== '') x.deslizador.value = v;
  }
  const p = d[$('perfil-valor').value];
  $('perfil').value = Array.isArray(p) ? p.map(([l, v]) => l + ':' + v).join(',') : '';
  $('perfil').removeAttribute('aria-invalid');
}

function marcaExtra(campo) {
  marcaInvalido(-1);
  document.querySelectorAll('#valores-tubo [aria-invalid], #descrita [aria-invalid]')
    .forEach((e) => e.removeAttribute('aria-invalid'));
  campo.setAttribute('aria-invalid', 'true');
}

function pruebaExtra(x, texto) {
  const v = M.numero(texto);
  if (Number.isNaN(v)) {
    marcaExtra(x.campo);
    di('valores', x.nombre + ' needs a number, not \'' + texto + '\'');
    return;
  }
  if (!cambiaClave(x.ruta, JSON.stringify(v))) marcaExtra(x.campo);
}

function conectaExtras() {
  for (const x of extras) {
    x.campo = $('t-' + x.id);
    x.deslizador = $('r-' + x.id);
    x.nombre = document.querySelector(`label[for="t-${x.id}"]`).textContent;
    x.deslizador.addEventListener('input', (e) => {
      x.campo.value = x.deslizador.value;
      marcaEntrada(e.timeStamp);
      mueve();
      pruebaExtra(x, x.campo.value);
    });
    x.deslizador.addEventListener('change', para);
    x.campo.addEventListener('change', () => pruebaExtra(x, x.campo.value.trim()));
  }
  $('mano').addEventListener('change', () => {
    if (!cambiaClave(['hand'], JSON.stringify($('mano').value))) muestraDescripcion();
  });
  $('seccion').addEventListener('change', () => {
    const s = $('seccion').value === 'ellipse' ? '{"kind": "ellipse"}' : seccionCargada;
    if (!cambiaClave(['section'], s)) muestraDescripcion();
  });
  $('patron').addEventListener('change', () => {
    const n = $('patron').value;
    const p = n === '' ? 'null' : n === 'cargado' ? patronCargado : presets[n];
    if (!cambiaClave(['pattern'], p)) muestraDescripcion();
  });
  $('perfil-valor').addEventListener('change', muestraDescripcion);
  $('perfil').addEventListener('change', cambiaPerfil);
}

// The break points as the command line's --profile takes them, l:value
// between commas; empty, the value is constant again, at its first point's.
function cambiaPerfil() {
  const clave = $('perfil-valor').value, t = $('perfil').value.trim();
  if (t === '') {
    if (Array.isArray(descripcion()[clave])) cambiaClave([clave], concha.parte(`/${clave}/0/1`));
    return;
  }
  const puntos = t.split(',').map((par) => par.split(':').map((x) => M.numero(x.trim())));
  if (puntos.some((p) => p.length !== 2 || p.some(Number.isNaN))) {
    marcaExtra($('perfil'));
    di('valores', 'The profile of ' + clave + ' needs l:value pairs between commas, not \'' + t + '\'');
    return;
  }
  if (!cambiaClave([clave], JSON.stringify(puntos))) marcaExtra($('perfil'));
}

// The file input takes a .conch, or a .vel as File > Load does.
$('abre').addEventListener('change', async () => {
  const f = $('abre').files[0];
  if (!f) return;
  const texto = await f.text();
  if (/\.vel$/i.test(f.name)) abreVel(texto, f.name);
  else abreConch(texto, f.name);
  $('abre').value = '';
});

// ----- The view --------------------------------------------------------------
const lienzo = $('lienzo');
let renderizador = null;
const escena = new THREE.Scene();
escena.background = new THREE.Color(0x101418);
const camara = new THREE.PerspectiveCamera(35, 1, 0.1, 5000);
escena.add(camara);
escena.add(new THREE.HemisphereLight(0xffffff, 0x303040, 1.2));
const luz = new THREE.DirectionalLight(0xffffff, 2.2);
luz.position.set(1, 1.5, 2);
camara.add(luz);
const marfil = 0xf1e6cf;
const material = new THREE.MeshStandardMaterial({
  color: marfil, roughness: 0.55, metalness: 0.0, side: THREE.DoubleSide,
});

// A pattern's colours are sRGB bytes, as the files hold them; three.js takes
// vertex colours in its linear working space.
const lineal = Float32Array.from({ length: 256 }, (_, k) =>
  new THREE.Color().setRGB(k / 255, 0, 0, THREE.SRGBColorSpace).r);
function ponColores(g, bytes) {
  const conColor = bytes.length > 0;
  if (conColor) g.setAttribute('color', new THREE.BufferAttribute(Float32Array.from(bytes, (b) => lineal[b]), 3));
  if (material.vertexColors !== conColor) {
    material.vertexColors = conColor;
    material.color.set(conColor ? 0xffffff : marfil);
    material.needsUpdate = true;
  }
}
// The full mesh, and a reduced one drawn while a slider or the view moves.
const objeto = new THREE.Mesh(new THREE.BufferGeometry(), material);
const reducido = new THREE.Mesh(new THREE.BufferGeometry(), material);
reducido.visible = false;
escena.add(objeto, reducido);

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

// A named view as the pictures turn the shell: the module gives the view's
// right, down and away axes; the orbit keeps its up the mesh's y, so along
// the axis (apical, umbilical) the azimuth puts the view's down at the bottom.
function ponVista(nombre) {
  const g = concha.giroVista(nombre);
  if (g.length !== 9) return;
  const abajo = [g[3], g[4], g[5]], hacia = [-g[6], -g[7], -g[8]]; // to the camera
  const e = Math.asin(Math.max(-1, Math.min(1, hacia[1])));
  orbita.elevacion = Math.max(-1.55, Math.min(1.55, e));
  orbita.azimut = Math.abs(hacia[1]) < 0.999 ? Math.atan2(hacia[0], hacia[2])
    : hacia[1] > 0 ? Math.atan2(abajo[0], abajo[2]) : Math.atan2(-abajo[0], -abajo[2]);
  encuadra();
}

let primera = true;
function actualizaMalla() {
  if (moviendo) {
    completa = false;
    ponReducida();
  } else {
    ponCompleta();
  }
}

function ponCompleta() {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(concha.posiciones().slice(), 3));
  g.setAttribute('normal', new THREE.BufferAttribute(concha.normales().slice(), 3));
  g.setIndex(new THREE.BufferAttribute(concha.indices().slice(), 1));
  ponColores(g, concha.colores());
  g.computeBoundingSphere();
  objeto.geometry.dispose();
  objeto.geometry = g;
  objeto.visible = true;
  reducido.visible = false;
  completa = true;
  orbita.centro.copy(g.boundingSphere.center);
  radioConcha = Math.max(g.boundingSphere.radius, 1e-3);
  $('recuento').textContent = concha.vertices() + ' vertices, ' +
    g.index.count / 3 + ' triangles, ' + concha.totalAnillos() + ' rings';
  if (primera) { primera = false; encuadra(); } else colocaCamara();
}

// The surface is ring-major, (rings + 1) x P points: every paso-th ring and
// every salto-th point, the last of each kept, woven as the full mesh is.
// Software WebGL draws about this many at 60 frames a second.
const MaxTriangulosReducida = 8000;
function ponReducida() {
  const p = concha.posiciones(), n = concha.normales(), ind = concha.indices(), c = concha.colores();
  const R = Math.floor(concha.totalAnillos()), P = p.length / 3 / (R + 1);
  const triangulos = ind.length / 3;
  if (P < 2 || R < 1 || triangulos <= MaxTriangulosReducida || !Number.isInteger(P)) {
    ponCompleta();
    return;
  }
  // About twenty points round each ring keep its outline round; the rings go first.
  const salto = Math.max(1, Math.floor((P - 1) / 20));
  const paso = Math.ceil(triangulos / (MaxTriangulosReducida * salto));
  const elige = (ultimo, s) => {
    const v = [];
    for (let k = 0; k < ultimo; k += s) v.push(k);
    v.push(ultimo);
    return v;
  };
  const anillos = elige(R, paso), puntos = elige(P - 1, salto);
  const pos = new Float32Array(anillos.length * puntos.length * 3);
  const nor = new Float32Array(pos.length), col = new Uint8Array(c.length ? pos.length : 0);
  let w = 0;
  for (const i of anillos) {
    for (const j of puntos) {
      const o = 3 * (i * P + j);
      pos[w] = p[o]; pos[w + 1] = p[o + 1]; pos[w + 2] = p[o + 2];
      nor[w] = n[o]; nor[w + 1] = n[o + 1]; nor[w + 2] = n[o + 2];
      if (col.length) { col[w] = c[o]; col[w + 1] = c[o + 1]; col[w + 2] = c[o + 2]; }
      w += 3;
    }
  }
  // The full mesh's first triangle says which way the faces turn.
  const derecho = ind[0] === 1 && ind[1] === 0;
  const Q = puntos.length, caras = new Uint32Array(6 * (anillos.length - 1) * (Q - 1));
  w = 0;
  for (let a = 0; a + 1 < anillos.length; ++a) {
    for (let b = 0; b + 1 < Q; ++b) {
      const i00 = a * Q + b, i01 = i00 + 1, i10 = i00 + Q, i11 = i10 + 1;
      const t = derecho ? [i01, i00, i11, i11, i00, i10] : [i00, i01, i11, i00, i11, i10];
      caras.set(t, w);
      w += 6;
    }
  }
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(pos, 3));
  g.setAttribute('normal', new THREE.BufferAttribute(nor, 3));
  g.setIndex(new THREE.BufferAttribute(caras, 1));
  ponColores(g, col);
  g.computeBoundingSphere();
  reducido.geometry.dispose();
  reducido.geometry = g;
  reducido.visible = true;
  objeto.visible = false;
  orbita.centro.copy(g.boundingSphere.center);
  radioConcha = Math.max(g.boundingSphere.radius, 1e-3);
  colocaCamara();
}

// While a slider or the orbit moves the reduced mesh is drawn; the full one
// once nothing has moved for a moment, or at once when the drag ends.
let moviendo = false, completa = true, quieto = null;
function mueve() {
  moviendo = true;
  clearTimeout(quieto);
  quieto = setTimeout(para, 250);
  if (completa && !reducido.visible && objeto.geometry.index) ponReducida();
}

function para() {
  clearTimeout(quieto);
  if (!moviendo) return;
  moviendo = false;
  if (!completa) ponCompleta();
  else if (reducido.visible) { reducido.visible = false; objeto.visible = true; pide(); }
  pideMedidas();
}

// Drawing on demand, once a frame at most; the time from each slider's input
// to the frame that shows it is kept for the speed figures.
let pedido = false, entrada = null;
const tiempos = [];
window.conchaTiempos = tiempos;
window.conchaFotogramas = 0;
function marcaEntrada(t) { if (entrada === null) entrada = t; }
function pide() {
  if (pedido || !renderizador) return;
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
  mueve();
  if (punteros.size === 2) {
    const [a, b] = [...punteros.values()];
    const d = Math.hypot(a[0] - b[0], a[1] - b[1]);
    if (distanciaPellizco) acerca(distanciaPellizco / d);
    distanciaPellizco = d;
    return;
  }
  gira(-(e.clientX - antes[0]) * 0.01, (e.clientY - antes[1]) * 0.01);
});
const suelta = (e) => {
  punteros.delete(e.pointerId);
  distanciaPellizco = 0;
  if (!punteros.size) para();
};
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

// ----- The wall and the size -------------------------------------------------------
// As the command line reads --wall and --size, the field named in place of
// the option: a number, and within the bounds the exports allow.
// The texts as last committed: a measure that comes due while one is typed
// takes the value before it, not half of it.
const dados = { grosor: '0.1', tamano: '' };
function grosorDado() {
  const t = dados.grosor, v = M.numero(t);
  if (!(v > 0 && v < 1)) return { error: 'Wall fraction needs a fraction above 0 and below 1, not \'' + t + '\'' };
  return { valor: v };
}

function tamanoDado() {
  const t = dados.tamano;
  if (t === '') return { valor: 0 };
  const v = M.numero(t), [minimo, maximo] = M.limitesTamano();
  if (!(v >= minimo && v <= maximo))
    return { error: 'Size needs millimetres from ' + minimo + ' to ' + maximo + ', not \'' + t + '\'' };
  return { valor: v };
}

function marcaOpcion(id, dado) {
  if (dado.error) $(id).setAttribute('aria-invalid', 'true');
  else $(id).removeAttribute('aria-invalid');
}

// ----- Downloads -----------------------------------------------------------------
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

// The download that failed last, to try again when its inputs change.
let fallida = null;
function descarga(formato) {
  const tipo = Number(document.querySelector('input[name=tipo]:checked').value);
  const grosor = grosorDado(), tamano = tamanoDado();
  fallida = formato;
  const error = grosor.error || tamano.error;
  if (error) { di('descarga', error); return; }
  const bytes = concha.exporta(formato, tipo, grosor.valor, tamano.valor);
  if (!bytes.length) { di('descarga', concha.mensaje()); return; }
  fallida = null;
  di('descarga', '');
  guarda(bytes.slice(), 'shell.' + formato);
}

// Whether the failed download would now succeed: its message goes once it would.
function compruebaDescarga() {
  if (!fallida || !concha) return;
  if (fallida === 'vel') {
    if (modelo === 'native' && concha.sencilla()) { fallida = null; di('descarga', ''); }
    return;
  }
  const tipo = Number(document.querySelector('input[name=tipo]:checked').value);
  const grosor = grosorDado(), tamano = tamanoDado();
  const error = grosor.error || tamano.error ||
    (concha.exporta(fallida, tipo, grosor.valor, tamano.valor).length ? '' : concha.mensaje());
  if (error) di('descarga', error);
  else { fallida = null; di('descarga', ''); }
}

document.querySelectorAll('button[data-formato]').forEach((b) =>
  b.addEventListener('click', () => descarga(b.dataset.formato)));
$('vel').addEventListener('click', () => {
  if (modelo !== 'native' || !concha.sencilla()) {
    fallida = 'vel';
    di('descarga', modelo === 'raup'
      ? 'A .vel file holds only the native model\'s values, not a shell of Raup\'s model'
      : 'A .vel file holds only the native model\'s seven values: download the description (.conch)');
    return;
  }
  fallida = null;
  di('descarga', '');
  guarda(new TextEncoder().encode(concha.vel()), 'shell.vel');
});
$('conch').addEventListener('click', () => {
  if (fallida === 'vel') { fallida = null; di('descarga', ''); }
  guarda(new TextEncoder().encode(concha.conch()), 'shell.conch');
});
document.querySelectorAll('input[name=tipo]').forEach((r) => r.addEventListener('change', compruebaDescarga));

$('modelo').addEventListener('change', () => {
  if (modeloPedido() === 'tube') {
    if (!edita(tuboInicial)) $('modelo').value = modelo;
    return;
  }
  ponRangos();
  if (!intentaTodos(textos.slice(), 0) && modelo === 'tube') $('modelo').value = modelo;
});

// ----- Measures ------------------------------------------------------------------
let columnas, celdas, columnaPared;
function construyeMedidas() {
  columnas = M.columnasMedidas();
  columnaPared = columnas.indexOf('wall_volume');
  celdas = columnas.map((c) => {
    const fila = document.createElement('tr');
    const nombre = document.createElement('th');
    nombre.scope = 'row';
    nombre.textContent = c.replace(/_/g, ' ');
    const valor = document.createElement('td');
    fila.append(nombre, valor);
    return [fila, valor];
  });
  $('tabla-medidas').replaceChildren(...celdas.map((c) => c[0]));
  celdas = celdas.map((c) => c[1]);
}

// Once the shell has stood still for 150 ms: the measures cost more than the
// shell, and a moving slider or view needs every millisecond of its frames.
let medidaPedida = null;
function pideMedidas() {
  clearTimeout(medidaPedida);
  if (moviendo) return;
  medidaPedida = setTimeout(mide, 150);
}

// A bad size empties every measure; a bad wall fraction only the wall's, the
// others measured with any good fraction, which they do not depend on.
function mide() {
  const grosor = grosorDado(), tamano = tamanoDado();
  marcaOpcion('grosor', grosor);
  marcaOpcion('tamano', tamano);
  const vacia = () => {
    celdas.forEach((c) => { c.textContent = ''; });
    $('fila-csv').value = '';
  };
  if (tamano.error) { vacia(); di('medidas', tamano.error); return; }
  const valores = concha.mide(1e-6, grosor.error ? 0.5 : grosor.valor, tamano.valor, true);
  if (valores.length !== columnas.length) { vacia(); di('medidas', 'Measures: ' + concha.mensaje()); return; }
  if (grosor.error) valores[columnaPared] = '';
  valores.forEach((v, k) => { celdas[k].textContent = v; });
  $('fila-csv').value = valores.join(',');
  di('medidas', grosor.error || '');
  window.conchaMedidas = valores;
}
const opcionCambia = () => {
  dados.grosor = $('grosor').value.trim();
  dados.tamano = $('tamano').value.trim();
  pideMedidas();
  compruebaDescarga();
};
$('grosor').addEventListener('change', opcionCambia);
$('tamano').addEventListener('change', opcionCambia);

// ----- Examples ------------------------------------------------------------------
// Shipped inside the page (ejemplos.js), so that a copy opened from disk has them.
function cargaEjemplos() {
  for (const n of Object.keys(ejemplos)) {
    const o = document.createElement('option');
    o.value = n;
    o.textContent = n.replace(/-/g, ' ');
    $('ejemplo').append(o);
  }
}

$('ejemplo').addEventListener('change', () => {
  const n = $('ejemplo').value;
  if (!n) return;
  if (ejemplos[n].trimStart().startsWith('{')) { abreConch(ejemplos[n], n + '.conch'); return; }
  abreVel(ejemplos[n], n + '.vel');
});

// A parameter file's values, as File > Load takes them.
function abreVel(texto, nombre) {
  const t = concha.textosDeVel(texto);
  if (t.length !== textos.length) { di('valores', nombre + ': ' + concha.mensaje()); return; }
  // A parameter file holds the native model's values.
  $('modelo').value = 'native';
  ponRangos();
  muestraTextos(t);
  // A parameter file holds only the seven values: nothing else stays.
  intentaTodos(t, 0, true);
}

$('proyector').addEventListener('click', () => {
  const activo = document.documentElement.classList.toggle('proyector');
  $('proyector').setAttribute('aria-pressed', String(activo));
});

// ----- Start ---------------------------------------------------------------------
// Without WebGL the page still computes, measures and downloads; it says so.
function abreVista() {
  try {
    renderizador = new THREE.WebGLRenderer({ canvas: lienzo, antialias: true });
  } catch (e) {
    avisa('No 3D view: this browser gives the page no WebGL (' + e.message + '). ' +
      'The values, the measures, the link and the downloads still work.');
    return;
  }
  renderizador.setPixelRatio(Math.min(window.devicePixelRatio, 2));
  new ResizeObserver(() => {
    const w = lienzo.clientWidth, h = lienzo.clientHeight;
    if (!w || !h) return;
    renderizador.setSize(w, h, false);
    camara.aspect = w / h;
    encuadra(); // a narrower view needs the camera farther off
  }).observe(lienzo);
}

async function arranca() {
  if (typeof WebAssembly !== 'object') {
    avisa('This browser has no WebAssembly, which the page needs to compute the shell.');
    return;
  }
  M = await ConchaModulo();
  concha = new M.Concha();
  textos = concha.textosDeVel(concha.vel());
  abreVista();
  construyeControles();
  construyeMedidas();
  cargaEjemplos();
  ornamentoInicial = JSON.parse(M.ornamentoInicial());
  for (const o of $('patron').options)
    if (o.value && o.value !== 'cargado') presets[o.value] = M.patronPreset(o.value);
  conectaExtras();
  document.querySelectorAll('#valores-tubo input, #valores-tubo select, #descrita input, #descrita select, #abre')
    .forEach((e) => { e.disabled = false; });
  const enlace = location.hash; // before the start-up values write theirs
  intentaTodos(textos, 0);
  if (enlace) abreFragmento(enlace);
  // For the browser tests and the speed figures.
  window.conchaPagina = { concha, objeto, reducido, camara, textos: () => textos.slice() };
  window.conchaLista = true;
}

arranca().catch((e) => avisa('The page could not start: ' + (e && e.message ? e.message : e)));
