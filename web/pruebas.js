// The page's tests, in Debian's Chromium driven by puppeteer-core: the page opened from file://
// with the network off, as a user opens the file they were given. Prints "N passed, N failed".
// Usage: node pruebas.js --pagina arboles.html --chromium PATH --sesiones DIR --tecleada DIR
//        --capturas DIR [--solo NAME]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { pathToFileURL } = require("url");
const puppeteer = require("puppeteer-core");
const giftPegjs = require("gift-pegjs");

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

// Starts a run on the terminal with the page's own button, after setting the toggles and the
// balance ("", "avl" or "rojinegro").
async function empezarEnTerminal(pagina, { ampliado = false, camino = false, dibujar = false, dot = true,
                                          balanceo = "" } = {}) {
  await pagina.evaluate(
    (marcas, balanceo) => {
      for (const [id, si] of Object.entries(marcas)) document.getElementById(id).checked = si;
      document.getElementById("balanceo").value = balanceo;
    },
    { ampliado, camino, dibujar, dot }, balanceo
  );
  const antes = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.click("#empezar");
  try {
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperas > 0 &&
                  window.arboles.lecturas > 0, "the new run's first prompt", antes);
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

// The picture (of the pane whose selector is donde): its nodes (title, centre, value, and the
// lines of its label) and edges, from the SVG that Graphviz made.
function leerDibujo(pagina, donde = "#dibujo") {
  return pagina.evaluate((donde) => {
    const svg = document.querySelector(`${donde} svg`);
    if (!svg) return null;
    const nodos = {};
    for (const g of svg.querySelectorAll("g.node")) {
      const titulo = g.querySelector("title").textContent;
      const elipse = g.querySelector("ellipse");
      if (!elipse) continue; // an invisible placeholder
      nodos[titulo] = {
        x: Number(elipse.getAttribute("cx")),
        valor: g.querySelector("text")?.textContent,
        textos: [...g.querySelectorAll("text")].map((t) => t.textContent),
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
  }, donde);
}

// The picture at the strip's current step: the tree drawn, the values of the step's node
// (actual) and of the nodes ringed as steps before it (rodeados), the words under it, and the
// graph's count of nodes.
async function pasoEnElDibujo(pagina) {
  const dibujo = await leerDibujo(pagina);
  const visto = await pagina.evaluate(() => ({
    actual: [...document.querySelectorAll("#dibujo g.paso-actual title")].map((t) => t.textContent),
    rodeados: [...document.querySelectorAll("#dibujo g.paso-pasado title")].map((t) => t.textContent),
    leyenda: document.getElementById("leyenda-dibujo").textContent,
    nodos: document.getElementById("dibujo").dataset.nodos,
  }));
  const valores = (titulos) => titulos.map((t) => Number(dibujo.nodos[t].valor)).sort((p, q) => p - q);
  return { ...visto, dibujo, actual: valores(visto.actual), rodeados: valores(visto.rodeados) };
}

// A picture's tree as text: each node its label's lines joined by ':' ("20:0", "40:R"), then its
// children in brackets, left and right, a missing one left empty: "20:0(10:0,30:0)". A node's
// name is its place in in-order: a left child's is less than its parent's; a node about to be
// removed (nx, in a figure) is placed by where it is drawn.
function forma(dibujo) {
  const numero = (t) => (t === "nx" ? NaN : Number(t.slice(1)));
  const hijos = {};
  const conPadre = new Set();
  for (const { de, a } of dibujo.aristas.filter((a) => a.de.startsWith("n") && a.a.startsWith("n"))) {
    (hijos[de] ||= []).push(a);
    conPadre.add(a);
  }
  const texto = (t) => {
    const etiqueta = dibujo.nodos[t].textos.join(":");
    const h = hijos[t] || [];
    if (!h.length) return etiqueta;
    const aLaIzquierda = (c) => (Number.isNaN(numero(c) + numero(t)) ? dibujo.nodos[c].x < dibujo.nodos[t].x
      : numero(c) < numero(t));
    const [izquierdo, derecho] = [h.find(aLaIzquierda), h.find((c) => !aLaIzquierda(c))];
    return `${etiqueta}(${izquierdo ? texto(izquierdo) : ""},${derecho ? texto(derecho) : ""})`;
  };
  return Object.keys(dibujo.nodos).filter((t) => t.startsWith("n") && !conPadre.has(t)).map(texto).join(" ");
}

// The numbers beside the picture's nodes, by value (a node's second text), in order.
function numerosDelDibujo(pagina) {
  return pagina.evaluate(() => {
    const numeros = [];
    for (const g of document.querySelectorAll("#dibujo svg g.node")) {
      const textos = [...g.querySelectorAll("text")].map((t) => t.textContent);
      if (textos.length === 2) numeros.push([Number(textos[1]), Number(textos[0])]);
    }
    return numeros.sort((p, q) => p[0] - q[0]).map(([, valor]) => valor);
  });
}

// Types a group (one line) once the program waits, and waits for its answer and for the
// picture's pane to have taken what that answer left in the graph.
async function teclearYEsperar(pagina, grupo) {
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await teclear(pagina, grupo);
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando,
                `the answer to ${JSON.stringify(grupo)} and the pane after it`, l);
}

// The part of the page's address after '#', once the page has written it.
async function direccion(pagina) {
  await esperar(pagina, () => window.arboles.direccionAlDia(), "the address to be written");
  return pagina.evaluate(() => location.hash);
}

// The steps of the strip that the program's line tells: a delete's without the search for the
// predecessor and the page's last step, the tree after the removal (see "a two-children delete
// step by step").
async function pasosDeLaLinea(pagina) {
  const { operacion } = await pagina.evaluate(() => window.arboles.pasos());
  const pasos = await pagina.evaluate(() => window.arboles.palabrasDePasos());
  if (!operacion.startsWith("eliminar ") || !pasos.at(-1).palabras.startsWith("el árbol tras")) return pasos;
  const escritos = pasos.slice(0, -1);
  const quitado = escritos.findIndex((p) => p.nodo === "nx");
  return quitado < 0 ? escritos : [...escritos.slice(0, quitado), escritos.at(-1)];
}

// The strip's steps joined as --camino joins them: "  V: step, step -> last".
async function lineaDeLosPasos(pagina) {
  const { operacion } = await pagina.evaluate(() => window.arboles.pasos());
  const pasos = (await pasosDeLaLinea(pagina)).map((p) => p.palabras);
  const valor = operacion.split(" ").at(-1);
  const ultimo = pasos.pop();
  return `  ${valor}: ${pasos.length ? `${pasos.join(", ")} -> ` : ""}${ultimo}`;
}

// A page of its own, in a browser context of its own (a second browser), at url, offline; with
// esperando, once its run waits for input.
async function otraPagina(pagina, url, esperando = true) {
  const contexto = await pagina.browser().createBrowserContext();
  const otra = await contexto.newPage();
  await otra.setViewport({ width: 1280, height: 800 });
  await otra.setRequestInterception(true);
  otra.on("request", (p) => (/^(file|data|blob):/.test(p.url()) ? p.continue() : p.abort()));
  await otra.goto(url);
  if (esperando) await esperar(otra, () => window.arboles && window.arboles.esperando, "the other page's prompt");
  return { otra, cerrar: () => contexto.close() };
}

const pruebas = [];
const prueba = (nombre, cuerpo) => pruebas.push({ nombre, cuerpo });

// Every recorded session, through the page as input that is not a terminal; those with options
// (con_opciones/, the options in .argumentos) with them.
const sesiones = ["", "con_opciones"].flatMap((carpeta) => fs
  .readdirSync(path.join(opciones.sesiones, carpeta))
  .filter((f) => f.endsWith(".entrada"))
  .map((f) => path.join(carpeta, f.slice(0, -".entrada".length)))
  .sort());
for (const nombre of sesiones) {
  prueba(`session ${nombre}`, async (pagina) => {
    const base = path.join(opciones.sesiones, nombre);
    const leer = (ext, defecto) =>
      fs.existsSync(base + ext) ? fs.readFileSync(base + ext) : Buffer.from(defecto);
    const argumentos = leer(".argumentos", "").toString().split(/\s+/).filter(Boolean);
    const hecho = await ejecutar(pagina, argumentos, leer(".entrada", ""));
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
  // But for Backspace: a tty echoes "\b \b", which leaves a blank written in the row; the page
  // erases the cell, as a replay leaves it (see "a replayed session's terminal is the typed one").
  comparar("the terminal's transcript", hecho.transcripcion,
           Buffer.from(esperado.toString("latin1").replaceAll("\b \b", "\x1b[?45h\b\x1b[X"), "latin1"));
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
  // The key is the session's last piece: its address replays the run to its end.
  iguales("the address", await direccion(pagina), "#o=dot&e=5.*");
  const { otra, cerrar } = await otraPagina(pagina, await pagina.evaluate(() => location.href), false);
  try {
    await esperar(otra, () => window.arboles.estado === 0, "the replayed run's end");
  } finally {
    await cerrar();
  }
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
    ["ampliado", "camino", "dibujar", "dot"].map((id) => [id, document.getElementById(id).defaultChecked])));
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

// The strip after each insertion: its steps, joined as --camino joins them, are the -c line of
// that value on the screen; each step's node is the node it compares with, and the last the new
// one. Equal values, the root, a deep way down whose -c line is shortened.
prueba("the strip: an insertion's steps are its -c line, each step's node the one it names", async (pagina) => {
  await empezarEnTerminal(pagina, { camino: true, dot: true });
  for (const valor of [50, 30, 70, 40, 35, 40, 60, 36, 37, 38, 39]) {
    await teclearYEsperar(pagina, `1 ${valor} 0\r`);
    const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
    const lineaC = pantalla.filter((l) => l.startsWith(`  ${valor}: `)).at(-1);
    const linea = await lineaDeLosPasos(pagina);
    const pasos = await pagina.evaluate(() => window.arboles.palabrasDePasos());
    if (pasos.length - 1 <= 4) iguales(`the steps of ${valor}`, linea, lineaC);
    else {
      // Past four comparisons -c shows the first two, how many it leaves out, and the last.
      const [cabeza, cola] = lineaC.split(/, \.\.\. \d+ mas \.\.\., /);
      if (!linea.startsWith(cabeza) || !linea.endsWith(cola)) throw new Error(`${linea} against ${lineaC}`);
    }
    const dibujo = await leerDibujo(pagina);
    pasos.forEach(({ nodo, palabras }, k) => {
      const esperado = k === pasos.length - 1 ? valor : Number(palabras.split(" ")[0]);
      iguales(`the node of step ${k + 1} of ${valor}`, Number(dibujo.nodos[nodo].valor), esperado);
    });
  }
});

// With -a: after each search and each delete (every case, found and not, the root's), the strip's
// steps joined as -c joins them are that value's -c line on the screen; its last step names the
// node found, or the one that took the removed one's place.
prueba("the strip: a search's and a delete's steps are their -c lines", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dot: true });
  iguales("command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
          "arboles -a -c --dot=arbol.dot --limite-dot=300");
  await teclearYEsperar(pagina, "1 50 30 70 20 40 35 45 60 0\r");
  for (const [grupo, nodo] of [["6 45 0", 45], ["6 99 0", null], ["6 50 0", 50], ["7 30 0", 20],
                               ["7 70 0", 60], ["7 35 0", null], ["7 99 0", null], ["7 50 0", 45]]) {
    await teclearYEsperar(pagina, `${grupo}\r`);
    const valor = grupo.split(" ")[1];
    const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
    iguales(`the steps of ${grupo}`, await lineaDeLosPasos(pagina),
            pantalla.filter((l) => l.startsWith(`  ${valor}: `)).at(-1));
    // The node that took the removed one's place, in the tree after it (a leaf's removal names
    // the leaf, in the tree before it only).
    const ultimo = (await pasosDeLaLinea(pagina)).at(-1);
    const dibujo = await leerDibujo(pagina);
    const nombre = ultimo.nodo === "nx" ? null : ultimo.nodo;
    iguales(`the node of the last step of ${grupo}`, nombre && Number(dibujo.nodos[nombre].valor), nodo);
  }
});

// Five values typed one a line, the way a beginner types: after each -c line the picture holds
// the tree with that value, 1 to 5 nodes, the value's node filled; a search and a delete typed
// alone are drawn at once too. Each picture is read after the answer shows in the terminal and
// the pane has taken the graph the program left before that wait.
prueba("the picture follows every value typed alone, before the entry ends", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dot: true });
  await teclearYEsperar(pagina, "1\r");
  const pantallaTiene = async (linea) => (await pagina.evaluate(() => window.arboles.pantalla())).split("\n")
    .some((l) => l.startsWith(linea));
  const arboles = ["50", "50(30,)", "50(30,70)", "50(30(20,),70)", "50(30(20,40),70)"];
  for (const [i, valor] of ["50", "30", "70", "20", "40"].entries()) {
    await teclearYEsperar(pagina, `${valor}\r`);
    if (!(await pantallaTiene(i === 0 ? "Se incluyo un nuevo nodo en el arbol vacio." : `  ${valor}: `))) {
      throw new Error(`no answer to ${valor}: ${await pagina.evaluate(() => window.arboles.pantalla())}`);
    }
    const dibujo = await leerDibujo(pagina);
    iguales(`the nodes drawn after ${valor}`, Object.keys(dibujo.nodos).length, i + 1);
    iguales(`the tree drawn after ${valor}`, forma(dibujo), arboles[i]);
    const rellenos = Object.values(dibujo.nodos).filter((n) => n.relleno).map((n) => n.valor);
    iguales(`the nodes filled after ${valor}`, rellenos.includes(valor), true);
    iguales(`the strip after ${valor}`, (await pagina.evaluate(() => window.arboles.pasos())).operacion, `incluir ${valor}`);
  }
  await teclearYEsperar(pagina, "0\r");
  for (const [grupo, operacion, nodos] of [["6\r", null, 5], ["40\r", "buscar 40", 5], ["0\r", null, 5],
                                           ["7\r", null, 5], ["20\r", "eliminar 20", 4]]) {
    await teclearYEsperar(pagina, grupo);
    if (operacion) {
      iguales(`the strip after ${grupo}`, (await pagina.evaluate(() => window.arboles.pasos())).operacion, operacion);
    }
    iguales(`the nodes drawn after ${JSON.stringify(grupo)}`, Object.keys((await leerDibujo(pagina)).nodos).length, nodos);
  }
});

// A delete of a node with two children step by step: the way down, the node found, each step
// of the search for its predecessor (left once, then right to the end), the removal, all on the
// tree before the delete (the node removed filled, the one that takes its place filled), then
// the tree after it; the rows wrap, none cut.
prueba("a two-children delete step by step: the predecessor's search on the tree before, then the tree after", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dot: true });
  await teclearYEsperar(pagina, "1 60 50 30 70 20 40 35 45 80 55 0\r");
  await teclearYEsperar(pagina, "7 50 0\r");
  const antes = "60(50(30(20,40(35,45)),55),70(,80))";
  const despues = "60(45(30(20,40(35,)),55),70(,80))";
  const pasos = [
    // [words, the tree shown, its node, the nodes ringed]
    ["60 izquierda", antes, 60, []],
    ["50 tiene dos hijos: se busca su predecesor, una vez a la izquierda y luego a la derecha hasta el final", antes, 50, [60]],
    ["30 derecha", antes, 30, [50, 60]],
    ["40 derecha", antes, 40, [30, 50, 60]],
    ["45 no tiene hijo derecho: es el predecesor", antes, 45, [30, 40, 50, 60]],
    ["eliminado del nivel 2, tenia dos hijos: su predecesor, 45, ocupa su lugar", antes, 45, [30, 40, 50, 60]],
    ["el árbol tras el cambio", despues, null, []]];
  const palabras = (await pagina.evaluate(() => window.arboles.palabrasDePasos())).map((p) => p.palabras);
  iguales("the steps", palabras, pasos.map(([p]) => p));
  await pagina.click("#paso-primero");
  for (const [k, [, arbol, nodo, rodeados]] of pasos.entries()) {
    if (k > 0) await pagina.click("#paso-adelante");
    const { dibujo, ...visto } = await pasoEnElDibujo(pagina);
    iguales(`the tree at step ${k + 1}`, forma(dibujo), arbol);
    iguales(`the node of step ${k + 1}`, visto.actual, nodo === null ? [] : [nodo]);
    iguales(`the nodes ringed at step ${k + 1}`, visto.rodeados, rodeados);
    iguales(`what is said under the picture at step ${k + 1}`, visto.leyenda,
            arbol === antes ? "El árbol antes de quitar 50 (cambio 1 de 1)." : "El árbol tras el cambio.");
    // Before the delete, the node removed is filled (red, dashed) and so is its predecessor
    // (blue); after it, only the predecessor in its new place.
    const rellenos = Object.values(dibujo.nodos).filter((n) => n.relleno).map((n) => Number(n.valor)).sort((p, q) => p - q);
    iguales(`the nodes filled at step ${k + 1}`, rellenos, arbol === antes ? [45, 50] : [45]);
  }
  // Every row whole: as tall as its words need, none cut; the screenshots at the fourth step,
  // on a desktop's screen and on a phone's.
  fs.mkdirSync(opciones.capturas, { recursive: true });
  for (const [nombre, ancho, alto] of [["escritorio", 1280, 800], ["movil", 390, 844]]) {
    await pagina.setViewport({ width: ancho, height: alto });
    await pagina.click("#paso-primero");
    for (let i = 0; i < 3; i++) await pagina.click("#paso-adelante");
    await pagina.evaluate(() => document.activeElement.blur());
    await pagina.evaluate(() => new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho))));
    await pagina.screenshot({ path: path.join(opciones.capturas, `eliminar-${nombre}.png`), fullPage: true });
    const filas = await pagina.evaluate(() => [...document.querySelectorAll("#tira .paso")]
      .filter((f) => !f.hidden && f.getAttribute("aria-hidden") !== "true")
      .map((f) => ({ texto: f.textContent, cabe: f.scrollHeight <= f.clientHeight && f.scrollWidth <= f.clientWidth })));
    if (!filas.length || filas.some((f) => !f.cabe)) throw new Error(`rows cut at ${ancho} px: ${JSON.stringify(filas)}`);
  }
  await pagina.setViewport({ width: 1280, height: 800 });
});

// After a listing: a number beside each node, the listing's values in the order of those
// numbers, and the steps the same; the numbers stay through an entry that inserts nothing and
// go with one that inserts something.
prueba("a listing's numbers in the picture are its values in order, until the tree changes", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, dot: true });
  await teclearYEsperar(pagina, "1 50 30 70 20 40 60 80 35 45 30 0\r");
  for (const [opcion, titulo] of [["2", "RECORRIDO EN PREORDEN"], ["3", "RECORRIDO EN POSORDEN"],
                                  ["4", "RECORRIDO EN ENORDEN"], ["8", "RECORRIDO POR NIVELES"]]) {
    await teclearYEsperar(pagina, `${opcion}\r`);
    const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
    const desde = pantalla.lastIndexOf(titulo);
    const lista = pantalla.slice(desde + 1).filter((l) => l.startsWith("Info: ")).map((l) => Number(l.slice(6)));
    iguales(`the numbers after ${titulo}`, await numerosDelDibujo(pagina), lista);
    iguales(`the steps after ${titulo}`,
            (await pagina.evaluate(() => window.arboles.palabrasDePasos())).map((p) => Number(p.palabras)), lista);
    iguales("the strip's heading", (await pagina.evaluate(() => window.arboles.pasos())).operacion, titulo);
    const rotulo = await pagina.evaluate(() => document.querySelector("#dibujo svg > title").textContent);
    if (!rotulo.includes(titulo.toLowerCase())) throw new Error(`the picture's label: ${rotulo}`);
  }
  await teclearYEsperar(pagina, "1 0\r");
  iguales("numbers after an entry of nothing", (await numerosDelDibujo(pagina)).length, 10);
  await teclearYEsperar(pagina, "6 40 0\r");
  iguales("numbers after a search", (await numerosDelDibujo(pagina)).length, 10);
  await teclearYEsperar(pagina, "1 90 0\r");
  iguales("numbers after an entry of 90", (await numerosDelDibujo(pagina)).length, 0);
});

