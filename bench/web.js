// The page against the same WebAssembly program under node, on 10^5 values pasted at once (one
// a line) and then a listing, until the program waits for input again; where the page's time
// goes; and the page's size, gzipped. Measures and prints; asserts nothing.
// Usage: bench/web (builds the web preset first); or node bench/web.js BUILD_WEB_FOLDER CHROMIUM
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { pathToFileURL } = require("url");

const [carpeta, chromium] = process.argv.slice(2);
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

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Under node: standard input given whole, not a terminal; timed until the program waits.
async function enNode(texto) {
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
    const vaciado = a.tiempos.vaciado;
    const programa = a.esperaDesde - inicio;
    await a.alDia();
    const terminal = performance.now() - inicio;
    await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
    return { teclado, programa, vaciado, terminal, total: performance.now() - inicio };
  }, texto);
}

async function main() {
  const texto = entrada();
  const nodo = [];
  for (let i = 0; i < VECES; i++) nodo.push(await enNode(texto));

  const puppeteer = require("puppeteer-core");
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "arboles-bench-"));
  const navegador = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: perfil,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const medidas = [];
  try {
    const pagina = await navegador.newPage();
    await pagina.setViewport({ width: 1280, height: 800 });
    await pagina.goto(pathToFileURL(path.resolve(carpeta, "arboles.html")).href);
    if (process.env.LECTOR === "0") await pagina.evaluate(() => { const l = document.getElementById("lector"); l.checked = false; l.dispatchEvent(new Event("change")); });
    for (let i = 0; i < VECES; i++) medidas.push(await enLaPagina(pagina, texto));
  } finally {
    await navegador.close();
    fs.rmSync(perfil, { recursive: true, force: true });
  }

  const html = fs.readFileSync(path.resolve(carpeta, "arboles.html"));
  const programa = fs.readFileSync(path.resolve(carpeta, "arboles.js"));
  const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  const ms = (x) => `${x.toFixed(0)} ms`;
  const n = mediana(nodo);
  const m = (clave) => mediana(medidas.map((x) => x[clave]));
  const total = m("total");
  console.log(`${VALORES} values pasted one a line, then option 4; median of ${VECES} runs`);
  console.log(`  under node (same arboles.js, input not a terminal)       ${ms(n)}`);
  console.log(`  in the page, from the paste until it is painted          ${ms(total)}`);
  console.log(`    the paste: lines queued, echo made                     ${ms(m("teclado"))}`);
  console.log(`    the program, until it waits again                      ` +
              ms(m("programa") - m("teclado") - m("vaciado")));
  console.log(`    its output and the echo handed to xterm.js             ${ms(m("vaciado"))}`);
  console.log(`    xterm.js taking it in                                  ${ms(m("terminal") - m("programa"))}`);
  console.log(`    painting                                               ${ms(total - m("terminal"))}`);
  console.log(`  page / node: ${(total / n).toFixed(2)} (target: at most 2)`);
  console.log(`arboles.html: ${kb(html.length)}, ${kb(gz(html))} gzipped (target: at most 800 KB);` +
              ` of which the program (arboles.js) ${kb(programa.length)}, ${kb(gz(programa))} gzipped`);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
