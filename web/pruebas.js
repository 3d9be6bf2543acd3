// The page's tests, in Debian's Chromium driven by puppeteer-core: the page opened from file://
// with the network off, as a user opens the file they were given. Prints "N passed, N failed".
// Usage: node pruebas.js --pagina arboles.html --chromium PATH --sesiones DIR --tecleada DIR
//        --capturas DIR [--solo NAME]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const puppeteer = require("puppeteer-core");

const opciones = {};
for (let i = 2; i < process.argv.length; i += 2) {
  opciones[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}
const ESPERA_MS = 60000; // for any one thing the page must get to
const aBytes = (texto) => Buffer.from(texto, "latin1");

// Waits until condicion(), run in the page, is true; fails saying what it waited for.
async function esperar(pagina, condicion, que, ...argumentos) {
  try {
    await pagina.waitForFunction(condicion, { timeout: ESPERA_MS, polling: 20 }, ...argumentos);
  } catch (error) {
    throw new Error(`waited ${ESPERA_MS / 1000} s for ${que}: ${error.message}`);
  }
}

function comparar(que, obtenido, esperado) {
  if (Buffer.compare(aBytes(obtenido), esperado) !== 0) {
    throw new Error(
      `${que}:\n  expected ${JSON.stringify(esperado.toString("latin1"))}\n` +
        `  got      ${JSON.stringify(obtenido)}`
    );
  }
}

function iguales(que, obtenido, esperado) {
  if (JSON.stringify(obtenido) !== JSON.stringify(esperado)) {
    throw new Error(`${que}: expected ${JSON.stringify(esperado)}, got ${JSON.stringify(obtenido)}`);
  }
}

// A run with standard input from bytes, as from a file: its status, output and errors.
function ejecutar(pagina, argumentos, entrada, memoria) {
  return pagina.evaluate(
    (argumentos, entrada, memoria) =>
      window.arboles.empezar(
        argumentos,
        Uint8Array.from(entrada, (c) => c.charCodeAt(0)),
        memoria
      ),
    argumentos,
    entrada.toString("latin1"),
    memoria
  );
}

// The number of times the program has started to wait for input or for a key.
const esperas = (pagina) => pagina.evaluate(() => window.arboles.esperas);

// Types a group of keys once the program waits, one key at a time, as a person would.
async function teclear(pagina, grupo) {
  for (const tecla of grupo) {
    if (tecla === "\r") await pagina.keyboard.press("Enter");
    else if (tecla === "\x7f") await pagina.keyboard.press("Backspace");
    else if (tecla === "\x04") {
      await pagina.keyboard.down("Control");
      await pagina.keyboard.press("d");
      await pagina.keyboard.up("Control");
    } else await pagina.keyboard.type(tecla);
  }
}

// Starts a run on the terminal with the page's own button, after setting the toggles.
async function empezarEnTerminal(pagina, { camino = false, dibujar = false, dot = true } = {}) {
  await pagina.evaluate(
    (marcas) => {
      for (const [id, si] of Object.entries(marcas)) document.getElementById(id).checked = si;
    },
    { camino, dibujar, dot }
  );
  const antes = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.click("#empezar");
  try {
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperas > 0,
                  "the new run's first prompt", antes);
  } catch (error) {
    // Whether the click started a run at all, and how that run stands.
    const como = await pagina.evaluate(() => ({
      ejecuciones: window.arboles.ejecuciones,
      estado: window.arboles.estado,
      linea: document.getElementById("estado").textContent,
      enfocado: document.activeElement && (document.activeElement.id || document.activeElement.className),
    }));
    throw new Error(`${error.message}\n  runs started ${antes} before the click, then: ${JSON.stringify(como)}`);
  }
  await pagina.focus(".xterm-helper-textarea");
}

// Waits for the program to wait again after n waits.
async function esperarLaEspera(pagina, n, que) {
  await esperar(pagina, (n) => window.arboles.esperas > n || window.arboles.estado !== null,
                `the program to wait again after ${que}`, n);
}