// The picture's title, description and pane in words for any count: an empty tree, listed
// (no steps said, the listing named in lower case as in the title), one node, one step.
prueba("the picture in words for no node, one node and one step", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  for (const [linea, nombre, descripcion, aviso] of [
    [null, "Árbol vacío", "Ninguna operación que contar: el árbol tal como está.", "El árbol está vacío."],
    ["2", "Árbol vacío", "Última operación: recorrido en preorden, sin pasos.", "El árbol está vacío."],
    ["1 50 0", "Árbol de 1 nodo, altura 1 (la mínima para 1 nodo)", "Última operación: incluir 50. Su paso: raiz del arbol, nivel 1.",
     "1 nodo."],
    ["4", "Árbol de 1 nodo, numerado en su recorrido en enorden, altura 1 (la mínima para 1 nodo)",
     "Última operación: recorrido en enorden. Su paso: 50.", "1 nodo."],
    ["1 30 70 0", "Árbol de 3 nodos, altura 2 (la mínima para 3 nodos)",
     "Última operación: incluir 70. Sus 2 pasos: 50 derecha; hijo derecho de 50, nivel 2.", "3 nodos."]]) {
    if (linea) await teclearYEsperar(pagina, `${linea}\r`);
    iguales(`the picture after ${linea}`, [await imagenDelDibujo(pagina),
      await pagina.evaluate(() => document.getElementById("aviso-dibujo").textContent)], [{ nombre, descripcion }, aviso]);
  }
});

// The controls, the keys on the strip, and what a screen reader is told.
prueba("the strip's controls: first, back, forward, last, the keys, and play to the end", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  await teclearYEsperar(pagina, "1 50 30 70 40 35 0\r");
  const estado = () => pagina.evaluate(() => window.arboles.pasos());
  const marcado = () => pagina.evaluate(() => {
    const g = document.querySelector("#dibujo g.paso-actual");
    return g && g.querySelector("title").textContent;
  });
  const pasos = await pagina.evaluate(() => window.arboles.palabrasDePasos());
  iguales("steps", pasos.map((p) => p.palabras),
          ["50 izquierda", "30 derecha", "40 izquierda", "hijo izquierdo de 40, nivel 4"]);
  iguales("the last step current at first", (await estado()).actual, 3);
  for (const [boton, actual] of [["paso-primero", 0], ["paso-adelante", 1], ["paso-adelante", 2],
                                 ["paso-atras", 1], ["paso-ultimo", 3], ["paso-primero", 0]]) {
    await pagina.click(`#${boton}`);
    iguales(`after ${boton}`, (await estado()).actual, actual);
    iguales(`the node marked after ${boton}`, await marcado(), pasos[actual].nodo);
  }
  iguales("what a screen reader is told", await pagina.evaluate(() => document.getElementById("anuncio-paso").textContent),
          "Paso 1 de 4: 50 izquierda");
  iguales("back and first at the first step", await pagina.evaluate(() =>
    [document.getElementById("paso-atras").disabled, document.getElementById("paso-primero").disabled]), [true, true]);
  // A button pressed from the keyboard that turns itself off hands the focus to the one going the
  // other way, and the next Tab goes on from there, in the strip.
  for (const [boton, tecla, actual, foco, siguiente] of [
    ["paso-ultimo", "Space", 3, "◀ Atrás", "▶ Reproducir"], ["paso-primero", "Space", 0, "Adelante ▶", "Último ▶|"],
    ["paso-adelante", "Enter", 3, "◀ Atrás", "▶ Reproducir"], ["paso-atras", "Enter", 0, "Adelante ▶", "Último ▶|"]]) {
    await pagina.focus(`#${boton}`);
    for (let i = 0; i < 4 && (await estado()).actual !== actual; i++) await pulsar(pagina, tecla);
    iguales(`the step after ${tecla} on ${boton}`, (await estado()).actual, actual);
    iguales(`the focus after ${boton} turned off`, (await alFoco(pagina)).name, foco);
    await pulsar(pagina, "Tab");
    iguales(`Tab after ${boton} turned off`, (await alFoco(pagina)).name, siguiente);
  }
  await pagina.focus("#tira");
  for (const [tecla, actual] of [["ArrowDown", 1], ["ArrowRight", 2], ["ArrowUp", 1], ["End", 3], ["Home", 0]]) {
    await pagina.keyboard.press(tecla);
    iguales(`after ${tecla}`, (await estado()).actual, actual);
  }
  await pagina.select("#paso-velocidad", "80");
  await pagina.keyboard.press(" ");
  iguales("playing", (await estado()).reproduciendo, true);
  await esperar(pagina, () => !window.arboles.pasos().reproduciendo, "play to the end");
  iguales("played to the last step", (await estado()).actual, 3);
  iguales("the new node marked at the end", await marcado(), pasos[3].nodo);
  // Played from the last step, it starts from the first; paused, it stays.
  await pagina.click("#paso-velocidad");
  await pagina.select("#paso-velocidad", "1500");
  await pagina.click("#paso-reproducir");
  iguales("from the start", (await estado()).actual, 0);
  await pagina.click("#paso-reproducir");
  iguales("paused", (await estado()).reproduciendo, false);
});

// The balance chosen in the page: the command line takes --balanceo, the address the option (in
// its place among the others), and the address opened in another browser chooses it again and
// replays the balanced tree; a choice changed while a run goes on is the next run's.
prueba("the balance chosen: on the command line, in the address, and chosen again from it", async (pagina) => {
  for (const [balanceo, marcas, orden, fragmento, arbol] of [
    ["avl", {}, "arboles --balanceo=avl --dot=arbol.dot --limite-dot=300", "#o=avl,dot&e=1_10_20_30_0.",
     "20:0(10:0,30:0)"],
    ["rojinegro", { ampliado: true, camino: true }, "arboles -a -c --balanceo=rojinegro --dot=arbol.dot --limite-dot=300",
     "#o=a,c,rojinegro,dot&e=1_10_20_30_0.", "20:N(10:R,30:R)"]]) {
    await empezarEnTerminal(pagina, { ...marcas, balanceo });
    iguales(`the command line with ${balanceo}`, await pagina.evaluate(() => document.getElementById("orden").textContent), orden);
    await teclearYEsperar(pagina, "1 10 20 30 0\r");
    iguales(`the tree with ${balanceo}`, forma(await leerDibujo(pagina)), arbol);
    iguales(`the address with ${balanceo}`, await direccion(pagina), fragmento);
    const { otra, cerrar } = await otraPagina(pagina, await pagina.evaluate(() => location.href));
    try {
      await esperar(otra, () => window.arboles.lecturas > 0 && window.arboles.esperando, "the replay");
      iguales(`the replayed choice and command line with ${balanceo}`, await otra.evaluate(() =>
        [document.getElementById("balanceo").value, document.getElementById("orden").textContent]), [balanceo, orden]);
      iguales(`the replayed tree with ${balanceo}`, forma(await leerDibujo(otra)), arbol);
    } finally {
      await cerrar();
    }
  }
  await pagina.select("#balanceo", "");
  iguales("the next run's command line", await pagina.evaluate(() => document.getElementById("pendiente").textContent),
          "Las opciones marcadas se aplican al empezar de nuevo: arboles -a -c --dot=arbol.dot --limite-dot=300");
});

// A balanced insertion's changes in the strip: each change is a step, shown on the figure of the
// tree just before it, which the program wrote; the steps of the way down and where the value
// was hung are shown on the first figure; the page's last step shows the tree after them all
// (the graph itself). A double rotation (AVL), a recolouring then a rotation (red-black), and a
// delete's rotation (AVL, the removed node's step unnamed): each step's tree, its node and the
// nodes of the steps before it on the same picture; the steps joined as -c joins them are the
// value's -c line; the pane counts the graph's nodes, not the figures'.
prueba("a balanced insertion or delete step by step: each change on the tree before it, then the tree after", async (pagina) => {
  const cadena = "30:-2(10:+1(,20:0),)";
  const [rn0, rn1] = ["2:N(1:N,4:R(3:N,6:N(5:R,7:R(,8:R))))", "2:N(1:N,4:R(3:N,6:R(5:N,7:N(,8:R))))"];
  const [sin70, borrado] = ["40:-1(20:-1(10:-1(5:0,),30:0),60:+1(,70:0))", "40:-2(20:-1(10:-1(5:0,),30:0),60:0)"];
  // 50 leaves its place to 40, and 30 is left with a left side two levels deep.
  const [con50, sin50] = ["50:-1(30:-1(20:-1(10:0,),40:0),70:+1(,80:0))", "40:-1(30:-2(20:-1(10:0,),),70:+1(,80:0))"];
  for (const { balanceo, entrada, nodos, pasos } of [
    { balanceo: "avl", entrada: "1 30 10 20 0", nodos: 3, pasos: [
      // [words, the tree shown, its node, the nodes ringed]
      ["30 izquierda", cadena, 30, []],
      ["10 derecha", cadena, 10, [30]],
      ["hijo derecho de 10, nivel 3", cadena, 20, [10, 30]],
      ["rotacion doble izquierda-derecha en 30", cadena, 30, [10, 20]],
      ["el árbol tras el cambio", "20:0(10:0,30:0)", null, []]] },
    { balanceo: "rojinegro", entrada: "1 1 2 3 4 5 6 7 8 0", nodos: 8, pasos: [
      ["2 derecha", rn0, 2, []],
      ["4 derecha", rn0, 4, [2]],
      ["6 derecha", rn0, 6, [2, 4]],
      ["7 derecha", rn0, 7, [2, 4, 6]],
      ["hijo derecho de 7, nivel 5", rn0, 8, [2, 4, 6, 7]],
      ["recoloreo en 6", rn0, 6, [2, 4, 7, 8]],
      ["rotacion simple a la izquierda en 2", rn1, 2, []],
      ["el árbol tras los 2 cambios", "4:N(2:R(1:N,3:N),6:R(5:N,7:N(,8:R)))", null, []]] },
    // A delete's removal on the tree before it (the node removed drawn there, the step's node),
    // then the change on the tree before the change.
    { balanceo: "avl", entrada: "1 40 20 60 10 30 50 70 5 0 7 50 70 0", nodos: 6, pasos: [
      ["40 derecha", sin70, 40, []],
      ["60 derecha", sin70, 60, [40]],
      ["eliminado del nivel 3, era una hoja", sin70, 70, [40, 60]],
      ["rotacion simple a la derecha en 40", borrado, 40, []],
      ["el árbol tras los 2 cambios", "20:0(10:-1(5:0,),40:0(30:0,60:0))", null, []]] },
    // Two children: the search for the predecessor too, on the tree before the removal, though
    // the rotation then moves 30, a node of it.
    { balanceo: "avl", entrada: "1 50 30 70 20 40 80 10 0 7 50 0", nodos: 6, pasos: [
      ["50 tiene dos hijos: se busca su predecesor, una vez a la izquierda y luego a la derecha hasta el final", con50, 50, []],
      ["30 derecha", con50, 30, [50]],
      ["40 no tiene hijo derecho: es el predecesor", con50, 40, [30, 50]],
      ["eliminado del nivel 1, tenia dos hijos: su predecesor, 40, ocupa su lugar", con50, 40, [30, 50]],
      ["rotacion simple a la derecha en 30", sin50, 30, []],
      ["el árbol tras los 2 cambios", "40:0(20:0(10:0,30:0),70:+1(,80:0))", null, []]] }]) {
    await empezarEnTerminal(pagina, { ampliado: true, camino: true, balanceo });
    await teclearYEsperar(pagina, `${entrada}\r`);
    const palabras = (await pagina.evaluate(() => window.arboles.palabrasDePasos())).map((p) => p.palabras);
    iguales(`the steps of ${entrada}`, palabras, pasos.map(([p]) => p));
    const { figuras } = await pagina.evaluate(() => window.arboles.pasos());
    const valor = entrada.split(" ").at(-2);
    // A delete's removal has a figure of its own, before its changes'; the search for the
    // predecessor is no part of the -c line.
    const quita = palabras.findIndex((p) => p.startsWith("eliminado "));
    const [desde, hasta] = [palabras.findIndex((p) => p.includes(" tiene dos hijos: ")),
                            palabras.findIndex((p) => p.endsWith(" es el predecesor"))];
    const escritos = palabras.slice(0, -1).filter((p, k) => desde < 0 || k < desde || k > hasta);
    const nCambios = figuras - (quita >= 0 ? 1 : 0);
    const cambios = nCambios ? escritos.splice(-nCambios) : [];
    const ultimo = escritos.pop();
    const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
    iguales(`the steps joined of ${entrada}`, `  ${valor}: ${escritos.map((p) => `${p}, `).join("").replace(/, $/, " -> ")}${ultimo}; ${cambios.join(", ")}`,
            pantalla.filter((l) => l.startsWith(`  ${valor}: `)).at(-1));
    iguales(`the pane's count of ${entrada}`, await pagina.evaluate(() => document.getElementById("aviso-dibujo").textContent),
            `${nodos} nodos.`);
    // The steps with a figure, each the tree before it: the removal's and each change's.
    const conFigura = [...(quita >= 0 ? [quita] : []),
                       ...Array.from({ length: nCambios }, (_, i) => pasos.length - 1 - nCambios + i)];
    await pagina.click("#paso-primero");
    for (const [k, [, arbol, nodo, rodeados]] of pasos.entries()) {
      if (k > 0) await pagina.click("#paso-adelante");
      const { dibujo, ...visto } = await pasoEnElDibujo(pagina);
      iguales(`the tree at step ${k + 1} of ${entrada}`, forma(dibujo), arbol);
      iguales(`the node of step ${k + 1} of ${entrada}`, visto.actual, nodo === null ? [] : [nodo]);
      iguales(`the nodes ringed at step ${k + 1} of ${entrada}`, visto.rodeados, rodeados);
      iguales(`the graph's count at step ${k + 1} of ${entrada}`, visto.nodos, String(nodos));
      // What the picture shows, said under it: the tree before the change of this step or, on the
      // way down, of the first one; after the changes, at the last step.
      const f = conFigura.findIndex((c) => c >= k);
      const antesDe = (c) => (c === quita ? `quitar ${valor}` : pasos[c][0]);
      iguales(`what is said under the picture at step ${k + 1} of ${entrada}`, visto.leyenda, f >= 0
        ? `El árbol antes de ${antesDe(conFigura[f])} (cambio ${f + 1} de ${figuras}).`
        : `El árbol tras ${figuras === 1 ? "el cambio" : `los ${figuras} cambios`}.`);
    }
  }
});

// Side by side: the same session in the tree without balance, from a hidden run of its own, beside
// the balanced one, each with its height and the least possible, as the program gives them. A
// sorted entry makes a chain there, as high as the values are many; the heights of the balanced
// tree are those the program gives for that input. Both follow an entry more and Deshacer; the
// switch off and on again replays the session; without a balance the page says what is missing.
prueba("side by side: a sorted entry's chain beside the balanced tree, each with its height", async (pagina) => {
  const valores = Array.from({ length: 15 }, (_, i) => i + 1);
  const entrada = `1 ${valores.join(" ")} 0`;
  const alturas = () => pagina.evaluate(() => ["altura-sin", "altura-con"].map((id) => document.getElementById(id).textContent));
  const hasta = (n, sin, con) => esperar(pagina, (n, sin, con) =>
    document.getElementById("dibujo-sin").dataset.nodos === String(n) && document.getElementById("dibujo").dataset.nodos === String(n) &&
    document.getElementById("altura-sin").textContent === sin && document.getElementById("altura-con").textContent === con,
  `both pictures of ${n} nodes and their heights`, n, sin, con);
  const cadena = (n) => Array.from({ length: n }, (_, i) => i + 1).reduceRight((resto, v) => `${v}${resto ? `(,${resto})` : ""}`, "");
  try {
    for (const [balanceo, nombre] of [["avl", "AVL"], ["rojinegro", "Rojinegro"]]) {
      // The heights the program gives, from a run of its own.
      const resumen = async (lineas) => {
        const { salida } = await ejecutar(pagina, ["-d", `--balanceo=${balanceo}`], Buffer.from(`${lineas}\n`));
        const [, altura, minima] = [...salida.matchAll(/^\d+ nodos, altura (\d+) \(minima posible: (\d+)\)$/gm)].at(-1);
        return `${nombre}: altura ${altura} (mínima posible: ${minima})`;
      };
      const [con15, con16] = [await resumen(entrada), await resumen(`${entrada}\n1 16 0`)];
      await empezarEnTerminal(pagina, { balanceo });
      if (!(await pagina.evaluate(() => document.getElementById("comparar").checked))) await pagina.click("#comparar");
      await pagina.focus(".xterm-helper-textarea");
      await teclearYEsperar(pagina, `${entrada}\r`);
      await hasta(15, "Sin equilibrar: altura 15 (mínima posible: 4)", con15);
      iguales(`the chain beside the ${nombre} tree`, forma(await leerDibujo(pagina, "#dibujo-sin")), cadena(15));
      const cajas = await pagina.evaluate(() => ["dibujo-sin", "dibujo"].map((id) => {
        const caja = document.getElementById(id).getBoundingClientRect();
        return { izquierda: caja.left, derecha: caja.right, arriba: caja.top };
      }));
      if (!(cajas[0].derecha <= cajas[1].izquierda && cajas[0].arriba === cajas[1].arriba)) {
        throw new Error(`the pictures are not side by side: ${JSON.stringify(cajas)}`);
      }
      if (balanceo === "avl") {
        fs.mkdirSync(opciones.capturas, { recursive: true });
        await pagina.evaluate(() => new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho))));
        await pagina.screenshot({ path: path.join(opciones.capturas, "comparar.png"), fullPage: true });
      }
      await teclearYEsperar(pagina, "1 16 0\r");
      await hasta(16, "Sin equilibrar: altura 16 (mínima posible: 5)", con16);
      const n = await pagina.evaluate(() => window.arboles.ejecuciones);
      await pagina.click("#deshacer");
      await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando, "the replay less the last line", n);
      await hasta(15, "Sin equilibrar: altura 15 (mínima posible: 4)", con15);
      await pagina.click("#comparar");
      iguales(`the pictures with the switch off, ${nombre}`, await pagina.evaluate(() =>
        [document.getElementById("figura-sin").hidden, document.getElementById("altura-con").hidden]), [true, true]);
      // The hidden pane keeps its picture: the size told is still the one shown, once the
      // layout has taken the wider pane.
      await esperar(pagina, () => {
        const svg = document.querySelector("#dibujo > svg");
        const escala = svg.getBoundingClientRect().width / (svg.viewBox.baseVal.width * 4 / 3);
        return document.getElementById("aviso-tamano").textContent === `Ajustado al recuadro (${Math.round(100 * escala)} %).`;
      }, `the size told of the picture shown with the switch off, ${nombre}`);
      await pagina.click("#comparar");
      await hasta(15, "Sin equilibrar: altura 15 (mínima posible: 4)", con15);
      iguales(`the chain replayed beside the ${nombre} tree`, forma(await leerDibujo(pagina, "#dibujo-sin")), cadena(15));
    }
    await empezarEnTerminal(pagina, { dot: true });
    iguales("the word without a balance", await pagina.evaluate(() => [
      document.getElementById("aviso-comparar").textContent, document.getElementById("figura-sin").hidden]),
    ["Para comparar, elija un balanceo (AVL o rojinegro) y empiece de nuevo.", true]);
  } finally {
    if (await pagina.evaluate(() => document.getElementById("comparar").checked)) await pagina.click("#comparar");
  }
});

// A session typed (a value entry, a pasted block, a listing), its address opened in another
// browser: the same address, the same picture with its numbers, the same steps.
prueba("a session's address opened in another browser replays it: the same tree and strip", async (pagina) => {
  await empezarEnTerminal(pagina, { camino: true, dot: true });
  await teclearYEsperar(pagina, "1\r");
  await teclearYEsperar(pagina, "50 30 70 0\r");
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await pegar(pagina, "1\n20 40\n35\n0\n");
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the pasted block", l);
  await teclearYEsperar(pagina, "2\r");
  iguales("the address", await direccion(pagina), "#o=c,dot&e=1.50_30_70_0.1~20_40~35~0.2.");
  const url = await pagina.evaluate(() => location.href);
  await pagina.click("#copiar");
  await esperar(pagina, () => document.getElementById("aviso-direccion").textContent === "Dirección copiada.",
                "the address copied");
  const { otra, cerrar } = await otraPagina(pagina, url);
  try {
    await esperar(otra, () => window.arboles.lecturas > 0 && window.arboles.esperando, "the replay");
    for (const [que, leer] of [["picture", leerDibujo], ["numbers", numerosDelDibujo],
                               ["steps", (p) => p.evaluate(() => window.arboles.palabrasDePasos())],
                               ["command line", (p) => p.evaluate(() => document.getElementById("orden").textContent)],
                               ["address", direccion]]) {
      iguales(`the replayed ${que}`, await leer(otra), await leer(pagina));
    }
  } finally {
    await cerrar();
  }
});

