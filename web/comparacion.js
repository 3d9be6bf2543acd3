// Side by side: beside the balanced tree of the terminal's run, the tree the same session makes
// without balance, each picture with its height and the least possible. The tree without balance
// is a run of its own: the same program, in an instance of its own, on the same input (the
// session so far, replayed, then each piece the terminal's run is handed) without --balanceo, in
// a terminal that shows nothing; its --dot file is drawn beside (Dibujo.comparado). The heights
// are the program's own words: -d's summary line ("15 nodos, altura 15 (minima posible: 4)"),
// read from hidden runs given -d, the balanced tree's in a run of its own. The graph's
// arboles_altura would do while the tree is drawn whole, but past --limite-dot it is not written,
// and a sorted entry's chain passes the limit first.
// Owns the switch's effect, those runs, and the captions.
const Comparacion = (() => {
  "use strict";
  const { Ejecucion, latin1 } = Linea;
  const $ = (id) => document.getElementById(id);
  // -d's summary of the tree after an entry, or its word on a tree a delete has emptied.
  const RESUMEN = /^(?:(\d+) nodos?, altura (\d+) \(minima posible: (\d+)\)|El arbol esta vacio\.)$/gm;
  const NOMBRES = { avl: "AVL", rojinegro: "Rojinegro" };
  let ocultas = []; // the hidden runs going on

  // A hidden run of argumentos that replays sesion and is then handed each piece; alEscribir and
  // alEsperar as a run's (see Ejecucion). Its end is told as a last wait.
  function oculta(argumentos, sesion, alEscribir, alEsperar = () => {}) {
    const ejecucion = new Ejecucion(argumentos);
    ejecucion.oculta = true;
    if (sesion.piezas) ejecucion.reproducir(sesion.teclas());
    ejecucion.alEscribir = alEscribir;
    ejecucion.alEsperar = alEsperar;
    ejecucion.ejecutar().then(
      () => ejecucion.viva && alEsperar(ejecucion),
      (error) => ejecucion.viva && ($("aviso-comparar").textContent = `La comparación se detuvo: ${error}.`));
    return ejecucion;
  }

  // What -d says of the tree, as the output of a run comes (fd, bytes): told to alLeer as
  // "altura H (mínima posible: M)", or "árbol vacío". The summary is a line of its own: of a line
  // not ended yet, only its last characters are kept, marked as no line's start.
  function lectorDeAltura(alLeer) {
    let resto = "";
    return (fd, bytes) => {
      if (fd !== 1) return;
      const texto = resto + latin1([bytes]);
      const fin = texto.lastIndexOf("\n") + 1;
      resto = texto.length - fin > 200 ? `\0${texto.slice(-200)}` : texto.slice(fin);
      let ultimo = null;
      for (const m of texto.slice(0, fin).matchAll(RESUMEN)) ultimo = m;
      if (ultimo) alLeer(ultimo[1] ? `altura ${ultimo[2]} (mínima posible: ${ultimo[3]})` : "árbol vacío");
    };
  }

  // Follows the terminal's run, ejecucion, from the session it has handed over so far (null
  // where it has none: input from a file), when the switch is on: the hidden runs of any run
  // before are left.
  function seguir(ejecucion, sesion) {
    for (const e of ocultas) e.abandonar();
    ocultas = [];
    const argumentos = ejecucion ? ejecucion.argumentos : [];
    const balanceo = argumentos.map((a) => /^--balanceo=(.*)$/.exec(a)).find(Boolean)?.[1];
    const pedida = $("comparar").checked;
    // Why it does not compare, when asked to.
    const porque = !pedida ? ""
      : ejecucion && ejecucion.ejercicio ? "Un ejercicio no se compara."
        : !balanceo ? "Para comparar, elija un balanceo (AVL o rojinegro) y empiece de nuevo."
          : !argumentos.some((a) => a.startsWith("--dot=")) ? "Sin --dot no hay dibujos que comparar."
            : !sesion ? "Esta ejecución lee su entrada de un fichero: no se compara." : "";
    const compara = pedida && !porque;
    $("aviso-comparar").textContent = porque;
    $("dibujos").classList.toggle("comparando", compara);
    $("figura-sin").hidden = !compara;
    for (const id of ["altura-sin", "altura-con"]) {
      $(id).hidden = !compara;
      $(id).textContent = "";
    }
    if (!compara) return;
    const nombre = NOMBRES[balanceo] || balanceo;
    const rotular = (id, que) => (texto) => ($(id).textContent = `${que}: ${texto}`);
    rotular("altura-sin", "Sin equilibrar")("árbol vacío");
    rotular("altura-con", nombre)("árbol vacío");
    Dibujo.comparado.empezar(true);
    const conD = (lista) => (lista.includes("-d") ? lista : [...lista, "-d"]);
    const vigente = (e) => ocultas.includes(e);
    const sin = oculta(conD(argumentos.filter((a) => !a.startsWith("--balanceo="))), sesion,
                       lectorDeAltura(rotular("altura-sin", "Sin equilibrar")),
                       (e) => vigente(e) && Dibujo.comparado.leer(e.modulo.FS, () => vigente(e)));
    // Its height alone: its picture is the terminal run's.
    const con = oculta(conD(argumentos.filter((a) => !/^--(dot|limite-dot)=/.test(a))), sesion,
                       lectorDeAltura(rotular("altura-con", nombre)));
    ocultas = [sin, con];
  }

  // Hands a piece of the terminal run's input (as its alEntregar tells it) to the hidden runs.
  function entregar(pieza) {
    for (const e of ocultas) e.recibir(pieza);
  }

  return { seguir, entregar };
})();
