// The page against the same WebAssembly program under node, on 10^5 values pasted at once (one
// a line) and then a listing, until the program waits for input again; where the page's time
// goes; the page with its default options (--dot ticked) against every option unticked, on
// 2x10^5 pasted values and then a one-value entry; a session of 10^5 values, one a line,
// replayed from the page's address against the same lines pasted at once, and a listing of them
// in the step strip; and the page's size, gzipped. Measures and prints; asserts nothing.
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
const VALORES_OPCIONES = Number(process.env.VALORES_OPCIONES || 200000);
const VALORES_DIRECCION = Number(process.env.VALORES_DIRECCION || 100000);
const VECES = Number(process.env.VECES || 5);

// Option 1, then n values, then the lines of final. The same values every time: a fixed linear
// congruential sequence over the 32-bit range.
function entrada(n = VALORES, final = ["0", "4"]) {
  const lineas = ["1"];
  let x = 12345;
  for (let i = 0; i < n; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    lineas.push(String((x | 0) === 0 ? 1 : x | 0));
  }
  lineas.push(...final);
  return lineas.join("\n") + "\n";
}
// Option 1, n values of 1 to 10^6 (so that their address fits the page's limit), 0: the lines,
// and the address of the session that types them one a line.
function sesionDeValores(n) {
  const lineas = ["1"];
  let x = 54321;
  for (let i = 0; i < n; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    lineas.push(String((x % 1000000) + 1));
  }
  lineas.push("0");
  return { texto: lineas.join("\n") + "\n", fragmento: `o=dot&e=${lineas.join(".")}.` };
}

// After the block, an entry of one value: what every later entry costs on that tree.
const UN_VALOR = "1\n7\n0\n";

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
  // Its WebAssembly given, where it is a file of its own: node's fetch cannot read a path.
  const wasm = path.resolve(carpeta, "arboles.wasm");
  const modulo = await crearArboles({
    ...(fs.existsSync(wasm) ? { wasmBinary: fs.readFileSync(wasm) } : {}),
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

// A run with the page's own options (its check boxes as they are when it opens) or with every
// option unticked: the block pasted, then one entry, each timed from its paste until the
// program waits again, the picture's pane has taken the graph and the terminal is painted.
async function conOpciones(pagina, porOmision, bloque) {
  await pagina.evaluate((porOmision) => {
    window.arboles.empezar(porOmision ? undefined : []);
  }, porOmision);
  await pagina.waitForFunction(() => window.arboles.esperas > 0, { timeout: 60000 });
  return pagina.evaluate(
    async (bloque, unValor) => {
      const a = window.arboles;
      const pegar = async (texto) => {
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
        // The page reads the graph in a task queued when the program began to wait.
        await new Promise((hecho) => setTimeout(hecho, 0));
        await a.alDia();
        await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
        return performance.now() - inicio;
      };
      // The page settles first: with --dot, Graphviz draws the empty tree at the first prompt.
      await new Promise((hecho) => setTimeout(hecho, 0));
      await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
      const pegado = await pegar(bloque);
      return { pegado, entrada: await pegar(unValor) };
    },
    bloque,
    UN_VALOR
  );
}

// Until the run started last waits for input, the pane has read what it left and the terminal
// is painted, in the page.
const PINTADO = `async (a, l) => {
  await new Promise((hecho) => {
    const mirar = () => (a.esperando && a.lecturas > l ? hecho() : setTimeout(mirar, 1));
    mirar();
  });
  await a.alDia();
  await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
}`;

// A session of values, with the page's default options: replayed from the address (a fresh run
// that takes it as a pasted block once it first waits), and typed as one paste into a run that
// waits; each until painted. Then a listing of the pasted tree (option 4) until painted, and the
// step strip of its values scrolled to the middle and to the end, each until painted.
async function conDireccion(pagina, sesion) {
  return pagina.evaluate(
    async (texto, fragmento, pintado) => {
      const a = window.arboles;
      const hastaPintado = eval(pintado);
      const pegar = async (texto) => {
        const l = a.lecturas;
        const datos = new DataTransfer();
        datos.setData("text/plain", texto);
        const inicio = performance.now();
        document.querySelector(".xterm-helper-textarea").dispatchEvent(
          new ClipboardEvent("paste", { clipboardData: datos, bubbles: true, cancelable: true })
        );
        await hastaPintado(a, l);
        return performance.now() - inicio;
      };
      a.empezar();
      await hastaPintado(a, 0);
      // The browser takes the address first (a long one takes it a while); the page's part
      // starts when the page reads it.
      const n = a.ejecuciones;
      const inicio = performance.now();
      location.hash = fragmento;
      await new Promise((hecho) => {
        const mirar = () => (a.ejecuciones > n ? hecho() : setTimeout(mirar, 1));
        mirar();
      });
      await hastaPintado(a, 0);
      const repetida = performance.now() - a.tiempos.direccion;
      const navegador = a.tiempos.direccion - inicio;
      a.empezar();
      await hastaPintado(a, 0);
      const pegada = await pegar(texto);
      // The session's new address, written once the page is idle after the answer.
      const antes = performance.now();
      await new Promise((hecho) => {
        const mirar = () => (a.direccionAlDia() ? hecho() : setTimeout(mirar, 1));
        mirar();
      });
      const escrita = performance.now() - antes;
      const listado = await pegar("4\n");
      const tira = document.getElementById("tira");
      const desplazar = async (donde) => {
        const inicio = performance.now();
        tira.scrollTop = donde;
        await new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho)));
        return performance.now() - inicio;
      };
      const alMedio = await desplazar((tira.scrollHeight - tira.clientHeight) / 2);
      const alFinal = await desplazar(tira.scrollHeight);
      return { repetida, navegador, pegada, escrita, listado, alMedio, alFinal, pasos: a.pasos().total,
               filas: a.pasos().filas, caracteres: fragmento.length };
    },
    sesion.texto,
    sesion.fragmento,
    PINTADO
  );
}

