// The session in the address: after '#', the options a run started with and every piece of input
// handed to the program since, so that reloading the page, or opening the address on another
// machine, replays the run to the same point. Owns the session (its pieces, and the same less
// the last one for Deshacer), the form it takes in the address and its limit, and the copy
// button. The form (doc/page.md, "The session in the address"):
//   #o=OPCIONES&e=PIEZAS, for an exercise #j=SEMILLA&e=PIEZAS, for one run as an exam (--prueba)
//   #p=SEMILLA&e=PIEZAS
// OPCIONES: the options chosen among a, c, d, avl or rojinegro (--balanceo) and dot (--dot), in
// that order, joined by commas. SEMILLA: the exercise's seed, as the program said it (its check
// boxes play no part there). PIEZAS: each piece of input in the order it was handed over, and the
// mark that ended it: '.' Enter (a line break), '!' Ctrl-D, and '*' alone and last, the key that
// ended the pause. In a piece, letters, digits and '-' stand for themselves, '_' for a space, '~'
// for a line break inside a pasted block, and %XX for any other byte of its UTF-8 (no control
// character, C0 or C1, but a tab, %09); a ',' in a piece (once at most, after part of it, not in
// the first) says that the part before it was echoed with the piece before, ahead of the
// program's answer to that: a paste that ended in an unfinished line. Addresses from before it
// hold none.
// "#o=dot&e=1.50_30_70_0.4." is option 1, the values 50, 30 and 70 and 0, then option 4, with
// --dot; "#j=42&e=36_24.x." is the exercise of seed 42 and two answers to it, and "#p=42&e=36_24.x."
// the same as an exam, where Deshacer takes nothing back: its address holds every answer given.
const Direccion = (() => {
  "use strict";
  // Characters after '#': Firefox takes addresses of up to 1 MiB (1,048,576 characters) whole,
  // Chromium up to 2 MiB; the rest of the address is left the difference.
  const LIMITE = 1000000;
  const OPCIONES = ["a", "c", "d", "avl", "rojinegro", "dot"];
  // The ways of keeping the tree balanced: a tree has one at most.
  const BALANCEOS = ["avl", "rojinegro"];
  // The seeds that --ejercicio takes.
  const SEMILLA_MAXIMA = 18446744073709551615n;
  const TECLA = ""; // the key that ended the pause, as a piece of the session
  const FUERA = /[^A-Za-z0-9\- \n]/u; // what a piece writes as %XX
  const AJENO = /[^A-Za-z0-9\-_~%.!*,]/; // what no piece's code holds
  // A control character's code: C0 but a tab, DEL, or C1 (two bytes in UTF-8, C2 80 to C2 9F).
  const CONTROL = /%(?!09)(?:[01][0-9A-F]|7F)|%C2%[89][0-9A-F]/i;
  const utf8 = new TextEncoder();
  let escrito = null; // the fragment last written, to tell an address changed by hand

  // The code of a piece: a line with its line break, a line ended by Ctrl-D ("\x04"), or TECLA;
  // adelanto: how many of its first characters were echoed with the piece before.
  function codificar(pieza, adelanto = 0) {
    if (pieza === TECLA) return "*";
    const cuerpo = pieza.slice(0, -1);
    const fin = pieza.endsWith("\n") ? "." : "!";
    if (adelanto > 0 && adelanto <= cuerpo.length) {
      return `${codigoDe(cuerpo.slice(0, adelanto))},${codigoDe(cuerpo.slice(adelanto))}${fin}`;
    }
    return codigoDe(cuerpo) + fin;
  }
  function codigoDe(texto) {
    if (FUERA.test(texto)) {
      texto = texto.replace(new RegExp(FUERA.source, "gu"), (c) =>
        Array.from(utf8.encode(c), (b) => `%${b.toString(16).toUpperCase().padStart(2, "0")}`).join(""));
    }
    return texto.replaceAll(" ", "_").replaceAll("\n", "~");
  }

  // The keys that codes of pieces stand for: lines with their line break, Ctrl-D as "\x04" (the
  // key that ends the pause, '*', is not among them). The codes are ASCII: the marks and '_' and
  // '~' become their bytes in one pass, and %XX sequences are decoded after; ',' is no key.
  const BYTE = Uint8Array.from({ length: 128 }, (_, c) => ({ 46: 10, 33: 4, 95: 32, 126: 10 })[c] ?? c);
  const ascii = new TextDecoder("ascii");
  function decodificar(codigos) {
    if (codigos.includes(",")) codigos = codigos.replaceAll(",", "");
    const bytes = new Uint8Array(codigos.length);
    for (let i = 0; i < codigos.length; i++) bytes[i] = BYTE[codigos.charCodeAt(i)];
    const texto = ascii.decode(bytes);
    return texto.includes("%") ? decodeURIComponent(texto) : texto;
  }

  // A session: the options it started with, and the code of each piece of input handed over
  // since (the pieces are what alEntregar tells: a line with its "\n", a line ended by Ctrl-D with
  // "\x04", and TECLA), one after another, with the length of each. An exercise's session has a
  // seed instead of options: null where it is not an exercise, "" until the program has said it;
  // and prueba, whether it is run as an exam.
  class Sesion {
    constructor(opciones, codigos = "", largos = [], semilla = null, prueba = false) {
      this.opciones = OPCIONES.filter((o) => opciones.includes(o));
      this.codigos = codigos;
      this.largos = largos;
      this.semilla = semilla;
      this.prueba = semilla !== null && prueba;
    }
    get piezas() {
      return this.largos.length;
    }
    anadir(pieza, adelanto = 0) {
      const codigo = codificar(pieza, adelanto);
      this.codigos += codigo;
      this.largos.push(codigo.length);
    }
    // The same session less its last piece.
    sinUltima() {
      return this.primeras(this.piezas - 1);
    }
    // The same session with its first n pieces only.
    primeras(n) {
      let largo = 0;
      for (let i = 0; i < n; i++) largo += this.largos[i];
      return new Sesion(this.opciones, this.codigos.slice(0, largo), this.largos.slice(0, n), this.semilla,
                        this.prueba);
    }
    // What to type to replay it; the UTF-8 bytes of each piece in it, less Ctrl-D's (a code's
    // characters, less two a %XX and one a '!' or a ','); those of its start echoed with the
    // piece before, by the piece's number, for the pieces that have some; and whether a key
    // then ends the pause.
    teclas() {
      const tecla = this.codigos.endsWith("*");
      const codigos = tecla ? this.codigos.slice(0, -1) : this.codigos;
      const bytes = [];
      const adelantos = new Map();
      let p = codigos.indexOf("%");
      let q = codigos.indexOf(",");
      for (let i = 0, desde = 0; desde < codigos.length; desde += this.largos[i++]) {
        const hasta = desde + this.largos[i];
        const coma = q >= 0 && q < hasta ? q : -1;
        let n = this.largos[i];
        let antes = coma - desde;
        for (; p >= 0 && p < hasta; p = codigos.indexOf("%", p + 3)) {
          n -= 2;
          if (p < coma) antes -= 2;
        }
        if (coma >= 0) {
          n--;
          adelantos.set(i, antes);
          q = codigos.indexOf(",", coma + 1);
        }
        bytes.push(n - (codigos.charCodeAt(hasta - 1) === 33 ? 1 : 0));
      }
      return { texto: decodificar(codigos), bytes, adelantos, tecla };
    }
    // What the pieces from the n-th on type (Ctrl-D as "\x04", the pause's key as nothing).
    textoDesde(n) {
      let largo = 0;
      for (let i = 0; i < n; i++) largo += this.largos[i];
      return decodificar(this.codigos.slice(largo).replace(/\*$/, ""));
    }
    // What the first pieces type, up to some 200 characters of their codes.
    principio() {
      let largo = 0;
      for (let i = 0; i < this.largos.length && largo < 200; i++) largo += this.largos[i];
      return decodificar(this.codigos.slice(0, largo).replace(/\*$/, ""));
    }
    // Its part of the address; none for an exercise whose seed is not known yet.
    fragmento() {
      if (this.semilla === null) return `o=${this.opciones.join(",")}&e=${this.codigos}`;
      return this.semilla ? `${this.prueba ? "p" : "j"}=${this.semilla}&e=${this.codigos}` : "";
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
      if (igual < 0 || !["o", "e", "j", "p"].includes(clave) || campos.has(clave)) {
        throw new Error(`no se entiende ${citar(campo)}: se esperaba o=OPCIONES&e=PIEZAS, j=SEMILLA&e=PIEZAS ` +
                        "o p=SEMILLA&e=PIEZAS");
      }
      campos.set(clave, campo.slice(igual + 1));
    }
    if (campos.has("j") && campos.has("p")) {
      throw new Error("«j» y «p» no van juntas: es un ejercicio o una prueba");
    }
    const prueba = campos.has("p");
    const semilla = campos.has("j") ? campos.get("j") : prueba ? campos.get("p") : null;
    if (semilla !== null) {
      if (campos.has("o")) {
        throw new Error(`«o» y «${prueba ? "p" : "j"}» no van juntas: ${prueba ? "una prueba" : "un ejercicio"} ` +
                        "no lleva opciones");
      }
      if (!/^\d+$/.test(semilla) || BigInt(semilla) > SEMILLA_MAXIMA) {
        throw new Error(`la semilla ${citar(semilla)} no es un número de 0 a ${SEMILLA_MAXIMA}`);
      }
    }
    // An option twice, as the program takes it; no empty one.
    const o = campos.get("o");
    const opciones = o === undefined ? porOmision : o ? o.split(",") : [];
    for (const opcion of opciones) {
      if (!OPCIONES.includes(opcion)) {
        throw new Error(`la opción ${citar(opcion)} no es una de ${OPCIONES.join(", ")}`);
      }
    }
    if (BALANCEOS.every((b) => opciones.includes(b))) {
      throw new Error(`«${BALANCEOS.join("» y «")}» no van juntas: el árbol se equilibra de una sola manera`);
    }
    const e = campos.get("e") || "";
    const ajeno = AJENO.exec(e);
    if (ajeno) throw new Error(`el carácter ${citar(ajeno[0])} no puede ir en las piezas`);
    const control = CONTROL.exec(e);
    if (control) throw new Error(`${citar(control[0])} es un carácter de control`);
    // Where each piece's code ends: 10^5 of them are found in a few milliseconds.
    const largos = [];
    let inicio = 0;
    let coma = -1; // the piece's ','
    for (let i = 0; i < e.length; i++) {
      const c = e.charCodeAt(i);
      if (c === 44) {
        if (coma >= inicio || i === inicio || largos.length === 0) {
          throw new Error("«,» va tras parte de una pieza, una vez a lo sumo, y no en la primera");
        }
        coma = i;
      }
      if (c !== 46 && c !== 33 && c !== 42) continue; // '.', '!', '*'
      if (c === 42 && (i !== inicio || i + 1 !== e.length)) {
        throw new Error("«*» (la tecla de la pausa) va solo y al final");
      }
      largos.push(i + 1 - inicio);
      inicio = i + 1;
    }
    if (inicio !== e.length) {
      throw new Error(`tras ${largos.length} piezas no se entiende ${citar(e.slice(inicio))}: falta su final`);
    }
    try {
      if (e.includes("%")) decodificar(e.replace(/\*$/, ""));
    } catch {
      throw new Error("un «%» no da UTF-8");
    }
    return new Sesion(semilla === null ? opciones : [], e, largos, semilla, prueba);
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
  // Chromium takes 0.5 to 1.4 s to take an address of 700,000 characters (10^5 values), the
  // page standing still meanwhile: the address is not written again when it holds the session.
  function escribir(sesion) {
    const fragmento = sesion ? sesion.fragmento() : "";
    const cabe = fragmento.length <= LIMITE;
    const nuevo = cabe && fragmento ? `#${fragmento}` : "";
    if (nuevo !== escrito || location.hash !== escrito) {
      escrito = nuevo;
      history.replaceState(null, "", escrito || location.pathname + location.search);
    }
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

  return { LIMITE, OPCIONES, BALANCEOS, TECLA, Sesion, leer, pedida, escribir, cambiada, copiar };
})();
