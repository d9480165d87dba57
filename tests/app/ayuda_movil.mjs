// The help pages on a 390-pixel phone in headless Chromium: nothing wider than
// the screen, so the page never scrolls sideways; a wide table or command
// scrolls within its own box.
// node tests/app/ayuda_movil.mjs HELP-FOLDER [FOLDER FOR THE SCREENSHOTS]
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [ayuda, fotos = ''] = process.argv.slice(2).map((a) => path.resolve(a));
const raiz = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const puppeteer = createRequire(path.join(raiz, 'tools/node/'))('puppeteer-core');
const Ancho = 390;

const navegador = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const fallos = [];
for (const pagina of ['examples.htm', 'index.html']) {
  const page = await navegador.newPage();
  await page.setViewport({ width: Ancho, height: 844, isMobile: true, hasTouch: true });
  await page.goto('file://' + path.join(ayuda, pagina), { waitUntil: 'load' });
  const medida = await page.evaluate(() => ({
    pagina: document.documentElement.scrollWidth,
    ventana: window.innerWidth,
  }));
  console.log(`${pagina}: ${medida.pagina} px wide in a ${medida.ventana} px window`);
  if (medida.ventana !== Ancho) fallos.push(`${pagina}: the window is ${medida.ventana} px, not ${Ancho}`);
  if (medida.pagina > Ancho) fallos.push(`${pagina} is ${medida.pagina} px wide on a ${Ancho} px screen`);
  // Those inside a box that scrolls are fine; the others stick out.
  const sueltos = await page.evaluate(() => Array.from(document.body.querySelectorAll('*'))
    .filter((e) => e.getBoundingClientRect().right > window.innerWidth + 0.5)
    .filter((e) => {
      for (let p = e.parentElement; p && p !== document.body; p = p.parentElement) {
        const s = getComputedStyle(p);
        if ((s.overflowX === 'auto' || s.overflowX === 'scroll') &&
            p.getBoundingClientRect().right <= window.innerWidth + 0.5) return false;
      }
      const s = getComputedStyle(e);
      return !((s.overflowX === 'auto' || s.overflowX === 'scroll') &&
               e.getBoundingClientRect().right <= window.innerWidth + 0.5);
    })
    .map((e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '')));
  if (sueltos.length) fallos.push(`${pagina}: past the screen's edge: ${sueltos.slice(0, 8).join(', ')}`);
  if (fotos) {
    fs.mkdirSync(fotos, { recursive: true });
    await page.screenshot({ path: path.join(fotos, pagina.replace(/\..*/, '') + '-390.png'), fullPage: true });
  }
  await page.close();
}
await navegador.close();
for (const f of fallos) console.log('FAIL ' + f);
process.exit(fallos.length ? 1 : 0);