// The values of the tree drawn, in order.
const valoresDelDibujo = async (pagina) =>
  Object.values((await leerDibujo(pagina)).nodos).map((n) => Number(n.valor)).sort((p, q) => p - q);

// Deshacer, by its button ("boton") or by Alt+Z, and the replayed run waiting for input again.
async function deshacerYEsperar(pagina, como, que) {
  const n = await pagina.evaluate(() => window.arboles.ejecuciones);
  if (como === "boton") await pagina.click("#deshacer");
  else {
    await pagina.keyboard.down("Alt");
    await pagina.keyboard.press("z");
    await pagina.keyboard.up("Alt");
  }
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando &&
                window.arboles.lecturas > 0, que, n);
}

// Deshacer: after a value entry (the button), after a pasted block and after a listing (Alt+Z):
// the run replays the session less its last piece, to the tree it had before it.
prueba("Deshacer after a value entry, after a pasted block and after a listing", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const arbol = () => valoresDelDibujo(pagina);
  const deshacer = (como) => deshacerYEsperar(pagina, como, "the replay less the last line");
  await teclearYEsperar(pagina, "1 50 30 0\r");
  await teclearYEsperar(pagina, "1 70 0\r");
  iguales("the tree", await arbol(), [30, 50, 70]);
  await deshacer("boton");
  iguales("the tree after undoing an entry", await arbol(), [30, 50]);
  iguales("the session", await pagina.evaluate(() => window.arboles.sesion().piezas), 1);
  await pagina.focus(".xterm-helper-textarea");
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await pegar(pagina, "1\n10\n20\n0\n");
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the pasted block", l);
  iguales("the tree with the block", await arbol(), [10, 20, 30, 50]);
  await deshacer("alt-z");
  iguales("the tree after undoing the block", await arbol(), [30, 50]);
  await pagina.focus(".xterm-helper-textarea");
  await teclearYEsperar(pagina, "3\r");
  iguales("numbers after the listing", await numerosDelDibujo(pagina), [30, 50]);
  await deshacer("alt-z");
  iguales("numbers after undoing the listing", await numerosDelDibujo(pagina), []);
  iguales("the address", await direccion(pagina), "#o=dot&e=1_50_30_0.");
  // Nothing typed in the replayed run reached the session twice, and the terminal goes on.
  await pagina.focus(".xterm-helper-textarea");
  await teclearYEsperar(pagina, "4\r");
  iguales("the address after a line more", await direccion(pagina), "#o=dot&e=1_50_30_0.4.");
});

// The terminal as it stands: its rows (scrollback and screen, each to its last character), its
// width, and where the cursor is.
const terminalEntero = (pagina) => pagina.evaluate(async () => {
  const { filas, columnas } = await window.arboles.filas();
  const buffer = Linea.terminal.buffer.active;
  return { filas, columnas, cursor: [buffer.cursorX, buffer.baseY + buffer.cursorY] };
});

// Deshacer takes back an operation in one press: a delete with its value and the 0 that ends
// it, each typed on a line of its own; an entry left open; a listing. The notice says which, and
// what is left; the terminal after each is the one the session had when it stood there, byte for
// byte (the replay shows each line where it was typed).
prueba("Deshacer takes back a whole operation, and the terminal is the one typed", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dot: true });
  const arbol = () => valoresDelDibujo(pagina);
  const deshacer = async (como) => {
    await deshacerYEsperar(pagina, como, "the replay less the last operation");
    await pagina.focus(".xterm-helper-textarea");
    return pagina.evaluate(() => document.getElementById("aviso-direccion").textContent);
  };
  for (const linea of ["1\r", "50\r", "30\r", "70\r", "20\r", "40\r", "0\r"]) await teclearYEsperar(pagina, linea);
  const insertado = await terminalEntero(pagina);
  for (const linea of ["7\r", "30\r", "0\r"]) await teclearYEsperar(pagina, linea);
  iguales("the tree after the delete", await arbol(), [20, 40, 50, 70]);
  iguales("the notice of a delete undone", await deshacer("boton"),
          "Deshecho: eliminar 30. Queda 1 operación en la sesión.");
  iguales("the tree after one Deshacer", await arbol(), [20, 30, 40, 50, 70]);
  iguales("the address after one Deshacer", await direccion(pagina), "#o=a,c,dot&e=1.50.30.70.20.40.0.");
  iguales("the terminal after one Deshacer", await terminalEntero(pagina), insertado);
  await teclearYEsperar(pagina, "2\r");
  const listado = await terminalEntero(pagina);
  await teclearYEsperar(pagina, "1\r");
  await teclearYEsperar(pagina, "10 15\r");
  iguales("the notice of an entry left open", await deshacer("alt-z"),
          "Deshecho: incluir 10 15. Quedan 2 operaciones en la sesión.");
  iguales("the terminal after undoing the open entry", await terminalEntero(pagina), listado);
  iguales("numbers after undoing the entry", await numerosDelDibujo(pagina), [50, 30, 20, 40, 70]);
  iguales("the notice of a listing undone", await deshacer("alt-z"),
          "Deshecho: recorrer en preorden. Queda 1 operación en la sesión.");
  iguales("numbers after undoing the listing", await numerosDelDibujo(pagina), []);
  iguales("the terminal after undoing the listing", await terminalEntero(pagina), insertado);
  // Lines handed over at once (keys sent in one event, a Backspace among them): each is read at
  // its own prompt, so the operation's bounds are the same.
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await pagina.evaluate(() => Linea.terminal.input("7\r30x\x7f\r0\r", true));
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando &&
                window.arboles.sesion().piezas === 10, "the lines sent at once", l);
  iguales("the tree after the lines sent at once", await arbol(), [20, 40, 50, 70]);
  iguales("the notice of a delete sent at once", await deshacer("alt-z"),
          "Deshecho: eliminar 30. Queda 1 operación en la sesión.");
  // A line that holds two deletes after a choice, and one that holds five listings: a piece is
  // never split, and the notice names every operation taken back, up to three and how many more.
  for (const linea of ["7\r", "30 0 7 50 0\r"]) await teclearYEsperar(pagina, linea);
  iguales("the tree after two deletes in a line", await arbol(), [20, 40, 70]);
  iguales("the notice of two deletes undone", await deshacer("alt-z"),
          "Deshecho: eliminar 30 y eliminar 50. Queda 1 operación en la sesión.");
  await teclearYEsperar(pagina, "2 4 3 8 x 9\r");
  iguales("the notice of many operations undone", await deshacer("alt-z"),
          "Deshecho: recorrer en preorden, recorrer en orden, recorrer en posorden y 3 operaciones más. " +
          "Queda 1 operación en la sesión.");
  // A choice the menu refuses is an operation of its own; so is the last one, to nothing left.
  await teclearYEsperar(pagina, "x\r");
  iguales("the notice of a refused choice", await deshacer("alt-z"),
          "Deshecho: «x». Queda 1 operación en la sesión.");
  iguales("the notice of the first operation", await deshacer("alt-z"),
          "Deshecho: incluir 50 30 70 20 40. No queda ninguna operación en la sesión.");
  iguales("the session emptied", await pagina.evaluate(() => window.arboles.sesion().piezas), 0);
  iguales("Deshacer with nothing to undo", await pagina.evaluate(() => document.getElementById("deshacer").disabled), true);
});

// A session typed as a student would, key by key, with what a terminal shows of each kind of
// piece: lines, a bad value, Ctrl-D in the middle of a line, a pasted block, a delete, listings,
// Backspace (at the end of a row, and back over a row's edge), a paste that ends in an unfinished
// line (its echo before the program's answer to the lines before it); its address opened in
// another browser shows the same terminal, byte for byte and the cursor where it was: each piece
// where it was typed, not a pasted block's echo first.
prueba("a replayed session's terminal is the typed one, byte for byte", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dibujar: true, dot: true });
  for (const grupo of ["1\r", "50 30 70x\x7f\r", "x9 20\r", "-3 45\x04", "0\r", "2\r"]) await teclearYEsperar(pagina, grupo);
  let l = await pagina.evaluate(() => window.arboles.lecturas);
  await pegar(pagina, "6\n30\n99\n0\n");
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the pasted block", l);
  for (const grupo of ["7\r", "30\r", "0\r", "8\r", "9\r", "1\r"]) await teclearYEsperar(pagina, grupo);
  // Blanks up to the row's last column, a 7 there, erased; three more wrap, and four erases go
  // back over the row's edge.
  const { x, columnas } = await pagina.evaluate(() => ({ x: Linea.terminal.buffer.active.cursorX, columnas: Linea.terminal.cols }));
  await teclearYEsperar(pagina, `${" ".repeat(columnas - x - 1)}7\x7f888\x7f\x7f\x7f\x7f6\r`);
  l = await pagina.evaluate(() => window.arboles.lecturas);
  await pegar(pagina, "8\n9");
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the paste's line", l);
  await teclearYEsperar(pagina, "\r");
  await teclear(pagina, "60");
  await esperar(pagina, async () => (await window.arboles.pantalla()).endsWith(": 60"), "the echo of 60");
  const tecleado = await terminalEntero(pagina);
  // A line being typed is no piece yet: the address leaves it out, and so the replay. The
  // paste's unfinished line is marked where its echo ends.
  const url = await pagina.evaluate(() => location.href);
  if (!url.endsWith("_6.8.9,.")) throw new Error(`the address's last pieces: ${url.slice(-30)}`);
  const { otra, cerrar } = await otraPagina(pagina, url);
  try {
    await esperar(otra, () => window.arboles.lecturas > 0 && window.arboles.esperando, "the replay");
    const repetido = await terminalEntero(otra);
    const sinLinea = { ...tecleado, filas: [...tecleado.filas], cursor: [tecleado.cursor[0] - 2, tecleado.cursor[1]] };
    sinLinea.filas[tecleado.cursor[1]] = sinLinea.filas[tecleado.cursor[1]].slice(0, -2);
    for (let i = 0; i < Math.max(repetido.filas.length, sinLinea.filas.length); i++) {
      if (repetido.filas[i] !== sinLinea.filas[i]) {
        throw new Error(`row ${i} replayed ${JSON.stringify(repetido.filas[i])}, typed ${JSON.stringify(sinLinea.filas[i])}`);
      }
    }
    iguales("the replayed terminal", repetido, sinLinea);
  } finally {
    await cerrar();
  }
});

// An option changed before anything was typed restarts the run with it at once: -a ticked gives
// the extended menu, a balance chosen its command line. After something was typed the run goes
// on, and the page says the option applies when it starts again, the button highlighted.
prueba("an option ticked before typing restarts the run with it; after, the page says when it applies", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const estado = () => pagina.evaluate(async () => ({
    ejecuciones: window.arboles.ejecuciones,
    orden: document.getElementById("orden").textContent,
    pendiente: document.getElementById("pendiente").textContent,
    resaltado: document.getElementById("empezar").classList.contains("pendiente"),
    enfocado: document.activeElement.id,
    pantalla: await window.arboles.pantalla(),
  }));
  const nueva = async (cambio, que) => {
    const n = await pagina.evaluate(() => window.arboles.ejecuciones);
    await cambio();
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando, `the run after ${que}`, n);
    return estado();
  };
  let visto = await nueva(() => pagina.click("#ampliado"), "ticking -a");
  iguales("the command line with -a", visto.orden, "arboles -a --dot=arbol.dot --limite-dot=300");
  for (const linea of ["6.  Buscar un valor", "7.  Eliminar un valor"]) {
    if (!visto.pantalla.includes(linea)) throw new Error(`no ${JSON.stringify(linea)} in the menu:\n${visto.pantalla}`);
  }
  iguales("what ticking -a leaves", [visto.pendiente, visto.resaltado, visto.enfocado], ["", false, "ampliado"]);
  visto = await nueva(() => pagina.select("#balanceo", "avl"), "choosing AVL");
  iguales("the command line with AVL", visto.orden, "arboles -a --balanceo=avl --dot=arbol.dot --limite-dot=300");
  await pagina.focus(".xterm-helper-textarea");
  await teclearYEsperar(pagina, "6\r");
  await pagina.click("#camino");
  visto = await estado();
  iguales("after typing, the run goes on", [visto.ejecuciones, visto.orden],
          [visto.ejecuciones, "arboles -a --balanceo=avl --dot=arbol.dot --limite-dot=300"]);
  iguales("after typing, what the page says", [visto.pendiente, visto.resaltado],
          ["Las opciones marcadas se aplican al empezar de nuevo: arboles -a -c --balanceo=avl --dot=arbol.dot " +
           "--limite-dot=300", true]);
  // Deshacer replays the session with the run's options: the box stays as ticked, the page still
  // says so, and the button stays highlighted.
  visto = await nueva(() => pagina.click("#deshacer"), "Deshacer");
  iguales("after Deshacer, the box, the run, what the page says",
          [await pagina.$eval("#camino", (c) => c.checked), visto.orden, visto.pendiente, visto.resaltado],
          [true, "arboles -a --balanceo=avl --dot=arbol.dot --limite-dot=300",
           "Las opciones marcadas se aplican al empezar de nuevo: arboles -a -c --balanceo=avl --dot=arbol.dot " +
           "--limite-dot=300", true]);
  await pagina.focus(".xterm-helper-textarea");
  await teclearYEsperar(pagina, "6\r");
  visto = await estado();
  const antes = visto.ejecuciones;
  await pagina.click("#camino");
  iguales("the option back as the run has it", (({ ejecuciones, pendiente, resaltado }) => [ejecuciones, pendiente, resaltado])(
    await estado()), [antes, "", false]);
  await pagina.click("#camino");
  visto = await nueva(() => pagina.click("#empezar"), "Empezar de nuevo");
  iguales("the new run", [visto.orden, visto.pendiente, visto.resaltado],
          ["arboles -a -c --balanceo=avl --dot=arbol.dot --limite-dot=300", "", false]);
  // A line being typed counts as typed.
  await pagina.focus(".xterm-helper-textarea");
  await teclear(pagina, "1");
  await esperar(pagina, async () => (await window.arboles.pantalla()).endsWith("Digite su opcion: 1"), "the echo of 1");
  await pagina.click("#camino");
  visto = await estado();
  iguales("with a line being typed", visto.resaltado, true);
  await empezarEnTerminal(pagina, { dot: true });
});

// A C1 control pasted or typed (U+0090 starts a device control string, U+009B an escape sequence)
// is dropped as the other control keys are: echoed, xterm.js would carry it out and show no more.
prueba("C1 controls pasted are dropped, and the terminal shows all that follows", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  await pagina.focus(".xterm-helper-textarea");
  await pegar(pagina, "1\n\u0090\n7 \u009b 0\n4\n");
  await esperar(pagina, async () => window.arboles.esperando && (await window.arboles.pantalla()).includes("Info: 7"),
                "the listing after the pasted block");
  const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  if (!pantalla.includes("Digite su opcion: 1\n") || !pantalla.includes("\nInfo: 7\n")) {
    throw new Error(`the screen lost what followed a C1 control:\n${pantalla}`);
  }
  const d = await direccion(pagina);
  if (/%C2%[89]/i.test(d)) throw new Error(`a C1 control reached the address: ${d}`);
});

// Addresses that are no session: each says so and starts an empty run, replaying nothing; so does
// one past the limit, however well formed.
prueba("a bad address, and one past the limit, say so and start an empty run", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const limite = await pagina.evaluate(() => Direccion.LIMITE);
  const largo = "o=dot&e=1." + "1_".repeat(limite / 2) + "0.";
  for (const [direccion, dice] of [["o=x&e=1.", "la opción «x»"], ["o=dot&e=1_5", "tras 0 piezas"],
                                  ["o=dot&e=1.%E9.", "no da UTF-8"], ["a=1", "se esperaba o=OPCIONES&e=PIEZAS"],
                                  ["j=4x&e=", "la semilla «4x»"], ["o=dot&j=42&e=", "no van juntas"],
                                  ["j=18446744073709551616", "de 0 a 18446744073709551615"],
                                  ["o=dot&e=*1.", "va solo y al final"], [largo, `la página acepta hasta ${limite}`],
                                  ["o=dot&e=1.%04.", "«%04» es un carácter de control"], ["o=dot&e=1_%0a5.", "«%0a»"],
                                  ["o=a,,dot&e=", "la opción «»"], ["j=000000000000000000018446744073709551616", "de 0 a"],
                                  ["o=dot&e=%C2%90.1.50_0.4.", "«%C2%90» es un carácter de control"],
                                  ["o=dot&e=1.50_0.%c2%9b2J.4.", "«%c2%9b»"],
                                  ["o=avl,rojinegro,dot&e=1.", "«avl» y «rojinegro» no van juntas"],
                                  ["o=balanceo%3Davl&e=", "la opción «balanceo%3Davl»"], ["o=AVL&e=", "la opción «AVL»"],
                                  ["j=42&p=42&e=", "«j» y «p» no van juntas"], ["p=42&o=&e=", "«o» y «p» no van juntas"],
                                  ["p=-1&e=", "la semilla «-1»"], ["o=dot&e=1,.", "«,» va tras parte de una pieza"],
                                  ["o=dot&e=1.,9.", "«,» va tras parte"], ["o=dot&e=1.9,8,.", "una vez a lo sumo"]]) {
    const n = await pagina.evaluate(() => window.arboles.ejecuciones);
    await pagina.evaluate((d) => (location.hash = d), direccion);
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando,
                  `the run after ${direccion.slice(0, 30)}`, n);
    const aviso = await pagina.evaluate(() => document.getElementById("aviso-direccion").textContent);
    if (!aviso.startsWith("La dirección no guarda una sesión que se pueda repetir") || !aviso.includes(dice)) {
      throw new Error(`for ${direccion.slice(0, 30)} the page says: ${aviso}`);
    }
    iguales("pieces replayed", await pagina.evaluate(() => window.arboles.sesion().piezas), 0);
    const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
    if (pantalla.includes("Digite el valor")) throw new Error(`something was replayed:\n${pantalla}`);
  }
});

// Addresses on the program's own terms: a seed's leading zeros (the program says the seed without
// them), an option twice, a tab pasted in a line (the program reads it as a blank).
prueba("an address takes what the program takes: a seed's leading zeros, an option twice, a tab", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  for (const [fragmento, orden, escrita] of [
    ["j=000000000000000000000042&e=", "arboles --ejercicio=000000000000000000000042 --dot=arbol.dot --limite-dot=300", "#j=42&e="],
    ["p=0042&e=", "arboles --ejercicio=0042 --prueba --dot=arbol.dot --limite-dot=300", "#p=42&e="],
    ["o=a,a,dot&e=1_7.", "arboles -a --dot=arbol.dot --limite-dot=300", "#o=a,dot&e=1_7."],
    ["o=dot,rojinegro,c,rojinegro&e=1_7.", "arboles -c --balanceo=rojinegro --dot=arbol.dot --limite-dot=300",
     "#o=c,rojinegro,dot&e=1_7."],
    ["o=&e=1_7%0950_0.4.", "arboles", "#o=&e=1_7%0950_0.4."]]) {
    const n = await pagina.evaluate(() => window.arboles.ejecuciones);
    await pagina.evaluate((d) => (location.hash = d), fragmento);
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando,
                  `the run of ${fragmento}`, n);
    iguales(`the command line of ${fragmento}`, await pagina.evaluate(() => document.getElementById("orden").textContent), orden);
    iguales(`the address after ${fragmento}`, await direccion(pagina), escrita);
  }
  const pantalla = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
  iguales("the values a tab parts", pantalla.filter((l) => l.startsWith("Info:")), ["Info: 7", "Info: 50"]);
});

