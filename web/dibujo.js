// The picture: Graphviz's drawing of the program's own --dot file, read from the run's in-memory
// file system whenever the program waits for input or ends; the node of the strip's current step
// marked in it, or in the figure of the tree before a balancing change that the step shows (the
// program writes those figures at the graph's end); and the picture saved as SVG or PNG. Past the
// page's limit the program writes only the tree's number of nodes there (--limite-dot), and the
// pane says why nothing is drawn. Also the pane of the same session's tree without balance,
// from the --dot file of a run of its own (comparado). Each picture has a title (the tree's
// figures) and a description (what the last operation did), its new nodes a second ring besides
// their fill, and the tree that Paseo reads from the same text to be walked with the keys; the
// focus moves with the strip's step while it is in the picture. Everything drawn comes from the
// program's files: the page works out no tree of its own.
const Dibujo = (() => {
  "use strict";
  // Graphviz lays the tree out on the page's only thread, which stops responding meanwhile. In
  // Chromium on a shared 2-core machine: 300 nodes 0.06-0.14 s, 500 nodes 0.2 s, 1000 nodes
  // 0.7-1.4 s (a phone is several times slower). Past this many nodes the picture is not redrawn,
  // and the program is told not to write the graph: rewriting it whole after every entry cost
  // seconds on a large tree (165 MB at 10^6 nodes).
  const LIMITE_DE_NODOS = 300;
  const FICHERO_DOT = "arbol.dot";
  // A larger file is not read: the whole graph of a tree far past the limit (a run started with
  // another command line). Past the limit the file holds a listing's steps, 17 MB for 10^6 values.
  const MAXIMO_LEIDO = 32 << 20;
  const $ = (id) => document.getElementById(id);
  const graphviz = Viz.instance();
  let viz = null; // Graphviz, once it is ready

  // The number of nodes of a graph's text: past --limite-dot, arboles_nodos; otherwise its nodes'
  // labels, up to the comments at its end (the figures there have labels of their own).
  function contar(texto) {
    const omitido = /^  arboles_nodos=(\d+);$/m.exec(texto.slice(0, 200));
    if (omitido) return Number(omitido[1]);
    const comentarios = texto.indexOf("\n  //");
    const cuerpo = comentarios < 0 ? texto : texto.slice(0, comentarios);
    return (cuerpo.match(/\[label=/g) || []).length;
  }

  // Graphviz's picture of a graph's text: its SVG, titled rotulo and the tree's figures, and
  // described by what its last operation did; its nodes' groups by name (n0, n1...); and the
  // tree to walk (null for an empty one), its items' ids beginning with prefijo. Without
  // conAltura the title leaves the height out: an exercise may ask for it.
  function dibujar(texto, rotulo, prefijo, conAltura = true) {
    const svg = viz.renderSVGElement(texto);
    const modelo = Paseo.leer(texto);
    const nodos = new Map();
    for (const g of svg.querySelectorAll("g.node")) nodos.set(g.querySelector("title").textContent, g);
    const titulo = conAltura ? Paseo.titular(modelo, rotulo) : rotulo;
    const descripcion = Paseo.describirOperacion(modelo);
    svg.setAttribute("role", "img");
    const elemento = (nombre, id, contenido) => {
      const e = document.createElementNS("http://www.w3.org/2000/svg", nombre);
      e.id = id;
      e.textContent = contenido;
      return e;
    };
    if (descripcion) {
      svg.prepend(elemento("desc", `${prefijo}-descripcion`, descripcion));
      svg.setAttribute("aria-describedby", `${prefijo}-descripcion`);
    }
    svg.prepend(elemento("title", `${prefijo}-titulo`, titulo));
    svg.setAttribute("aria-labelledby", `${prefijo}-titulo`);
    // The entry's nodes are told by a second, dark ring too, not by their colour alone; it stays
    // in the saved file.
    for (const n of modelo.nodos.values()) {
      const elipse = n.nuevo && nodos.has(n.nombre) && nodos.get(n.nombre).querySelector("ellipse");
      if (!elipse) continue;
      const anillo = Paseo.anillo(elipse, 4, "anillo-nuevo");
      anillo.setAttribute("stroke", "#1b1f23");
      anillo.setAttribute("stroke-width", "1.5");
      elipse.after(anillo);
    }
    const arbol = modelo.raiz ? new Paseo.Arbol(modelo, nodos, prefijo, titulo) : null;
    // A node clicked takes the focus, as if walked to.
    svg.addEventListener("click", (e) => {
      const g = e.target.closest("g.node");
      if (g && arbol) arbol.enfocar(g.querySelector("title").textContent);
    });
    return { svg, nodos, arbol };
  }

  // A pane that draws a run's --dot file: its element, what it says (aviso; past the limit, with
  // consejo after), and the picture it shows, the graph's or, for the step strip, one of the
  // figures at the graph's end.
  class Panel {
    constructor(dibujo, aviso, consejo = "") {
      this.dibujo = dibujo;
      this.aviso = aviso;
      this.consejo = consejo;
      this.empezar(false);
      // The pane itself focused (clicked): the focus goes on to the tree's node.
      dibujo.addEventListener("focus", () => {
        if (this.mostrada && this.mostrada.arbol) this.mostrada.arbol.enfocar(this.mostrada.arbol.actual);
      });
    }

    // The name of the node that has the focus in this pane ("" for the pane itself), or null if
    // the focus is elsewhere.
    enfocado() {
      const activo = document.activeElement;
      if (!activo || !this.dibujo.contains(activo)) return null;
      return activo.dataset.nombre || "";
    }

    // Shows dibujo (null for none), the focus kept on the node of the same name, or on the
    // tree's root, or on the pane, where it was in the pane. The pane is a tab stop only while
    // there is no tree to walk: then it is the tree's node.
    poner(dibujo) {
      const enfocado = this.enfocado();
      this.mostrada = dibujo;
      const arbol = dibujo && dibujo.arbol;
      this.dibujo.replaceChildren(...(dibujo ? [dibujo.svg] : []), ...(arbol ? [arbol.elemento] : []));
      this.dibujo.tabIndex = arbol ? -1 : 0;
      if (enfocado === null) return;
      if (!arbol) this.dibujo.focus({ preventScroll: true });
      else if (!arbol.enfocar(enfocado)) arbol.enfocar(arbol.modelo.raiz.nombre);
    }

    // Empties the pane for a new run: with or without --dot; siVacio, what it says of an empty
    // tree (an exercise's question that asks for the tree leaves it empty); conAltura, whether the
    // picture's title gives the tree's height (not in an exercise, which may ask for it).
    empezar(conDot, siVacio = "El árbol está vacío.", conAltura = true) {
      this.conAltura = conAltura;
      this.leido = null; // the text read last, or the size and time of a file too large to read
      this.vacio = siVacio;
      this.grafo = null; // the graph's picture
      this.figuras = new Map(); // the figures' pictures drawn since, by their text
      this.poner(null);
      this.dibujo.dataset.nodos = "";
      this.aviso.textContent = conDot ? "" : "Sin --dot no hay dibujo.";
    }

    // Reads the graph from FS, the run's file system, and draws it if it changed since it was
    // last read and still sigue(). Returns its text when it changed ("" for a file too large to
    // read), and null when it did not, or is not there yet.
    async leer(FS, sigue) {
      let texto;
      let cuantos;
      try {
        const { size, mtime } = FS.stat(FICHERO_DOT);
        const grande = size > MAXIMO_LEIDO;
        const marca = grande ? `${size} ${mtime.getTime()}` : FS.readFile(FICHERO_DOT, { encoding: "utf8" });
        if (marca === this.leido) return null;
        this.leido = marca;
        texto = grande ? "" : marca;
        cuantos = grande ? null : contar(texto);
      } catch {
        return null; // not written yet
      }
      this.figuras = new Map();
      if (cuantos === null || cuantos > LIMITE_DE_NODOS) {
        this.grafo = null;
        this.poner(null);
        this.dibujo.dataset.nodos = "";
        this.aviso.textContent =
          `El árbol tiene ${cuantos ?? `más de ${LIMITE_DE_NODOS}`} nodos: pasados ${LIMITE_DE_NODOS}, el dibujo no se rehace, ` +
          `porque Graphviz tardaría segundos y la página dejaría de responder.${this.consejo}`;
      } else {
        viz = await graphviz;
        if (!sigue()) return null;
        const titulo = /^  label="([^"]*)";$/m.exec(texto);
        const rotulo = cuantos === 0 ? "Árbol vacío"
          : `Árbol de ${cuantos} nodos${titulo ? `, numerados en su ${titulo[1].toLowerCase()}` : ""}`;
        this.grafo = dibujar(texto, rotulo, this.dibujo.id, this.conAltura);
        this.mostrar();
        this.dibujo.dataset.nodos = String(cuantos);
        this.aviso.textContent = cuantos === 0 ? this.vacio : `${cuantos} nodos.`;
      }
      return texto;
    }

    // Shows the graph's picture, or with figura (a figure's text, "digraph arbol { ... }") that
    // figure's, drawn once.
    mostrar(figura = null) {
      let dibujo = this.grafo;
      if (figura && this.grafo) {
        dibujo = this.figuras.get(figura);
        if (!dibujo) this.figuras.set(figura, (dibujo = dibujar(figura, "Árbol antes del cambio", this.dibujo.id, this.conAltura)));
      }
      if (!dibujo || dibujo === this.mostrada) return;
      this.poner(dibujo);
    }
  }

  const principal = new Panel($("dibujo"), $("aviso-dibujo"), " La opción -d dibuja su forma en la consola, y " +
    "un recorrido (opciones 2, 3 y 4 del menú) da sus valores, uno a uno en la tira de pasos.");
  // The tree of the same session without balance, beside the balanced one.
  const comparado = new Panel($("dibujo-sin"), $("aviso-sin"));
  let marcados = []; // the groups marked now

  function empezar(conDot, siVacio, conAltura) {
    principal.empezar(conDot, siVacio, conAltura);
    marcados = [];
    $("leyenda-dibujo").textContent = "";
    $("aviso-guardado").textContent = "";
    guardables();
  }

  async function leer(FS, sigue) {
    const texto = await principal.leer(FS, sigue);
    if (texto !== null) {
      marcados = [];
      guardables();
    }
    return texto;
  }

  // Marks the node named actual (none if null) as the current step's, and those named in
  // pasados as the steps before it, in the graph's picture or, with figura, in that figure's
  // (a figure's text), which leyenda then says.
  function marcar(actual, pasados = [], figura = null, leyenda = "") {
    for (const g of marcados) g.classList.remove("paso-actual", "paso-pasado");
    marcados = [];
    principal.mostrar(figura);
    $("leyenda-dibujo").textContent = leyenda;
    const nodos = principal.mostrada ? principal.mostrada.nodos : new Map();
    for (const nombre of pasados) {
      const g = nodos.get(nombre);
      if (!g) continue;
      g.classList.add("paso-pasado");
      marcados.push(g);
    }
    const g = actual && nodos.get(actual);
    if (g) {
      marcados.push(g);
      g.classList.remove("paso-pasado");
      g.classList.add("paso-actual");
    }
    // The focus, in the picture, follows the step.
    if (g && principal.enfocado() !== null && principal.mostrada.arbol) principal.mostrada.arbol.enfocar(actual);
  }

  function guardables() {
    for (const id of ["guardar-svg", "guardar-png"]) $(id).disabled = principal.mostrada === null;
  }

  // The picture shown as Graphviz drew it, without the step's marks, as an SVG file's text.
  function textoSVG() {
    const copia = principal.mostrada.svg.cloneNode(true);
    for (const g of copia.querySelectorAll(".paso-actual, .paso-pasado")) g.removeAttribute("class");
    for (const anillo of copia.querySelectorAll(".anillo-foco")) anillo.remove();
    for (const g of copia.querySelectorAll("g[id^=node]")) g.setAttribute("class", "node");
    return '<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n' +
      new XMLSerializer().serializeToString(copia) + "\n";
  }

  // Offers blob as a download named nombre (the page's other files saved use it too).
  function descargar(blob, nombre) {
    const enlace = document.createElement("a");
    enlace.href = URL.createObjectURL(blob);
    enlace.download = nombre;
    document.body.append(enlace);
    enlace.click();
    enlace.remove();
    setTimeout(() => URL.revokeObjectURL(enlace.href), 60000);
  }

  // Saves the picture as nombre.svg; returns the file's blob.
  function guardarSVG(nombre) {
    const blob = new Blob([textoSVG()], { type: "image/svg+xml" });
    descargar(blob, `${nombre}.svg`);
    return blob;
  }

  // Saves the picture as nombre.png on white, at twice its size or as large as a canvas gets
  // (Chromium's and Firefox's: 32767 px a side, 2^28 pixels; Safari's less): a promise of the
  // blob, or of null.
  async function guardarPNG(nombre) {
    const aviso = $("aviso-guardado");
    aviso.textContent = "";
    const imagen = new Image();
    imagen.src = URL.createObjectURL(new Blob([textoSVG()], { type: "image/svg+xml" }));
    try {
      await imagen.decode();
    } finally {
      URL.revokeObjectURL(imagen.src);
    }
    const { width: ancho, height: alto } = imagen;
    let escala = Math.min(2, 32767 / ancho, 32767 / alto, Math.sqrt(2 ** 28 / (ancho * alto)));
    for (let i = 0; i < 8; i++, escala /= Math.SQRT2) {
      const lienzo = document.createElement("canvas");
      lienzo.width = Math.max(1, Math.floor(ancho * escala));
      lienzo.height = Math.max(1, Math.floor(alto * escala));
      const contexto = lienzo.getContext("2d");
      if (!contexto) continue;
      contexto.fillStyle = "#fff";
      contexto.fillRect(0, 0, lienzo.width, lienzo.height);
      contexto.drawImage(imagen, 0, 0, lienzo.width, lienzo.height);
      const blob = await new Promise((hecho) => lienzo.toBlob(hecho, "image/png"));
      if (!blob) continue;
      descargar(blob, `${nombre}.png`);
      if (escala < 2) {
        aviso.textContent = `PNG de ${lienzo.width}×${lienzo.height} píxeles: al doble de tamaño no cabía en el navegador.`;
      }
      return blob;
    }
    aviso.textContent = "El navegador no pudo hacer el PNG de un dibujo tan grande; Guardar SVG sí lo guarda.";
    return null;
  }

  return { LIMITE_DE_NODOS, FICHERO_DOT, empezar, leer, marcar, guardarSVG, guardarPNG, comparado, descargar };
})();