// Pastes a block into the terminal as the clipboard would.
function pegar(pagina, texto) {
  return pagina.evaluate((texto) => {
    const datos = new DataTransfer();
    datos.setData("text/plain", texto);
    document.querySelector(".xterm-helper-textarea").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: datos, bubbles: true, cancelable: true })
    );
  }, texto);
}

// The picture: its nodes (title and centre) and edges, from the SVG that Graphviz made.
function leerDibujo(pagina) {
  return pagina.evaluate(() => {
    const svg = document.querySelector("#dibujo svg");
    if (!svg) return null;
    const nodos = {};
    for (const g of svg.querySelectorAll("g.node")) {
      const titulo = g.querySelector("title").textContent;
      const elipse = g.querySelector("ellipse");
      if (!elipse) continue; // an invisible placeholder
      nodos[titulo] = {
        x: Number(elipse.getAttribute("cx")),
        valor: g.querySelector("text")?.textContent,
        relleno: elipse.getAttribute("fill") !== "none",
      };
    }
    const aristas = [];
    for (const g of svg.querySelectorAll("g.edge")) {
      const linea = g.querySelector("path");
      if (!linea || linea.getAttribute("stroke") === "transparent") continue;
      const [de, a] = g.querySelector("title").textContent.split("->");
      aristas.push({ de, a, color: linea.getAttribute("stroke"),
                     grosor: linea.getAttribute("stroke-width") });
    }
    return { nodos, aristas };
  });
}

const pruebas = [];
const prueba = (nombre, cuerpo) => pruebas.push({ nombre, cuerpo });

// Every recorded session, through the page as input that is not a terminal.
const sesiones = fs
  .readdirSync(opciones.sesiones)
  .filter((f) => f.endsWith(".entrada"))
  .map((f) => f.slice(0, -".entrada".length))
  .sort();
for (const nombre of sesiones) {
  prueba(`session ${nombre}`, async (pagina) => {
    const base = path.join(opciones.sesiones, nombre);
    const leer = (ext, defecto) =>
      fs.existsSync(base + ext) ? fs.readFileSync(base + ext) : Buffer.from(defecto);
    const hecho = await ejecutar(pagina, [], leer(".entrada", ""));
    comparar("standard output", hecho.salida, leer(".salida", ""));
    comparar("standard error", hecho.errores, leer(".errores", ""));
    iguales("exit status", hecho.estado, Number(leer(".estado", "0").toString()));
  });
}

prueba("typed key by key: the native program's terminal transcript", async (pagina) => {
  const sesion = JSON.parse(fs.readFileSync(path.join(opciones.tecleada, "teclas.json"), "utf8"));
  const esperado = fs.readFileSync(path.join(opciones.tecleada, "transcripcion"));
  await pagina.evaluate(() => {
    window.arboles.grabar = true;
  });
  await empezarEnTerminal(pagina, {
    camino: sesion.argumentos.includes("-c"),
    dibujar: sesion.argumentos.includes("-d"),
    dot: false,
  });
  for (const grupo of sesion.grupos) {
    const n = await esperas(pagina);
    iguales(`the run's status before ${JSON.stringify(grupo)}`, await pagina.evaluate(() => window.arboles.estado), null);
    await teclear(pagina, grupo);
    await esperarLaEspera(pagina, n, JSON.stringify(grupo));
  }
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the run");
  const hecho = await pagina.evaluate(() => ({
    transcripcion: window.arboles.transcripcion(),
    estado: window.arboles.estado,
    texto: document.getElementById("estado").textContent,
  }));
  await pagina.evaluate(() => {
    window.arboles.grabar = false;
  });
  comparar("the terminal's transcript", hecho.transcripcion, esperado);
  iguales("exit status", hecho.estado, 0);
  iguales("status line", hecho.texto, "El programa terminó con el estado 0.");
});

