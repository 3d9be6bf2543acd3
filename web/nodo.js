// Runs the page's program (build-web/arboles.js) under node, standard input read whole from a
// file and never a terminal: what the page's run costs without the page, for the benchmark.
// Usage: node nodo.js ARBOLES_JS INPUT [ARGUMENT...]; prints nothing of the program's output,
// and on standard error the status and the time main took.
"use strict";
const fs = require("fs");

async function main() {
  const [programa, fichero, ...argumentos] = process.argv.slice(2);
  const crearArboles = require(require("path").resolve(programa));
  const entrada = fs.readFileSync(fichero);
  let leidos = 0;
  const escritos = { 1: 0, 2: 0 };
  const modulo = await crearArboles({
    arbolesTerminal: false,
    arbolesLeer: (cuantos) => {
      const bytes = entrada.subarray(leidos, leidos + cuantos);
      leidos += bytes.length;
      return bytes;
    },
    arbolesEsperar: () => Promise.resolve(),
    arbolesEscribir: (fd, bytes) => {
      escritos[fd] += bytes.length;
    },
    arbolesTecla: () => Promise.resolve(),
  });
  const args = ["arboles", ...argumentos];
  const argv = modulo._malloc(4 * (args.length + 1));
  args.forEach((a, i) => {
    const bytes = Buffer.from(a + "\0");
    const p = modulo._malloc(bytes.length);
    modulo.HEAPU8.set(bytes, p);
    modulo.HEAP32[(argv >> 2) + i] = p;
  });
  modulo.HEAP32[(argv >> 2) + args.length] = 0;
  const inicio = process.hrtime.bigint();
  const estado = await modulo.ccall("main", "number", ["number", "number"], [args.length, argv], {
    async: true,
  });
  const ms = Number(process.hrtime.bigint() - inicio) / 1e6;
  console.error(JSON.stringify({ estado, ms, salida: escritos[1], errores: escritos[2] }));
}
main();