// An address whose last pieces the program never reads: after the end of input (the pause takes
// what was typed ahead for its key; a piece with a character of two bytes before it) and after an
// exercise's last answer. The session keeps what the program read, and Deshacer takes back the
// last operation of that (the end of input with the pause's key; an answer).
prueba("pieces the program never read leave the session: after the end of input, after the last answer", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const { semilla, respondido } = ejercicioGrabado();
  const respuestas = respondido.entrada.split("\n").slice(0, -1)
    .map((r) => `${r.replace(/[^A-Za-z0-9 -]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`).replaceAll(" ", "_")}.`);
  for (const [fragmento, leido, deshecho] of [
    // The end of input and the pause's key after it are one operation, which Deshacer takes back.
    ["o=&e=1.%C3%A1_5_0.!.4.", "#o=&e=1.%C3%A1_5_0.!*", "#o=&e=1.%C3%A1_5_0."],
    [`j=${semilla}&e=${respuestas.join("")}x.4.`, `#j=${semilla}&e=${respuestas.join("")}`,
     `#j=${semilla}&e=${respuestas.slice(0, -1).join("")}`]]) {
    let n = await pagina.evaluate(() => window.arboles.ejecuciones);
    await pagina.evaluate((d) => (location.hash = d), fragmento);
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.estado !== null,
                  `the end of the run of ${fragmento.slice(0, 30)}`, n);
    iguales(`the address after ${fragmento.slice(0, 30)}`, await direccion(pagina), leido);
    // Each piece read in its turn: none after the end of input.
    if ((await pagina.evaluate(() => window.arboles.pantalla())).includes("RECORRIDO")) {
      throw new Error(`a listing after the end of input, ${fragmento.slice(0, 30)}`);
    }
    n = await pagina.evaluate(() => window.arboles.ejecuciones);
    await pagina.click("#deshacer");
    await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando,
                  `the run less the last piece of ${fragmento.slice(0, 30)}`, n);
    iguales(`the run's status after Deshacer, ${fragmento.slice(0, 30)}`, await pagina.evaluate(() => window.arboles.estado), null);
    iguales(`the address after Deshacer, ${fragmento.slice(0, 30)}`, await direccion(pagina), deshecho);
  }
});

// The recorded exercises (con_opciones/ejercicio_*): a run of a seed answered from a file
// (--ejercicio=SEMILLA) that wrote nothing on standard error (the terminal would show it among
// the output, where the recording keeps it apart), and the key of the same seed
// (--ejercicio=SEMILLA --soluciones); and a recorded sheet (--ejercicio=SEMILLA --hoja), its seed
// and text.
function ejercicioGrabado() {
  const leer = (nombre, ext) => {
    const ruta = path.join(opciones.sesiones, nombre + ext);
    return fs.existsSync(ruta) ? fs.readFileSync(ruta, "latin1") : "";
  };
  const grabados = sesiones.filter((n) => path.basename(n).startsWith("ejercicio_")).map((nombre) => ({
    argumentos: leer(nombre, ".argumentos").trim(), entrada: leer(nombre, ".entrada"),
    salida: leer(nombre, ".salida"), errores: leer(nombre, ".errores"),
    estado: Number(leer(nombre, ".estado") || "0"),
  }));
  const claveDe = (semilla) => grabados.find((g) => g.argumentos === `--ejercicio=${semilla} --soluciones`);
  const respondido = grabados.find((g) => /^--ejercicio=\d+$/.test(g.argumentos) && g.entrada && !g.errores &&
                                   claveDe(g.argumentos.split("=")[1]));
  if (!respondido) {
    throw new Error(`no recorded session in ${opciones.sesiones} answers an exercise with nothing on ` +
                    "standard error and has its key beside it");
  }
  const semilla = respondido.argumentos.split("=")[1];
  const hoja = grabados.find((g) => /^--ejercicio=\d+ --hoja$/.test(g.argumentos));
  if (!hoja) throw new Error(`no recorded sheet in ${opciones.sesiones}`);
  return { semilla, respondido, clave: claveDe(semilla).salida,
           hoja: { semilla: /=(\d+)/.exec(hoja.argumentos)[1], texto: hoja.salida } };
}

// A recorded exercise's output as the terminal shows it: the program echoes an answer read from
// a file after its line's number ("Respuesta (linea 7): 50 30 70"), the terminal what is typed
// after the prompt.
const comoTecleado = (salida) => salida.replace(/^Respuesta \(linea \d+\): /gm, "Respuesta: ");

// An exercise's text (the program's, as recorded, or a key's): what comes before its first
// question, and each question with its answer and, when it shows a tree, the values it was made
// of.
function preguntasDe(texto) {
  const [cabecera, ...bloques] = comoTecleado(texto.replaceAll("\f", "")).split(/\n(?=PREGUNTA \d+ DE \d+\n)/);
  return {
    cabecera,
    preguntas: bloques.map((bloque) => {
      // Every question gives its values; all but the one that asks for the tree draw it.
      const valores = bloque.includes("\nFORMA DEL ARBOL\n") &&
        /^Valores incluidos, en este orden:\n {2}(.*)$/m.exec(bloque);
      return {
        texto: bloque.slice(0, bloque.indexOf("Respuesta:")),
        respuesta: /^Respuesta: ?(.*)$/m.exec(bloque)[1],
        valores: valores && valores[1].split(" ").map(Number),
      };
    }),
  };
}

// Starts an exercise with the page's control: the seed typed into its field and Enter, or the
// button clicked; once its first question waits for an answer, the terminal takes the keys.
async function empezarEjercicio(pagina, semilla, { conIntro = false } = {}) {
  const antes = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.click("#semilla", { clickCount: 3 });
  await pagina.keyboard.press("Backspace");
  await pagina.keyboard.type(semilla);
  if (conIntro) await pagina.keyboard.press("Enter");
  else await pagina.click("#empezar-ejercicio");
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando &&
                window.arboles.lecturas > 0, "the exercise's first question", antes);
  await pagina.focus(".xterm-helper-textarea");
}

// Types an answer and waits for the program to ask again or to end, and for the picture's pane
// to have taken the graph it left.
async function responder(pagina, respuesta) {
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await teclear(pagina, respuesta);
  await esperar(pagina, (l) => window.arboles.lecturas > l && (window.arboles.esperando || window.arboles.estado !== null),
                `the answer to ${JSON.stringify(respuesta)}`, l);
}

const SIN_DIBUJO_EN_EJERCICIO = "Esta pregunta no dibuja el árbol: pide el que forman los valores.";

// The picture of a question: the tree of its values (each value once, the first at the root,
// a line to every other node), or none where it asks for the tree; and no steps in the strip.
// Walked, it tells no level, which a question may ask for (nor the height): its nodes are
// options, left to right, with no level of their own or in their words; a move along a level
// does not say which, nor does Page Down, there being no steps, move anything.
async function comprobarDibujoDe(pagina, pregunta, que) {
  const dibujo = await leerDibujo(pagina);
  const aviso = await pagina.evaluate(() => document.getElementById("aviso-dibujo").textContent);
  const nodos = Object.values(dibujo ? dibujo.nodos : {});
  if (!pregunta.valores) {
    iguales(`the nodes drawn for ${que}, which asks for the tree`, nodos.length, 0);
    iguales(`the pane's word for ${que}`, aviso, SIN_DIBUJO_EN_EJERCICIO);
  } else {
    const orden = (p, q) => p - q;
    iguales(`the values drawn for ${que}`, nodos.map((n) => Number(n.valor)).sort(orden),
            [...pregunta.valores].sort(orden));
    const aristas = dibujo.aristas.filter((a) => a.de.startsWith("n") && a.a.startsWith("n"));
    const raices = Object.keys(dibujo.nodos).filter((t) => !aristas.some((a) => a.a === t));
    iguales(`the root drawn for ${que}`, raices.map((t) => Number(dibujo.nodos[t].valor)), [pregunta.valores[0]]);
    iguales(`the lines drawn for ${que}`, aristas.length, pregunta.valores.length - 1);
    iguales(`the pane's word for ${que}`, aviso, `${pregunta.valores.length} nodos.`);
    const grupo = await enElArbolAccesible(pagina, (n) => n.role === "group" && n.name === "dibujo del árbol");
    const arbol = (grupo.children || []).find((n) => n.role !== "image");
    const items = (arbol.children || []).map(({ role, name, level }) => ({ role, valor: Number(name.split(":")[0]), name, level }));
    iguales(`the walk's items for ${que}`, [arbol.role, items.map((i) => i.valor)], ["listbox", [...pregunta.valores].sort(orden)]);
    const conNivel = items.filter((i) => i.role !== "option" || i.level !== undefined || /nivel|altura/.test(i.name));
    iguales(`the items that tell a level for ${que}`, conNivel, []);
    await pagina.focus("#dibujo [tabindex='0']");
    const raiz = `${pregunta.valores[0]}: raíz`;
    if (!(await alFoco(pagina)).name.startsWith(raiz)) throw new Error(`the walk enters at ${(await alFoco(pagina)).name}`);
    for (const [tecla, dicho] of [["Shift+ArrowLeft", `${pregunta.valores[0]} es el primero de su nivel.`],
                                  ["PageDown", "Un ejercicio no tiene pasos: el dibujo muestra el árbol de cada pregunta."]]) {
      await pulsar(pagina, tecla);
      await esperar(pagina, (d) => document.getElementById("anuncio-dibujo").textContent === d, `what ${tecla} says`, dicho);
    }
    await pagina.focus(".xterm-helper-textarea");
  }
  iguales(`the strip for ${que}`, await pagina.evaluate(() => [window.arboles.pasos().total,
    document.getElementById("operacion-pasos").textContent]),
  [0, "Un ejercicio no tiene pasos: el dibujo muestra el árbol de cada pregunta."]);
}

// The recorded exercise typed into the terminal, a line an answer, from the control (its seed
// and Enter): the terminal's bytes are the native program's for that input (the echo of what
// is typed in place of the program's own echo of a file's lines), and before each answer the
// picture shows that question's tree, or none where the question asks for it. The desktop
// screenshot is taken at the third question.
prueba("an exercise from its control, typed: the native bytes, and each question's tree in the picture", async (pagina) => {
  const { semilla, respondido } = ejercicioGrabado();
  const { preguntas } = preguntasDe(respondido.salida);
  const respuestas = respondido.entrada.split("\n").slice(0, -1);
  iguales("questions with a tree and without", [preguntas.some((p) => p.valores), preguntas.some((p) => !p.valores)], [true, true]);
  await pagina.evaluate(() => {
    window.arboles.grabar = true;
  });
  try {
    await empezarEjercicio(pagina, semilla, { conIntro: true });
    iguales("command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
            `arboles --ejercicio=${semilla} --dot=arbol.dot --limite-dot=300`);
    for (const [k, respuesta] of respuestas.entries()) {
      await comprobarDibujoDe(pagina, preguntas[k], `question ${k + 1}`);
      if (k === 2) {
        fs.mkdirSync(opciones.capturas, { recursive: true });
        await pagina.evaluate(() => new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho))));
        await pagina.screenshot({ path: path.join(opciones.capturas, "ejercicio.png"), fullPage: true });
      }
      iguales(`the run's status before answer ${k + 1}`, await pagina.evaluate(() => window.arboles.estado), null);
      await responder(pagina, `${respuesta}\r`);
    }
    await esperar(pagina, () => window.arboles.estado !== null, "the end of the exercise");
    const hecho = await pagina.evaluate(() => ({ transcripcion: window.arboles.transcripcion(), estado: window.arboles.estado }));
    comparar("the terminal's transcript", hecho.transcripcion,
             Buffer.from(comoTecleado(respondido.salida).replaceAll("\n", "\r\n"), "latin1"));
    iguales("exit status", hecho.estado, respondido.estado);
  } finally {
    await pagina.evaluate(() => {
      window.arboles.grabar = false;
    });
  }
});

// Of the recorded seed: junk is asked again, a wrong listing is corrected; the address holds the
// seed and the answers (a comma as %2C); Deshacer takes the last answer back, the right one then
// gets "Correcto"; the address opened in another browser starts the same exercise at the same
// question; the end of input gives the score of what was answered, and status 1.
prueba("an exercise's answers: junk asked again, a wrong one corrected, undone; its address replayed", async (pagina) => {
  const { semilla, clave } = ejercicioGrabado();
  const { preguntas } = preguntasDe(clave);
  const buena = preguntas[0].respuesta;
  if (!/^\d+( \d+)+$/.test(buena)) throw new Error(`the recorded key's first answer is no listing: ${buena}`);
  const mala = buena.split(" ").reverse().join(",");
  await empezarEjercicio(pagina, semilla);
  const pantalla = async () => (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
  await responder(pagina, "x\r");
  let lineas = await pantalla();
  if (!lineas.some((l) => l.startsWith("arboles: respuesta rechazada")) || lineas.at(-1) !== "Respuesta: ") {
    throw new Error(`junk was not asked again:\n${lineas.slice(-4).join("\n")}`);
  }
  await responder(pagina, `${mala}\r`);
  lineas = await pantalla();
  const respuesta = lineas.findIndex((l) => l === `Respuesta: ${mala}`);
  iguales("the correction", lineas.slice(respuesta + 1, respuesta + 3),
          [`Incorrecto. La respuesta es: ${buena}`, `La suya difiere en la posicion 1: ${buena.split(" ").at(-1)} en lugar de ${buena.split(" ")[0]}.`]);
  await comprobarDibujoDe(pagina, preguntas[1], "question 2");
  iguales("the address", await direccion(pagina), `#j=${semilla}&e=x.${mala.replaceAll(",", "%2C")}.`);
  const n = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.click("#deshacer");
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando && window.arboles.lecturas > 0,
                "the replay less the wrong answer", n);
  await comprobarDibujoDe(pagina, preguntas[0], "question 1 after Deshacer");
  await pagina.focus(".xterm-helper-textarea");
  await responder(pagina, `${buena}\r`);
  lineas = await pantalla();
  iguales("the verdicts after Deshacer", lineas.filter((l) => /^(Correcto|Incorrecto)/.test(l)), ["Correcto"]);
  iguales("the address after Deshacer", await direccion(pagina), `#j=${semilla}&e=x.${buena.replaceAll(" ", "_")}.`);
  const url = await pagina.evaluate(() => location.href); // once written
  const { otra, cerrar } = await otraPagina(pagina, url);
  try {
    await esperar(otra, () => window.arboles.lecturas > 0 && window.arboles.esperando, "the replay");
    for (const [que, leer] of [["picture", leerDibujo],
                               ["command line", (p) => p.evaluate(() => document.getElementById("orden").textContent)],
                               ["seed field", (p) => p.evaluate(() => document.getElementById("semilla").value)],
                               ["verdicts", async (p) => (await p.evaluate(() => window.arboles.pantalla())).split("\n")
                                 .filter((l) => /^(Correcto|Incorrecto|PREGUNTA)/.test(l))],
                               ["address", direccion]]) {
      iguales(`the replayed ${que}`, await leer(otra), await leer(pagina));
    }
    iguales("what the other page says", await otra.evaluate(() => document.getElementById("aviso-direccion").textContent),
            `Empezado el ejercicio de la dirección, de semilla ${semilla}, con sus 2 líneas de entrada.`);
  } finally {
    await cerrar();
  }
  await responder(pagina, "\x04");
  iguales("the last line", (await pantalla()).filter(Boolean).at(-1), "Aciertos: 1 de 10; sin responder: 9");
  iguales("exit status", await pagina.evaluate(() => window.arboles.estado), 1);
});

// Opens the dialog of Hoja or Soluciones (boton, its selector): its title, its text (its pages
// joined by the form feeds that start them: the program's text) and the focus.
async function verHoja(pagina, boton) {
  await pagina.evaluate(() => {
    document.getElementById("texto-hoja").textContent = "";
  });
  await pagina.click(boton);
  await esperar(pagina, () => document.getElementById("hoja").open && document.getElementById("texto-hoja").textContent,
                `the dialog of ${boton}`);
  return pagina.evaluate(() => ({
    titulo: document.getElementById("titulo-hoja").textContent,
    texto: [...document.getElementById("texto-hoja").children].map((p) => p.textContent).join("\f"),
    enfocado: document.activeElement.id,
  }));
}

// With no seed the program picks one and says it: the address holds it, and Soluciones gives
// its key. With a recorded seed, Soluciones gives the recorded key byte for byte, and Hoja the
// recorded sheet, its pages joined by their form feeds; printing prints the sheet alone; a seed
// the program does not take gets its own words.
prueba("Hoja and Soluciones: the recorded key and sheet, a seed the program picks, printing", async (pagina) => {
  const { semilla, clave, hoja: grabada } = ejercicioGrabado();
  await empezarEjercicio(pagina, "");
  iguales("command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
          "arboles --ejercicio --dot=arbol.dot --limite-dot=300");
  const primera = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n")[0];
  const elegida = /^EJERCICIO (\d+) \(--ejercicio=\1(?: --prueba)? lo repite\)$/.exec(primera);
  if (!elegida) throw new Error(`the exercise's first line: ${primera}`);
  iguales("the address", await direccion(pagina), `#j=${elegida[1]}&e=`);
  iguales("the seed field", await pagina.evaluate(() => document.getElementById("semilla").value), elegida[1]);
  const hoja = (boton) => verHoja(pagina, boton);
  let vista = await hoja("#ver-soluciones");
  iguales("the key of the seed picked", [vista.titulo, vista.texto.split("\n")[0]],
          [`Soluciones: arboles --ejercicio=${elegida[1]} --soluciones`, primera]);
  iguales("the focus in the dialog", vista.enfocado, "texto-hoja");
  await pagina.keyboard.press("Escape");
  await esperar(pagina, () => !document.getElementById("hoja").open, "Escape to close the dialog");
  iguales("the focus after Escape", await pagina.evaluate(() => document.activeElement.id), "ver-soluciones");
  await pagina.evaluate((s) => {
    document.getElementById("semilla").value = s;
  }, semilla);
  vista = await hoja("#ver-soluciones");
  comparar("the recorded key", vista.texto, Buffer.from(clave, "latin1"));
  await pagina.click("#cerrar-hoja");
  await pagina.evaluate((s) => {
    document.getElementById("semilla").value = s;
  }, grabada.semilla);
  vista = await hoja("#ver-hoja");
  iguales("the sheet's title", vista.titulo, `Hoja: arboles --ejercicio=${grabada.semilla} --hoja`);
  comparar("the recorded sheet", vista.texto, Buffer.from(grabada.texto, "latin1"));
  // Printed, the page is the sheet alone.
  await pagina.emulateMediaType("print");
  try {
    const impreso = await pagina.evaluate(() => [...document.body.children]
      .filter((e) => getComputedStyle(e).display !== "none" && e.tagName !== "SCRIPT")
      .map((e) => [e.id, [...e.children].map((p) => p.textContent).join("\f")]));
    iguales("what is printed", impreso, [["impresion", vista.texto]]);
  } finally {
    await pagina.emulateMediaType(null);
  }
  await pagina.click("#cerrar-hoja");
  iguales("the focus after Cerrar", await pagina.evaluate(() => document.activeElement.id), "ver-hoja");
  await pagina.evaluate(() => {
    document.getElementById("semilla").value = "4x";
  });
  vista = await hoja("#ver-soluciones");
  iguales("a seed not taken", vista.texto,
          "arboles: semilla no valida para --ejercicio: '4x'; debe ser un numero de 0 a 18446744073709551615, " +
          "o una lista como 1,5,9-12\n" +
          "Pruebe 'arboles --help' para mas informacion.\n(El programa terminó con el estado 2.)\n");
  await pagina.click("#cerrar-hoja");
  await pagina.evaluate(() => {
    document.getElementById("semilla").value = "";
  });
});

// With the seed field empty and no exercise going on, Hoja picks the seed once (the program
// does) and puts it in the field: Soluciones, and the exercise then started, are of that seed.
prueba("Hoja, Soluciones and the exercise with the seed field empty: one seed for all three", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  await pagina.evaluate(() => {
    document.getElementById("semilla").value = "";
  });
  const vista = await verHoja(pagina, "#ver-hoja");
  const elegida = /^EJERCICIO (\d+) /.exec(vista.texto);
  if (!elegida) throw new Error(`the sheet's first line: ${vista.texto.split("\n")[0]}`);
  const semilla = elegida[1];
  iguales("the seed field after Hoja", await pagina.evaluate(() => document.getElementById("semilla").value), semilla);
  await pagina.click("#cerrar-hoja");
  const clave = await verHoja(pagina, "#ver-soluciones");
  iguales("the key's title and first line", [clave.titulo, clave.texto.split("\n")[0]],
          [`Soluciones: arboles --ejercicio=${semilla} --soluciones`, vista.texto.split("\n")[0]]);
  await pagina.click("#cerrar-hoja");
  const antes = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.click("#empezar-ejercicio");
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando, "the exercise", antes);
  iguales("the exercise's first line", (await pagina.evaluate(() => window.arboles.pantalla())).split("\n")[0],
          vista.texto.split("\n")[0]);
  iguales("the exercise's address", await direccion(pagina), `#j=${semilla}&e=`);
  // Both asked for at once, beside a run of the menu: the second waits for the seed the first
  // picks.
  await empezarEnTerminal(pagina, { dot: true });
  const [hoja, soluciones, campo] = await pagina.evaluate(async () => {
    document.getElementById("semilla").value = "";
    const dos = await Promise.all([window.arboles.hoja("--hoja"), window.arboles.hoja("--soluciones")]);
    return [...dos, document.getElementById("semilla").value];
  });
  iguales("the first lines of a sheet and a key asked for at once, and the field",
          [hoja.split("\n")[0], soluciones.split("\n")[0]], [`EJERCICIO ${campo} (--ejercicio=${campo} lo repite)`,
                                                               `EJERCICIO ${campo} (--ejercicio=${campo} lo repite)`]);
  await pagina.click("#cerrar-hoja");
  await pagina.evaluate(() => {
    document.getElementById("semilla").value = "";
  });
});