prueba("the pause takes one key, an arrow's whole sequence, and nothing typed after it", async (pagina) => {
  await empezarEnTerminal(pagina);
  let n = await esperas(pagina);
  await teclear(pagina, "5\r");
  await esperarLaEspera(pagina, n, "option 5");
  iguales("status during the pause", await pagina.evaluate(() => window.arboles.estado), null);
  await pagina.keyboard.press("ArrowUp");
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the run");
  const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  if (!/Presione una tecla para continuar \. \. \.\n+Elimnando nodos del árbol\.\.\./.test(pantalla)) {
    throw new Error(`the screen after the pause:\n${pantalla}`);
  }
  iguales("exit status", await pagina.evaluate(() => window.arboles.estado), 0);
});

prueba("a bad value, then Ctrl-D in the middle of an entry and on an empty line", async (pagina) => {
  await empezarEnTerminal(pagina, { camino: true, dot: false });
  for (const grupo of ["1\r", "9\r", "x9\r", "-3\x04", "\x04"]) {
    const n = await esperas(pagina);
    await teclear(pagina, grupo);
    await esperarLaEspera(pagina, n, JSON.stringify(grupo));
  }
  const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  for (const linea of [
    "arboles: valor rechazado, no es un numero entero: 'x9'",
    "  -3: 9 izquierda -> hijo izquierdo de 9, nivel 2",
    "Programa terminado... ",
  ]) {
    if (!pantalla.includes(linea)) {
      throw new Error(`no line ${JSON.stringify(linea)} on the screen:\n${pantalla}`);
    }
  }
  if (!pantalla.includes("Presione una tecla para continuar . . .")) {
    throw new Error(`no pause after the end of input:\n${pantalla}`);
  }
  await pagina.keyboard.type("q");
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the run");
  iguales("exit status", await pagina.evaluate(() => window.arboles.estado), 0);
});

prueba("the picture: every node drawn, every child on its side, the last entry filled", async (pagina) => {
  await empezarEnTerminal(pagina, { camino: true, dot: true });
  const valores = [50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 10, 40];
  let n = await esperas(pagina);
  await teclear(pagina, "1\r");
  await esperarLaEspera(pagina, n, "option 1");
  n = await esperas(pagina);
  const dibujos = await pagina.evaluate(() => window.arboles.dibujos);
  await pegar(pagina, valores.slice(0, 8).join("\n") + "\n0\n1\n" + valores.slice(8).join(" ") + " 0\n");
  await esperar(pagina, (d) => window.arboles.dibujos > d && window.arboles.esperas > 0 &&
                window.arboles.esperando && document.getElementById("dibujo").dataset.nodos === "12",
                "the picture of 12 nodes", dibujos);
  const dibujo = await leerDibujo(pagina);
  const nodos = Object.entries(dibujo.nodos);
  iguales("nodes drawn", nodos.length, valores.length);
  // Nodes are named by their place in in-order: a child left of its parent has a smaller one.
  const numero = (titulo) => Number(titulo.slice(1));
  const negras = dibujo.aristas.filter((a) => a.de.startsWith("n") && a.a.startsWith("n"));
  iguales("edges drawn", negras.length, valores.length - 1);
  for (const { de, a } of negras) {
    const izquierdo = numero(a) < numero(de);
    const [xPadre, xHijo] = [dibujo.nodos[de].x, dibujo.nodos[a].x];
    if (izquierdo ? !(xHijo < xPadre) : !(xHijo > xPadre)) {
      throw new Error(`${a} (x ${xHijo}) is not on the ${izquierdo ? "left" : "right"} of ${de} (x ${xPadre})`);
    }
  }
  const rellenos = nodos.filter(([, n]) => n.relleno).map(([, n]) => Number(n.valor)).sort((p, q) => p - q);
  iguales("filled nodes: the last entry's", rellenos, [10, 40, 45, 65]);
  // The last value's way down, 40: 50, 30, 40, 35 (equal values go left), 40.
  const porValor = Object.fromEntries(nodos.map(([t, n]) => [t, Number(n.valor)]));
  const camino = negras.filter((a) => a.color !== "black").map((a) => [porValor[a.de], porValor[a.a]]);
  iguales("the coloured edges", camino.sort((p, q) => p[0] - q[0]), [[30, 40], [40, 35], [50, 30], [35, 40]].sort((p, q) => p[0] - q[0]));
});

