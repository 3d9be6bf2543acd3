// The page's glue: the options' check boxes and balance choice, and the command line they make;
// the exercise's control (a seed, whether it is run as an exam, its sheet and key, in pages to
// print, and its questions saved for a course's quiz bank, of as many variants as asked for);
// starting a run, and the session it replays; what an exam turns off while it goes on (and
// Deshacer after it); joining each run to the picture (Dibujo), the step strip (Pasos), the
// address (Direccion) and the tree without balance beside it (Comparacion); Deshacer; the
// buttons that save the picture; the api the tests read (window.arboles, begun by Linea).
(() => {
  "use strict";
  const { api, Ejecucion, conectar, latin1, terminal } = Linea;
  const $ = (id) => document.getElementById(id);
  window.arboles = api;
  api.limiteDeNodos = Dibujo.LIMITE_DE_NODOS;
  // The check box of each option a session names; its balance (avl, rojinegro) is the choice of
  // the list #balanceo.
  const CASILLAS = { a: "ampliado", c: "camino", d: "dibujar", dot: "dot" };
  let actual = null; // the run going on
  let sesion = null; // its session, null where the address cannot hold it (input from a file)
  let cabia = true; // whether the session fitted in the address when it was last written

  const casillas = () => Object.entries(CASILLAS).filter(([, id]) => $(id));
  const balanceos = () => [...$("balanceo").options].filter((o) => o.value);
  const marcadas = () => [...casillas().filter(([, id]) => $(id).checked).map(([o]) => o),
                          ...balanceos().filter((o) => o.selected).map((o) => o.value)];
  const porOmision = () => [...casillas().filter(([, id]) => $(id).defaultChecked).map(([o]) => o),
                            ...balanceos().filter((o) => o.defaultSelected).map((o) => o.value)];
  function marcar(opciones) {
    for (const [o, id] of casillas()) $(id).checked = opciones.includes(o);
    $("balanceo").value = Direccion.BALANCEOS.find((b) => opciones.includes(b)) || "";
  }

  function lineaDeOrdenes(opciones) {
    const argumentos = [];
    for (const o of ["a", "c", "d"]) if (opciones.includes(o)) argumentos.push(`-${o}`);
    for (const b of Direccion.BALANCEOS) if (opciones.includes(b)) argumentos.push(`--balanceo=${b}`);
    if (opciones.includes("dot")) {
      argumentos.push(`--dot=${Dibujo.FICHERO_DOT}`, `--limite-dot=${Dibujo.LIMITE_DE_NODOS}`);
    }
    return argumentos;
  }

  // An exercise's command line: the seed as typed ("" for one the program picks), as an exam or
  // not, and the picture of each question's tree. The option check boxes play no part: -a, -c and
  // -d are not taken with --ejercicio.
  const lineaDeEjercicio = (semilla, prueba) => [
    semilla ? `--ejercicio=${semilla}` : "--ejercicio", ...(prueba ? ["--prueba"] : []),
    `--dot=${Dibujo.FICHERO_DOT}`, `--limite-dot=${Dibujo.LIMITE_DE_NODOS}`];
  const esEjercicio = (argumentos) => argumentos.some((a) => /^--ejercicio(=|$)/.test(a));

  // The options whose command line is argumentos, or null if no check boxes make it.
  function opcionesDe(argumentos) {
    const opciones = Direccion.OPCIONES.filter((o) =>
      lineaDeOrdenes([o]).every((a) => argumentos.includes(a)));
    return lineaDeOrdenes(opciones).join(" ") === argumentos.join(" ") ? opciones : null;
  }

  // A new session for a run of argumentos, or null if the address could not replay it.
  function sesionDe(argumentos) {
    const opciones = opcionesDe(argumentos);
    if (opciones) return new Direccion.Sesion(opciones);
    const semilla = /^--ejercicio(?:=(.*))?$/.exec(argumentos[0] || "");
    const prueba = argumentos.includes("--prueba");
    if (!semilla || lineaDeEjercicio(semilla[1], prueba).join(" ") !== argumentos.join(" ")) return null;
    return new Direccion.Sesion([], "", [], "", prueba); // its seed: once the program says it
  }

  // The command line that replays a session.
  const argumentosDe = (sesion) => sesion.semilla === null
    ? lineaDeOrdenes(sesion.opciones) : lineaDeEjercicio(sesion.semilla, sesion.prueba);

  const semillaDicha = (linea) =>
    (/^EJERCICIO (\d+) \(--ejercicio=\1(?: --prueba)? lo repite\)$/.exec(linea) || [])[1];
  // A seed the program picked fills an empty field: the sheet, key and exercise then share it.
  // eleccion: kept once the last sheet asked for with the field empty has its seed there.
  let eleccion = Promise.resolve();
  function tomarSemilla(semilla) {
    if (!$("semilla").value.trim()) $("semilla").value = semilla;
  }

  // An exercise's seed, from the program's first line ("EJERCICIO 805190 (--ejercicio=805190 lo
  // repite)"): the address holds it, whether it was typed, picked by the program or typed as
  // "042". A function for the run's alEscribir.
  function oirSemilla(ejecucion) {
    let principio = "";
    return (fd, bytes) => {
      if (fd !== 1) return;
      principio += latin1([bytes.subarray(0, 100 - principio.length)]);
      const fin = principio.indexOf("\n");
      if (fin < 0 && principio.length < 100) return;
      ejecucion.alEscribir = null;
      const dicha = semillaDicha(principio.slice(0, fin));
      if (!dicha || ejecucion !== actual || !sesion) return;
      sesion.semilla = dicha;
      tomarSemilla(dicha);
      anotarSesion();
    };
  }

  // The options the run going on started with, as the command line they make: the check boxes
  // changed since then apply when the run starts again.
  let opcionesDelActual = "";
  function avisarOpciones() {
    const siguiente = lineaDeOrdenes(marcadas()).join(" ");
    const pendiente = Boolean(actual) && siguiente !== opcionesDelActual;
    $("pendiente").textContent = pendiente
      ? `Las opciones marcadas se aplican al empezar de nuevo: ${["arboles", ...lineaDeOrdenes(marcadas())].join(" ")}`
      : "";
    $("empezar").classList.toggle("pendiente", pendiente);
  }
  // An option changed before anything was typed in the menu's run restarts it with the option
  // at once (the focus stays on the option); after, the page says it applies when the run starts
  // again, and highlights the button that does it.
  function cambiarOpciones() {
    const intacta = actual && actual.viva && actual.enTerminal && sesion && sesion.semilla === null &&
      sesion.piezas === 0 && actual.linea === "";
    if (!intacta) {
      avisarOpciones();
      return;
    }
    $("aviso-direccion").textContent = "";
    api.empezar();
  }
  for (const [, id] of casillas()) $(id).addEventListener("change", cambiarOpciones);
  $("balanceo").addEventListener("change", cambiarOpciones);

  const SIN_PASOS_EJERCICIO = "Un ejercicio no tiene pasos: el dibujo muestra el árbol de cada pregunta.";

  // The picture and the strip, from the --dot file, when it changed. Counts its calls for the
  // tests (lecturas): when the count has passed a wait, the pane has taken what it left.
  async function dibujar(ejecucion) {
    try {
      if (ejecucion !== actual || !ejecucion.argumentos.some((a) => a.startsWith("--dot="))) return;
      const texto = await Dibujo.leer(ejecucion.modulo.FS, () => ejecucion === actual);
      if (texto === null || ejecucion !== actual) return;
      if (texto) Pasos.leer(texto, ejecucion.ejercicio ? SIN_PASOS_EJERCICIO : undefined);
      else Pasos.vaciar("El fichero del grafo es demasiado grande: la página no lo lee.");
      api.dibujos++;
    } finally {
      if (ejecucion === actual) api.lecturas++;
    }
  }

  // An exam going on: its answers are taken once and its questions and key are not to be seen
  // until the program has written its code and ended. Deshacer, Hoja, Soluciones and the saved
  // questions are off meanwhile, their titles saying why, and a sheet still shown (an exam begun
  // from an address typed meanwhile) goes. Once it has ended, Deshacer stays off until another
  // run takes the terminal: undoing the last answer after the corrections would give a new code.
  const EN_PRUEBA = {
    deshacer: "En una prueba cada respuesta se toma una sola vez: no se deshace",
    "ver-hoja": "Durante la prueba no se ven las preguntas aparte: vuelve cuando la prueba da su código",
    "ver-soluciones": "Durante la prueba no se ven las respuestas: vuelve cuando la prueba da su código",
    "guardar-gift": "Durante la prueba no se guardan las preguntas: vuelve cuando la prueba da su código",
    "guardar-moodle": "Durante la prueba no se guardan las preguntas: vuelve cuando la prueba da su código",
  };
  const PRUEBA_HECHA = "La prueba ya dio su código de entrega: sus respuestas no se deshacen " +
    "(vuelve al empezar otra ejecución)";
  const titulos = Object.fromEntries(Object.keys(EN_PRUEBA).map((id) => [id, $(id).title]));
  const enPrueba = () => Boolean(actual && actual.prueba && actual.viva);
  const pruebaHecha = () => Boolean(actual && actual.prueba && !actual.viva);
  function avisarPrueba() {
    const ahora = enPrueba();
    for (const id of Object.keys(EN_PRUEBA)) {
      $(id).title = ahora ? EN_PRUEBA[id] : titulos[id];
      if (id !== "deshacer") $(id).disabled = ahora;
    }
    if (pruebaHecha()) $("deshacer").title = PRUEBA_HECHA;
    $("deshacer").disabled = ahora || pruebaHecha() || !sesion || sesion.piezas === 0;
    if (ahora && $("hoja").open) $("hoja").close();
  }

  // What can be done with the session; and the session in the address, once the page is idle
  // (a long session's address costs the browser a second to take: it is written once the
  // answer is shown, and once for all the pieces handed over until then).
  let porEscribir = null;
  const enReposo = window.requestIdleCallback || ((hacer) => setTimeout(hacer, 50));
  const dejarReposo = window.cancelIdleCallback || clearTimeout;
  function anotarSesion() {
    avisarPrueba();
    if (porEscribir === null) porEscribir = enReposo(escribirSesion, { timeout: 1000 });
  }
  function escribirSesion() {
    dejarReposo(porEscribir);
    porEscribir = null;
    const cabe = Direccion.escribir(sesion);
    $("copiar").disabled = !sesion || !cabe;
    if (cabe !== cabia) {
      $("aviso-direccion").textContent = cabe
        ? ""
        : `La sesión ya pasa de ${Direccion.LIMITE.toLocaleString("es")} caracteres: la dirección ` +
          "ya no la guarda (Deshacer sigue funcionando).";
    }
    cabia = cabe;
  }

  // Starts a run, the one going on abandoned; a promise of its exit status and of what it wrote
  // where that was not the terminal. entrada: standard input's bytes, when it is not the
  // terminal; memoria: the most the program may take; reproducida: a session to replay.
  async function empezar(argumentos, entrada, memoria, reproducida) {
    if (actual) actual.abandonar();
    const ejecucion = new Ejecucion(argumentos, entrada, memoria);
    actual = ejecucion;
    sesion = entrada ? null : reproducida || sesionDe(argumentos);
    ejecucion.ejercicio = esEjercicio(argumentos);
    ejecucion.prueba = ejecucion.ejercicio && argumentos.includes("--prueba");
    if (sesion && sesion.semilla !== null) ejecucion.alEscribir = oirSemilla(ejecucion);
    // Replayed as typed: each piece after the program's answer to the one before.
    if (reproducida) ejecucion.reproducir(reproducida.teclas(), true);
    ejecucion.alEsperar = dibujar;
    ejecucion.alEntregar = (pieza, adelanto) => {
      if (!sesion || ejecucion !== actual) return;
      sesion.anadir(pieza, adelanto);
      Comparacion.entregar(pieza);
      anotarSesion();
    };
    // The session keeps the pieces read, not those the pause drops, and the key.
    ejecucion.alPulsarPausa = () => {
      if (!sesion || ejecucion !== actual) return;
      sesion = sesion.primeras(ejecucion.leidas - 1);
      ejecucion.alEntregar(Direccion.TECLA);
    };
    anotarSesion();
    api.estado = null;
    api.esperando = false;
    api.esperas = 0;
    api.lecturas = 0;
    api.bytes = [];
    api.ejecuciones++;
    terminal.reset();
    const conDot = argumentos.some((a) => a.startsWith("--dot="));
    Dibujo.empezar(conDot, ejecucion.ejercicio
      ? "Esta pregunta no dibuja el árbol: pide el que forman los valores." : undefined, !ejecucion.ejercicio);
    Pasos.vaciar(!conDot ? "Sin --dot no hay pasos: se leen del fichero del grafo."
      : ejecucion.ejercicio ? SIN_PASOS_EJERCICIO
        : "Aún no hay pasos: se ven tras una entrada de valores o un listado.");
    Comparacion.seguir(ejecucion, sesion);
    const opciones = opcionesDe(argumentos);
    opcionesDelActual = lineaDeOrdenes(opciones && !ejecucion.ejercicio ? opciones : marcadas()).join(" ");
    $("orden").textContent = ["arboles", ...argumentos].join(" ");
    $("estado").textContent = entrada
      ? "En marcha, con la entrada de un fichero: la salida no se muestra aquí."
      : ejecucion.prueba
        ? "Prueba en marcha: Hoja, Soluciones y los ficheros vuelven cuando la prueba da su código de " +
          "entrega; Deshacer, cuando empiece otra ejecución."
        : "En marcha.";
    avisarOpciones();
    let estado;
    try {
      estado = await ejecucion.ejecutar();
    } catch (error) {
      ejecucion.vaciar();
      estado = `error: ${error}`;
    }
    if (ejecucion !== actual) return null;
    ejecucion.viva = false;
    if (sesion && sesion.piezas > ejecucion.leidas) {
      sesion = sesion.primeras(ejecucion.leidas); // none the program never read
    }
    anotarSesion();
    dibujar(ejecucion);
    $("estado").textContent = `El programa terminó con el estado ${estado}.` +
      (ejecucion.prueba ? " Tras una prueba, Deshacer sigue apagado hasta otra ejecución." : "");
    api.estado = estado;
    // Once the key that ended the run has done with the terminal: a Space moved on at once
    // would scroll the page under the pointer.
    const siguiente = ejecucion.ejercicio ? "empezar-ejercicio" : "empezar";
    setTimeout(() => $(siguiente).focus({ preventScroll: true }), 0);
    return { estado, salida: latin1(ejecucion.salida[1]), errores: latin1(ejecucion.salida[2]) };
  }
  api.empezar = (argumentos = lineaDeOrdenes(marcadas()), entrada, memoria) =>
    empezar(argumentos, entrada, memoria);

  // A run that replays a session with its own options, which the check boxes take, or its
  // exercise, whose seed the seed's field takes, and the exam's box whether it is one.
  function repetir(reproducida) {
    if (reproducida.semilla === null) marcar(reproducida.opciones);
    else {
      $("semilla").value = reproducida.semilla;
      $("prueba").checked = reproducida.prueba;
    }
    return empezar(argumentosDe(reproducida), undefined, undefined, reproducida);
  }

  // The session in the page's address, replayed; an address that holds none starts an empty
  // run, and one that does not parse says why first.
  function desdeLaDireccion() {
    api.tiempos.direccion = performance.now();
    const pedida = Direccion.pedida(porOmision());
    if (pedida && pedida.error) {
      $("aviso-direccion").textContent =
        `La dirección no guarda una sesión que se pueda repetir: ${pedida.error}. Se empieza de nuevo, vacía.`;
      return api.empezar();
    }
    if (!pedida) return api.empezar();
    const lineas = `${pedida.piezas} ${pedida.piezas === 1 ? "línea" : "líneas"} de entrada`;
    $("aviso-direccion").textContent = pedida.semilla === null
      ? `Repetida la sesión de la dirección: ${lineas}.`
      : `${pedida.prueba ? "Empezada la prueba" : "Empezado el ejercicio"} de la dirección, de semilla ` +
        `${pedida.semilla}${pedida.piezas ? `, con sus ${lineas}` : ""}.`;
    return repetir(pedida);
  }
  // An address changed by hand on this page.
  window.addEventListener("hashchange", () => Direccion.cambiada() && desdeLaDireccion());

  // Deshacer takes back the last operation: a menu choice with the values of its entry read
  // after it, a listing, the end of input with the pause's key. The program's menu prompt tells
  // where one begins: a piece it began to read there (after a refused choice it reads on at the
  // same prompt, which makes that choice an operation of its own). A piece is never split: a
  // pasted block goes whole, with all of the operations it held. An exercise's operation is an
  // answer, a piece. Never in an exam, nor after it.
  const MENU = "Digite su opcion: ";
  const OPERACIONES = { 1: "incluir", 2: "recorrer en preorden", 3: "recorrer en posorden",
                        4: "recorrer en orden", 5: "terminar", 6: "buscar", 7: "eliminar",
                        8: "recorrer por niveles", 9: "ver los datos del árbol" };
  const CON_VALORES = ["1", "6", "7"];
  const empiezaOperacion = (ejecucion, i) => i === 0 || (ejecucion.renglones[i] || "").endsWith(MENU);
  const quedan = (n, una, varias) =>
    n === 0 ? `No queda ninguna ${una}` : n === 1 ? `Queda 1 ${una}` : `Quedan ${n} ${varias}`;
  const citar = (texto) => `«${texto.length > 40 ? `${texto.slice(0, 40)}…` : texto}»`;

  // The operations that texto (its keys, Ctrl-D as "\x04") typed, in words: "eliminar 30",
  // "recorrer en orden", "incluir 50 30 70", the words the menu takes no choice from as typed
  // (ampliado: whether it offers 6 to 9), all of them ("eliminar 30 y eliminar 50"), or the
  // first three and how many more.
  const NOMBRADAS = 3;
  function describir(texto, ampliado) {
    const palabras = texto.replaceAll("\x04", " \x04 ").trim().split(/\s+/).filter(Boolean);
    if (palabras.length === 0) return "una línea vacía";
    const elegible = (p) => /^[1-9]$/.test(p) && (p <= "5" || ampliado);
    const dichas = [];
    let cuantas = 0;
    for (let i = 0; i < palabras.length; cuantas++) {
      const opcion = palabras[i];
      let dicha;
      if (opcion === "\x04") {
        dicha = "el fin de la entrada (Ctrl-D)";
        i = palabras.length; // nothing is read after it
      } else if (!elegible(opcion)) {
        const desde = i;
        while (i < palabras.length && palabras[i] !== "\x04" && !elegible(palabras[i])) i++;
        dicha = citar(palabras.slice(desde, Math.min(i, desde + 20)).join(" "));
      } else if (!CON_VALORES.includes(opcion)) {
        dicha = OPERACIONES[opcion];
        i++;
      } else {
        const fin = palabras.indexOf("0", i + 1);
        const hasta = fin < 0 ? palabras.length : fin;
        const valores = [];
        let n = 0;
        for (let j = i + 1; j < hasta; j++) {
          if (palabras[j] === "\x04") continue;
          if (valores.length < 8) valores.push(palabras[j]);
          n++;
        }
        dicha = n === 0 ? `${OPERACIONES[opcion]} (ningún valor)`
          : `${OPERACIONES[opcion]} ${valores.join(" ")}${n > 8 ? ` … (${n} valores)` : ""}`;
        i = hasta + 1;
      }
      if (dichas.length <= NOMBRADAS) dichas.push(dicha);
    }
    if (cuantas > NOMBRADAS + 1) {
      return `${dichas.slice(0, NOMBRADAS).join(", ")} y ${cuantas - NOMBRADAS} operaciones más`;
    }
    return dichas.length === 1 ? dichas[0] : `${dichas.slice(0, -1).join(", ")} y ${dichas[dichas.length - 1]}`;
  }

  // Deshacer: the session less its last operation, replayed in a fresh run as it was typed,
  // with the options or the exercise the run started with. The check boxes, the balance and
  // the exercise's fields are left as the user has them: a change not applied yet stays marked,
  // said, and applies when the run starts again.
  function deshacer() {
    if (!sesion || sesion.piezas === 0 || enPrueba() || pruebaHecha()) return null;
    const ejercicio = sesion.semilla !== null;
    let desde = sesion.piezas - 1;
    while (!ejercicio && !empiezaOperacion(actual, desde)) desde--;
    const texto = sesion.textoDesde(desde);
    const menos = sesion.primeras(desde);
    let antes = 0;
    for (let i = 0; i < desde; i++) if (ejercicio || empiezaOperacion(actual, i)) antes++;
    $("aviso-direccion").textContent = ejercicio
      ? `Deshecha la respuesta ${citar(texto.replace(/\n$/, "").replaceAll("\x04", ""))}. ` +
        `${quedan(antes, "respuesta", "respuestas")}.`
      : `Deshecho: ${describir(texto, sesion.opciones.includes("a"))}. ` +
        `${quedan(antes, "operación", "operaciones")} en la sesión.`;
    terminal.focus();
    return empezar(argumentosDe(menos), undefined, undefined, menos);
  }
  api.deshacer = deshacer;

  // The saved picture's name: the exercise's seed; the first values of the session's first
  // entry, when it starts with one; or the date and time.
  function nombreDeFichero() {
    if (sesion && sesion.semilla) return `ejercicio_${sesion.semilla}`;
    const palabras = (sesion ? sesion.principio() : "").split(/\s+/);
    const valores = [];
    for (const p of palabras[0] === "1" ? palabras.slice(1) : []) {
      if (!/^-?\d{1,10}$/.test(p) || p === "0" || valores.length === 3) break;
      valores.push(p);
    }
    if (valores.length) return `arbol_${valores.join("_")}`;
    const d = new Date();
    const dos = (n) => String(n).padStart(2, "0");
    return `arbol_${d.getFullYear()}-${dos(d.getMonth() + 1)}-${dos(d.getDate())}_` +
      `${dos(d.getHours())}-${dos(d.getMinutes())}-${dos(d.getSeconds())}`;
  }

  Pasos.alMarcar(Dibujo.marcar);
  Paseo.alPasar(Pasos.pasar);
  conectar(() => actual);
  $("empezar").addEventListener("click", () => {
    $("aviso-direccion").textContent = "";
    api.empezar();
    terminal.focus();
  });
  $("deshacer").addEventListener("click", deshacer);
  $("comparar").addEventListener("change", () => Comparacion.seguir(actual, sesion));

  // The exercise of the seed typed (as typed: the program says what it does not take), or of
  // one the program picks.
  $("control-ejercicio").addEventListener("submit", async (evento) => {
    evento.preventDefault();
    $("aviso-direccion").textContent = "";
    if (!$("semilla").value.trim()) await eleccion;
    api.empezar(lineaDeEjercicio($("semilla").value.trim(), $("prueba").checked));
    terminal.focus();
  });

  // A sheet's or key's text in the dialog and in what is printed: a block for each of its printed
  // pages, which the program starts with a form feed; each prints on a page of its own, and the
  // screen shows them one after another.
  function mostrarHoja(titulo, texto) {
    $("titulo-hoja").textContent = titulo;
    const paginas = texto.split("\f");
    for (const donde of [$("texto-hoja"), $("impresion")]) {
      donde.replaceChildren(...paginas.map((pagina, i) => {
        const bloque = document.createElement("pre");
        bloque.className = "pagina-hoja";
        bloque.textContent = pagina;
        if (paginas.length > 1) bloque.setAttribute("aria-label", `Página ${i + 1} de ${paginas.length}`);
        return bloque;
      }));
    }
  }
  api.mostrarHoja = (titulo, texto) => {
    mostrarHoja(titulo, texto);
    document.body.classList.add("con-hoja");
    if (!$("hoja").open) $("hoja").showModal();
  };

  // The variants asked for: --variantes as typed (the program says what it does not take), none
  // for one.
  function conVariantes() {
    const variantes = $("variantes").value.trim();
    return variantes && variantes !== "1" ? [`--variantes=${variantes}`] : [];
  }

  // A run of the exercise's seed, or seeds, apart from the terminal's, which reads nothing: of
  // the seed typed, or else of the exercise going on, or else of one the program picks, which
  // then fills the field (dicha reads it from the output). Its command line, status, output (its
  // bytes) and what it wrote on standard error.
  async function aparte(opciones, dicha) {
    // With the field empty, a run apart or an exercise asked for while another such run picks
    // the seed waits for that seed, in the order they were asked for: two clicks in a row would
    // otherwise give two exercises.
    let elegido = () => {};
    if (!$("semilla").value.trim()) {
      const antes = eleccion;
      eleccion = new Promise((hecho) => (elegido = hecho));
      await antes;
    }
    const semilla = $("semilla").value.trim() || (sesion && sesion.semilla) || "";
    const argumentos = [semilla ? `--ejercicio=${semilla}` : "--ejercicio", ...opciones];
    const ejecucion = new Ejecucion(argumentos, new Uint8Array(0));
    let estado;
    try {
      estado = await ejecucion.ejecutar();
    } catch (error) {
      estado = `error: ${error}`;
    }
    const salida = ejecucion.salida[1];
    let principio = 0; // the pieces that hold the output's first 300 bytes, where the seed is said
    for (let n = 0; principio < salida.length && n < 300; principio++) n += salida[principio].length;
    const elegida = !semilla && estado === 0 && dicha(latin1(salida.slice(0, principio)).slice(0, 300));
    if (elegida) tomarSemilla(elegida);
    elegido();
    const errores = estado === 0 ? ""
      : `${latin1(ejecucion.salida[2])}(El programa terminó con el estado ${estado}.)\n`;
    return { argumentos, semilla: semilla || elegida || "", estado, salida, errores };
  }

  // The sheet (--hoja) or the key (--soluciones), of as many variants as asked for, in a dialog
  // to read and print. Not while an exam goes on. A promise of the text shown.
  let abridor = null; // the button that opened the dialog, which the focus goes back to
  async function verHoja(modo, boton) {
    if (enPrueba()) return null;
    const hecho = await aparte([modo, ...conVariantes()],
                               (principio) => semillaDicha(principio.slice(0, principio.indexOf("\n"))));
    const texto = `${latin1(hecho.salida)}${hecho.errores}`;
    mostrarHoja(`${modo === "--hoja" ? "Hoja" : "Soluciones"}: ${["arboles", ...hecho.argumentos].join(" ")}`, texto);
    abridor = boton;
    document.body.classList.add("con-hoja");
    if (!$("hoja").open) $("hoja").showModal();
    $("texto-hoja").focus();
    return texto;
  }

  // The questions for a course's quiz bank (--exportar=gift or moodle), of as many variants as
  // asked for, saved as the program wrote them, in a file named after the seed and the number of
  // variants: arboles_2026_30.gift (a list of seeds the program refuses here). Not while an exam goes on. The line
  // beside the buttons says what was saved, or the program's words. A promise of the file's name,
  // or of null.
  const EXPORTACIONES = {
    gift: { extension: "gift", tipo: "text/plain;charset=utf-8" },
    moodle: { extension: "xml", tipo: "application/xml" },
  };
  async function exportar(formato) {
    if (enPrueba()) return null;
    const { extension, tipo } = EXPORTACIONES[formato];
    const aviso = $("aviso-exportar");
    const variantes = conVariantes();
    aviso.textContent = "Preparando el fichero...";
    // The seed the program picked, as both formats name their categories after it.
    const hecho = await aparte([`--exportar=${formato}`, ...variantes],
                               (principio) => (/arboles\/ejercicio (\d+)\//.exec(principio) || [])[1]);
    const orden = ["arboles", ...hecho.argumentos].join(" ");
    if (hecho.estado !== 0) {
      aviso.textContent = `${orden}: ${hecho.errores.trim().replaceAll("\n", " ")}`;
      return null;
    }
    // The seed as the program takes it, without its leading zeros.
    const semilla = /^\d+$/.test(hecho.semilla) ? String(BigInt(hecho.semilla)) : hecho.semilla;
    const cuantas = variantes.length ? `_${Number(variantes[0].split("=")[1])}` : "";
    const nombre = `arboles_${semilla}${cuantas}.${extension}`;
    const blob = new Blob(hecho.salida, { type: tipo });
    Dibujo.descargar(blob, nombre);
    aviso.textContent = `Guardado ${nombre} (${blob.size.toLocaleString("es")} bytes): ${orden}.`;
    return nombre;
  }
  api.exportar = exportar;
  $("guardar-gift").addEventListener("click", () => exportar("gift"));
  $("guardar-moodle").addEventListener("click", () => exportar("moodle"));

  api.hoja = (modo) => verHoja(modo, null);
  $("ver-hoja").addEventListener("click", () => verHoja("--hoja", $("ver-hoja")));
  $("ver-soluciones").addEventListener("click", () => verHoja("--soluciones", $("ver-soluciones")));
  $("imprimir-hoja").addEventListener("click", () => window.print());
  $("cerrar-hoja").addEventListener("click", () => $("hoja").close());
  // The close event comes in a task of its own: the dialog may have been opened again, with
  // another sheet, by then, and printing it would print the whole page.
  $("hoja").addEventListener("close", () => {
    if ($("hoja").open) return;
    document.body.classList.remove("con-hoja");
    if (abridor) abridor.focus();
  });
  // Alt+Z, anywhere on the page: a terminal gives Ctrl-Z (and Windows's console the end of
  // input) meanings of their own.
  document.addEventListener("keydown", (evento) => {
    if (!evento.altKey || evento.ctrlKey || evento.metaKey || evento.code !== "KeyZ") return;
    evento.preventDefault();
    evento.stopPropagation();
    deshacer();
  }, true);
  $("copiar").addEventListener("click", () => {
    if (porEscribir !== null) escribirSesion();
    Direccion.copiar().then(
      () => ($("aviso-direccion").textContent = "Dirección copiada."),
      (error) => ($("aviso-direccion").textContent = `No se pudo copiar la dirección: ${error.message}.`));
  });
  $("guardar-svg").addEventListener("click", () => Dibujo.guardarSVG(nombreDeFichero()));
  $("guardar-png").addEventListener("click", () => Dibujo.guardarPNG(nombreDeFichero()));

  api.pasos = () => Pasos.estado();
  api.palabrasDePasos = (desde, hasta) => Pasos.palabras(desde, hasta);
  api.sesion = () => sesion && { opciones: sesion.opciones, piezas: sesion.piezas, semilla: sesion.semilla };
  // Whether the address holds what the session holds now.
  api.direccionAlDia = () => porEscribir === null;

  desdeLaDireccion();
  terminal.focus();
})();