// A text's lines with their blanks left out (a PDF's spacing is pdftotext's guess), empty ones
// dropped.
const sinBlancos = (texto) => texto.split(/[\n\f]/).map((l) => l.replace(/\s+/g, "")).filter(Boolean);

// What the page prints now, as Chromium prints it to PDF on A4 (print media): each printed page's
// text as pdftotext (poppler-utils) reads it, sinBlancos, and the paper's size. pdftotext reads
// the whole file at once, ending each page with a form feed: a class's sheets are over a hundred
// pages, and a run a page took seven times as long.
async function impreso(pagina) {
  const carpeta = fs.mkdtempSync(path.join(os.tmpdir(), "arboles-pdf-"));
  try {
    const pdf = path.join(carpeta, "hoja.pdf");
    await pagina.pdf({ path: pdf, format: "A4" });
    const info = execFileSync("pdfinfo", [pdf], { encoding: "latin1" });
    const paginas = execFileSync("pdftotext", ["-layout", "-enc", "Latin1", pdf, "-"],
                                 { encoding: "latin1", maxBuffer: 64 << 20 }).split("\f");
    iguales("what pdftotext gives after the last page's form feed", paginas.pop(), "");
    iguales("pdfinfo's pages and pdftotext's", paginas.length, Number(/^Pages:\s+(\d+)$/m.exec(info)[1]));
    return { papel: /^Page size:.*\((\w+)\)$/m.exec(info)?.[1], paginas: paginas.map(sinBlancos) };
  } finally {
    fs.rmSync(carpeta, { recursive: true, force: true });
  }
}

// A sheet's or key's questions as printed: each from its "PREGUNTA N DE M" line to the end of its
// answer room (the "Respuesta:" line and the lines after it up to an empty one or a new page),
// sinBlancos.
function preguntasImpresas(texto) {
  const lineas = texto.split("\n");
  const preguntas = [];
  for (let i = 0; i < lineas.length; i++) {
    const titulo = /^\f?(PREGUNTA \d+ DE \d+)$/.exec(lineas[i]);
    if (!titulo) continue;
    let fin = lineas.findIndex((l, j) => j > i && l.replace(/^\f/, "").startsWith("Respuesta:"));
    if (fin < 0) throw new Error(`no "Respuesta:" after ${titulo[1]}`);
    while (fin + 1 < lineas.length && lineas[fin + 1].trim() && !lineas[fin + 1].startsWith("\f")) fin++;
    preguntas.push({ titulo: titulo[1], lineas: sinBlancos(lineas.slice(i, fin + 1).join("\n")) });
  }
  const hojas = lineas.filter((l) => /^\f?EJERCICIO \d+ /.test(l)).length;
  iguales("the questions printed", preguntas.map((p) => p.titulo),
          Array.from({ length: 10 * hojas }, (_, k) => `PREGUNTA ${(k % 10) + 1} DE 10`));
  return preguntas;
}

// The dialog's pages printed, each a page of A4 (a text page of 64 lines of 80 columns, the most
// the program writes, whole and unwrapped), and on screen one after another, with no form feed
// shown: pages made by hand that fill them, then the sheet and the key of the recorded seed and
// the sheets of a class (a range of 30 seeds typed in the field), whose every question is whole
// on one printed page, and each sheet of the class from a printed page of its own.
prueba("the sheet and the key printed: a text page on a page of A4, no question split", async (pagina) => {
  const { semilla } = ejercicioGrabado();
  const clase = Array.from({ length: 30 }, (_, k) => String(2026 + k));
  const llena = (k) => Array.from({ length: 64 }, (_, i) =>
    `${k}.${String(i + 1).padStart(2, "0")} ${"-|".repeat(33)}-+--- FIN\n`).join("");
  const aMano = `${llena(1)}\f${llena(2)}\fLa ultima, corta.\n`;
  const conSemilla = (semillas, boton) => async () => {
    await pagina.evaluate((s) => {
      document.getElementById("semilla").value = s;
    }, semillas);
    await verHoja(pagina, boton);
  };
  const tecleada = (semillas) => async () => {
    await pagina.click("#semilla", { clickCount: 3 });
    await pagina.keyboard.press("Backspace");
    await pagina.keyboard.type(semillas);
    await verHoja(pagina, "#ver-hoja");
  };
  try {
    for (const [que, mostrar, conPreguntas, hojas] of [
      ["two full pages and a short one made by hand",
       () => pagina.evaluate((t) => window.arboles.mostrarHoja("A mano", t), aMano), false],
      ["the sheet", conSemilla(semilla, "#ver-hoja"), true],
      ["the key", conSemilla(semilla, "#ver-soluciones"), true],
      ["the sheets of a class", tecleada(`${clase[0]}-${clase.at(-1)}`), true, clase]]) {
      await mostrar();
      const { texto, enPantalla } = await pagina.evaluate(() => {
        const paginas = [...document.getElementById("texto-hoja").children];
        const cajas = paginas.map((p) => p.getBoundingClientRect());
        return {
          texto: paginas.map((p) => p.textContent).join("\f"),
          enPantalla: { formFeed: document.getElementById("hoja").innerText.includes("\f"),
                        separadas: cajas.every((c, i) => i === 0 || c.top > cajas[i - 1].bottom) },
        };
      });
      const deTexto = texto.split("\f");
      for (const [k, p] of deTexto.entries()) {
        const lineas = p.replace(/\n$/, "").split("\n");
        if (lineas.length > 64 || lineas.some((l) => l.length > 80)) {
          throw new Error(`${que}: its page ${k + 1} has ${lineas.length} lines, the longest ` +
                          `${Math.max(...lineas.map((l) => l.length))} columns`);
        }
      }
      iguales(`${que} on screen: a form feed shown, the pages apart`, enPantalla, { formFeed: false, separadas: true });
      if (que === "the sheet") {
        fs.mkdirSync(opciones.capturas, { recursive: true });
        await pagina.screenshot({ path: path.join(opciones.capturas, "hoja.png") });
      }
      const { papel, paginas } = await impreso(pagina);
      iguales(`${que}: the paper`, papel, "A4");
      iguales(`${que}: the printed pages`, paginas.length, deTexto.length);
      for (const [k, p] of deTexto.entries()) iguales(`${que}: printed page ${k + 1}`, paginas[k], sinBlancos(p));
      const enUna = (lineas) => paginas.some((p) => p.some((_, i) =>
        lineas.every((l, j) => p[i + j] === l)));
      for (const [k, pregunta] of (conPreguntas ? preguntasImpresas(texto) : []).entries()) {
        if (!enUna(pregunta.lineas)) throw new Error(`${que}: question ${k + 1}, ${pregunta.titulo}, is not whole on a printed page`);
      }
      if (hojas) {
        // Each sheet's first line, and where it is: the first line of a printed page.
        const primeras = paginas.flatMap((p) => p.flatMap((l, i) => {
          const hoja = /^EJERCICIO(\d+)\(/.exec(l);
          return hoja ? [[hoja[1], i]] : [];
        }));
        iguales(`${que}: each sheet's seed and its line on its printed page`, primeras, hojas.map((s) => [s, 0]));
      }
      await pagina.click("#cerrar-hoja");
    }
  } finally {
    await pagina.evaluate(() => {
      document.getElementById("semilla").value = "";
      if (document.getElementById("hoja").open) document.getElementById("hoja").close();
    });
  }
});

// The kind of each question, by the words that ask it: the grader's columns.
const TIPOS = [[/recorrido en preorden del arbol que forman/, "construir"], [/recorrido en preorden\./, "preorden"],
               [/recorrido en posorden/, "posorden"], [/recorrido en orden/, "enorden"],
               [/recorrido por niveles/, "niveles"], [/altura del arbol/, "altura"], [/nivel del nodo/, "nivel"],
               [/su padre y el lado/, "colgar"], [/cuantos nodos lo compara/, "comparaciones"],
               [/ocupa su lugar/, "eliminar"]];

// An exam of a seed as a student takes it, from the seed's key (its text, as the program writes
// it): each question's answer typed, but a wrong one (the first listing, reversed) and a badly
// formed one typed before the right one. The lines to type, and of each question its kind and
// whether its answer is right.
function planDePrueba(clave) {
  const { preguntas } = preguntasDe(clave);
  iguales("the key's questions", preguntas.length, 10);
  const mala = preguntas.findIndex((p) => /^\d+( \d+)+$/.test(p.respuesta) &&
                                   p.respuesta.split(" ").at(-1) !== p.respuesta.split(" ")[0]);
  if (mala < 0) throw new Error("no listing in the key to answer wrongly");
  const rechazada = mala === 0 ? 1 : 0;
  const lineas = [];
  const preguntasDelPlan = preguntas.map((p, k) => {
    const tipo = TIPOS.find(([palabras]) => palabras.test(p.texto));
    if (!tipo) throw new Error(`the kind of question ${k + 1}:\n${p.texto}`);
    if (k === rechazada) lineas.push("7 x");
    lineas.push(k === mala ? p.respuesta.split(" ").reverse().join(" ") : p.respuesta);
    return { tipo: tipo[1], correcta: k !== mala };
  });
  return { lineas, preguntas: preguntasDelPlan };
}

// The piece of an address that a typed line is.
const enDireccion = (linea) =>
  `${linea.replace(/[^A-Za-z0-9 -]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`).replaceAll(" ", "_")}.`;

// Of the controls an exam turns off, whether each is disabled, and its title.
const controlesDePrueba = (pagina) => pagina.evaluate(() => ["deshacer", "ver-hoja", "ver-soluciones", "guardar-gift",
                                                             "guardar-moodle"].map((id) => {
  const boton = document.getElementById(id);
  return [id, boton.disabled, boton.title];
}));

// Types an exam's lines (from the plan's n-th on, to hasta) into the terminal, each once the
// program has answered the last: a line badly formed is refused and asked again, a well-formed
// one noted and no more ("Respuesta anotada."); the controls stay off all along.
async function responderPrueba(pagina, lineas, desde, hasta) {
  const pantalla = async () => (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
  for (const linea of lineas.slice(desde, hasta)) {
    const anotadas = (await pantalla()).filter((l) => l === "Respuesta anotada.").length;
    await responder(pagina, `${linea}\r`);
    const despues = await pantalla();
    const ahora = despues.filter((l) => l === "Respuesta anotada.").length;
    if (linea === "7 x") {
      if (ahora !== anotadas || !despues.some((l) => l.startsWith("arboles: respuesta rechazada")) ||
          despues.at(-1) !== "Respuesta: ") {
        throw new Error(`a badly formed answer was not asked again:\n${despues.slice(-4).join("\n")}`);
      }
    } else if (ahora !== anotadas + 1 || despues.some((l) => /^(Correcto|Incorrecto)/.test(l))) {
      throw new Error(`${JSON.stringify(linea)} was not just noted:\n${despues.slice(-4).join("\n")}`);
    }
    await comprobarControles(pagina, "durante", null, `after ${JSON.stringify(linea)}`);
  }
}

// The exam's box is left unticked after cuerpo.
async function conPrueba(pagina, cuerpo) {
  try {
    await cuerpo();
  } finally {
    await pagina.evaluate(() => {
      document.getElementById("prueba").checked = false;
    });
  }
}

// An exam from the page's control with the seed of the recorded exercise, its command line
// checked: the seed, the plan of its answers, and the controls it turns off as they were before.
async function empezarPrueba(pagina) {
  const { semilla } = ejercicioGrabado();
  const clave = await ejecutar(pagina, [`--ejercicio=${semilla}`, "--soluciones"], Buffer.alloc(0));
  iguales("the key's status", clave.estado, 0);
  const plan = planDePrueba(clave.salida);
  const titulos = await controlesDePrueba(pagina);
  await pagina.evaluate(() => {
    document.getElementById("prueba").checked = true;
  });
  await empezarEjercicio(pagina, semilla);
  iguales("the exam's command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
          `arboles --ejercicio=${semilla} --prueba --dot=arbol.dot --limite-dot=300`);
  return { semilla, plan, titulos };
}

// The controls an exam turns off (Deshacer, Hoja, Soluciones and the questions saved): "durante"
// it, off, each title saying it is an exam; "despues", once it has given its code, on again with
// the titles they had before it (titulos), but Deshacer, off, its title saying the exam is done;
// "fuera", once another run has taken the terminal's place, all on again with those titles.
async function comprobarControles(pagina, momento, titulos, que) {
  const controles = await controlesDePrueba(pagina);
  if (momento === "durante") {
    for (const [id, apagado, titulo] of controles) {
      if (!apagado || !/prueba/.test(titulo)) {
        throw new Error(`${id} ${que}: disabled ${apagado}, title ${JSON.stringify(titulo)}`);
      }
    }
    return;
  }
  const esperados = titulos.map(([id, , titulo]) => [id, false, titulo]);
  if (momento === "despues") {
    const [, apagado, titulo] = controles[0];
    if (!apagado || !/prueba ya dio su código/.test(titulo)) {
      throw new Error(`deshacer ${que}: disabled ${apagado}, title ${JSON.stringify(titulo)}`);
    }
    esperados[0] = controles[0];
  }
  iguales(`the controls ${que}`, controles, esperados);
}

// The end of an exam on the screen: each question's mark (RESULTADO), the score and the code.
function finDePrueba(pantalla) {
  const lineas = pantalla.split("\n").filter(Boolean);
  const marcas = lineas.filter((l) => /^Pregunta \d+: /.test(l))
    .map((l) => /^Pregunta \d+: (correcta|incorrecta|sin responder)/.exec(l)?.[1]);
  const codigo = /^Codigo de entrega: ([0-9A-HJKMNP-TV-Z]{4}(?:-[0-9A-HJKMNP-TV-Z]{1,4})*)$/.exec(lineas.at(-1));
  if (!codigo) throw new Error(`the exam's last line: ${lineas.at(-1)}`);
  return { marcas, aciertos: lineas.at(-2), codigo: codigo[1], resultado: lineas.includes("RESULTADO") };
}

// An exam typed as a student would: noted answers, a badly formed one asked again; Deshacer, Hoja,
// Soluciones and the questions saved off all along and back once the code is written, but
// Deshacer (Alt+Z too), which stays off until another run starts; the address holds every line
// typed; the marks as planned. Then the grader, run in the page's terminal (--notas=-) on the
// class line "Ana,CODE" typed and the end of input: its row gives the seed and, by kind of
// question, the marks that the exam showed.
prueba("an exam: answers noted once, controls off until its code, every answer in the address, the grader agrees",
       (pagina) => conPrueba(pagina, async () => {
  const { semilla, plan, titulos } = await empezarPrueba(pagina);
  await comprobarControles(pagina, "durante", titulos, "at the exam's start");
  const n = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pagina.keyboard.down("Alt");
  await pagina.keyboard.press("z");
  await pagina.keyboard.up("Alt");
  await pagina.focus(".xterm-helper-textarea");
  await responderPrueba(pagina, plan.lineas, 0, plan.lineas.length - 1);
  iguales("runs started by Alt+Z", await pagina.evaluate(() => window.arboles.ejecuciones), n);
  await comprobarControles(pagina, "durante", titulos, "before the last answer");
  iguales("the address before the last answer", await direccion(pagina),
          `#p=${semilla}&e=${plan.lineas.slice(0, -1).map(enDireccion).join("")}`);
  await responder(pagina, `${plan.lineas.at(-1)}\r`);
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the exam");
  iguales("the exam's status", await pagina.evaluate(() => window.arboles.estado), 0);
  await comprobarControles(pagina, "despues", titulos, "after the exam");
  await pagina.keyboard.down("Alt");
  await pagina.keyboard.press("z");
  await pagina.keyboard.up("Alt");
  iguales("runs started by Alt+Z and by Deshacer after the exam, and the status line",
          await pagina.evaluate(async () => [await window.arboles.deshacer(), window.arboles.ejecuciones,
                                             document.getElementById("estado").textContent]),
          [null, n, "El programa terminó con el estado 0. Tras una prueba, Deshacer sigue apagado hasta otra ejecución."]);
  iguales("the address after the exam", await direccion(pagina), `#p=${semilla}&e=${plan.lineas.map(enDireccion).join("")}`);
  const fin = finDePrueba(await pagina.evaluate(() => window.arboles.pantalla()));
  fs.mkdirSync(opciones.capturas, { recursive: true });
  await pagina.screenshot({ path: path.join(opciones.capturas, "prueba.png"), fullPage: true });
  iguales("the exam's marks", [fin.resultado, fin.marcas, fin.aciertos],
          [true, plan.preguntas.map((p) => (p.correcta ? "correcta" : "incorrecta")), "Aciertos: 9 de 10"]);
  // The grader, on the code typed into the page's terminal.
  await pagina.evaluate(() => {
    window.arboles.empezar(["--notas=-"]);
  });
  await esperar(pagina, () => window.arboles.esperando, "the grader to read");
  await pagina.focus(".xterm-helper-textarea");
  await teclear(pagina, `Ana,${fin.codigo}\r\x04`);
  await esperar(pagina, () => window.arboles.estado !== null, "the grader's end");
  iguales("the grader's status", await pagina.evaluate(() => window.arboles.estado), 0);
  const lineas = (await pagina.evaluate(() => window.arboles.pantalla())).split("\n");
  const cabecera = lineas.find((l) => l.startsWith("nombre,"));
  const fila = lineas.find((l) => l.startsWith("Ana,") && l !== `Ana,${fin.codigo}`);
  if (!cabecera || !fila) throw new Error(`the grader's output:\n${lineas.join("\n")}`);
  const columnas = cabecera.split(",");
  const campos = Object.fromEntries(fila.split(",").map((c, i) => [columnas[i], c]));
  iguales("the grader's row: seed, marks by kind, score",
          [campos.semilla, ...TIPOS.map(([, t]) => campos[t]), campos.aciertos],
          [semilla, ...TIPOS.map(([, t]) => (plan.preguntas.find((p) => p.tipo === t).correcta ? "1" : "0")), "9"]);
  // A run of the menu, a line typed: Deshacer is back.
  await empezarEnTerminal(pagina);
  await teclearYEsperar(pagina, "1\r");
  await comprobarControles(pagina, "fuera", titulos, "in a run after the exam");
}));

// An exam's address opened elsewhere half way replays it as it was, still an exam (its box, its
// command line, its controls off, the next answer noted); the whole exam's address, the page
// reloaded, replays the same transcript to the same code.
prueba("an exam's address replayed, half way and reloaded at its end: the same transcript, still an exam",
       (pagina) => conPrueba(pagina, async () => {
  const { semilla, plan, titulos } = await empezarPrueba(pagina);
  const mitad = 5;
  await responderPrueba(pagina, plan.lineas, 0, mitad);
  await direccion(pagina);
  const url = await pagina.evaluate(() => location.href);
  const { otra, cerrar } = await otraPagina(pagina, url);
  try {
    await esperar(otra, () => window.arboles.lecturas > 0 && window.arboles.esperando, "the exam replayed");
    for (const [que, leer] of [["screen", (p) => p.evaluate(() => window.arboles.pantalla())],
                               ["command line", (p) => p.evaluate(() => document.getElementById("orden").textContent)],
                               ["exam's box", (p) => p.evaluate(() => document.getElementById("prueba").checked)],
                               ["address", direccion]]) {
      iguales(`the replayed ${que}`, await leer(otra), await leer(pagina));
    }
    iguales("what the other page says", await otra.evaluate(() => document.getElementById("aviso-direccion").textContent),
            `Empezada la prueba de la dirección, de semilla ${semilla}, con sus ${mitad} líneas de entrada.`);
    await comprobarControles(otra, "durante", titulos, "in the replayed exam");
    await otra.focus(".xterm-helper-textarea");
    await responderPrueba(otra, plan.lineas, mitad, mitad + 1);
  } finally {
    await cerrar();
  }
  await responderPrueba(pagina, plan.lineas, mitad, plan.lineas.length - 1);
  await responder(pagina, `${plan.lineas.at(-1)}\r`);
  await esperar(pagina, () => window.arboles.estado !== null, "the end of the exam");
  const pantalla = await pagina.evaluate(() => window.arboles.pantalla());
  finDePrueba(pantalla); // it ends with its code
  const hecha = await direccion(pagina);
  await pagina.reload();
  await esperar(pagina, () => window.arboles && window.arboles.estado !== null, "the reloaded exam's end");
  iguales("the reloaded exam's transcript", await pagina.evaluate(() => window.arboles.pantalla()), pantalla);
  iguales("its status, box and address",
          [await pagina.evaluate(() => [window.arboles.estado, document.getElementById("prueba").checked]), await direccion(pagina)],
          [[0, true], hecha]);
  await comprobarControles(pagina, "despues", titulos, "after the reloaded exam");
}));

