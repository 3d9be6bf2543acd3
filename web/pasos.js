// The step strip: the run's last operation a step at a time, as the program tells it at the end
// of its --dot file (see escribirPasos in src/grafo.h): the last value's way down, each node
// passed with its comparison in --camino's words and then where it was hung, or a listing's
// values in their order; in a balanced tree, then each rotation or recolouring; of a delete
// without balance, the search for the predecessor and the removal. Where the program wrote the
// figure of the tree before each change (a rotation, a removal), a change's step shows that
// figure, the steps before it the first one (the tree the descent found), and a last step of
// the page's own the tree after them all, the graph itself. Under the picture: the steps in a
// list that makes rows only for the part in view (a listing of 10^5 values is 10^5 steps), all
// as tall as the longest step's words wrapped need, the controls (first, back, play and pause,
// forward, last, speed), the current step marked in the list and, through marcar, its node in
// the picture, and each step said to a screen reader in a live region. With no steps, the list
// and its controls take no room. It needs no picture: past the picture's node limit the steps
// are there, their nodes unnamed.
const Pasos = (() => {
  "use strict";
  const ALTO = 28; // px: the least height of a row, one line of the style sheet's #tira .paso
  // px: a taller list is scrolled through at a scale, rows still as high (a browser lays out
  // boxes up to some 3.3e7 px).
  const MAXIMO_ALTO = 8e6;
  const CABECERA = "\n  // operacion: ";
  const PASO = "  // paso";
  const FIGURA = "  // figura: ";
  // The page's last step after figures, and what the picture shows then: the graph itself.
  const tras = (n) => `árbol tras ${n === 1 ? "el cambio" : `los ${n} cambios`}`;
  const $ = (id) => document.getElementById(id);
  const tira = $("tira");
  const relleno = $("tira-relleno");
  let texto = ""; // the graph's text, which holds the steps
  let comienzos = new Int32Array(0); // where each step's line starts in texto
  let total = 0;
  let escritos = 0; // the steps the graph holds: all but the page's last one, after figures
  // The figures: where each one's text starts in texto, and the step it comes before.
  let figuras = [];
  let actual = -1;
  let operacion = "";
  let temporizador = null;
  let pintura = 0; // a frame asked for
  const filas = []; // the rows made, used again as the list scrolls
  // Marks a node in the picture: marcar(name or null, names before it, figure, its words, and
  // the step's words when it was moved to).
  let marcar = () => {};
  let altoFila = ALTO; // px: every row, as tall as the longest step's words need
  let larga = -1; // the step with the longest words
  // A row out of sight, as wide as the list's, that measures how tall the longest step's words
  // wrap (in bold, as the current row shows them).
  const sonda = document.createElement("div");
  sonda.className = "paso";
  sonda.setAttribute("aria-hidden", "true");
  sonda.style.cssText = "visibility: hidden; height: auto; font-weight: 600; top: 0";

  const SIN_PASOS = "Aún no hay pasos: se ven tras una entrada de valores o un listado.";

  // Takes the steps from the text of a graph, the last one current; sinPasos, what the strip
  // says when it holds none.
  function leer(grafo, sinPasos = SIN_PASOS) {
    parar();
    texto = grafo;
    escritos = 0;
    figuras = [];
    operacion = "";
    const cabecera = grafo.indexOf(CABECERA);
    if (cabecera >= 0) {
      let inicio = grafo.indexOf("\n", cabecera + 1) + 1;
      operacion = grafo.slice(cabecera + CABECERA.length, inicio - 1);
      let lista = new Int32Array(64);
      for (;; inicio = grafo.indexOf("\n", inicio) + 1) {
        if (grafo.startsWith(FIGURA, inicio)) {
          figuras.push({ desde: inicio + FIGURA.length, paso: escritos });
          continue;
        }
        if (!grafo.startsWith(PASO, inicio)) break;
        if (escritos === lista.length) {
          const mayor = new Int32Array(2 * escritos);
          mayor.set(lista);
          lista = mayor;
        }
        lista[escritos++] = inicio;
      }
      comienzos = lista;
    }
    total = escritos + (figuras.length ? 1 : 0);
    actual = total - 1;
    larga = -1;
    for (let k = 0, largo = -1; k < escritos; k++) {
      const fin = texto.indexOf("\n", comienzos[k]);
      if (fin - comienzos[k] > largo) [larga, largo] = [k, fin - comienzos[k]];
    }
    if (figuras.length && (larga < 0 || tras(figuras.length).length + 3 > paso(larga).palabras.length)) {
      larga = escritos;
    }
    $("pasos").classList.toggle("sin-pasos", total === 0);
    medir();
    $("operacion-pasos").textContent = operacion
      ? `${operacion}: ${total} ${total === 1 ? "paso" : "pasos"}`
      : sinPasos;
    tira.scrollTop = 0;
    alaVista(actual);
    mostrar();
  }

  // Empties the strip, saying why.
  function vaciar(porque) {
    leer("");
    $("operacion-pasos").textContent = porque;
  }

  // Step k: the name of its node in the graph (null if none) and its words.
  function paso(k) {
    if (k === escritos) return { nodo: null, palabras: `el ${tras(figuras.length)}` };
    const inicio = comienzos[k] + PASO.length;
    const linea = texto.slice(inicio, texto.indexOf("\n", inicio));
    const dos = linea.indexOf(": ");
    return { nodo: dos > 0 ? linea.slice(1, dos) : null, palabras: linea.slice(dos + 2) };
  }

  // How tall a row must be for the longest step's words, wrapped in the list's width.
  function medir() {
    if (larga < 0 || tira.clientWidth === 0) {
      altoFila = ALTO;
      return;
    }
    sonda.textContent = `${total}. ${paso(larga).palabras}`;
    relleno.append(sonda);
    altoFila = Math.max(ALTO, Math.ceil(sonda.getBoundingClientRect().height));
    sonda.remove();
    // Three rows in view at least, however tall they are.
    tira.style.minHeight = altoFila > ALTO ? `${3 * altoFila + 2}px` : "";
  }

  // How tall the list is, its view, and how many of its pixels a pixel of scrolling stands for.
  function medidas() {
    const entero = total * altoFila;
    const alto = Math.min(entero, MAXIMO_ALTO);
    const vista = tira.clientHeight;
    const escala = entero > alto && alto > vista ? (entero - vista) / (alto - vista) : 1;
    return { alto, vista, escala };
  }

  function alaVista(k) {
    if (k < 0) return;
    const { vista, escala } = medidas();
    const arriba = tira.scrollTop * escala;
    if (k * altoFila < arriba) tira.scrollTop = (k * altoFila) / escala;
    else if ((k + 1) * altoFila > arriba + vista) tira.scrollTop = ((k + 1) * altoFila - vista) / escala;
  }

  // The rows in view, and the current one wherever it is: it is the list's active descendant.
  function pintar() {
    pintura = 0;
    const { alto, vista, escala } = medidas();
    relleno.style.height = `${alto}px`;
    const real = tira.scrollTop;
    const arriba = real * escala;
    const primera = Math.max(0, Math.floor(arriba / altoFila));
    const ultima = Math.min(total - 1, Math.floor((arriba + vista) / altoFila));
    const ver = [];
    for (let k = primera; k <= ultima; k++) ver.push(k);
    if (actual >= 0 && (actual < primera || actual > ultima)) ver.push(actual);
    while (filas.length < ver.length) {
      const fila = document.createElement("div");
      fila.className = "paso";
      fila.setAttribute("role", "option");
      fila.addEventListener("click", () => ir(Number(fila.dataset.paso)));
      relleno.append(fila);
      filas.push(fila);
    }
    filas.forEach((fila, i) => {
      fila.hidden = i >= ver.length;
      if (fila.hidden) return fila.removeAttribute("id");
      const k = ver[i];
      const fuera = k < primera || k > ultima;
      // Out of view it sits just above it, where it makes the list no taller.
      fila.style.top = `${fuera ? real - 2 * altoFila : real + k * altoFila - arriba}px`;
      fila.style.height = `${altoFila}px`;
      fila.dataset.paso = String(k);
      fila.textContent = `${k + 1}. ${paso(k).palabras}`;
      fila.setAttribute("aria-posinset", String(k + 1));
      fila.setAttribute("aria-setsize", String(total));
      fila.setAttribute("aria-selected", String(k === actual));
      if (k === actual) fila.id = "paso-actual";
      else fila.removeAttribute("id");
    });
    if (actual >= 0) tira.setAttribute("aria-activedescendant", "paso-actual");
    else tira.removeAttribute("aria-activedescendant");
  }

  // The figure that step k shows: the first one at that step or after it; -1 for the graph.
  function figuraDe(k) {
    const f = figuras.findIndex((figura) => figura.paso >= k);
    return k < escritos ? f : -1;
  }

  function textoDeFigura(f) {
    const desde = figuras[f].desde;
    return texto.slice(desde, texto.indexOf("\n", desde));
  }

  // Where the focus goes from a button of the strip that it turns off: the one going the other
  // way, or playing, or the list, so that it stays in the strip (a button turned off with the
  // focus on it leaves it to the page's body, and the next Tab starts from the top).
  const OTRO_SENTIDO = { "paso-primero": "paso-adelante", "paso-atras": "paso-adelante",
                         "paso-adelante": "paso-atras", "paso-ultimo": "paso-atras" };

  // The list, the controls and the picture's marks as the current step has them: its node, and
  // the nodes of the steps before it on the same picture; dicho, the step's words when it was
  // moved to.
  function mostrar(dicho = "") {
    pintar();
    const hay = total > 0;
    const enfocado = document.activeElement;
    $("paso-primero").disabled = $("paso-atras").disabled = !hay || actual === 0;
    $("paso-adelante").disabled = $("paso-ultimo").disabled = !hay || actual === total - 1;
    $("paso-reproducir").disabled = !hay;
    if (enfocado && enfocado.disabled && enfocado.closest("#pasos")) {
      const otro = [OTRO_SENTIDO[enfocado.id], "paso-reproducir"].map((id) => id && $(id)).find((b) => b && !b.disabled);
      (otro || tira).focus();
    }
    const p = hay ? paso(actual) : null;
    const f = hay ? figuraDe(actual) : -1;
    // The steps before it too, while they are few: a picture's nodes are.
    const antes = [];
    if (p && p.nodo && actual < 1000) {
      for (let k = 0; k < actual; k++) if (figuraDe(k) === f) antes.push(paso(k).nodo);
    }
    const n = figuras.length;
    const leyenda = f >= 0 ? `El árbol antes de ${antesDe(f)} (cambio ${f + 1} de ${n}).`
      : n ? `El ${tras(n)}.` : "";
    marcar(p && p.nodo, antes, f >= 0 ? textoDeFigura(f) : null, leyenda, dicho);
  }

  // What figure f is the tree before: its change's words; a delete's removal, as quitar N.
  function antesDe(f) {
    const palabras = paso(figuras[f].paso).palabras;
    return palabras.startsWith("eliminado ") ? `quitar ${operacion.slice("eliminar ".length)}` : palabras;
  }

  // Makes step k current and says it.
  function ir(k) {
    if (total === 0) return;
    actual = Math.max(0, Math.min(total - 1, k));
    alaVista(actual);
    const dicho = `Paso ${actual + 1} de ${total}: ${paso(actual).palabras}`;
    mostrar(dicho);
    $("anuncio-paso").textContent = dicho;
  }

  // Moves cuantos steps (1 or -1) from the current one: "" or, when there is no step there, why.
  function pasar(cuantos) {
    if (total === 0) return $("operacion-pasos").textContent;
    const k = actual + cuantos;
    if (k < 0) return `El paso 1 de ${total} es el primero: no hay uno anterior.`;
    if (k >= total) return `El paso ${total} de ${total} es el último: no hay uno siguiente.`;
    ir(k);
    return "";
  }

  function parar() {
    clearTimeout(temporizador);
    temporizador = null;
    $("paso-reproducir").textContent = "▶ Reproducir";
    $("paso-reproducir").setAttribute("aria-pressed", "false");
  }

  // Plays the steps from the current one (from the first, if it is the last) to the end.
  function reproducir() {
    if (temporizador) return parar();
    if (actual >= total - 1) ir(0);
    $("paso-reproducir").textContent = "‖ Pausa";
    $("paso-reproducir").setAttribute("aria-pressed", "true");
    const siguiente = () => {
      ir(actual + 1);
      if (actual >= total - 1) parar();
      else temporizador = setTimeout(siguiente, intervalo());
    };
    temporizador = setTimeout(siguiente, intervalo());
  }

  // Playing moves the marks from node to node: where the system asks for reduced motion, at
  // the slowest pace, the faster ones off.
  const reducido = window.matchMedia("(prefers-reduced-motion: reduce)");
  const LENTA = 1500;
  function moverMenos() {
    const velocidad = $("paso-velocidad");
    for (const opcion of velocidad.options) opcion.disabled = reducido.matches && Number(opcion.value) < LENTA;
    if (reducido.matches) velocidad.value = String(LENTA);
  }
  reducido.addEventListener("change", moverMenos);
  moverMenos();
  const intervalo = () => Math.max(Number($("paso-velocidad").value), reducido.matches ? LENTA : 0);

  $("paso-primero").addEventListener("click", () => ir(0));
  $("paso-atras").addEventListener("click", () => ir(actual - 1));
  $("paso-reproducir").addEventListener("click", reproducir);
  $("paso-adelante").addEventListener("click", () => ir(actual + 1));
  $("paso-ultimo").addEventListener("click", () => ir(total - 1));
  // With the focus on the list: arrows step, Home and End go to the ends, Page Up and Down a
  // view at a time, Space or Enter plays and pauses.
  tira.addEventListener("keydown", (evento) => {
    const pagina = Math.max(1, Math.floor(tira.clientHeight / altoFila) - 1);
    const destino = {
      ArrowUp: actual - 1, ArrowLeft: actual - 1, ArrowDown: actual + 1, ArrowRight: actual + 1,
      Home: 0, End: total - 1, PageUp: actual - pagina, PageDown: actual + pagina,
    }[evento.key];
    if (destino !== undefined) ir(destino);
    else if (evento.key === " " || evento.key === "Enter") reproducir();
    else return;
    evento.preventDefault();
  });
  tira.addEventListener("scroll", () => (pintura ||= requestAnimationFrame(pintar)), { passive: true });
  // A narrower list may wrap the longest words on more lines.
  new ResizeObserver(() => (pintura ||= requestAnimationFrame(() => {
    medir();
    pintar();
  }))).observe(tira);

  // For the tests: where the strip is, and the words of steps desde to hasta (not included).
  function estado() {
    return {
      operacion,
      total,
      actual,
      figura: total > 0 ? figuraDe(actual) : -1,
      figuras: figuras.length,
      filas: filas.filter((f) => !f.hidden).length,
      altoFila,
      reproduciendo: temporizador !== null,
    };
  }
  function palabras(desde = 0, hasta = total) {
    const todas = [];
    for (let k = Math.max(0, desde); k < Math.min(total, hasta); k++) todas.push(paso(k));
    return todas;
  }

  return {
    leer,
    vaciar,
    ir,
    pasar,
    estado,
    palabras,
    alMarcar: (funcion) => (marcar = funcion),
  };
})();