prueba("past the node limit the picture is not redrawn, and the pane says why", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const limite = await pagina.evaluate(() => window.arboles.limiteDeNodos);
  let n = await esperas(pagina);
  await teclear(pagina, "1\r");
  await esperarLaEspera(pagina, n, "option 1");
  const dibujos = await pagina.evaluate(() => window.arboles.dibujos);
  const valores = Array.from({ length: limite + 1 }, (_, i) => ((i * 7919) % 100003) - 50000);
  await pegar(pagina, valores.join(" ") + " 0\n");
  await esperar(pagina, (d) => window.arboles.dibujos > d && window.arboles.esperando,
                "the pane's word on the picture", dibujos);
  const pane = await pagina.evaluate(() => ({
    svg: document.querySelector("#dibujo svg") !== null,
    aviso: document.getElementById("aviso-dibujo").textContent,
  }));
  iguales("a picture shown", pane.svg, false);
  if (!pane.aviso.includes(`${limite + 1} nodos`) || !pane.aviso.includes(String(limite))) {
    throw new Error(`the pane says: ${pane.aviso}`);
  }
});

// With the page's own options (--dot ticked), a tree far past the node limit: the program writes
// only its number of nodes in the graph, the pane says it, and the page goes on answering.
prueba("a pasted block of 2x10^5 values with the default options: the pane says why, the page answers on", async (pagina) => {
  const marcas = await pagina.evaluate(() => Object.fromEntries(
    ["camino", "dibujar", "dot"].map((id) => [id, document.getElementById(id).defaultChecked])));
  await empezarEnTerminal(pagina, marcas);
  const limite = await pagina.evaluate(() => window.arboles.limiteDeNodos);
  iguales("command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
          `arboles --dot=arbol.dot --limite-dot=${limite}`);
  const aviso = () => pagina.evaluate(() => document.getElementById("aviso-dibujo").textContent);
  let n = await esperas(pagina);
  await teclear(pagina, "1\r");
  await esperarLaEspera(pagina, n, "option 1");
  const dibujos = await pagina.evaluate(() => window.arboles.dibujos);
  const valores = Array.from({ length: 200000 }, (_, i) => ((i * 7919) % 200003) + 1); // no 0
  await pegar(pagina, valores.join("\n") + "\n0\n");
  await esperar(pagina, (d) => window.arboles.dibujos > d && window.arboles.esperando,
                "the pane's word on the pasted tree", dibujos);
  // The exact count: the page read it from the program's graph, not from a file too large to read.
  if (!(await aviso()).startsWith("El árbol tiene 200000 nodos")) throw new Error(`the pane says: ${await aviso()}`);
  iguales("a picture shown", await pagina.evaluate(() => document.querySelector("#dibujo svg") !== null), false);
  // An entry typed key by key: each line's answer comes, and the pane follows.
  for (const grupo of ["1\r", "5\r", "0\r"]) {
    n = await esperas(pagina);
    await teclear(pagina, grupo);
    await esperarLaEspera(pagina, n, JSON.stringify(grupo));
  }
  await esperar(pagina, () => document.getElementById("aviso-dibujo").textContent.startsWith("El árbol tiene 200001 nodos"),
                "the pane's word on the tree after one more value");
  const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  if (!pantalla.endsWith("Digite el valor a incluir (0 = Terminar): 5\nDigite el valor a incluir (0 = Terminar): 0\n" +
                         "*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n" +
                         "3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\nDigite su opcion: ")) {
    throw new Error(`the screen's end:\n${pantalla.slice(-400)}`);
  }
  // "Empezar de nuevo" starts another run, with the empty tree's picture.
  await empezarEnTerminal(pagina, marcas);
  await esperar(pagina, () => document.getElementById("aviso-dibujo").textContent === "El árbol está vacío.",
                "the new run's empty tree");
});

