// Validates .glb files with the Khronos glTF validator; exits 1 on any error,
// and when the validator package is not installed.
// node valida_gltf.mjs VALIDATOR_FOLDER FILE.glb...
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

const [carpeta, ...archivos] = process.argv.slice(2);
const paquete = path.resolve(carpeta ?? '', 'node_modules', 'gltf-validator');
if (!existsSync(path.join(paquete, 'package.json'))) {
    console.error(`gltf-validator is not installed in ${carpeta}: run scripts/install-deps.sh`);
    process.exit(1);
}
const validador = createRequire(import.meta.url)(paquete);
if (archivos.length === 0) {
    console.error('no .glb file given');
    process.exit(1);
}
let fallos = 0;
for (const archivo of archivos) {
    const informe = await validador.validateBytes(new Uint8Array(readFileSync(archivo)), {
        uri: path.basename(archivo),
        maxIssues: 20,
    });
    const n = informe.issues.numErrors;
    console.log(`${archivo}: ${n} errors, ${informe.issues.numWarnings} warnings`);
    for (const m of informe.issues.messages) console.log(`  ${m.severity} ${m.code} ${m.pointer ?? ''} ${m.message}`);
    if (n !== 0) fallos++;
}
process.exit(fallos === 0 ? 0 : 1);
