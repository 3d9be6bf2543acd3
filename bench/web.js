// The page against the same WebAssembly program under node, on 10^5 values pasted at once (one
// a line) and then a listing, until the program waits for input again; where the page's time
// goes; and the page's size, gzipped. Measures and prints; asserts nothing.
// With a second build folder (bench/web --anterior REV), that revision's page and program are
// measured too, in turns with this one's.
// Usage: bench/web [--anterior REV] (builds the web preset first); or
//        node bench/web.js CHROMIUM BUILD_WEB_FOLDER [PREVIOUS_BUILD_WEB_FOLDER LABEL]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { pathToFileURL } = require("url");

const [chromium, carpeta, carpetaAnterior, nombreAnterior] = process.argv.slice(2);
const VALORES = Number(process.env.VALORES || 100000);
const VECES = Number(process.env.VECES || 5);

// The same values every time: a fixed linear congruential sequence over the 32-bit range.
function entrada() {
  const lineas = ["1"];
  let x = 12345;
  for (let i = 0; i < VALORES; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    lineas.push(String((x | 0) === 0 ? 1 : x | 0));
  }
  lineas.push("0", "4");
  return lineas.join("\n") + "\n";
}

// Each instance under node listens to the process's errors: no leak, many instances.
process.setMaxListeners(0);

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Under node: standard input given whole, not a terminal; timed until the program waits.
async function enNode(carpeta, texto) {
  const crearArboles = require(path.resolve(carpeta, "arboles.js"));
  const bytes = Buffer.from(texto);
  let leidos = 0;
  let fin;
  const esperando = new Promise((hecho) => (fin = hecho));
  let inicio;
  const modulo = await crearArboles({
    arbolesTerminal: false,
    arbolesLeer: (cuantos) => {
      if (leidos === bytes.length) return null;
      const trozo = bytes.subarray(leidos, leidos + cuantos);
      leidos += trozo.length;
      return trozo;
    },
    arbolesHayEntrada: () => leidos < bytes.length,
    arbolesEsperar: () => {
      fin(performance.now() - inicio);
      return new Promise(() => {});
    },
    arbolesEscribir: () => {},
    arbolesTecla: () => new Promise(() => {}),
  });
  const argv = modulo._malloc(8);
  const nombre = modulo._malloc(8);
  modulo.HEAPU8.set(Buffer.from("arboles\0"), nombre);
  modulo.HEAP32[argv >> 2] = nombre;
  modulo.HEAP32[(argv >> 2) + 1] = 0;
  inicio = performance.now();
  modulo.ccall("main", "number", ["number", "number"], [1, argv], { async: true });
  return esperando;
}

async function enLaPagina(pagina, texto) {
  await pagina.evaluate(() => {
    window.arboles.empezar([]); // a fresh run, not waited for: it ends only at option 5
  });
  await pagina.waitForFunction(() => window.arboles.esperas > 0, { timeout: 60000 });
  return pagina.evaluate(async (texto) => {
    const a = window.arboles;
    const n = a.esperas;
    const espera = new Promise((hecho) => {
      const mirar = () => (a.esperas > n ? hecho() : setTimeout(mirar, 1));
      mirar();
    });
    const datos = new DataTransfer();
    datos.setData("text/plain", texto);
    const inicio = performance.now();
    document.querySelector(".xterm-helper-textarea").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: datos, bubbles: true, cancelable: true })
    );
    await espera;
    const teclado = a.tiempos.teclado;
    // A revision that does not tell when the paste reached it counts it with the program.
    const xterm = a.tiempos.tecleado === undefined ? 0 : a.tiempos.tecleado - inicio;
    const vaciado = a.tiempos.vaciado;
    const programa = a.esperaDesde - inicio;
    await a.alDia();
    const terminal = performance.now() - inicio;
    await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
    return { xterm, teclado, programa, vaciado, terminal, total: performance.now() - inicio };
  }, texto);
}

async function main() {
  const texto = entrada();
  const versiones = [{ nombre: "this revision", carpeta }];
  if (carpetaAnterior) versiones.push({ nombre: nombreAnterior, carpeta: carpetaAnterior });
  for (const v of versiones) {
    v.nodo = [];
    v.medidas = [];
  }

  const puppeteer = require("puppeteer-core");
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "arboles-bench-"));
  const navegador = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: perfil,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    // A tab each, in a browser context of its own (so a renderer process and a heap of its own:
    // one page's garbage is not collected during the other's runs); each run a fresh instance
    // of the program in its page, as a user's next run is. Node and the pages, and the
    // versions, in turns, so that the machine's load falls on all alike.
    for (const v of versiones) {
      v.pagina = await (await navegador.createBrowserContext()).newPage();
      await v.pagina.setViewport({ width: 1280, height: 800 });
      await v.pagina.goto(pathToFileURL(path.resolve(v.carpeta, "arboles.html")).href);
    }
    for (let i = 0; i < VECES; i++) {
      for (const v of versiones) v.nodo.push(await enNode(v.carpeta, texto));
      for (const v of versiones) {
        await v.pagina.bringToFront();
        v.medidas.push(await enLaPagina(v.pagina, texto));
      }
    }
  } finally {
    await navegador.close();
    fs.rmSync(perfil, { recursive: true, force: true });
  }

  const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  const ms = (x) => `${x.toFixed(0)} ms`;
  const fila = (texto, valor) =>
    console.log(texto.padEnd(56) + versiones.map((v) => valor(v).padStart(16)).join(""));
  for (const v of versiones) {
    const m = (clave) => mediana(v.medidas.map((x) => x[clave]));
    v.n = mediana(v.nodo);
    v.total = m("total");
    v.teclado = m("teclado");
    v.vaciado = m("vaciado");
    v.xterm = m("xterm");
    v.programa = m("programa") - v.xterm - v.teclado - v.vaciado;
    v.terminal = m("terminal") - m("programa");
    v.pintado = v.total - m("terminal");
    v.html = fs.readFileSync(path.resolve(v.carpeta, "arboles.html"));
    v.js = fs.readFileSync(path.resolve(v.carpeta, "arboles.js"));
  }
  console.log(`${VALORES} values pasted one a line, then option 4; median of ${VECES} runs`);
  fila("", (v) => v.nombre);
  fila("  under node (same arboles.js, input not a terminal)", (v) => ms(v.n));
  fila("  in the page, from the paste until it is painted", (v) => ms(v.total));
  fila("    the paste, in xterm.js", (v) => ms(v.xterm));
  fila("    the paste: lines queued, echo made", (v) => ms(v.teclado));
  fila("    the program, until it waits again", (v) => ms(v.programa));
  fila("    its output and the echo handed to xterm.js", (v) => ms(v.vaciado));
  fila("    xterm.js taking it in", (v) => ms(v.terminal));
  fila("    painting", (v) => ms(v.pintado));
  fila("  page / node (target: at most 2)", (v) => (v.total / v.n).toFixed(2));
  fila("  the same, fastest runs: page / node", (v) =>
    (Math.min(...v.medidas.map((x) => x.total)) / Math.min(...v.nodo)).toFixed(2));
  fila("arboles.html, gzipped (target: at most 800 KB)", (v) => kb(gz(v.html)));
  fila("  of which the program (arboles.js), gzipped", (v) => kb(gz(v.js)));
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