// A pasted block of 10^5 values, then a listing or not: the terminal's rows (screen and
// scrollback) are the last rows of what the program wrote up to its last prompt, wrapped at the
// terminal's width, although the page hands the terminal only what it keeps of it.
for (const [que, final] of [["then a listing", ["0", "4"]],
                            ["whose prompts make one line of 4 MB", ["0"]]]) {
  prueba(`a pasted block of 10^5 values ${que}: the terminal's rows end as the output does`, async (pagina) => {
    const valores = Array.from({ length: 100000 }, (_, i) => ((i * 7919) % 200003) - 100000);
    const texto = ["1", ...valores, ...final].join("\n") + "\n";
    const hecho = await ejecutar(pagina, [], Buffer.from(texto));
    await empezarEnTerminal(pagina, { dot: false });
    const n = await esperas(pagina);
    await pegar(pagina, texto);
    await esperarLaEspera(pagina, n, "the pasted block");
    const { filas, columnas } = await pagina.evaluate(() => window.arboles.filas());
    // From a file, it then read the end of input: up to its last prompt.
    const fin = hecho.salida.lastIndexOf("Digite su opcion: ") + "Digite su opcion: ".length;
    const esperadas = [];
    for (const linea of hecho.salida.slice(0, fin).split("\n")) {
      if (!linea) esperadas.push("");
      for (let i = 0; i < linea.length; i += columnas) esperadas.push(linea.slice(i, i + columnas));
    }
    const b = esperadas.slice(-filas.length);
    const i = filas.findIndex((f, k) => f !== b[k]);
    if (i >= 0 || filas.length < 1000) {
      throw new Error(`row ${i} of ${filas.length}: ${JSON.stringify(filas.slice(i, i + 2))} instead of ${JSON.stringify(b.slice(i, i + 2))}`);
    }
  });
}

prueba("a pasted block is one entry: its values go in, its messages start lines", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: false });
  const n = await esperas(pagina);
  await pegar(pagina, "1\n9\nx9\n4 12\n0\n4\n");
  await esperarLaEspera(pagina, n, "the pasted block");
  const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
  // The block's echo came first: the message follows a prompt, on a line of its own.
  iguales("the rejected value's line",
          pantalla.filter((l) => l.includes("arboles:")),
          ["arboles: valor rechazado, no es un numero entero: 'x9'"]);
  iguales("the listing", pantalla.filter((l) => l.startsWith("Info:")),
          ["Info: 4", "Info: 9", "Info: 12"]);
  iguales("one wait for the whole block", await esperas(pagina), n + 1);
});

prueba("memory running out: 'memoria agotada' and status 1", async (pagina) => {
  // 17 MiB in all, 1 MiB past what the program starts with: a million values do not fit. The
  // input is made in the page, not sent to it.
  const hecho = await pagina.evaluate(async () => {
    const valores = Array.from({ length: 1000000 }, (_, i) => ((i * 7919) % 2000003) - 1000000);
    const entrada = new TextEncoder().encode(`1 ${valores.join(" ")} 0 4 5\n`);
    return window.arboles.empezar([], entrada, 17 * 1024 * 1024);
  });
  iguales("standard error", hecho.errores, "arboles: memoria agotada\n");
  iguales("exit status", hecho.estado, 1);
});

