// The terminal's line discipline: the xterm.js terminal, and the run of the program it talks
// to (Ejecucion). The terminal pane is to the program what a terminal in canonical mode is to
// the console program: the page echoes what is typed, edits the line (Backspace, Ctrl-U), hands
// it over on Enter, takes Ctrl-D for the end of input, and turns each line break written into
// CR LF. Every run is a fresh instance of the program (crearArboles), so nothing of the last run
// is left over. A run tells whoever started it when it waits for input (alEsperar) and what it
// hands over (alEntregar, alPulsarPausa) and what it writes (alEscribir), and can be given a
// session to replay (reproducir). A hidden run (oculta) is a terminal's run that shows nothing:
// it is handed the pieces of another run (recibir), to keep a second tree of the same session.
// Owns the api object that the tests read (window.arboles), which the page's glue completes.
const Linea = (() => {
  "use strict";
  const ATRAS = 1000; // lines of scrollback
  const RENGLON = 80; // the characters kept of the line the program's output is on
  const MUCHAS = 4096; // pieces of output waiting to be shown, past which old lines go
  // What a key or a paste is made of: a line break, another control character (C0, DEL or C1:
  // xterm.js would carry out a C1 control echoed, U+009B as an escape), an escape sequence (an
  // arrow, a function key), or a run of anything else.
  const TROZOS = /\x1b(?:\[[0-?]*[ -\/]*[@-~]|O.)?|[\x00-\x1f\x7f-\x9f]|[^\x00-\x1f\x7f-\x9f]+/g;
  // A piece of TROZOS that is one control character.
  const CONTROL = /^[\x00-\x1f\x7f-\x9f]$/;
  // Keys that edit: anything but printable text, tabs and line breaks.
  const EDICION = /[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]/;
  // The echo of Backspace: back a cell, over the left margin to the row above where the line
  // wrapped (reverse wraparound, which a reset turns off), and that cell erased (ECH), as a
  // replay, which never wrote there, leaves it. A tty's "\b \b" leaves a blank written in the
  // row, and from a line's last column moves back two cells; erasing to the end of the row from
  // its first column would unwrap it, and the next Backspace would stay there.
  const ATRAS_MARGEN = "\x1b[?45h";
  const BORRAR = "\b\x1b[X";
  const $ = (id) => document.getElementById(id);
  const utf8 = new TextEncoder();
  // The program's WebAssembly, inlined in the page as base64, compiled once for every run: each
  // run only instantiates it, in a few milliseconds.
  const compilado = WebAssembly.compile(Uint8Array.from(atob(PROGRAMA_WASM), (c) => c.charCodeAt(0)));

  // xterm.js's screen-reader mode, on unless the screen is only touched. The box turns it on or
  // off.
  $("lector").checked = !matchMedia("(pointer: coarse)").matches;
  // What xterm.js says to a screen reader of its own: the input's name, and what it says when
  // more comes at once than it reads out. Read when the terminal is made and when it speaks.
  Terminal.strings.promptLabel = "Entrada de la consola";
  Terminal.strings.tooMuchOutput =
    "Demasiada salida para leerla en voz alta: recorra las filas para leerla";
  const terminal = new Terminal({
    screenReaderMode: $("lector").checked,
    scrollback: ATRAS,
    // Else xterm.js leaves the cursor's line at its old width for a shell to redraw, and cuts it.
    reflowCursorLine: true,
    fontSize: 15,
    fontFamily: "ui-monospace, 'DejaVu Sans Mono', Menlo, Consolas, monospace",
  });
  terminal.open($("terminal"));
  // Tab and Shift-Tab move the focus on, as everywhere on the page, rather than type a tab: the
  // program reads any blank between numbers alike, and a keyboard would otherwise be held in the
  // terminal, with the picture and the step strip after it. A tab in pasted text still arrives.
  terminal.attachCustomKeyEventHandler((evento) => evento.key !== "Tab");
  $("lector").addEventListener("change", () => {
    terminal.options.screenReaderMode = $("lector").checked;
  });
  // In its screen-reader mode xterm.js hands over the text of key presses and of compositions,
  // but drops the text that an input event inserts alone: an on-screen keyboard's, dictation's,
  // what an input method or a layout's dead key sends without a key of its own. The page takes
  // that text itself there, on the terms xterm.js takes it on in its other mode: inserted while
  // no key is down (a key that is down has had its text handed over already, by its own events).
  let teclaAbajo = false;
  terminal.textarea.addEventListener("keydown", () => (teclaAbajo = true), true);
  for (const fin of ["keyup", "blur"]) {
    terminal.textarea.addEventListener(fin, () => (teclaAbajo = false), true);
  }
  terminal.textarea.addEventListener("input", (evento) => {
    if (!terminal.options.screenReaderMode || evento.inputType !== "insertText" || !evento.data) return;
    if (evento.composed && teclaAbajo) return;
    terminal.input(evento.data, true);
  });
  // For the tests: what the page is at. bytes: everything handed to the terminal, while grabar
  // is set; esperas counts the run's waits for input or a key.
  const api = {
    grabar: false,
    bytes: [],
    ejecuciones: 0,
    esperas: 0,
    esperando: false,
    dibujos: 0,
    estado: null,
    // ms: when the last keys or paste came, and their handling; the last output's handing over
    tiempos: {},
  };

  // Where the last lines that the terminal keeps (its screen and ATRAS lines above it) begin:
  // just after a line break, or 0 if the bytes hold no more lines than that.
  function corte(bytes) {
    let i = bytes.length;
    for (let lineas = terminal.rows + ATRAS; lineas >= 0; lineas--) {
      i = i === 0 ? -1 : bytes.lastIndexOf(10, i - 1); // a negative start counts from the end
      if (i < 0) return 0;
    }
    return i + 1;
  }

  // Shows bytes whose line breaks are LF alone. A block larger than the terminal keeps goes in
  // cut to its last lines, which is all the terminal would keep of it. Parsing what scrolls out
  // at once was nearly all of the page's time on a pasted 10^5 values (6 MB of output). Nothing
  // the page shows holds an escape sequence.
  function mostrar(bytes) {
    const desde = corte(bytes);
    // From the line break that ends what was cut: the rest starts on a line of its own.
    const visible = conRetornos(desde ? bytes.subarray(desde - 1) : bytes);
    if (api.grabar) api.bytes.push(desde ? conRetornos(bytes) : visible);
    terminal.write(visible);
  }

  // LF to CR LF, as a terminal's output processing does (ONLCR).
  function conRetornos(bytes) {
    let saltos = 0;
    for (let i = 0; i < bytes.length; i++) if (bytes[i] === 10) saltos++;
    if (saltos === 0) return bytes.slice();
    const salida = new Uint8Array(bytes.length + saltos);
    for (let i = 0, j = 0; i < bytes.length; i++) {
      if (bytes[i] === 10) salida[j++] = 13;
      salida[j++] = bytes[i];
    }
    return salida;
  }

  // Room for the pieces of output that wait to be shown, used again once they are let go: fresh
  // memory costs its first touch, and the prompts of a pasted block are megabytes that are let
  // go as they come. Only a piece copied whole into its own room (propias) gives it back.
  const PIEZA = 1 << 16; // the most that the program writes at once, as a rule
  const libres = [];
  const propias = new WeakSet();
  // A small piece (a prompt) is copied alone: a room of its own for each of the 10^5 prompts of
  // a replayed session would hold 64 KiB each.
  const POCO = 1024;
  function copia(bytes) {
    if (bytes.length > PIEZA || bytes.length < POCO) return bytes.slice();
    const pieza = (libres.pop() || new Uint8Array(PIEZA)).subarray(0, bytes.length);
    pieza.set(bytes);
    propias.add(pieza);
    return pieza;
  }
  function soltar(piezas) {
    for (const pieza of piezas) {
      if (propias.delete(pieza) && libres.length < 64) libres.push(new Uint8Array(pieza.buffer));
    }
  }

  // A text's UTF-8 bytes. In Chromium, TextEncoder's encode took four times as long as its
  // encodeInto on a large paste; the room is exact for ASCII, and otherwise the most that a
  // UTF-16 unit can take, three bytes.
  function codificar(texto) {
    const bytes = new Uint8Array(/^[\x00-\x7f]*$/.test(texto) ? texto.length : 3 * texto.length);
    return bytes.subarray(0, utf8.encodeInto(texto, bytes).written);
  }

  // True when every byte is a printable ASCII character.
  function ascii(bytes) {
    for (let i = 0; i < bytes.length; i++) if (bytes[i] < 32 || bytes[i] > 126) return false;
    return true;
  }

  function unir(trozos) {
    const todo = new Uint8Array(trozos.reduce((n, t) => n + t.length, 0));
    let donde = 0;
    for (const t of trozos) {
      todo.set(t, donde);
      donde += t.length;
    }
    return todo;
  }

  // On a desktop the terminal's font is sized for the program's usual lines in the pane's width
  // (a -c line of four comparisons is 91 columns, a delete's of two children 95, a search's of
  // three comparisons 99), from 12 px up to the usual 15; elsewhere (a phone's narrow pane) it
  // stays 15 px, and lines wrap.
  const COLUMNAS = 100;
  const FUENTE = 15;
  const escritorio = matchMedia("(min-width: 1200px)");
  function fuente(caja, celda) {
    const porPx = celda.width / terminal.options.fontSize; // a cell's width for each px of font
    const cabe = Math.floor((caja.width - 8) / (COLUMNAS * porPx) * 4) / 4;
    return escritorio.matches ? Math.max(12, Math.min(FUENTE, cabe)) : FUENTE;
  }

  // The size in characters that fits the pane.
  function ajustar() {
    let celda = terminal._core?._renderService?.dimensions?.css?.cell;
    const caja = $("terminal").getBoundingClientRect();
    if (!celda || !celda.width || !celda.height) return;
    const tamano = fuente(caja, celda);
    if (tamano !== terminal.options.fontSize) {
      terminal.options.fontSize = tamano;
      celda = terminal._core._renderService.dimensions.css.cell;
      if (!celda.width || !celda.height) return;
    }
    const columnas = Math.max(20, Math.floor((caja.width - 8) / celda.width));
    const filas = Math.max(5, Math.floor((caja.height - 8) / celda.height));
    if (columnas === terminal.cols && filas === terminal.rows) return;
    // xterm.js wraps the cursor's line anew but leaves its column: it goes after as many cells
    // as before.
    const buffer = terminal._core.buffer;
    const inicio = () => {
      let i = buffer.ybase + buffer.y;
      while (i > 0 && buffer.lines.get(i).isWrapped) i--;
      return i;
    };
    const celdas = (buffer.ybase + buffer.y - inicio()) * terminal.cols + buffer.x;
    const antes = terminal.cols;
    terminal.resize(columnas, filas);
    if (columnas === antes) return;
    const fila = celdas && Math.floor((celdas - 1) / columnas); // at the row's end: wrap pending
    buffer.y = Math.min(filas - 1, Math.max(0, inicio() + fila - buffer.ybase));
    buffer.x = celdas - fila * columnas;
  }
  new ResizeObserver(ajustar).observe($("terminal"));
  escritorio.addEventListener("change", ajustar);

  // Bytes as a string of one character each, which a test can take back byte for byte.
  function latin1(trozos) {
    const todo = unir(trozos);
    let texto = "";
    for (let i = 0; i < todo.length; i += 8192) {
      texto += String.fromCharCode.apply(null, todo.subarray(i, i + 8192));
    }
    return texto;
  }

  class Ejecucion {
    // entrada: the bytes of standard input when it is not the terminal (as from a file);
    // memoria: the most memory the program may take, in bytes, if less than the usual 2 GiB.
    constructor(argumentos, entrada, memoria) {
      this.argumentos = argumentos;
      this.enTerminal = entrada === undefined;
      this.entrada = entrada;
      this.leidos = 0;
      this.cola = []; // pieces handed over, and null for each Ctrl-D on an empty line,
      this.primera = 0; // from this one on
      this.empezada = false; // whether the program has read part of that one
      this.leidas = 0; // the pieces the program has read, the pause's key too
      this.linea = ""; // the line being edited
      this.salida = { 1: [], 2: [] }; // kept when the output is not the terminal
      this.listo = []; // output and echo not shown yet, in pieces
      this.columnas = 0; // characters since the last line break, while all are plain ASCII
      this.inicio = 0; // the piece of listo where that line starts
      this.enListo = 0; // its bytes in listo
      this.cortada = false; // whether its first pieces in listo were let go
      this.vaciado = null; // a timer that shows it
      this.alLlegar = null; // a wait for input
      this.alPulsar = null; // the pause's wait for a key
      this.memoria = memoria;
      this.viva = true;
      // Whoever started the run: told at each wait for input, once the output is shown, and of
      // each piece of input handed over (as the keys that make it: a line with its "\n", a
      // Ctrl-D as "\x04") and of the key that ends the pause.
      this.alEsperar = null;
      this.alEntregar = null;
      this.alPulsarPausa = null;
      // And of what the program writes (fd, bytes), before it is shown: the bytes are the
      // program's buffer, to be read at once.
      this.alEscribir = null;
      this.fallar = () => {}; // a failed instantiation, which no promise of Emscripten's tells
      this.porReproducir = null; // input to take at the first wait, not told of
      this.porTeclear = null; // or to take a piece a read: { piezas, siguiente, adelantos }
      // The start of the line being edited that was echoed with a paste that handed over a piece,
      // before the program's answer to that piece.
      this.adelantada = "";
      // The line the program's output was on (its last characters) when it began to read each
      // piece, by the piece's number (null for the pause's key): the prompt it answered, by
      // which the page tells where an operation begins.
      this.renglon = "";
      this.renglones = [];
      this.teclaReproducida = false; // and whether a key then ends the pause
      // Shows nothing, counts no wait in the api, and waits for no key at the pause: the run
      // itself ends there, as the one it follows does.
      this.oculta = false;
    }

    // Replays a session: texto (keys as alEntregar tells them), a piece of bytes[i] bytes each
    // (0: the end of input), and with tecla, a key ends the pause. comoTecleada: a piece each
    // time the program reads past what it has, its echo then, so that the terminal shows each
    // piece where it was typed, byte for byte as typing it showed it: after the program's
    // answer to the last one, but for the bytes of a piece that adelantos (a Map by the piece's
    // number) says were echoed with the piece before it. Otherwise (a hidden run) the whole as a pasted block, once the
    // program first waits for input.
    reproducir({ texto, bytes, adelantos, tecla }, comoTecleada = false) {
      this.teclaReproducida = tecla;
      if (!comoTecleada) {
        this.porReproducir = { texto, bytes };
        return;
      }
      const piezas = [];
      const eco = codificar(texto.includes("\x04") ? texto.replaceAll("\x04", "") : texto);
      for (let i = 0, desde = 0; i < bytes.length; desde += bytes[i++]) {
        piezas.push(bytes[i] ? eco.subarray(desde, desde + bytes[i]) : null);
      }
      this.porTeclear = { piezas, siguiente: 0, adelantos: adelantos || new Map() };
    }

    async ejecutar() {
      const opciones = {
        arbolesTerminal: this.enTerminal,
        arbolesLeer: (cuantos) => this.leer(cuantos),
        arbolesHayEntrada: () =>
          this.enTerminal ? this.hayMasDeLaPieza() : this.leidos < this.entrada.length,
        arbolesHayCola: () => this.enTerminal && (this.hayEntrada() ||
          Boolean(this.porTeclear && this.porTeclear.siguiente < this.porTeclear.piezas.length)),
        arbolesEsperar: () => this.esperar(),
        arbolesEscribir: (fd, bytes) => this.escribir(fd, bytes),
        arbolesTecla: () => this.esperarTecla(),
        print: (texto) => console.log(texto),
        printErr: (texto) => console.warn(texto),
        instantiateWasm: (importaciones, recibir) => {
          compilado
            .then((modulo) => WebAssembly.instantiate(modulo, importaciones))
            .then((instancia) => recibir(instancia), (error) => this.fallar(error));
          return {}; // the exports come through recibir
        },
      };
      if (this.memoria) {
        const pagina = 65536;
        opciones.wasmMemory = new WebAssembly.Memory({
          initial: 256,
          maximum: Math.max(256, Math.floor(this.memoria / pagina)),
        });
      }
      const creado = crearArboles(opciones);
      const modulo = await Promise.race([creado, new Promise((_, mal) => (this.fallar = mal))]);
      this.modulo = modulo;
      const argv = modulo._malloc(4 * (this.argumentos.length + 2));
      ["arboles", ...this.argumentos].forEach((argumento, i) => {
        const bytes = utf8.encode(argumento + "\0");
        const p = modulo._malloc(bytes.length);
        modulo.HEAPU8.set(bytes, p);
        modulo.HEAP32[(argv >> 2) + i] = p;
      });
      modulo.HEAP32[(argv >> 2) + this.argumentos.length + 1] = 0;
      const argc = this.argumentos.length + 1;
      const estado = await modulo.ccall("main", "number", ["number", "number"], [argc, argv], {
        async: true,
      });
      this.vaciar();
      return estado;
    }

    leer(cuantos) {
      if (!this.enTerminal) {
        const bytes = this.entrada.subarray(this.leidos, this.leidos + cuantos);
        this.leidos += bytes.length;
        return bytes;
      }
      // A replayed piece comes when the program has read all before it, as a piece typed at
      // its prompt would: its echo after all that the program wrote (it flushes its output
      // before a read that may wait), and with no wait, which would cost the page a turn of
      // its event loop a piece.
      if (this.primera === this.cola.length && this.porTeclear) {
        const { piezas, adelantos } = this.porTeclear;
        if (this.porTeclear.siguiente === piezas.length) this.porTeclear = null;
        else {
          const i = this.porTeclear.siguiente++;
          const pieza = piezas[i];
          this.cola.push(pieza);
          const ya = adelantos.get(i) || 0;
          if (pieza && pieza.length > ya) this.mostrarEco(pieza.subarray(ya));
          const luego = adelantos.get(i + 1);
          if (luego) this.mostrarEco(piezas[i + 1].subarray(0, luego));
        }
      }
      if (this.primera === this.cola.length) return null;
      // A piece at most: what the program read is then known.
      const pieza = this.cola[this.primera];
      if (!this.empezada) this.renglones[this.leidas++] = this.renglon;
      this.empezada = pieza !== null && pieza.length > cuantos;
      if (this.empezada) {
        this.cola[this.primera] = pieza.subarray(cuantos);
        return pieza.subarray(0, cuantos);
      }
      this.sacar();
      return pieza || new Uint8Array(0);
    }

    sacar() {
      this.cola[this.primera++] = undefined;
      if (this.primera === this.cola.length) this.cola.length = this.primera = 0;
    }

    hayEntrada() {
      return this.primera < this.cola.length;
    }

    // Whether the program may read on without first doing what it does before a wait (flush
    // its output, rewrite its graph): within a piece, as from a pipe, but not into the next
    // piece, even one handed over already (keys sent at once), which it reads as if typed at
    // its prompt, as a replay hands it. So the line the output is on when it begins a piece is
    // that piece's prompt. A hidden run reads on.
    hayMasDeLaPieza() {
      return this.hayEntrada() && (this.empezada || this.oculta);
    }

    esperar() {
      this.vaciar();
      if (!this.oculta) {
        api.esperas++;
        api.esperaDesde = performance.now();
      }
      if (this.porReproducir) {
        const { texto, bytes } = this.porReproducir;
        this.porReproducir = null;
        const eco = codificar(texto.includes("\x04") ? texto.replaceAll("\x04", "") : texto);
        for (let i = 0, desde = 0; i < bytes.length; desde += bytes[i++]) {
          this.cola.push(bytes[i] ? eco.subarray(desde, desde + bytes[i]) : null);
        }
        this.mostrarEco(eco);
        if (this.hayEntrada()) return Promise.resolve();
      }
      // A replayed key ends a pause that the replay reaches, and no later one.
      this.teclaReproducida = false;
      if (!this.oculta) api.esperando = true;
      if (this.alEsperar) setTimeout(() => this.alEsperar(this), 0);
      return new Promise((llegada) => {
        this.alLlegar = () => {
          if (!this.oculta) api.esperando = false;
          llegada();
        };
      });
    }

    // Output that does not go to the terminal is kept for whoever started the run, not shown.
    // The terminal's output is copied (the program reuses its buffer) into the pieces that wait
    // to be shown.
    escribir(fd, bytes) {
      if (this.alEscribir) this.alEscribir(fd, bytes);
      if (fd === 1 && this.enTerminal) this.seguirRenglon(bytes);
      if (!this.enTerminal) {
        this.salida[fd].push(bytes.slice());
        return;
      }
      if (!this.oculta) this.guardar(bytes, true);
    }

    // The last characters of the line the program's output is on (a prompt is some 45).
    seguirRenglon(bytes) {
      const salto = bytes.lastIndexOf(10);
      const cola = bytes.subarray(Math.max(salto + 1, bytes.length - RENGLON));
      this.renglon = (salto >= 0 ? "" : this.renglon) + String.fromCharCode.apply(null, cola);
      if (this.renglon.length > RENGLON) this.renglon = this.renglon.slice(-RENGLON);
    }

    // The echo (bytes) joins what the program wrote before it, and goes out with what it writes
    // next: when it waits, or at once if it does not run.
    mostrarEco(eco) {
      if (this.oculta) return;
      this.guardar(eco, false);
      if (!this.vaciado) this.vaciado = setTimeout(() => this.vaciar(), 0);
    }

    // Of what waits in listo, the terminal keeps only its last rows: unless everything is
    // recorded, a piece that holds more lines than that leaves out all that came before it (a
    // pasted block makes hundreds of thousands of lines), and so does the end of a line longer
    // than that (the prompts of 10^5 pasted values, with no line break between them). A line's
    // rows are counted while every character since its start is plain ASCII, one column each,
    // so that its end is cut where a row of the terminal begins. Each line starts a piece.
    guardar(bytes, copiar) {
      if (api.grabar) {
        this.listo.push(copiar ? bytes.slice() : bytes);
        return;
      }
      const desde = corte(bytes);
      if (desde) {
        soltar(this.listo);
        this.listo = [];
        this.inicio = 0;
        this.cortada = false;
        bytes = bytes.subarray(desde - 1); // from the line break: the cut shows
      }
      if (copiar) bytes = copia(bytes);
      const salto = bytes.lastIndexOf(10);
      const simple = ascii(salto >= 0 ? bytes.subarray(salto + 1) : bytes);
      if (this.cortada && (salto >= 0 || !simple)) this.recortar();
      if (salto >= 0) {
        this.listo.push(bytes.subarray(0, salto + 1));
        bytes = bytes.subarray(salto + 1);
        this.inicio = this.listo.length;
        this.enListo = 0;
        this.columnas = 0;
      }
      this.listo.push(bytes);
      this.enListo += bytes.length;
      this.columnas = this.columnas !== null && simple ? this.columnas + bytes.length : null;
      // The line's first pieces go while the rest holds more than the terminal keeps.
      const guardadas = (terminal.rows + ATRAS + 2) * terminal.cols;
      while (this.columnas !== null && this.enListo - this.listo[this.inicio].length >= guardadas) {
        this.enListo -= this.listo[this.inicio++].length;
        this.cortada = true;
      }
      if (this.cortada) {
        soltar(this.listo.splice(0, this.inicio));
        this.inicio = 0;
      }
      if (this.listo.length >= MUCHAS) this.compactar();
    }

    // Lets go of the whole lines in listo before those the terminal keeps: a replayed session
    // hands it two pieces a line (the prompt, the echo), and nothing is shown until the replay
    // ends.
    compactar() {
      let primera = this.inicio;
      for (let lineas = 0; primera > 0 && lineas <= terminal.rows + ATRAS; ) {
        const pieza = this.listo[--primera];
        for (let i = pieza.indexOf(10); i >= 0; i = pieza.indexOf(10, i + 1)) lineas++;
      }
      if (primera === 0) return;
      soltar(this.listo.splice(0, primera));
      this.inicio -= primera;
    }

    // The cut line's last rows, from the column where a row begins, after a line break.
    recortar() {
      const ancho = terminal.cols;
      const quedan = (terminal.rows + ATRAS) * ancho + (this.columnas % ancho);
      const linea = unir(this.listo);
      soltar(this.listo);
      this.listo = [Uint8Array.of(10), linea.subarray(linea.length - quedan)];
      this.inicio = 1;
      this.enListo = quedan;
      this.cortada = false;
    }

    vaciar() {
      const inicio = performance.now();
      const algo = this.listo.length > 0;
      this.mostrarListo();
      if (algo) api.tiempos.vaciado = performance.now() - inicio;
    }

    mostrarListo() {
      clearTimeout(this.vaciado);
      this.vaciado = null;
      if (this.listo.length === 0 || !this.viva) return;
      if (this.cortada) this.recortar();
      // Only the pieces that hold the lines the terminal keeps are joined.
      let primera = api.grabar ? 0 : this.listo.length;
      for (let lineas = 0; primera > 0 && lineas <= terminal.rows + ATRAS; ) {
        const pieza = this.listo[--primera];
        for (let i = pieza.indexOf(10); i >= 0; i = pieza.indexOf(10, i + 1)) lineas++;
      }
      mostrar(unir(this.listo.slice(primera)));
      soltar(this.listo);
      this.listo = [];
      this.inicio = this.enListo = 0;
    }

    // The pause: a key typed ahead serves, and whatever else was typed is dropped.
    esperarTecla() {
      this.vaciar();
      const porTeclear = this.porTeclear && this.porTeclear.siguiente < this.porTeclear.piezas.length;
      const adelantada = this.hayEntrada() || porTeclear || this.linea !== "" || this.teclaReproducida;
      this.cola = [];
      this.porTeclear = null;
      this.primera = 0;
      this.linea = "";
      this.teclaReproducida = false;
      if (adelantada || this.oculta) {
        this.anotarTecla();
        return Promise.resolve();
      }
      api.esperando = true;
      api.esperas++;
      return new Promise((pulsada) => {
        this.alPulsar = () => {
          api.esperando = false;
          pulsada();
        };
      });
    }

    // What the terminal pane sends: keys, or a pasted block. A run of printable characters is
    // taken whole, so that a pasted block costs a few operations a line, not a few a character.
    teclear(datos) {
      const inicio = performance.now();
      api.tiempos.tecleado = inicio;
      try {
        this.tomar(datos);
      } finally {
        api.tiempos.teclado = performance.now() - inicio;
      }
    }

    // Takes keys or a block, and tells what is handed over (alEntregar).
    tomar(datos) {
      if (this.alPulsar) {
        const pulsada = this.alPulsar;
        this.alPulsar = null;
        this.anotarTecla();
        pulsada();
        return;
      }
      if (!EDICION.test(datos)) {
        this.tomarTexto(datos);
        return;
      }
      let eco = "";
      let entregada = false; // whether a piece was handed over
      for (const trozo of datos.match(TROZOS) || []) {
        if (trozo === "\r" || trozo === "\n") {
          this.anotar(this.linea + "\n");
          this.entregar(this.linea + "\n");
          eco += "\n";
          entregada = true;
        } else if (trozo === "\x7f" || trozo === "\b") {
          if (this.linea) {
            this.linea = this.linea.replace(/[\s\S]$/u, "");
            eco += ATRAS_MARGEN + BORRAR;
          }
        } else if (trozo === "\x15") {
          if (this.linea) eco += ATRAS_MARGEN + BORRAR.repeat([...this.linea].length);
          this.linea = "";
        } else if (trozo === "\x04") {
          // An empty line: the end of input. Otherwise the line as it is, with no line break.
          this.anotar(this.linea + "\x04");
          if (this.linea) this.entregar(this.linea);
          else this.cola.push(null);
          entregada = true;
        } else if (trozo === "\t" || !CONTROL.test(trozo)) {
          this.linea += trozo;
          eco += trozo;
        }
        // Other control keys, and the sequences of arrows and function keys, edit nothing here.
      }
      if (eco) this.mostrarEco(codificar(eco));
      // What is left of the line was echoed with the pieces, before the program's answer to
      // them. An erase of what was echoed so comes after that answer, out of its place: a
      // replay does not show that.
      if (entregada) this.adelantada = this.linea;
      else if (!this.linea.startsWith(this.adelantada)) this.adelantada = "";
      this.avisarLlegada();
    }

    // Text and line breaks alone, as a paste mostly is: the lines go at once, not key by key.
    // Worked on as bytes: a string's replace takes ten times as long on a large paste.
    tomarTexto(datos) {
      const ultimo = Math.max(datos.lastIndexOf("\r"), datos.lastIndexOf("\n"));
      if (ultimo < 0) {
        this.linea += datos;
        if (datos) this.mostrarEco(codificar(datos));
        return;
      }
      const hechas = ultimo + 1 === datos.length ? datos : datos.slice(0, ultimo + 1);
      this.anotar(this.linea + (hechas.includes("\r") ? hechas.replace(/\r/g, "\n") : hechas));
      // The unfinished line's echo comes before the program's answer to the lines handed over.
      this.adelantada = datos.slice(ultimo + 1);
      const lineas = codificar(hechas);
      for (let i = lineas.indexOf(13); i >= 0; i = lineas.indexOf(13, i + 1)) lineas[i] = 10;
      this.cola.push(this.linea ? unir([codificar(this.linea), lineas]) : lineas);
      this.linea = datos.slice(ultimo + 1);
      this.mostrarEco(lineas); // neither it nor the queue's copy is changed from now on
      if (this.linea) this.mostrarEco(codificar(this.linea));
      this.avisarLlegada();
    }

    avisarLlegada() {
      if (this.hayEntrada() && this.alLlegar) {
        const llegada = this.alLlegar;
        this.alLlegar = null;
        llegada();
      }
    }

    // A piece of another run's input, as its alEntregar tells it: a line with its "\n", a line
    // ended by Ctrl-D with "\x04" (alone: the end of input), or the pause's key (""), which a
    // hidden run does not wait for.
    recibir(pieza) {
      if (pieza === "") return;
      if (!pieza.endsWith("\x04")) this.cola.push(codificar(pieza));
      else this.cola.push(pieza.length > 1 ? codificar(pieza.slice(0, -1)) : null);
      this.avisarLlegada();
    }

    // Tells a piece handed over, and how many of its first characters were echoed ahead.
    anotar(texto) {
      const adelanto = this.adelantada && texto.startsWith(this.adelantada) ? this.adelantada.length : 0;
      this.adelantada = "";
      if (this.alEntregar) this.alEntregar(texto, adelanto);
    }

    anotarTecla() {
      this.renglones[this.leidas++] = null;
      if (this.alPulsarPausa) this.alPulsarPausa();
    }

    entregar(texto) {
      this.cola.push(codificar(texto));
      this.linea = "";
    }

    abandonar() {
      this.viva = false;
      this.alLlegar = this.alPulsar = null;
    }
  }

  // The keys and pastes of the terminal pane go to the run that actual() gives, while it lives.
  function conectar(actual) {
    terminal.onData((datos) => {
      const ejecucion = actual();
      if (ejecucion && ejecucion.viva) ejecucion.teclear(datos);
    });
    // A paste is taken before xterm.js sees it: xterm.js would make every line break a CR with a
    // regular expression, and the string that makes takes several times as long to encode. A
    // line break of the clipboard's (LF, CR LF or CR) is one line break.
    $("terminal").addEventListener(
      "paste",
      (evento) => {
        const texto = evento.clipboardData && evento.clipboardData.getData("text/plain");
        const ejecucion = actual();
        if (!texto || !ejecucion || !ejecucion.viva) return;
        evento.preventDefault();
        evento.stopPropagation();
        ejecucion.teclear(texto.includes("\r") ? texto.replace(/\r\n?/g, "\n") : texto);
      },
      true
    );
  }

  api.transcripcion = () => latin1(api.bytes);
  // A promise kept once the terminal has taken in everything written to it so far.
  api.alDia = () => new Promise((hecho) => terminal.write("", hecho));
  // The terminal's rows, scrollback and screen, each up to its last character written, and its
  // width.
  api.filas = async () => {
    await api.alDia();
    const buffer = terminal.buffer.active;
    const filas = [];
    for (let i = 0; i < buffer.length; i++) filas.push(buffer.getLine(i).translateToString(true));
    return { filas, columnas: terminal.cols };
  };
  // The terminal's text, a line of the screen or of its scrollback each.
  api.pantalla = async () => {
    await api.alDia();
    const buffer = terminal.buffer.active;
    const lineas = [];
    for (let i = 0; i < buffer.length; i++) {
      const linea = buffer.getLine(i);
      const texto = linea.translateToString(true);
      if (linea.isWrapped && lineas.length) lineas[lineas.length - 1] += texto;
      else lineas.push(texto);
    }
    return lineas.join("\n").replace(/\n+$/, "");
  };

  return { api, terminal, Ejecucion, conectar, latin1 };
})();
