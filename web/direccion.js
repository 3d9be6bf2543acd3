// The session in the address: after '#', the options a run started with and every piece of input
// handed to the program since, so that reloading the page, or opening the address on another
// machine, replays the run to the same point. Owns the session (its pieces, and the same less
// the last one for Deshacer), the form it takes in the address and its limit, and the copy
// button. The form (the README's "The session in the address"):
//   #o=OPCIONES&e=PIEZAS
// OPCIONES: the ticked options among a, c, d and dot (--dot), joined by commas. PIEZAS: each
// piece of input in the order it was handed over, and the mark that ended it: '.' Enter (a line
// break), '!' Ctrl-D, and '*' alone and last, the key that ended the pause. In a piece, letters,
// digits and '-' stand for themselves, '_' for a space, '~' for a line break inside a pasted
// block, and %XX for any other byte of its UTF-8. "#o=dot&e=1.50_30_70_0.4." is option 1, the
// values 50, 30 and 70 and 0, then option 4, with --dot.
const Direccion = (() => {
  "use strict";
  // Characters after '#': Firefox takes addresses of up to 1 MiB (1,048,576 characters) whole,
  // Chromium up to 2 MiB; the rest of the address is left the difference.
  const LIMITE = 1000000;
  const OPCIONES = ["a", "c", "d", "dot"];
  const TECLA = ""; // the key that ended the pause, as a piece of the session
  const FUERA = /[^A-Za-z0-9\- \n]/u; // what a piece writes as %XX
  const PIEZA = /([A-Za-z0-9\-_~%]*)([.!*])/y;
  const utf8 = new TextEncoder();
  let escrito = null; // the fragment last written, to tell an address changed by hand

  // The code of a piece: a line with its line break, a line ended by Ctrl-D ("\x04"), or TECLA.
  function codificar(pieza) {
    if (pieza === TECLA) return "*";
    let cuerpo = pieza.slice(0, -1);
    if (FUERA.test(cuerpo)) {
      cuerpo = cuerpo.replace(new RegExp(FUERA.source, "gu"), (c) =>
        Array.from(utf8.encode(c), (b) => `%${b.toString(16).toUpperCase().padStart(2, "0")}`).join(""));
    }
    return cuerpo.replaceAll(" ", "_").replaceAll("\n", "~") + (pieza.endsWith("\n") ? "." : "!");
  }

  class Sesion {
    // opciones: some of OPCIONES; piezas: what was handed over, each as codificar takes it; their
    // codes, when they are known.
    constructor(opciones, piezas = [], codigos = piezas.map(codificar)) {
      this.opciones = OPCIONES.filter((o) => opciones.includes(o));
      this.piezas = piezas;
      this.largos = codigos.map((c) => c.length);
      this.codigos = codigos.join("");
    }
    anadir(pieza) {
      const codigo = codificar(pieza);
      this.piezas.push(pieza);
      this.largos.push(codigo.length);
      this.codigos += codigo;
    }
    // The same session less its last piece.
    sinUltima() {
      const menos = new Sesion(this.opciones, this.piezas.slice(0, -1), []);
      menos.largos = this.largos.slice(0, -1);
      menos.codigos = this.codigos.slice(0, this.codigos.length - this.largos.at(-1));
      return menos;
    }
    // What to type to replay it, and whether a key then ends the pause.
    teclas() {
      const tecla = this.piezas.at(-1) === TECLA;
      return { texto: (tecla ? this.piezas.slice(0, -1) : this.piezas).join(""), tecla };
    }
    fragmento() {
      return `o=${this.opciones.join(",")}&e=${this.codigos}`;
    }
  }

  const citar = (texto) => `«${texto.length > 40 ? `${texto.slice(0, 40)}…` : texto}»`;

  // The session in the part of an address after '#': null if there is none (an empty part);
  // porOmision, the options when it names none. Throws an Error that says, in Spanish, what is
  // wrong with it: no piece of it is replayed then.
  function leer(fragmento, porOmision) {
    if (fragmento === "") return null;
    if (fragmento.length > LIMITE) {
      throw new Error(`tiene ${fragmento.length} caracteres tras «#», y la página acepta hasta ${LIMITE}`);
    }
    const campos = new Map();
    for (const campo of fragmento.split("&")) {
      const igual = campo.indexOf("=");
      const clave = campo.slice(0, igual);
      if (igual < 0 || !["o", "e"].includes(clave) || campos.has(clave)) {
        throw new Error(`no se entiende ${citar(campo)}: se esperaba o=OPCIONES&e=PIEZAS`);
      }
      campos.set(clave, campo.slice(igual + 1));
    }
    const opciones = campos.has("o") ? campos.get("o").split(",").filter(Boolean) : porOmision;
    for (const [i, opcion] of opciones.entries()) {
      if (!OPCIONES.includes(opcion) || opciones.indexOf(opcion) !== i) {
        throw new Error(`la opción ${citar(opcion)} no es una de ${OPCIONES.join(", ")}, o se repite`);
      }
    }
    const e = campos.get("e") || "";
    const piezas = [];
    const codigos = [];
    for (let i = 0; i < e.length; i += codigos.at(-1).length) {
      PIEZA.lastIndex = i;
      const m = PIEZA.exec(e);
      if (!m) throw new Error(`tras ${piezas.length} piezas no se entiende ${citar(e.slice(i))}`);
      if (m[2] === "*" && (m[1] || i + m[0].length !== e.length)) {
        throw new Error("«*» (la tecla de la pausa) va solo y al final");
      }
      let cuerpo = m[1].replaceAll("_", " ").replaceAll("~", "\n");
      try {
        if (cuerpo.includes("%")) cuerpo = decodeURIComponent(cuerpo);
      } catch {
        throw new Error(`la pieza ${piezas.length + 1} tiene un «%» que no da UTF-8: ${citar(m[1])}`);
      }
      piezas.push(m[2] === "*" ? TECLA : cuerpo + (m[2] === "." ? "\n" : "\x04"));
      codigos.push(m[0]);
    }
    return new Sesion(opciones, piezas, codigos);
  }

  // The session read from this page's address, null if it holds none, or { error }.
  function pedida(porOmision) {
    escrito = location.hash;
    try {
      return leer(location.hash.slice(1), porOmision);
    } catch (error) {
      return { error: error.message };
    }
  }

  // Writes the session in the address, in place of what was there (no new entry in the
  // history); none, or one past the limit, leaves no '#' there. Returns whether it fits.
  function escribir(sesion) {
    const fragmento = sesion ? sesion.fragmento() : "";
    const cabe = fragmento.length <= LIMITE;
    escrito = cabe && fragmento ? `#${fragmento}` : "";
    history.replaceState(null, "", escrito || location.pathname + location.search);
    return cabe;
  }

  // Whether the address is no longer the one last written or read: changed by hand.
  const cambiada = () => location.hash !== escrito;

  // Copies the page's address; a promise that fails if the browser lets nothing be copied.
  async function copiar() {
    try {
      await navigator.clipboard.writeText(location.href);
    } catch {
      const campo = document.createElement("textarea");
      campo.value = location.href;
      document.body.append(campo);
      campo.select();
      const hecho = document.execCommand("copy");
      campo.remove();
      if (!hecho) throw new Error("el navegador no deja copiar");
    }
  }

  return { LIMITE, OPCIONES, Sesion, leer, pedida, escribir, cambiada, copiar };
})();