prueba("starting again: in the middle of a run, and after one", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  let n = await esperas(pagina);
  await teclear(pagina, "1\r");
  await esperarLaEspera(pagina, n, "option 1");
  n = await esperas(pagina);
  await teclear(pagina, "8\r");
  await esperarLaEspera(pagina, n, "a value");
  // Half a line typed when the run is abandoned: nothing of it reaches the next one.
  await teclear(pagina, "12");
  await empezarEnTerminal(pagina, { dot: true });
  n = await esperas(pagina);
  await teclear(pagina, "4\r");
  await esperarLaEspera(pagina, n, "option 4");
  let pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  if (pantalla.includes("Info:") || pantalla.includes("12") || (pantalla.match(/OPCIONES/g) || []).length !== 2) {
    throw new Error(`the new run's screen:\n${pantalla}`);
  }
  await esperar(pagina, () => document.getElementById("dibujo").dataset.nodos === "0",
                "the new run's empty picture");
  n = await esperas(pagina);
  await teclear(pagina, "5\r");
  await esperarLaEspera(pagina, n, "option 5");
  await teclear(pagina, " ");
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the run");
  await empezarEnTerminal(pagina, { dot: false });
  pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  iguales("command line", await pagina.evaluate(() => document.getElementById("orden").textContent), "arboles");
  if ((pantalla.match(/OPCIONES/g) || []).length !== 1) throw new Error(`after the end:\n${pantalla}`);
});

prueba("screenshots, the narrow layout and the keyboard", async (pagina) => {
  fs.mkdirSync(opciones.capturas, { recursive: true });
  for (const [nombre, ancho, alto] of [["escritorio", 1280, 800], ["movil", 390, 844]]) {
    await pagina.setViewport({ width: ancho, height: alto });
    await empezarEnTerminal(pagina, { camino: true, dot: true });
    let n = await esperas(pagina);
    await teclear(pagina, "1\r");
    await esperarLaEspera(pagina, n, "option 1");
    const dibujos = await pagina.evaluate(() => window.arboles.dibujos);
    await pegar(pagina, "50 30 70 20 40 60 80 0\n1\n35 65 0\n");
    await esperar(pagina, (d) => window.arboles.dibujos > d && document.getElementById("dibujo").dataset.nodos === "9",
                  "the picture of 9 nodes", dibujos);
    const cajas = await pagina.evaluate(() =>
      ["terminal", "dibujo"].map((id) => {
        const caja = document.getElementById(id).getBoundingClientRect();
        return { x: caja.left, y: caja.top, ancho: caja.width, abajo: caja.bottom };
      })
    );
    const [consola, dibujo] = cajas;
    const apiladas = dibujo.y >= consola.abajo;
    iguales(`panes stacked at ${ancho} px`, apiladas, ancho < 800);
    if (ancho < 800 && consola.ancho > ancho) throw new Error(`the terminal is ${consola.ancho} px wide`);
    await pagina.screenshot({ path: path.join(opciones.capturas, `${nombre}.png`), fullPage: true });
  }
  await pagina.setViewport({ width: 1280, height: 800 });
  // From the page's start, Tab reaches the toggles, the button and the terminal, in that order.
  await pagina.evaluate(() => document.activeElement.blur());
  const orden = [];
  for (let i = 0; i < 9; i++) {
    await pagina.keyboard.press("Tab");
    orden.push(await pagina.evaluate(() => document.activeElement.id || document.activeElement.className));
  }
  for (const id of ["camino", "dibujar", "dot", "lector", "empezar", "xterm-helper-textarea"]) {
    if (!orden.some((o) => o.includes(id))) throw new Error(`Tab never reaches ${id}: ${orden}`);
  }
  iguales("screen-reader mode", await pagina.evaluate(() => document.querySelector(".xterm-accessibility") !== null), true);
});