// Runs cuerpo(carpeta) with the page's downloads going to a temporary folder of its own.
async function conDescargas(pagina, cuerpo) {
  const carpeta = fs.mkdtempSync(path.join(os.tmpdir(), "arboles-descargas-"));
  try {
    const cdp = await pagina.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: carpeta });
    await cuerpo(carpeta);
  } finally {
    fs.rmSync(carpeta, { recursive: true, force: true });
  }
}

// Waits (bounded) until every file named is in the folder, and no download is left half done.
async function esperarFicheros(carpeta, nombres) {
  const listos = () => nombres.every((n) => fs.existsSync(path.join(carpeta, n))) &&
    !fs.readdirSync(carpeta).some((f) => f.endsWith(".crdownload"));
  for (let i = 0; i < ESPERA_MS / 100 && !listos(); i++) await new Promise((hecho) => setTimeout(hecho, 100));
  iguales("the files saved", fs.readdirSync(carpeta).sort(), [...nombres].sort());
}

// A saved PNG: its signature, decoded in the page to the size its header gives, with the
// picture's proportions; its width and height.
async function comprobarPNG(pagina, png) {
  iguales("the PNG's signature", png.subarray(0, 8).toString("hex"), "89504e470d0a1a0a");
  const [ancho, alto] = [png.readUInt32BE(16), png.readUInt32BE(20)];
  const decodificada = await pagina.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const imagen = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const tamano = [imagen.width, imagen.height];
    imagen.close();
    return tamano;
  }, png.toString("base64"));
  iguales("the PNG decoded", decodificada, [ancho, alto]);
  const caja = await pagina.evaluate(() => {
    const svg = document.querySelector("#dibujo svg");
    return [svg.viewBox.baseVal.width, svg.viewBox.baseVal.height];
  });
  if (Math.abs(ancho / alto - caja[0] / caja[1]) > 0.02 * (ancho / alto)) {
    throw new Error(`a PNG of ${ancho}x${alto} for a picture of ${caja}`);
  }
  return [ancho, alto, caja];
}

// The saved files: named after the first values, an SVG of the picture's nodes, a PNG that
// decodes to the picture's proportions.
prueba("the picture saved as SVG and as PNG", (pagina) => conDescargas(pagina, async (carpeta) => {
  await empezarEnTerminal(pagina, { dot: true });
  await teclearYEsperar(pagina, "1 50 -30 70 20 0\r");
  await pagina.click("#guardar-svg");
  await pagina.click("#guardar-png");
  const nombres = ["arbol_50_-30_70.svg", "arbol_50_-30_70.png"];
  await esperarFicheros(carpeta, nombres);
  const svg = fs.readFileSync(path.join(carpeta, nombres[0]), "utf8");
  const valores = [...svg.matchAll(/<text[^>]*>(-?\d+)<\/text>/g)].map((m) => Number(m[1])).sort((p, q) => p - q);
  iguales("the SVG's values", valores, [-30, 20, 50, 70]);
  if (!svg.startsWith("<?xml") || svg.length < 2000) throw new Error(`the SVG: ${svg.length} bytes`);
  const [ancho, , caja] = await comprobarPNG(pagina, fs.readFileSync(path.join(carpeta, nombres[1])));
  if (ancho < caja[0]) throw new Error(`a PNG ${ancho} wide for a picture of ${caja}`);
  iguales("what the page says of it", await pagina.evaluate(() => document.getElementById("aviso-guardado").textContent), "");
}));

// A chain of 300 values, the most the picture draws: at twice its size its PNG is past the
// largest canvas a browser makes. It is saved as large as fits, and the page says its size; when
// no canvas can be made at all, the page says so and saves nothing.
prueba("the PNG of a picture too large to double: as large as the browser makes it, or a word why not", (pagina) =>
  conDescargas(pagina, async (carpeta) => {
    await empezarEnTerminal(pagina, { dot: true });
    const limite = await pagina.evaluate(() => window.arboles.limiteDeNodos);
    const l = await pagina.evaluate(() => window.arboles.lecturas);
    await pegar(pagina, `1\n${Array.from({ length: limite }, (_, i) => i + 1).join(" ")} 0\n`);
    await esperar(pagina, (l, n) => window.arboles.lecturas > l && window.arboles.esperando &&
                  document.getElementById("dibujo").dataset.nodos === String(n), "the chain's picture", l, limite);
    const aviso = () => pagina.evaluate(() => document.getElementById("aviso-guardado").textContent);
    await pagina.click("#guardar-png");
    await esperarFicheros(carpeta, ["arbol_1_2_3.png"]);
    const [ancho, alto, caja] = await comprobarPNG(pagina, fs.readFileSync(path.join(carpeta, "arbol_1_2_3.png")));
    if (ancho > 32767 || alto > 32767 || ancho * alto > 2 ** 28 || ancho * alto < 2 ** 26) {
      throw new Error(`a PNG of ${ancho}x${alto} for a picture of ${caja}`);
    }
    await esperar(pagina, () => document.getElementById("aviso-guardado").textContent !== "", "the page's word on the PNG");
    iguales("what the page says of it", await aviso(),
            `PNG de ${ancho}×${alto} píxeles: al doble de tamaño no cabía en el navegador.`);
    fs.rmSync(path.join(carpeta, "arbol_1_2_3.png"));
    // A browser that makes no canvas of any size asked for.
    await pagina.evaluate(() => {
      HTMLCanvasElement.prototype.getContextDeVerdad = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    try {
      await pagina.click("#guardar-png");
      await esperar(pagina, () => document.getElementById("aviso-guardado").textContent.startsWith("El navegador"),
                    "the page's word on no PNG");
    } finally {
      await pagina.evaluate(() => {
        HTMLCanvasElement.prototype.getContext = HTMLCanvasElement.prototype.getContextDeVerdad;
        delete HTMLCanvasElement.prototype.getContextDeVerdad;
      });
    }
    iguales("what the page says of no PNG", await aviso(),
            "El navegador no pudo hacer el PNG de un dibujo tan grande; Guardar SVG sí lo guarda.");
    iguales("the files saved then", fs.readdirSync(carpeta), []);
  }));

// The keys of the exercises of one text (--soluciones --variantes=N): by seed, by kind of
// question, its number in the exercise and its answer.
function clavesDe(texto) {
  const claves = new Map();
  for (const parte of texto.split(/^\f?(?=EJERCICIO \d+ \()/m).filter(Boolean)) {
    const semilla = /^EJERCICIO (\d+) \(--ejercicio=\1 lo repite\)\n/.exec(parte)?.[1];
    if (!semilla) throw new Error(`a key's first line: ${parte.split("\n")[0]}`);
    claves.set(semilla, new Map(preguntasDe(parte).preguntas.map((p, k) => {
      const tipo = TIPOS.find(([palabras]) => palabras.test(p.texto));
      if (!tipo) throw new Error(`the kind of question ${k + 1} of ${semilla}:\n${p.texto}`);
      return [tipo[1], { numero: k + 1, respuesta: p.respuesta }];
    })));
  }
  return claves;
}

// The kinds of question whose answer is a number: numerical questions in a quiz bank; the others,
// short answers.
const NUMERICAS = ["altura", "nivel", "comparaciones", "eliminar"];

// A GIFT file read by gift-pegjs, a reader of the format of its own: its questions and categories,
// or the reader's error with the text where it stopped.
function leerGift(texto) {
  try {
    return giftPegjs.parse(texto);
  } catch (error) {
    const donde = error.location ? error.location.start.offset : 0;
    throw new Error(`gift-pegjs: ${error.message} (line ${error.location?.start.line}):\n` +
                    `  ${JSON.stringify(texto.slice(Math.max(0, donde - 300), donde + 100))}`);
  }
}

// A Moodle XML file read by the browser's XML parser: whether it is well formed, how many
// question elements its quiz holds, and by name each question's type, text, general feedback,
// and answers (text, fraction, tolerance).
function leerMoodle(pagina, texto) {
  return pagina.evaluate((texto) => {
    const documento = new DOMParser().parseFromString(texto, "application/xml");
    const error = documento.querySelector("parsererror");
    if (error) return { error: error.textContent };
    const preguntas = [...documento.querySelectorAll("quiz > question")];
    const hijo = (nodo, ruta) => nodo.querySelector(`:scope > ${ruta}`)?.textContent ?? null;
    return {
      elementos: preguntas.length,
      preguntas: Object.fromEntries(preguntas.filter((q) => q.getAttribute("type") !== "category").map((q) => [
        hijo(q, "name > text"),
        { tipo: q.getAttribute("type"), texto: hijo(q, "questiontext > text"), razon: hijo(q, "generalfeedback > text"),
          respuestas: [...q.querySelectorAll(":scope > answer")].map((a) =>
            [hijo(a, "text"), a.getAttribute("fraction"), hijo(a, "tolerance")]) }])),
    };
  }, texto);
}

// Clears the line beside the buttons that save the questions, clicks one (boton, its selector),
// and waits for what the line then says.
async function guardarPreguntas(pagina, boton) {
  await pagina.evaluate(() => {
    document.getElementById("aviso-exportar").textContent = "";
  });
  await pagina.click(boton);
  await esperar(pagina, () => !["", "Preparando el fichero..."].includes(document.getElementById("aviso-exportar").textContent),
                `the word beside the buttons after ${boton}`);
  return pagina.evaluate(() => document.getElementById("aviso-exportar").textContent);
}

const rellenar = (pagina, valores) => pagina.evaluate((valores) => {
  for (const [id, valor] of Object.entries(valores)) document.getElementById(id).value = valor;
}, valores);

// The questions of a seed and its 29 variants saved for a course's quiz bank, with the page's
// buttons: each file named after the seed and the variants, byte for byte what the program
// prints for --exportar. The GIFT file read back by gift-pegjs: ten categories, one a kind of
// question, of thirty questions, each named after its seed and kind, of the type its answer
// calls for, accepting (at 100%, and a number with tolerance 0) the answer of its seed's key,
// and saying which question of which exercise it is. The Moodle XML well formed, its 310
// question elements the same questions as the GIFT file's, with the same text, feedback and
// answers. Then Hoja of two variants, a seed the program picks when the field is empty (the
// field takes it, the file is named after it), and a number of variants refused: the
// program's words, and no file.
prueba("the questions saved for a quiz bank: GIFT and Moodle XML of 30 variants, read back", (pagina) =>
  conDescargas(pagina, async (carpeta) => {
    const [semilla, variantes] = ["2026", 30];
    const nombres = [];
    const guardados = {};
    const bytes = (n) => pagina.evaluate((n) => n.toLocaleString("es"), n);
    try {
      await rellenar(pagina, { semilla, variantes: String(variantes) });
      for (const [formato, extension] of [["gift", "gift"], ["moodle", "xml"]]) {
        const argumentos = [`--ejercicio=${semilla}`, `--exportar=${formato}`, `--variantes=${variantes}`];
        const aviso = await guardarPreguntas(pagina, `#guardar-${formato}`);
        const nombre = `arboles_${semilla}_${variantes}.${extension}`;
        nombres.push(nombre);
        await esperarFicheros(carpeta, nombres);
        guardados[formato] = fs.readFileSync(path.join(carpeta, nombre));
        iguales(`the word after saving ${nombre}`, aviso,
                `Guardado ${nombre} (${await bytes(guardados[formato].length)} bytes): arboles ${argumentos.join(" ")}.`);
        const impreso = await ejecutar(pagina, argumentos, Buffer.alloc(0));
        iguales(`the status and errors of ${argumentos.join(" ")}`, [impreso.estado, impreso.errores], [0, ""]);
        comparar(`${nombre}, against what the program printed`, impreso.salida, guardados[formato]);
      }
      const clave = await ejecutar(pagina, [`--ejercicio=${semilla}`, "--soluciones", `--variantes=${variantes}`],
                                   Buffer.alloc(0));
      const claves = clavesDe(clave.salida);
      iguales("the keys: how many, the first seed, the kinds in each",
              [claves.size, [...claves.keys()][0], [...claves.values()].every((c) => c.size === TIPOS.length)],
              [variantes, semilla, true]);

      const leidas = leerGift(guardados.gift.toString("utf8"));
      iguales("the categories read", leidas.filter((q) => q.type === "Category").map((q) => q.title).sort(),
              TIPOS.map(([, tipo]) => `$course$/top/arboles/ejercicio ${semilla}/${tipo}`).sort());
      const moodle = await leerMoodle(pagina, guardados.moodle.toString("utf8"));
      if (moodle.error) throw new Error(`the Moodle XML file: ${moodle.error}`);
      iguales("the Moodle XML file's question elements", moodle.elementos, 310);
      let categoria = null;
      const vistas = new Set();
      for (const q of leidas) {
        if (q.type === "Category") {
          categoria = q.title.split("/").at(-1);
          continue;
        }
        const [, tipo, de] = /^(\w+), semilla (\d+)$/.exec(q.title) || [];
        const respuesta = claves.get(de)?.get(tipo);
        if (!respuesta || tipo !== categoria || vistas.has(q.title)) {
          throw new Error(`the question ${JSON.stringify(q.title)} in the category ${categoria}`);
        }
        vistas.add(q.title);
        const numerica = NUMERICAS.includes(tipo);
        iguales(`${q.title}: its type`, q.type, numerica ? "Numerical" : "Short");
        const origen = `<p>Ejercicio ${de}, pregunta ${respuesta.numero} de 10 (arboles --ejercicio=${de} la repite).</p>`;
        if (q.stem.format !== "html" || !q.stem.text.startsWith(origen)) {
          throw new Error(`${q.title}: its text starts ${JSON.stringify(q.stem.text.slice(0, 120))}, not ${origen}`);
        }
        const todas = q.choices.every((c) => c.isCorrect && (c.weight === null || c.weight === 100));
        const aceptada = q.choices.some((c) => (numerica
          ? c.text.number === Number(respuesta.respuesta) && (c.text.type === "simple" || c.text.range === 0)
          : c.text.text === respuesta.respuesta));
        if (!todas || !aceptada) {
          throw new Error(`${q.title}: the key's answer ${JSON.stringify(respuesta.respuesta)}, ` +
                          `the answers read ${JSON.stringify(q.choices)}`);
        }
        // The same question in the Moodle XML file.
        const enXml = moodle.preguntas[q.title];
        const respuestas = numerica
          ? q.choices.map((c) => [String(c.text.number), "100", String(c.text.range ?? 0)])
          : q.choices.map((c) => [c.text.text, "100", null]);
        iguales(`${q.title} in the Moodle XML file`, enXml,
                { tipo: numerica ? "numerical" : "shortanswer", texto: q.stem.text, razon: q.globalFeedback.text,
                  respuestas });
      }
      iguales("the questions read", [leidas.length, vistas.size], [310, 300]);

      // Hoja of two variants: the sheets of the first two seeds.
      const hojas = await ejecutar(pagina, [`--ejercicio=${semilla}`, "--hoja", "--variantes=2"], Buffer.alloc(0));
      await rellenar(pagina, { variantes: "2" });
      const vista = await verHoja(pagina, "#ver-hoja");
      await pagina.click("#cerrar-hoja");
      iguales("the sheets' title and seeds",
              [vista.titulo, [...vista.texto.matchAll(/^\f?EJERCICIO (\d+) /gm)].map((m) => m[1])],
              [`Hoja: arboles --ejercicio=${semilla} --hoja --variantes=2`, [...claves.keys()].slice(0, 2)]);
      comparar("the sheets of two variants", vista.texto, Buffer.from(hojas.salida, "latin1"));

      // The field empty: the program picks the seed, which fills the field and names the file.
      await rellenar(pagina, { semilla: "", variantes: "1" });
      const aviso = await guardarPreguntas(pagina, "#guardar-gift");
      const elegida = await pagina.evaluate(() => document.getElementById("semilla").value);
      nombres.push(`arboles_${elegida}.gift`);
      await esperarFicheros(carpeta, nombres);
      const texto = fs.readFileSync(path.join(carpeta, nombres.at(-1)), "latin1");
      iguales("the seed picked: in the file, in the word beside the buttons",
              [/^\$CATEGORY: \$course\$\/top\/arboles\/ejercicio (\d+)\/preorden$/m.exec(texto)?.[1], aviso],
              [elegida, `Guardado ${nombres.at(-1)} (${await bytes(texto.length)} bytes): arboles --ejercicio --exportar=gift.`]);
      await rellenar(pagina, { variantes: "0" });
      iguales("a number of variants refused", await guardarPreguntas(pagina, "#guardar-moodle"),
              `arboles --ejercicio=${elegida} --exportar=moodle --variantes=0: arboles: numero no valido para ` +
              "--variantes: '0'; debe ser de 1 a 1000 Pruebe 'arboles --help' para mas informacion. " +
              "(El programa terminó con el estado 2.)");
      iguales("the files saved after it", fs.readdirSync(carpeta).sort(), [...nombres].sort());
    } finally {
      await rellenar(pagina, { semilla: "", variantes: "1" });
      await pagina.evaluate(() => {
        document.getElementById("aviso-exportar").textContent = "";
      });
    }
  }));

// Past the picture's limit the strip still works: an insertion's way down unnamed, then a
// listing of 10^5 steps that makes rows only for what is in view, and scrolls to its end.
prueba("past the picture's limit: the strip, and 10^5 steps made as they come into view", async (pagina) => {
  await empezarEnTerminal(pagina, { dot: true });
  const valores = Array.from({ length: 100000 }, (_, i) => ((i * 7919) % 200003) + 1);
  const l = await pagina.evaluate(() => window.arboles.lecturas);
  await pegar(pagina, ["1", ...valores, "0"].join("\n") + "\n");
  await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the pasted block", l);
  iguales("a picture shown", await pagina.evaluate(() => document.querySelector("#dibujo svg") !== null), false);
  const pasos = await pagina.evaluate(() => window.arboles.palabrasDePasos());
  iguales("the way down's heading", (await pagina.evaluate(() => window.arboles.pasos())).operacion,
          `incluir ${valores.at(-1)}`);
  iguales("its steps unnamed", pasos.every((p) => p.nodo === null), true);
  if (!/^hijo (izquierdo|derecho) de -?\d+, nivel \d+$/.test(pasos.at(-1).palabras)) {
    throw new Error(`its last step: ${pasos.at(-1).palabras}`);
  }
  await teclearYEsperar(pagina, "4\r");
  const ordenados = [...valores].sort((p, q) => p - q);
  let estado = await pagina.evaluate(() => window.arboles.pasos());
  iguales("steps", estado.total, 100000);
  if (estado.filas > 20) throw new Error(`${estado.filas} rows made`);
  const extremos = await pagina.evaluate(() => [
    ...window.arboles.palabrasDePasos(0, 3), ...window.arboles.palabrasDePasos(99997)].map((p) => Number(p.palabras)));
  iguales("the first and last steps", extremos, [...ordenados.slice(0, 3), ...ordenados.slice(-3)]);
  await pagina.focus("#tira");
  await pagina.keyboard.press("Home");
  await pagina.keyboard.press("PageDown");
  const visibles = () => pagina.evaluate(() => [...document.querySelectorAll("#tira .paso")]
    .filter((f) => !f.hidden && f.getBoundingClientRect().bottom > document.getElementById("tira").getBoundingClientRect().top &&
            f.getBoundingClientRect().top < document.getElementById("tira").getBoundingClientRect().bottom)
    .map((f) => f.textContent));
  // Scrolled half way: rows of the middle are made, and no more than before.
  await pagina.evaluate(() => {
    const tira = document.getElementById("tira");
    tira.scrollTop = (tira.scrollHeight - tira.clientHeight) / 2;
  });
  await pagina.evaluate(() => new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho))));
  const enMedio = await visibles();
  const k = Number(enMedio[1].split(".")[0]);
  if (Math.abs(k - 50000) > 100) throw new Error(`half way shows ${enMedio}`);
  iguales("a middle row", enMedio[1], `${k}. ${ordenados[k - 1]}`);
  await pagina.keyboard.press("End");
  estado = await pagina.evaluate(() => window.arboles.pasos());
  iguales("End: the last step", estado.actual, 99999);
  if (estado.filas > 20) throw new Error(`${estado.filas} rows made`);
  if (!(await visibles()).includes(`100000. ${ordenados.at(-1)}`)) throw new Error(`the end shows ${await visibles()}`);
});

