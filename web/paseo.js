// The picture walked with the keys and told to a screen reader. A graph's text (the program's
// --dot file, or a figure of the tree before a balancing change) is read for what it states: its
// nodes and their labels (the value, then a balance factor or R/N), each edge from a parent, on
// the left when it comes before the edge to the parent's invisible middle node and on the right
// after it (ordering=out, see src/grafo.cpp), a listing's numbers (xlabel) and heading, the
// marks of the last entry's nodes, the height, and the last operation's steps. A figure of the
// tree before a delete names the node about to go nx. From that, an
// ARIA tree (role tree, one treeitem a node in level order, aria-level, aria-posinset among the
// level's nodes, a roving tab stop) that says each node; the keys move along the edges, and the
// node that has the focus is ringed in the picture. In an exercise, which may ask for a node's
// level or the height, no level is told: the nodes are a list's options (an option has no level),
// left to right as drawn, each still saying its parent, its side and its children. The page works
// out no tree of its own: every relation it tells is an edge that the program wrote.
const Paseo = (() => {
  "use strict";
  // What the program marks the last entry's nodes with: a light blue fill, or in a red-black
  // tree, whose nodes are filled with their colour, a blue outline.
  const MARCAS_DE_ENTRADA = ['fillcolor="#cfe8ff"', 'color="#339af0"'];
  // What those marks mean after each kind of operation.
  const MARCADO = { incluir: "recién incluido", buscar: "señalado por la búsqueda", eliminar: "señalado por la eliminación" };
  const $ = (id) => document.getElementById(id);

  // The tree that a graph's text states: its nodes by name, in level order, its root, its height,
  // its listing's heading, and the steps of its last operation, which a figure of the tree before
  // a balancing change takes from the graph that holds it (conPasos, that graph's text).
  function leer(texto, conPasos = texto) {
    const comentarios = texto.indexOf("\n  //");
    const grafo = comentarios < 0 ? texto : texto.slice(0, comentarios);
    const nodos = new Map();
    for (const [, nombre, etiqueta, resto] of grafo.matchAll(/\b(n(?:\d+|x)) \[label="([^"]*)"([^\]]*)\]/g)) {
      const [valor, marca = ""] = etiqueta.split("\\n");
      nodos.set(nombre, {
        nombre, valor, marca, nuevo: MARCAS_DE_ENTRADA.some((m) => resto.includes(m)),
        padre: null, izquierdo: null, derecho: null, nivel: 1, posicion: 1, numero: null, pasos: [],
      });
    }
    const conMedio = new Set();
    for (const [, de, a] of grafo.matchAll(/\b(n(?:\d+|x)) -> ([nimd](?:\d+|x))/g)) {
      if (a[0] === "m") conMedio.add(de);
      const padre = nodos.get(de);
      const hijo = nodos.get(a);
      if (!padre || !hijo) continue;
      padre[conMedio.has(de) ? "derecho" : "izquierdo"] = hijo;
      hijo.padre = padre;
    }
    for (const [, nombre, numero] of grafo.matchAll(/\b(n(?:\d+|x)) \[xlabel="(\d+)"\]/g)) {
      if (nodos.has(nombre)) nodos.get(nombre).numero = Number(numero);
    }
    const raiz = [...nodos.values()].find((n) => n.padre === null) || null;
    // Level by level, left to right; a loop over a queue, as deep as the tree may be.
    const porNiveles = raiz ? [raiz] : [];
    const niveles = [];
    for (let i = 0; i < porNiveles.length; i++) {
      const n = porNiveles[i];
      if (n.padre) n.nivel = n.padre.nivel + 1;
      niveles[n.nivel - 1] = (niveles[n.nivel - 1] || 0) + 1;
      n.posicion = niveles[n.nivel - 1];
      if (n.izquierdo) porNiveles.push(n.izquierdo);
      if (n.derecho) porNiveles.push(n.derecho);
    }
    const operacion = (/^ {2}\/\/ operacion: (.*)$/m.exec(conPasos) || [])[1] || "";
    const pasos = [];
    for (const [, nombre, palabras] of conPasos.matchAll(/^ {2}\/\/ paso(?: (n(?:\d+|x)))?: (.*)$/gm)) {
      if (nodos.has(nombre)) nodos.get(nombre).pasos.push(pasos.length);
      pasos.push(palabras);
    }
    const numero = (re) => Number((re.exec(grafo) || [])[1]) || null;
    return {
      nodos, porNiveles, niveles, raiz, operacion, pasos,
      titulo: (/^ {2}label="([^"]*)";$/m.exec(grafo) || [])[1] || "",
      altura: numero(/\barboles_altura=(\d+);/), alturaMinima: numero(/\barboles_altura_minima=(\d+);/),
    };
  }

  const tipoDe = (operacion) => operacion.split(" ")[0];
  const nodos = (n) => `${n} ${n === 1 ? "nodo" : "nodos"}`;

  // What a screen reader is told of a node: its value, where it hangs (and its level, conNivel),
  // its children, and what the picture shows of it.
  function describir(n, modelo, conNivel) {
    const nivel = conNivel ? `, nivel ${n.nivel}` : "";
    const partes = [n.padre ? `hijo ${n.padre.izquierdo === n ? "izquierdo" : "derecho"} de ${n.padre.valor}${nivel}`
      : `raíz${nivel}`];
    if (n.izquierdo && n.derecho) partes.push(`hijos ${n.izquierdo.valor} a la izquierda y ${n.derecho.valor} a la derecha`);
    else if (n.izquierdo) partes.push(`un hijo, ${n.izquierdo.valor}, a la izquierda`);
    else if (n.derecho) partes.push(`un hijo, ${n.derecho.valor}, a la derecha`);
    else partes.push("hoja, sin hijos");
    if (n.marca === "R" || n.marca === "N") partes.push(n.marca === "R" ? "rojo" : "negro");
    else if (n.marca) partes.push(`factor de equilibrio ${n.marca}`);
    const tipo = tipoDe(modelo.operacion);
    if (n.nuevo) partes.push(MARCADO[tipo] || "marcado por la última entrada");
    if (n.numero !== null) partes.push(`número ${n.numero} del ${modelo.titulo.toLowerCase()}`);
    if (MARCADO[tipo]) {
      for (const k of n.pasos) partes.push(`paso ${k + 1} de ${modelo.pasos.length} de ${modelo.operacion}: ${modelo.pasos[k]}`);
    }
    return `${n.valor}: ${partes.join("; ")}`;
  }

  // The picture's title: the tree's figures.
  function titular(modelo, base) {
    const n = modelo.nodos.size;
    if (n === 0) return base;
    const altura = modelo.altura === null ? ""
      : `, altura ${modelo.altura}${modelo.altura === modelo.alturaMinima ? ` (la mínima para ${nodos(n)})`
        : modelo.alturaMinima ? ` (la mínima para ${nodos(n)} es ${modelo.alturaMinima})` : ""}`;
    return `${base}${altura}`;
  }

  // The picture's description: what the last operation did, in its steps; a listing's named as
  // the title names it, in lower case.
  function describirOperacion(modelo) {
    if (!modelo.operacion) return "Ninguna operación que contar: el árbol tal como está.";
    const operacion = `Última operación: ${modelo.operacion.toLowerCase()}`;
    const n = modelo.pasos.length;
    if (n === 0) return `${operacion}, sin pasos.`;
    return `${operacion}. ${n === 1 ? "Su paso" : `Sus ${n} pasos`}: ${modelo.pasos.join("; ")}.`;
  }

  // Says texto in the live region, again if it was said last (emptied first, for a moment);
  // "" empties it, and takes back what was about to be said.
  let diciendo = null;
  function decir(texto) {
    const anuncio = $("anuncio-dibujo");
    clearTimeout(diciendo);
    anuncio.textContent = "";
    if (texto) diciendo = setTimeout(() => (anuncio.textContent = texto), 50);
  }

  // The nodes left to right, as drawn: in-order, along the edges, with a stack of its own.
  function enOrden(raiz) {
    const orden = [];
    const pila = [];
    for (let n = raiz; n || pila.length; ) {
      if (n) {
        pila.push(n);
        n = n.izquierdo;
      } else {
        n = pila.pop();
        orden.push(n);
        n = n.derecho;
      }
    }
    return orden;
  }

  // The ARIA tree of a drawing: its element, and enfocar(name) to move the focus to a node.
  // grupos: the picture's node groups by name; prefijo: the items' ids begin with it; without
  // conNivel (an exercise), no level told: a list of options, left to right.
  class Arbol {
    constructor(modelo, grupos, prefijo, rotulo, conNivel = true) {
      this.modelo = modelo;
      this.grupos = grupos;
      this.conNivel = conNivel;
      this.actual = modelo.raiz.nombre;
      this.elemento = document.createElement("div");
      this.elemento.className = "solo-lector";
      this.elemento.setAttribute("role", conNivel ? "tree" : "listbox");
      this.elemento.setAttribute("aria-label", rotulo);
      this.elemento.setAttribute("aria-describedby", "teclas-dibujo");
      this.items = new Map();
      const orden = conNivel ? modelo.porNiveles : enOrden(modelo.raiz);
      for (const [i, n] of orden.entries()) {
        const item = document.createElement("div");
        item.id = `${prefijo}-${n.nombre}`;
        item.dataset.nombre = n.nombre;
        if (conNivel) {
          item.setAttribute("role", "treeitem");
          item.setAttribute("aria-level", String(n.nivel));
          item.setAttribute("aria-posinset", String(n.posicion));
          item.setAttribute("aria-setsize", String(modelo.niveles[n.nivel - 1]));
          if (n.izquierdo || n.derecho) item.setAttribute("aria-expanded", "true");
        } else {
          item.setAttribute("role", "option");
          item.setAttribute("aria-posinset", String(i + 1));
          item.setAttribute("aria-setsize", String(orden.length));
        }
        item.setAttribute("aria-label", describir(n, modelo, conNivel));
        item.tabIndex = n === modelo.raiz ? 0 : -1;
        item.textContent = n.valor;
        this.items.set(n.nombre, item);
        this.elemento.append(item);
      }
      this.anillado = null; // the ring drawn
      this.elemento.addEventListener("focusin", (e) => this.anillar(e.target.dataset.nombre));
      // Leaving the tree, the focus comes back to it at its root.
      this.elemento.addEventListener("focusout", (e) => {
        this.anillar(null);
        if (this.elemento.contains(e.relatedTarget)) return;
        this.items.get(this.actual).tabIndex = -1;
        this.actual = modelo.raiz.nombre;
        this.items.get(this.actual).tabIndex = 0;
      });
      this.elemento.addEventListener("keydown", (e) => this.tecla(e));
    }

    // Rings the node named nombre in the picture (none for null), and brings it into view.
    anillar(nombre) {
      if (this.anillado) this.anillado.remove();
      this.anillado = null;
      const g = nombre && this.grupos.get(nombre);
      const elipse = g && g.querySelector("ellipse");
      if (!elipse) return;
      this.anillado = anillo(elipse, 8, "anillo-foco");
      g.append(this.anillado);
      g.scrollIntoView({ block: "nearest", inline: "nearest" });
    }

    // Moves the roving tab stop, and the focus, to the node named nombre; false if it is not here.
    enfocar(nombre) {
      const item = this.items.get(nombre);
      if (!item) return false;
      this.items.get(this.actual).tabIndex = -1;
      item.tabIndex = 0;
      this.actual = nombre;
      item.focus({ preventScroll: true });
      return true;
    }

    tecla(e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return; // the browser's and the page's own
      const n = this.modelo.nodos.get(this.actual);
      const nivel = this.modelo.porNiveles.filter((m) => m.nivel === n.nivel);
      const i = nivel.indexOf(n);
      const clave = `${e.shiftKey ? "Shift+" : ""}${e.key}`;
      const suNivel = this.conNivel ? `su nivel, el ${n.nivel}` : "su nivel";
      const movimientos = {
        ArrowUp: [n.padre, `${n.valor} es la raíz: no tiene padre.`],
        ArrowLeft: [n.izquierdo, `${n.valor} no tiene hijo izquierdo.`],
        ArrowRight: [n.derecho, `${n.valor} no tiene hijo derecho.`],
        ArrowDown: [n.izquierdo || n.derecho, `${n.valor} es una hoja: no tiene hijos.`],
        "Shift+ArrowLeft": [nivel[i - 1], `${n.valor} es el primero de ${suNivel}.`],
        "Shift+ArrowRight": [nivel[i + 1], `${n.valor} es el último de ${suNivel}.`],
        Home: [this.modelo.raiz, ""],
      };
      if (clave === "PageUp" || clave === "PageDown") {
        // A step that cannot be taken is said as a move that cannot be made.
        decir("");
        const falta = pasar(clave === "PageDown" ? 1 : -1);
        if (falta) decir(falta);
      } else if (movimientos[clave]) {
        const [destino, falta] = movimientos[clave];
        decir(destino ? "" : falta);
        if (destino) this.enfocar(destino.nombre);
      } else return;
      e.preventDefault();
    }
  }

  // A ring around a node's ellipse, apart by hueco points, for the page's marks.
  function anillo(elipse, hueco, clase) {
    const anillo = elipse.cloneNode(false);
    anillo.setAttribute("class", `anillo ${clase}`);
    anillo.setAttribute("rx", String(Number(elipse.getAttribute("rx")) + hueco));
    anillo.setAttribute("ry", String(Number(elipse.getAttribute("ry")) + hueco));
    anillo.setAttribute("fill", "none");
    return anillo;
  }

  // Moves the step strip by one step, forward or back; returns "" or, when it cannot, why.
  let pasar = () => "";

  return { leer, titular, describirOperacion, Arbol, anillo, decir, alPasar: (funcion) => (pasar = funcion) };
})();