async function main() {
  const texto = entrada();
  const bloque = entrada(VALORES_OPCIONES, ["0"]);
  const sesion = sesionDeValores(VALORES_DIRECCION);
  const versiones = [{ nombre: "this revision", carpeta }];
  if (carpetaAnterior) versiones.push({ nombre: nombreAnterior, carpeta: carpetaAnterior });
  for (const v of versiones) {
    v.nodo = [];
    v.medidas = [];
    v.sinOpciones = [];
    v.porOmision = [];
    v.direccion = [];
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
      // Each first in turn: a run pays for collecting what the one before it left.
      for (const v of versiones) {
        await v.pagina.bringToFront();
        for (const porOmision of i % 2 ? [true, false] : [false, true]) {
          const medida = await conOpciones(v.pagina, porOmision, bloque);
          (porOmision ? v.porOmision : v.sinOpciones).push(medida);
        }
        // A revision whose page keeps no session in its address is not timed at it.
        if (await v.pagina.evaluate(() => typeof window.arboles.sesion === "function")) {
          v.direccion.push(await conDireccion(v.pagina, sesion));
        }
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
    // The program: its JavaScript and, where it is not inlined there, its WebAssembly.
    const wasm = path.resolve(v.carpeta, "arboles.wasm");
    v.js = Buffer.concat([fs.readFileSync(path.resolve(v.carpeta, "arboles.js")),
                          fs.existsSync(wasm) ? fs.readFileSync(wasm) : Buffer.alloc(0)]);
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
  const suma = (x) => x.pegado + x.entrada;
  const de = (v, lista, valor) => mediana(v[lista].map(valor));
  console.log(`${VALORES_OPCIONES} values pasted one a line (1, the values, 0), then a ` +
              `one-value entry (1, 7, 0), each until painted; median of ${VECES} runs`);
  fila("", (v) => v.nombre);
  fila("  every option unticked: the paste", (v) => ms(de(v, "sinOpciones", (x) => x.pegado)));
  fila("    then the one-value entry", (v) => ms(de(v, "sinOpciones", (x) => x.entrada)));
  fila("  the page's default options (--dot): the paste", (v) =>
    ms(de(v, "porOmision", (x) => x.pegado)));
  fila("    then the one-value entry", (v) => ms(de(v, "porOmision", (x) => x.entrada)));
  fila("  default / unticked, both (target: at most 1.3)", (v) =>
    (de(v, "porOmision", suma) / de(v, "sinOpciones", suma)).toFixed(2));
  fila("    the one-value entry alone", (v) =>
    (de(v, "porOmision", (x) => x.entrada) / de(v, "sinOpciones", (x) => x.entrada)).toFixed(2));
  const conSesion = versiones.filter((v) => v.direccion.length);
  if (conSesion.length) {
    const d = (v, clave) => (v.direccion.length ? mediana(v.direccion.map((x) => x[clave])) : NaN);
    const filaD = (texto, valor) =>
      console.log(texto.padEnd(56) + versiones.map((v) => (v.direccion.length ? valor(v) : "-").padStart(16)).join(""));
    console.log(`${VALORES_DIRECCION} values typed one a line (1, the values, 0), the page's default ` +
                `options, until painted; median of ${VECES} runs`);
    filaD("", (v) => v.nombre);
    filaD("  the address's length, characters after '#'", (v) => String(v.direccion[0].caracteres));
    filaD("  the browser taking the address (location.hash set)", (v) => ms(d(v, "navegador")));
    filaD("  then the page replaying it (a fresh run), until painted", (v) => ms(d(v, "repetida")));
    filaD("  the same lines pasted at once (a run waiting)", (v) => ms(d(v, "pegada")));
    filaD("    then the address of the session written", (v) => ms(d(v, "escrita")));
    filaD("  replayed / pasted (target: at most 1.5)", (v) =>
      (mediana(v.direccion.map((x) => x.repetida / x.pegada))).toFixed(2));
    filaD("  then option 4: the listing, its steps in the strip", (v) => ms(d(v, "listado")));
    filaD("    the strip's steps", (v) => String(v.direccion[0].pasos));
    filaD("    the strip scrolled half way, until painted", (v) => ms(d(v, "alMedio")));
    filaD("    then to its end, until painted", (v) => ms(d(v, "alFinal")));
    filaD("    the strip's rows made", (v) => String(v.direccion[0].filas));
  }
  fila("arboles.html, gzipped (target: at most 900 KB)", (v) => kb(gz(v.html)));
  fila("  of which the program (arboles.js, arboles.wasm), gzipped", (v) => kb(gz(v.js)));
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