// The screenshots (of the page after two entries, and of the strip half way through a listing,
// its nodes numbered), on a desktop's screen and on a phone's.
prueba("screenshots, the narrow layout and the keyboard", async (pagina) => {
  fs.mkdirSync(opciones.capturas, { recursive: true });
  await pagina.select("#paso-velocidad", "700");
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
    await teclearYEsperar(pagina, "2\r");
    await pagina.click("#paso-primero");
    for (let i = 0; i < 3; i++) await pagina.click("#paso-adelante");
    await pagina.evaluate(() => document.activeElement.blur());
    // The strip paints its rows at the next frame after it scrolls: the picture waits for it.
    await pagina.evaluate(() => new Promise((hecho) => requestAnimationFrame(() => requestAnimationFrame(hecho))));
    await pagina.screenshot({ path: path.join(opciones.capturas, `pasos-${nombre}.png`), fullPage: true });
  }
  await pagina.setViewport({ width: 1280, height: 800 });
  // Tab reaches every control (the strip's step half way, where none of its buttons is
  // disabled) and the terminal.
  await pagina.evaluate(() => document.activeElement.blur());
  const orden = [];
  for (let i = 0; i < 50; i++) {
    await pagina.keyboard.press("Tab");
    orden.push(await pagina.evaluate(() => document.activeElement.id || document.activeElement.className));
  }
  for (const id of ["ampliado", "camino", "dibujar", "dot", "balanceo", "comparar", "semilla", "prueba", "empezar-ejercicio",
                    "ver-hoja", "ver-soluciones", "variantes", "guardar-gift", "guardar-moodle", "lector", "empezar",
                    "deshacer", "copiar", "xterm-helper-textarea", "dibujo", "reducir", "ajustar", "ampliar",
                    "pantalla-completa", "guardar-svg", "guardar-png", "paso-primero", "paso-atras", "paso-reproducir",
                    "paso-adelante", "paso-ultimo", "paso-velocidad", "tira"]) {
    if (!orden.some((o) => o.includes(id))) throw new Error(`Tab never reaches ${id}: ${orden}`);
  }
  iguales("screen-reader mode", await pagina.evaluate(() => document.querySelector(".xterm-accessibility") !== null), true);
});

// Where the picture stands in its pane, and the rendered size of its labels in CSS px (a label's
// font size in the SVG's units times the SVG's scale on the screen): the smallest and the largest.
const medidaDelDibujo = (pagina, donde = "#dibujo") => pagina.evaluate((donde) => {
  const panel = document.querySelector(donde);
  const svg = panel.querySelector("svg");
  if (!svg) return null;
  const escala = svg.getScreenCTM().a;
  const letras = [...svg.querySelectorAll("g.node text")].map((t) => Number(t.getAttribute("font-size")) * escala);
  const caja = svg.getBoundingClientRect();
  const hueco = panel.getBoundingClientRect();
  return {
    letraMinima: Math.min(...letras), letraMaxima: Math.max(...letras),
    ancho: caja.width, alto: caja.height, panelAncho: panel.clientWidth, panelAlto: panel.clientHeight,
    dentro: caja.left >= hueco.left && caja.right <= hueco.left + panel.clientWidth + 0.5 &&
      caja.top >= hueco.top && caja.bottom <= hueco.top + panel.clientHeight + 0.5,
    desborda: panel.scrollWidth > panel.clientWidth + 1 || panel.scrollHeight > panel.clientHeight + 1,
  };
}, donde);

// A desktop (1280 px): the terminal holds the program's usual lines (a -c line of four
// comparisons, 91 columns, a search's of three, 99, a delete's of two children, 95) on one row
// each, the picture beside it, whole; the legend by the
// console says how -d lays the tree (its marks are the drawing's); xterm.js speaks Spanish; and
// each tree of an exercise fits its pane whole.
prueba("a desktop: 100 columns beside the picture, the -d legend, an exercise's trees fit their panes", async (pagina) => {
  await empezarEnTerminal(pagina, { ampliado: true, camino: true, dibujar: true, dot: true });
  for (const linea of ["1 50 30 70 20 40 35 45 33 0\r", "6 45 0\r", "7 30 0\r"]) await teclearYEsperar(pagina, linea);
  const visto = await pagina.evaluate(async () => {
    await window.arboles.alDia();
    const buffer = Linea.terminal.buffer.active;
    const cortadas = [];
    for (let i = 0; i < buffer.length; i++) if (buffer.getLine(i).isWrapped) cortadas.push(buffer.getLine(i - 1).translateToString(true));
    const caja = (selector) => {
      const c = document.querySelector(selector).getBoundingClientRect();
      return { izquierda: c.left, derecha: c.right, ancho: c.width };
    };
    return {
      columnas: Linea.terminal.cols, cortadas, consola: caja("#terminal"), dibujo: caja("#dibujo"),
      pagina: document.documentElement.clientWidth, leyenda: document.getElementById("leyenda-consola").textContent,
      entrada: document.querySelector(".xterm-helper-textarea").getAttribute("aria-label"),
      pantalla: await window.arboles.pantalla(),
    };
  });
  if (visto.columnas < 100) throw new Error(`the terminal has ${visto.columnas} columns at 1280 px`);
  iguales("rows cut at the terminal's width", visto.cortadas, []);
  if (!visto.pantalla.includes("  33: 50 izquierda, 30 derecha, 40 izquierda, 35 izquierda -> hijo izquierdo de 35")) {
    throw new Error(`no -c line of four comparisons:\n${visto.pantalla}`);
  }
  if (!(visto.dibujo.izquierda >= visto.consola.derecha && visto.dibujo.derecha <= visto.pagina && visto.dibujo.ancho >= 380)) {
    throw new Error(`the picture beside the terminal: ${JSON.stringify(visto)}`);
  }
  iguales("the legend by the console", visto.leyenda.replace(/\s+/g, " ").trim(),
          "Con -d, el árbol de lado: la raíz a la izquierda, el hijo izquierdo (/--) arriba y el derecho (\\--) abajo.");
  for (const marca of ["/--", "\\--"]) {
    if (!visto.pantalla.split("\n").some((l) => l.trimStart().startsWith(marca))) {
      throw new Error(`no ${marca} in -d's drawing:\n${visto.pantalla}`);
    }
  }
  iguales("the terminal's input, to a screen reader", visto.entrada, "Entrada de la consola");
  const medida = await medidaDelDibujo(pagina);
  if (!medida.dentro || medida.desborda) throw new Error(`the picture does not fit its pane: ${JSON.stringify(medida)}`);
  // Full screen: the picture's section, the picture fitted to its taller pane; and back.
  const completa = () => pagina.evaluate(() => [document.fullscreenElement && document.fullscreenElement.id,
    document.getElementById("pantalla-completa").textContent, document.getElementById("pantalla-completa").getAttribute("aria-pressed")]);
  await pagina.click("#pantalla-completa");
  await esperar(pagina, () => document.fullscreenElement !== null, "full screen");
  iguales("full screen", await completa(), ["seccion-dibujo", "Salir de pantalla completa", "true"]);
  await esperar(pagina, (alto) => document.querySelector("#dibujo svg").getBoundingClientRect().height > alto,
                "the picture larger in full screen", medida.alto);
  const entera = await medidaDelDibujo(pagina);
  if (!entera.dentro || entera.desborda) throw new Error(`the picture in full screen: ${JSON.stringify(entera)}`);
  await pagina.click("#pantalla-completa");
  await esperar(pagina, () => document.fullscreenElement === null, "the end of full screen");
  iguales("out of full screen", await completa(), [null, "Pantalla completa", "false"]);
  // Each question's tree whole in its pane; the largest of a dozen nodes or more.
  const { semilla, respondido } = ejercicioGrabado();
  await empezarEjercicio(pagina, semilla);
  let mayor = 0;
  for (const respuesta of respondido.entrada.split("\n").slice(0, -1)) {
    const nodos = Number(await pagina.evaluate(() => document.getElementById("dibujo").dataset.nodos || 0));
    if (nodos > 0) {
      const m = await medidaDelDibujo(pagina);
      if (!m.dentro || m.desborda) throw new Error(`a question's tree of ${nodos} nodes overflows its pane: ${JSON.stringify(m)}`);
      mayor = Math.max(mayor, nodos);
    }
    await responder(pagina, `${respuesta}\r`);
  }
  if (mayor < 12) throw new Error(`the exercise's largest tree has ${mayor} nodes`);
  await empezarEnTerminal(pagina, { dot: true });
});

// A phone's page (375 x 667): a tree of 23 nodes is fitted to its pane, its labels small; it
// can be enlarged with the button until they are 12 px or more, its pane scrolling, and with the
// keyboard on the picture (+, -, 0); Ajustar fits it again.
prueba("a phone: a 23-node tree enlarged until its labels are 12 px, by button and by keyboard", async (pagina) => {
  await pagina.setViewport({ width: 375, height: 667 });
  try {
    await empezarEnTerminal(pagina, { dot: true });
    const valores = [500, 250, 750, 125, 375, 625, 875, 60, 190, 310, 440, 560, 690, 810, 940,
                     30, 90, 160, 220, 280, 340, 410, 470];
    await teclearYEsperar(pagina, `1 ${valores.join(" ")} 0\r`);
    await esperar(pagina, () => document.getElementById("dibujo").dataset.nodos === "23", "the picture of 23 nodes");
    iguales("the page's width on a phone", await pagina.evaluate(() => document.documentElement.scrollWidth), 375);
    const ajustado = await medidaDelDibujo(pagina);
    if (!ajustado.dentro || ajustado.desborda || ajustado.letraMinima >= 12) {
      throw new Error(`the tree fitted to a phone's pane: ${JSON.stringify(ajustado)}`);
    }
    let medida = ajustado;
    for (let i = 0; i < 8 && medida.letraMinima < 12; i++) {
      await pagina.click("#ampliar");
      medida = await medidaDelDibujo(pagina);
    }
    if (medida.letraMinima < 12 || !medida.desborda) throw new Error(`enlarged: ${JSON.stringify(medida)}`);
    const dicho = await pagina.evaluate(() => document.getElementById("aviso-tamano").textContent);
    if (!/^Al \d+ % de su tamaño\.$/.test(dicho)) throw new Error(`what the page says of the size: ${dicho}`);
    await pagina.click("#ajustar");
    iguales("fitted again", await medidaDelDibujo(pagina), ajustado);
    await pagina.focus("#dibujo");
    await pagina.keyboard.press("+");
    const mas = await medidaDelDibujo(pagina);
    if (!(mas.letraMinima > ajustado.letraMinima * 1.4)) throw new Error(`+ on the picture: ${JSON.stringify(mas)}`);
    await pagina.keyboard.press("-");
    iguales("- back to fitted", await medidaDelDibujo(pagina), ajustado);
    await pagina.keyboard.press("+");
    await pagina.keyboard.press("0");
    iguales("0 fits it", await medidaDelDibujo(pagina), ajustado);
  } finally {
    await pagina.setViewport({ width: 1280, height: 800 });
  }
});