// An on-screen keyboard, dictation or an input method sends text as input events with no key
// press (puppeteer's sendCharacter; its type sends a character that no key of its layout makes,
// as á, the same way). It arrives with the screen-reader box on and off, and so do keys, once.
prueba("text from input events and from keys arrives once, with the screen-reader box on and off", async (pagina) => {
  const lector = () => pagina.evaluate(() => document.getElementById("lector").checked);
  const pantallas = [];
  for (const conLector of [true, false]) {
    if ((await lector()) !== conLector) await pagina.click("#lector");
    iguales("the screen-reader mode", await pagina.evaluate(() => document.querySelector(".xterm-accessibility") !== null), conLector);
    await empezarEnTerminal(pagina, { dot: false });
    // [how it is typed, the text, then Enter]
    for (const [como, texto] of [["sendCharacter", "1"], ["sendCharacter", "-7 3"],
                                 ["type", "12"], ["type", "\u00e1"], ["sendCharacter", "5\u00e1"],
                                 ["type", "0"], ["sendCharacter", "4"]]) {
      const n = await esperas(pagina);
      if (como === "type") await pagina.keyboard.type(texto);
      else await pagina.keyboard.sendCharacter(texto);
      await pagina.keyboard.press("Enter");
      await esperarLaEspera(pagina, n, `${como} ${JSON.stringify(texto)}`);
    }
    const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
    pantallas.push(pantalla);
    // Each line's echo once, after its prompt.
    const valor = "Digite el valor a incluir (0 = Terminar): ";
    iguales(`the lines typed, box ${conLector ? "on" : "off"}`,
            pantalla.filter((l) => l.startsWith(valor)).map((l) => l.replaceAll(valor, "")),
            ["-7 3", "12", "\u00e1", "5\u00e1", "", "0"]);
    iguales(`the messages, box ${conLector ? "on" : "off"}`, pantalla.filter((l) => l.startsWith("arboles:")),
            Array(2).fill("arboles: valor rechazado, no es un numero entero: '\\xc3\\xa1'"));
    iguales(`the listing, box ${conLector ? "on" : "off"}`, pantalla.filter((l) => l.startsWith("Info:")),
            ["Info: -7", "Info: 3", "Info: 5", "Info: 12"]);
  }
  iguales("the screen with the box on and off", pantallas[0], pantallas[1]);
  if (!(await lector())) await pagina.click("#lector");
});

async function main() {
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "arboles-chromium-"));
  const navegador = await puppeteer.launch({
    executablePath: opciones.chromium,
    headless: true,
    userDataDir: perfil,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--allow-file-access-from-files"],
  });
  let pasadas = 0;
  let fallidas = 0;
  const fuera = [];
  try {
    const pagina = await navegador.newPage();
    await pagina.setViewport({ width: 1280, height: 800 });
    // Nothing but the file itself: any other request is refused and recorded.
    await pagina.setRequestInterception(true);
    pagina.on("request", (peticion) => {
      const url = peticion.url();
      if (url.startsWith("file:") || url.startsWith("data:") || url.startsWith("blob:")) {
        peticion.continue();
      } else {
        fuera.push(url);
        peticion.abort();
      }
    });
    await pagina.emulateNetworkConditions({ offline: true, download: 0, upload: 0, latency: 0 });
    const errores = [];
    pagina.on("pageerror", (error) => errores.push(String(error)));
    // What the program or the page says on the console: a failed start shows nowhere else.
    pagina.on("console", (mensaje) => console.log(`     page console: ${mensaje.type()}: ${mensaje.text()}`));
    await pagina.goto(pathToFileURL(path.resolve(opciones.pagina)).href);
    await esperar(pagina, () => window.arboles && window.arboles.esperas > 0, "the first prompt");
    for (const { nombre, cuerpo } of pruebas) {
      if (opciones.solo && !nombre.includes(opciones.solo)) continue;
      const inicio = Date.now();
      try {
        await cuerpo(pagina);
        if (errores.length) throw new Error(`the page threw: ${errores.splice(0).join("; ")}`);
        pasadas++;
        console.log(`ok   ${nombre} (${Date.now() - inicio} ms)`);
      } catch (error) {
        fallidas++;
        console.log(`FAIL ${nombre} (${Date.now() - inicio} ms)\n${error.stack || error}`);
      }
    }
    if (fuera.length) {
      fallidas++;
      console.log(`FAIL the page asked for more than its own file: ${fuera.join(" ")}`);
    } else pasadas++;
  } finally {
    await navegador.close();
    fs.rmSync(perfil, { recursive: true, force: true });
  }
  console.log(`${pasadas} passed, ${fallidas} failed`);
  process.exitCode = fallidas === 0 ? 0 : 1;
}

main().catch((error) => {
  console.log(String(error.stack || error));
  console.log("0 passed, 1 failed");
  process.exitCode = 1;
});