// A phone turned, a window narrowed and widened, in the middle of a line being typed after a
// prompt: the line the cursor is on wraps and unwraps as every other one does, no character is
// lost, the rows come back as they were, and what is typed next goes after the line.
prueba("narrowed to a phone's width and widened in the middle of a line: every character kept", async (pagina) => {
  // The terminal's lines (its rows joined where they wrap, blanks at their ends left out), its
  // rows and its width.
  const leer = () => pagina.evaluate(async () => {
    const { filas, columnas } = await window.arboles.filas();
    const buffer = Linea.terminal.buffer.active;
    const lineas = [];
    for (let i = 0; i < buffer.length; i++) {
      const texto = buffer.getLine(i).translateToString(false);
      if (buffer.getLine(i).isWrapped) lineas[lineas.length - 1] += texto;
      else lineas.push(texto);
    }
    return { lineas: lineas.map((l) => l.trimEnd()).join("\n").trimEnd(), filas, columnas };
  });
  const ancho = async (px) => {
    const { columnas } = await leer();
    await pagina.setViewport({ width: px, height: pagina.viewport().height });
    await esperar(pagina, (c) => Linea.terminal.cols !== c, `the terminal's width at ${px} px`, columnas);
    return leer();
  };
  try {
    await empezarEnTerminal(pagina, { dot: false });
    const n = await esperas(pagina);
    await teclear(pagina, "1\r");
    await esperarLaEspera(pagina, n, "option 1");
    const eco = async (texto) => {
      await teclear(pagina, texto);
      await esperar(pagina, async (t) => (await window.arboles.pantalla()).endsWith(t), `the echo of ${texto}`, texto);
    };
    await eco("50 30 70 20");
    const antes = await leer();
    const estrecho = await ancho(390);
    if (estrecho.columnas >= 53) throw new Error(`${estrecho.columnas} columns at 390 px`);
    iguales("the lines, narrowed", estrecho.lineas, antes.lineas);
    iguales("the rows, widened again", await ancho(1280), antes);
    // Narrowed, the line typed on up to the end of a row of the wider terminal: widened, the
    // cursor waits there to wrap, and the line goes on after it.
    await ancho(390);
    await eco(" 10");
    const largo = "Digite el valor a incluir (0 = Terminar): 50 30 70 20 10".length;
    const resto = antes.columnas * Math.ceil((largo + 3) / antes.columnas) - largo;
    const relleno = (resto % 2 ? " 11" : "") + " 1".repeat(Math.floor(resto / 2) - (resto % 2));
    await eco(relleno);
    await ancho(1280);
    await eco(" 5");
    iguales("the line typed across the changes", (await leer()).lineas.split("\n").at(-1),
            `Digite el valor a incluir (0 = Terminar): 50 30 70 20 10${relleno} 5`);
  } finally {
    await pagina.setViewport({ width: 1280, height: 800 });
  }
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

// What a screen reader is told, from the accessibility tree: the node that has the focus (its
// role, name, description, level, state), and the first node that cumple(node) holds for.
async function enElArbolAccesible(pagina, cumple) {
  const pila = [await pagina.accessibility.snapshot()];
  while (pila.length) {
    const n = pila.pop();
    if (cumple(n)) return n;
    pila.push(...[...(n.children || [])].reverse());
  }
  return null;
}
const alFoco = (pagina) => enElArbolAccesible(pagina, (n) => n.focused && n.role !== "RootWebArea");

// Presses a key, with modifiers joined by '+' ("Shift+ArrowLeft").
async function pulsar(pagina, tecla) {
  const partes = tecla.split("+");
  for (const p of partes.slice(0, -1)) await pagina.keyboard.down(p);
  await pagina.keyboard.press(partes.at(-1));
  for (const p of partes.slice(0, -1).reverse()) await pagina.keyboard.up(p);
}

// Presses Tab (Shift+Tab, atras) until the focus is on a node that cumple(node) holds for; its
// node. At most 80 presses.
async function tabularHasta(pagina, cumple, que, atras = false) {
  for (let i = 0; i < 80; i++) {
    await pulsar(pagina, atras ? "Shift+Tab" : "Tab");
    const n = await alFoco(pagina);
    if (n && cumple(n)) return n;
  }
  throw new Error(`Tab never reached ${que}`);
}

// The picture as a screen reader has it: its image's name and description, and the text of the
// live region that says a move the keys could not make.
async function imagenDelDibujo(pagina) {
  const grupo = await enElArbolAccesible(pagina, (n) => n.role === "group" && n.name === "dibujo del árbol");
  const imagen = (grupo.children || []).find((n) => n.role === "image");
  return imagen && { nombre: imagen.name, descripcion: imagen.description || "" };
}
const dichoDelDibujo = (pagina) => pagina.evaluate(() => document.getElementById("anuncio-dibujo").textContent);

// Walks the picture with keys: each [key, the focused node's name that the key leads to (after
// an impossible move, the same node), what the live region says ("" for nothing)]. The node
// that has the focus is ringed in the picture, and no other.
async function pasear(pagina, recorrido) {
  for (const [tecla, nombre, dicho] of recorrido) {
    if (tecla) await pulsar(pagina, tecla);
    await esperar(pagina, (d) => document.getElementById("anuncio-dibujo").textContent === d, `what ${tecla} says`, dicho);
    const foco = await alFoco(pagina);
    iguales(`the node focused after ${tecla}`, [foco.role, foco.name], ["treeitem", nombre]);
    iguales(`its level after ${tecla}`, foco.level, Number(/nivel (\d+)/.exec(nombre)[1]));
    const anillado = await pagina.evaluate(() => [...document.querySelectorAll("#dibujo .anillo-foco")]
      .map((a) => a.parentNode.querySelector("text").textContent));
    iguales(`the node ringed after ${tecla}`, anillado, [nombre.split(":")[0]]);
  }
}

// A whole lesson without a pointer, reading at each step what a screen reader is told: the
// options and the start by Tab and Space, an entry, a listing, the picture walked to a leaf and
// back, a search whose steps the focus follows, a delete, Alt+Z, and the picture saved.
prueba("a lesson by keyboard alone, as a screen reader tells it", (pagina) => conDescargas(pagina, async (carpeta) => {
  await pagina.evaluate(() => document.activeElement.blur());
  for (const [nombre, si] of [["-a ", true], ["-c ", false], ["-d ", false], ["--dot ", true]]) {
    const casilla = await tabularHasta(pagina, (n) => n.role === "checkbox" && n.name.startsWith(nombre), nombre);
    if (casilla.checked !== si) await pulsar(pagina, "Space");
    iguales(`the check box ${nombre}`, (await alFoco(pagina)).checked, si);
  }
  const balanceo = await tabularHasta(pagina, (n) => n.role === "combobox", "the balance");
  if (balanceo.value !== "ninguno") await pulsar(pagina, "Home");
  iguales("the balance", (await alFoco(pagina)).value, "ninguno");
  const lector = await tabularHasta(pagina, (n) => n.role === "checkbox" && n.name === "Consola para lector de pantalla", "the box");
  if (lector.checked !== true) await pulsar(pagina, "Space");
  await tabularHasta(pagina, (n) => n.role === "button" && n.name === "Empezar de nuevo", "Empezar de nuevo");
  const antes = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pulsar(pagina, "Enter");
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando && window.arboles.lecturas > 0,
                "the run started from the keyboard", antes);
  iguales("the focus after Empezar de nuevo", (await alFoco(pagina)).role, "textbox");
  iguales("the command line", await pagina.evaluate(() => document.getElementById("orden").textContent),
          "arboles -a --dot=arbol.dot --limite-dot=300");

  await teclearYEsperar(pagina, "1 50 30 70 20 40 0\r");
  iguales("the picture after the entry", await imagenDelDibujo(pagina), {
    nombre: "Árbol de 5 nodos, altura 3 (la mínima para 5 nodos)",
    descripcion: "Última operación: incluir 40. Sus 3 pasos: 50 izquierda; 30 derecha; hijo derecho de 30, nivel 3.",
  });
  // The terminal's rows, as its screen-reader mode gives them.
  await esperar(pagina, () => [...document.querySelectorAll(".xterm-accessibility-tree > div")]
    .some((d) => d.textContent.includes("Se incluyo un nuevo nodo")), "the terminal's rows for a screen reader");
  if (!(await enElArbolAccesible(pagina, (n) => n.role === "listitem" && (n.name || "").includes("Se incluyo un nuevo nodo") ||
      (n.children || []).some((c) => (c.name || "").includes("Se incluyo un nuevo nodo"))))) {
    throw new Error("the terminal's answer is not in the accessibility tree");
  }

  await teclearYEsperar(pagina, "2\r");
  iguales("the picture after the listing", (await imagenDelDibujo(pagina)).nombre,
          "Árbol de 5 nodos, numerados en su recorrido en preorden, altura 3 (la mínima para 5 nodos)");
  await tabularHasta(pagina, (n) => n.role === "treeitem", "the picture");
  const listado = (valor, resto, numero) => `${valor}: ${resto}; número ${numero} del recorrido en preorden`;
  await pasear(pagina, [
    [null, listado(50, "raíz, nivel 1; hijos 30 a la izquierda y 70 a la derecha", 1), ""],
    ["ArrowLeft", listado(30, "hijo izquierdo de 50, nivel 2; hijos 20 a la izquierda y 40 a la derecha", 2), ""],
    ["ArrowDown", listado(20, "hijo izquierdo de 30, nivel 3; hoja, sin hijos", 3), ""],
    ["ArrowLeft", listado(20, "hijo izquierdo de 30, nivel 3; hoja, sin hijos", 3), "20 no tiene hijo izquierdo."],
    ["Shift+ArrowRight", listado(40, "hijo derecho de 30, nivel 3; hoja, sin hijos", 4), ""],
    ["Shift+ArrowRight", listado(40, "hijo derecho de 30, nivel 3; hoja, sin hijos", 4), "40 es el último de su nivel, el 3."],
    ["ArrowUp", listado(30, "hijo izquierdo de 50, nivel 2; hijos 20 a la izquierda y 40 a la derecha", 2), ""],
    ["Shift+ArrowRight", listado(70, "hijo derecho de 50, nivel 2; hoja, sin hijos", 5), ""],
    ["ArrowUp", listado(50, "raíz, nivel 1; hijos 30 a la izquierda y 70 a la derecha", 1), ""],
    ["ArrowUp", listado(50, "raíz, nivel 1; hijos 30 a la izquierda y 70 a la derecha", 1), "50 es la raíz: no tiene padre."],
    ["ArrowRight", listado(70, "hijo derecho de 50, nivel 2; hoja, sin hijos", 5), ""],
    ["Home", listado(50, "raíz, nivel 1; hijos 30 a la izquierda y 70 a la derecha", 1), ""],
  ]);
  // Out of the picture and back: it is entered at its root again.
  await pulsar(pagina, "ArrowLeft");
  await pulsar(pagina, "Shift+Tab");
  await pulsar(pagina, "Tab");
  iguales("the node entered again", (await alFoco(pagina)).name.split(":")[0], "50");
  await tabularHasta(pagina, (n) => n.role === "textbox", "the terminal", true);

  // A search: its steps in the picture's description and in each node; Page Up and Down move
  // the strip's step, and the focus with it, and past its ends say why they do not.
  await teclearYEsperar(pagina, "6 40 0\r");
  iguales("the picture after the search", (await imagenDelDibujo(pagina)).descripcion,
          "Última operación: buscar 40. Sus 3 pasos: 50 izquierda; 30 derecha; encontrado en el nivel 3; anterior: 30, siguiente: 50.");
  await tabularHasta(pagina, (n) => n.role === "treeitem", "the picture");
  const busqueda = (valor, resto, paso) => `${valor}: ${resto}; número ${[1, 2, 4][paso - 1]} del recorrido en preorden; ` +
    `paso ${paso} de 3 de buscar 40: ${["50 izquierda", "30 derecha", "encontrado en el nivel 3; anterior: 30, siguiente: 50"][paso - 1]}`;
  const [b50, b30, b40] = [busqueda(50, "raíz, nivel 1; hijos 30 a la izquierda y 70 a la derecha", 1),
    busqueda(30, "hijo izquierdo de 50, nivel 2; hijos 20 a la izquierda y 40 a la derecha", 2),
    busqueda(40, "hijo derecho de 30, nivel 3; hoja, sin hijos; señalado por la búsqueda", 3)];
  await pasear(pagina, [
    [null, b50, ""],
    ["PageUp", b30, ""],
    ["PageUp", b50, ""],
    ["PageUp", b50, "El paso 1 de 3 es el primero: no hay uno anterior."],
    ["PageDown", b30, ""],
    ["PageDown", b40, ""],
    ["PageDown", b40, "El paso 3 de 3 es el último: no hay uno siguiente."],
  ]);
  iguales("the strip's step", await pagina.evaluate(() => document.getElementById("anuncio-paso").textContent),
          "Paso 3 de 3: encontrado en el nivel 3; anterior: 30, siguiente: 50");
  await tabularHasta(pagina, (n) => n.role === "textbox", "the terminal", true);

  // A search that finds nothing: its last step has no node, which the walk says, the focus left
  // where it was.
  await teclearYEsperar(pagina, "6 45 0\r");
  await tabularHasta(pagina, (n) => n.role === "treeitem", "the picture");
  const falta = "Paso 4 de 4: no esta en el arbol; anterior: 40, siguiente: 50";
  const f40 = `40: hijo derecho de 30, nivel 3; hoja, sin hijos; número 4 del recorrido en preorden; paso 3 de 4 de buscar 45: 40 derecha`;
  await pasear(pagina, [
    ["PageUp", f40, ""],
    ["PageDown", f40, `${falta}. Sin nodo en el dibujo: el foco sigue en 40.`],
  ]);
  iguales("the strip's step without a node", await pagina.evaluate(() => document.getElementById("anuncio-paso").textContent), falta);
  await tabularHasta(pagina, (n) => n.role === "textbox", "the terminal", true);

  // A delete of a node with two children, then down to a leaf and back.
  await teclearYEsperar(pagina, "7 30 0\r");
  const eliminacion = (await imagenDelDibujo(pagina));
  if (!eliminacion.descripcion.startsWith("Última operación: eliminar 30.")) throw new Error(`after the delete: ${eliminacion.descripcion}`);
  await tabularHasta(pagina, (n) => n.role === "treeitem", "the picture");
  const bajada = [];
  for (let i = 0; i < 5 && !(await alFoco(pagina)).name.includes("hoja"); i++) {
    bajada.push((await alFoco(pagina)).name);
    await pulsar(pagina, "ArrowDown");
  }
  bajada.push((await alFoco(pagina)).name);
  const subida = [];
  for (let i = 0; i < 5 && !(await alFoco(pagina)).name.includes("raíz"); i++) {
    await pulsar(pagina, "ArrowUp");
    subida.push((await alFoco(pagina)).name);
  }
  // 20, 30's predecessor, in its place: the first node of the way down, and the last two (the
  // end of the search for the predecessor, and the removal); step 2 is 30's, in the figure
  // before the delete only.
  const raiz = "50: raíz, nivel 1; hijos 20 a la izquierda y 70 a la derecha; paso 1 de 4 de eliminar 30: 50 izquierda";
  const sucesor = "20: hijo izquierdo de 50, nivel 2; un hijo, 40, a la derecha; señalado por la eliminación; " +
    "paso 3 de 4 de eliminar 30: 20 no tiene hijo derecho: es el predecesor; " +
    "paso 4 de 4 de eliminar 30: eliminado del nivel 2, tenia dos hijos: su predecesor, 20, ocupa su lugar";
  iguales("down to a leaf and back up", { bajada, subida },
          { bajada: [raiz, sucesor, "40: hijo derecho de 20, nivel 3; hoja, sin hijos"], subida: [sucesor, raiz] });

  // Alt+Z: the delete undone, the focus back in the terminal.
  const ejecuciones = await pagina.evaluate(() => window.arboles.ejecuciones);
  await pulsar(pagina, "Alt+z");
  await esperar(pagina, (n) => window.arboles.ejecuciones > n && window.arboles.esperando && window.arboles.lecturas > 0,
                "the replay less the delete", ejecuciones);
  iguales("the focus after Alt+Z", (await alFoco(pagina)).role, "textbox");
  iguales("the picture after Alt+Z", (await imagenDelDibujo(pagina)).descripcion,
          `Última operación: buscar 45. Sus 4 pasos: 50 izquierda; 30 derecha; 40 derecha; no esta en el arbol; anterior: 40, siguiente: 50.`);

  // The picture saved from its button, by Tab and Enter: its title and description go with it,
  // and Graphviz's ids, which the page's pictures have with their pane's name before them.
  await tabularHasta(pagina, (n) => n.role === "button" && n.name === "Guardar SVG", "Guardar SVG");
  await pulsar(pagina, "Enter");
  await esperarFicheros(carpeta, ["arbol_50_30_70.svg"]);
  const svg = fs.readFileSync(path.join(carpeta, "arbol_50_30_70.svg"), "utf8");
  for (const parte of ['<title id="dibujo-titulo">Árbol de 5 nodos, numerados en su recorrido en preorden, altura 3',
                       '<desc id="dibujo-descripcion">Última operación: buscar 45.', '<g id="graph0" class="graph"',
                       '<g id="node1" class="node"']) {
    if (!svg.includes(parte)) throw new Error(`the saved SVG lacks ${parte}`);
  }
  if (svg.includes("anillo-foco")) throw new Error("the saved SVG keeps the focus ring");
}));

// A balanced tree's nodes say their balance factor or colour; on a step that shows the tree
// before a change, the tree walked is that one, its nodes saying their steps as the tree's do
// and its picture described, and the focus goes back to the tree after it.
prueba("the walk of a balanced tree: each node's balance, and the tree before a change on its step", async (pagina) => {
  const paso = (k, palabras) => `paso ${k} de 4 de incluir 10: ${palabras}`;
  const pasos30 = `${paso(1, "30 izquierda")}; ${paso(4, "rotacion simple a la derecha en 30")}`;
  const descripcion = "Última operación: incluir 10. Sus 4 pasos: 30 izquierda; 20 izquierda; hijo izquierdo de 20, nivel 3; " +
    "rotacion simple a la derecha en 30.";
  for (const [balanceo, raiz, hoja, antes, antes20] of [
    ["avl", "factor de equilibrio 0", "factor de equilibrio 0", "30: raíz, nivel 1; un hijo, 20, a la izquierda; factor de equilibrio -2",
     "20: hijo izquierdo de 30, nivel 2; un hijo, 10, a la izquierda; factor de equilibrio -1"],
    ["rojinegro", "negro", "rojo", "30: raíz, nivel 1; un hijo, 20, a la izquierda; negro",
     "20: hijo izquierdo de 30, nivel 2; un hijo, 10, a la izquierda; rojo"]]) {
    await empezarEnTerminal(pagina, { dot: true, balanceo });
    await teclearYEsperar(pagina, "1 30 20 10 0\r");
    const treinta = `30: hijo derecho de 20, nivel 2; hoja, sin hijos; ${hoja}; recién incluido; ${paso(1, "30 izquierda")}; ` +
      paso(4, "rotacion simple a la derecha en 30");
    iguales(`the nodes of the ${balanceo} tree`, await pagina.evaluate(() =>
      [...document.querySelectorAll("#dibujo [role=treeitem]")].map((i) => i.getAttribute("aria-label"))), [
      `20: raíz, nivel 1; hijos 10 a la izquierda y 30 a la derecha; ${raiz}; recién incluido; ${paso(2, "20 izquierda")}`,
      `10: hijo izquierdo de 20, nivel 2; hoja, sin hijos; ${hoja}; recién incluido; ${paso(3, "hijo izquierdo de 20, nivel 3")}`,
      treinta]);
    await tabularHasta(pagina, (n) => n.role === "treeitem", "the picture");
    for (let i = 0; i < 4; i++) await pulsar(pagina, "PageUp");
    iguales(`the ${balanceo} tree before the rotation, on the first step`, (await alFoco(pagina)).name, `${antes}; ${pasos30}`);
    iguales(`the ${balanceo} tree before the rotation, described`, await imagenDelDibujo(pagina),
            { nombre: "Árbol antes del cambio, altura 3 (la mínima para 3 nodos es 2)", descripcion });
    await pulsar(pagina, "PageDown");
    iguales(`the ${balanceo} tree before the rotation, on the second step`, (await alFoco(pagina)).name,
            `${antes20}; ${paso(2, "20 izquierda")}`);
    for (let i = 0; i < 3; i++) await pulsar(pagina, "PageDown");
    iguales(`the ${balanceo} tree after it, on the last step`, (await alFoco(pagina)).name, treinta);
    await esperar(pagina, (d) => document.getElementById("anuncio-dibujo").textContent === d,
                  "the walk's word on the last step, which names no node",
                  "Paso 5 de 5: el árbol tras el cambio. Sin nodo en el dibujo: el foco sigue en 30.");
    await pagina.focus(".xterm-helper-textarea");
  }
});

// Where the system asks for reduced motion, the strip plays at its slowest pace, its faster ones
// off, whatever was chosen before; they come back when it no longer asks.
prueba("reduced motion: the strip plays at its slowest pace", async (pagina) => {
  const velocidad = () => pagina.evaluate(() => {
    const lista = document.getElementById("paso-velocidad");
    return { valor: lista.value, apagadas: [...lista.options].filter((o) => o.disabled).map((o) => o.value) };
  });
  await empezarEnTerminal(pagina, { dot: true });
  await teclearYEsperar(pagina, "1 50 30 70 20 40 60 80 0\r");
  await teclearYEsperar(pagina, "2\r");
  await pagina.select("#paso-velocidad", "80");
  try {
    await pagina.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
    await esperar(pagina, () => document.getElementById("paso-velocidad").value === "1500", "the slowest pace");
    iguales("the pace under reduced motion", await velocidad(), { valor: "1500", apagadas: ["700", "300", "80"] });
    await pagina.click("#paso-primero");
    await pagina.click("#paso-reproducir");
    // At the fastest pace this would be some eight steps on; at the slowest, none yet.
    await new Promise((hecho) => setTimeout(hecho, 700));
    iguales("the step after 0.7 s of playing", (await pagina.evaluate(() => window.arboles.pasos())).actual, 0);
    await pagina.click("#paso-reproducir");
  } finally {
    await pagina.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
  }
  await esperar(pagina, () => ![...document.getElementById("paso-velocidad").options].some((o) => o.disabled),
                "the faster paces back");
  await pagina.select("#paso-velocidad", "700");
});

// axe-core's own source, put into the page for each audit: the page carries no copy of it.
const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const WCAG21_A_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
// Rules of those tags turned off, each with its reason. None.
const REGLAS_APAGADAS = {};

// axe-core's WCAG 2.1 A and AA violations on the page as it stands: a line each, rule, impact,
// and the elements it names.
async function auditar(pagina) {
  if (!(await pagina.evaluate(() => Boolean(window.axe)))) await pagina.addScriptTag({ content: AXE });
  return pagina.evaluate(async (etiquetas, apagadas) => {
    const { violations } = await window.axe.run(document, {
      runOnly: { type: "tag", values: etiquetas },
      rules: Object.fromEntries(Object.keys(apagadas).map((r) => [r, { enabled: false }])),
      resultTypes: ["violations"],
    });
    return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  }, WCAG21_A_AA, REGLAS_APAGADAS);
}

// Each state a user meets, audited: no violation of WCAG 2.1 A and AA in any, nor an id twice
// in the page (axe-core no longer checks that; the two pictures side by side had Graphviz's).
prueba("axe-core: no WCAG 2.1 A or AA violation in any state of the page", async (pagina) => {
  const hallado = [];
  const estado = async (nombre) => {
    for (const v of await auditar(pagina)) hallado.push(`${nombre}: ${v}`);
    const repetidos = await pagina.evaluate(() => {
      const vistos = new Set();
      const dos = new Set();
      for (const e of document.querySelectorAll("[id]")) (vistos.has(e.id) ? dos : vistos).add(e.id);
      return [...dos];
    });
    if (repetidos.length) hallado.push(`${nombre}: ids twice: ${repetidos.slice(0, 8).join(" ")}`);
  };
  const lector = async (si) => {
    if ((await pagina.evaluate(() => document.getElementById("lector").checked)) !== si) await pagina.click("#lector");
  };
  const entrar = async (lineas, opciones) => {
    await empezarEnTerminal(pagina, opciones);
    for (const linea of lineas) await teclearYEsperar(pagina, linea);
  };
  try {
    await pagina.select("#paso-velocidad", "1500");
    for (const conLector of [false, true]) {
      await lector(conLector);
      const caja = conLector ? "con el lector" : "sin el lector";
      await entrar([], { dot: true });
      await estado(`vacío, ${caja}`);
      await entrar(["1 50 30 70 20 40 60 80 35 0\r"], { camino: true, dot: true, ampliado: true });
      await estado(`un árbol con su camino, ${caja}`);
    }
    await lector(false);
    await pagina.focus(".xterm-helper-textarea");
    await teclearYEsperar(pagina, "6 40 0\r");
    await estado("tras una búsqueda");
    await teclearYEsperar(pagina, "2\r");
    await estado("un listado numerado");
    await pagina.click("#paso-primero");
    await pagina.click("#paso-reproducir");
    await estado("la tira reproduciéndose");
    if (!(await pagina.evaluate(() => window.arboles.pasos().reproduciendo))) throw new Error("the strip stopped playing before its audit");
    await pagina.click("#paso-reproducir");
    await pagina.focus("#dibujo");
    await pagina.evaluate(() => (document.getElementById("ayuda-dibujo").open = true));
    await estado("el foco en el dibujo, su ayuda abierta");
    await pagina.evaluate(() => (document.getElementById("ayuda-dibujo").open = false));
    for (const balanceo of ["avl", "rojinegro"]) {
      await entrar(["1 50 30 70 20 40 35 0\r"], { camino: true, dot: true, balanceo });
      await pagina.click("#paso-primero");
      await estado(`un árbol ${balanceo}, en su primer paso`);
    }
    await pagina.click("#comparar");
    await esperar(pagina, () => document.querySelector("#dibujo-sin svg [role=treeitem], #dibujo-sin [role=treeitem]"),
                  "the tree without balance beside");
    await estado("comparando con el árbol sin equilibrar");
    await pagina.click("#comparar");
    await empezarEjercicio(pagina, "2026");
    await estado("el ejercicio");
    // An exercise may ask for the height: the picture's title does not give it.
    const titulo = await pagina.evaluate(() => document.querySelector("#dibujo svg > title")?.textContent ?? "");
    if (titulo.includes("altura")) throw new Error(`an exercise's picture is titled ${titulo}`);
    for (const boton of ["#ver-hoja", "#ver-soluciones"]) {
      await verHoja(pagina, boton);
      await estado(`el ejercicio con ${boton}`);
      await pagina.click("#cerrar-hoja");
    }
    await pagina.setViewport({ width: 390, height: 844 });
    await entrar(["1 50 30 70 20 40 0\r"], { camino: true, dot: true });
    await estado("el móvil");
    // Nor is anything wider than a phone's screen, down to WCAG's 320 px (reflow, which axe-core
    // does not check).
    for (const ancho of [390, 320]) {
      await pagina.setViewport({ width: ancho, height: 844 });
      // The layout takes the new width at a frame of its own (the terminal its columns).
      try {
        await esperar(pagina, (a) => document.documentElement.scrollWidth <= a, `the page ${ancho} px wide`, ancho);
      } catch (error) {
        // What makes it wider: each element whose hiding narrows it.
        const anchos = await pagina.evaluate(() => {
          const total = document.documentElement.scrollWidth;
          const culpables = [];
          for (const e of document.querySelectorAll("body *")) {
            const antes = e.style.display;
            e.style.display = "none";
            if (document.documentElement.scrollWidth < total) culpables.push(`${e.tagName.toLowerCase()}#${e.id}`);
            e.style.display = antes;
          }
          return `${total} px: ${culpables.slice(-4).join(" ")}`;
        });
        throw new Error(`${error.message}\n  ${anchos}`);
      }
    }
    await pagina.setViewport({ width: 1280, height: 800 });
    const limite = await pagina.evaluate(() => window.arboles.limiteDeNodos);
    await entrar(["1\r"], { dot: true });
    const l = await pagina.evaluate(() => window.arboles.lecturas);
    await pegar(pagina, Array.from({ length: limite + 1 }, (_, i) => i + 1).join(" ") + " 0\n");
    await esperar(pagina, (l) => window.arboles.lecturas > l && window.arboles.esperando, "the tree past the limit", l);
    await estado("pasado el límite del dibujo");
  } finally {
    await pagina.setViewport({ width: 1280, height: 800 });
    await lector(false);
  }
  if (hallado.length) throw new Error(`axe-core found:\n  ${hallado.join("\n  ")}`);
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
