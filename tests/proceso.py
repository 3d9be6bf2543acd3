"""Runs the program as a real process in conditions that a recorded session cannot set up.

Usage: proceso.py CASE PROGRAM
       proceso.py cadena_profunda --crlf DEPTH COMMAND...   (a Windows build, through wine)
       proceso.py pila_testigo DEPTH COMMAND...
       proceso.py instalacion BUILD_DIR
"""
import os
import pty
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

from sesion import sin_pausa

MENU = (b"*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n"
        b"3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\nDigite su opcion: ")
VALOR = b"Digite el valor a incluir (0 = Terminar): "
CIERRE = b"\nPrograma terminado... \n"
DESPEDIDA = b"Elimnando nodos del \xe1rbol...\n"
PAUSA = b"Presione una tecla para continuar . . ."
SALIDA_PERDIDA = b"arboles: no se pudo escribir en la salida estandar\n"
# A terminal's character set follows the locale; these tests fix it.
EN_C = dict(os.environ, LC_ALL="C")
EN_UTF8 = dict(os.environ, LC_ALL="C.UTF-8")


def comprobar(condicion, mensaje):
    if not condicion:
        sys.exit("FAILED: " + mensaje)


def ejecutar(orden, entrada, segundos=100, **opciones):
    return subprocess.run(orden, input=entrada, capture_output=True, timeout=segundos, **opciones)


def disco_lleno(programa):
    with open("/dev/full", "wb") as lleno:
        hecho = subprocess.run([programa], input=b"1 5 0 2 5", stdout=lleno,
                               stderr=subprocess.PIPE, timeout=20)
    comprobar(hecho.returncode == 1, f"exit status {hecho.returncode}")
    comprobar(hecho.stderr == SALIDA_PERDIDA, f"stderr {hecho.stderr!r}")


def tuberia_cerrada(programa):
    # Endless input into a program whose reader is gone: it must stop, not loop or die silently.
    lectura, escritura = os.pipe()
    os.close(lectura)
    with subprocess.Popen(["yes", "1 2 0 2"], stdout=subprocess.PIPE) as sinfin:
        hecho = subprocess.run([programa], stdin=sinfin.stdout, stdout=escritura,
                               stderr=subprocess.PIPE, timeout=20)
        sinfin.kill()
    os.close(escritura)
    comprobar(hecho.returncode == 1, f"exit status {hecho.returncode}")
    comprobar(hecho.stderr == SALIDA_PERDIDA, f"stderr {hecho.stderr!r}")


def entrada_cerrada(programa):
    # No standard input at all reads as its end: the run closes as after option 5.
    hecho = subprocess.run([programa], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           preexec_fn=lambda: os.close(0), timeout=20)
    comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}")
    comprobar(hecho.stdout == MENU + CIERRE + DESPEDIDA, f"stdout {hecho.stdout!r}")
    comprobar(hecho.stderr == b"", f"stderr {hecho.stderr!r}")


def pila_pequena():
    resource.setrlimit(resource.RLIMIT_STACK, (256 * 1024, 256 * 1024))


def cadena_profunda(programa, *resto):
    # 30,000 values in order make a chain as deep as the input: any recursion by depth would
    # overflow a 256 KiB stack long before the end. A Windows build sets its stack when it is
    # linked; it comes with the depth to use and the command that runs it.
    orden, preparar, fin, n = [programa], pila_pequena, b"\n", 30000
    if programa == "--crlf":
        orden, preparar, fin, n = list(resto[1:]), None, b"\r\n", int(resto[0])
    for valores in (list(range(1, n + 1)), list(range(n, 0, -1))):
        texto = " ".join(map(str, valores)).encode()
        hecho = ejecutar(orden, b"1\n" + texto + b"\n0\n2\n3\n4\n5\n", 800, preexec_fn=preparar)
        comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}: {hecho.stderr!r}")

        def lineas(orden):
            return b"".join(b"Info: %d\n" % v for v in orden)

        pre = valores
        pos = valores[::-1]
        esperado = (MENU + VALOR + b"Se incluyo un nuevo nodo en el arbol vacio.%d\n" % valores[0]
                    + VALOR * n + MENU + b"\nRECORRIDO EN PREORDEN\n" + lineas(pre) + MENU
                    + b"\nRECORRIDO EN POSORDEN\n" + lineas(pos) + MENU
                    + b"\nRECORRIDO EN ENORDEN\n" + lineas(sorted(valores)) + MENU + CIERRE
                    + DESPEDIDA).replace(b"\n", fin)
        salida = sin_pausa(hecho.stdout) if fin == b"\r\n" else hecho.stdout
        comprobar(salida == esperado, "listing of the chain differs")


def pila_testigo(profundidad, *orden):
    # The recursive release of the same chain must run out of the same stack.
    hecho = subprocess.run(list(orden) + [profundidad], capture_output=True, timeout=800)
    comprobar(hecho.returncode != 0 and b"sobrevivio" not in hecho.stdout,
              f"a recursion {profundidad} deep fitted in the stack: {hecho!r}")


def memoria_agotada(programa):
    # Random values, so that insertion is fast, until a 64 MiB address space runs out.
    if os.environ.get("ARBOLES_SIN_LIMITE_DE_MEMORIA"):
        print("skipped: the build reserves address space of its own")
        sys.exit(77)
    limite = 64 * 1024 * 1024

    def poco_espacio():
        resource.setrlimit(resource.RLIMIT_AS, (limite, limite))

    azar = random.Random(1)
    valores = " ".join(str(azar.randint(1, 2**31 - 1)) for _ in range(3_000_000))
    hecho = ejecutar([programa], b"1\n" + valores.encode() + b"\n0\n4\n5\n",
                     preexec_fn=poco_espacio)
    comprobar(hecho.returncode == 1, f"exit status {hecho.returncode}")
    comprobar(hecho.stderr == b"arboles: memoria agotada\n", f"stderr {hecho.stderr!r}")
    comprobar(hecho.stdout.endswith(VALOR + DESPEDIDA), "output does not end at the failed value")


def leer_hasta(proceso, esperado, visto=b""):
    """Reads the process's standard output until what it has shown ends with esperado."""
    while not visto.endswith(esperado):
        listos = select.select([proceso.stdout], [], [], 10)[0]
        comprobar(listos, f"waited for {esperado!r}; got {visto[-200:]!r}")
        trozo = os.read(proceso.stdout.fileno(), 65536)
        comprobar(trozo, f"output ended before {esperado!r}")
        visto += trozo
    return visto


def dialogo_por_tuberias(programa):
    # A program that answers each prompt must see it before it answers, though output to a pipe
    # is buffered.
    with subprocess.Popen([programa], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as proceso:
        visto = b""
        for esperado, respuesta in ((MENU, b"1\n"), (VALOR, b"7\n"), (b"vacio.7\n" + VALOR, b"0\n"),
                                    (VALOR + MENU, b"4\n"), (b"Info: 7\n" + MENU, b"5\n")):
            visto = leer_hasta(proceso, esperado, visto)
            proceso.stdin.write(respuesta)
            proceso.stdin.flush()
        proceso.stdin.close()
        resto = proceso.stdout.read()
        comprobar(resto == CIERRE + DESPEDIDA, f"end of run {resto!r}")
        comprobar(proceso.wait(10) == 0, "exit status")


def terminal_y_tuberia_igual(programa):
    # Line by line on a terminal, buffered into a pipe: the same bytes either way.
    caso = os.path.join(os.path.dirname(__file__), "sesiones", "varios_numeros_por_linea")
    with open(caso + ".entrada", "rb") as f:
        entrada = f.read()
    with open(caso + ".salida", "rb") as f:
        esperado = f.read()
    maestro, esclavo = pty.openpty()
    modo = termios.tcgetattr(esclavo)
    modo[1] &= ~termios.OPOST  # no CR added to line ends: the bytes as written
    termios.tcsetattr(esclavo, termios.TCSANOW, modo)
    proceso = subprocess.Popen([programa], stdin=subprocess.PIPE, stdout=esclavo, env=EN_C)
    os.close(esclavo)
    proceso.stdin.write(entrada)
    proceso.stdin.close()
    visto = b""
    while True:
        try:
            trozo = os.read(maestro, 65536)
        except OSError:  # the terminal is gone with the program
            break
        if not trozo:
            break
        visto += trozo
    comprobar(proceso.wait(10) == 0, "exit status")
    comprobar(visto == esperado, f"terminal got {visto!r}")


class Terminal:
    """The program on a pseudo-terminal of its own, as its controlling terminal."""

    def __init__(self, programa, *argumentos, entorno=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(programa, [programa, *argumentos], entorno or EN_C)
        self.visto = b""

    def esperar(self, texto, segundos=10):
        texto = texto.replace(b"\n", b"\r\n")  # the terminal's own line ends
        limite = time.monotonic() + segundos
        while texto not in self.visto:
            resto = limite - time.monotonic()
            comprobar(resto > 0, f"waited for {texto!r}; the terminal shows {self.visto[-300:]!r}")
            if select.select([self.fd], [], [], resto)[0]:
                try:
                    self.visto += os.read(self.fd, 4096)
                except OSError:
                    comprobar(False, f"terminal closed before {texto!r}: {self.visto[-300:]!r}")

    def recoger(self, segundos):
        """Takes in whatever the program writes within the given time."""
        limite = time.monotonic() + segundos
        while (resto := limite - time.monotonic()) > 0:
            if select.select([self.fd], [], [], resto)[0]:
                try:
                    self.visto += os.read(self.fd, 4096)
                except OSError:
                    return

    def escribir(self, texto):
        os.write(self.fd, texto)

    def modo(self):
        return termios.tcgetattr(self.fd)[3]

    def terminar(self):
        _, estado = os.waitpid(self.pid, 0)
        return estado


def hasta_la_pausa(programa):
    terminal = Terminal(programa)
    terminal.esperar(MENU)
    terminal.escribir(b"1\n")
    terminal.esperar(VALOR)
    terminal.escribir(b"7 0\n")
    terminal.esperar(b"arbol vacio.7\n" + VALOR + MENU)
    terminal.escribir(b"4\n")
    terminal.esperar(b"Info: 7\n" + MENU)
    comprobar(terminal.modo() & termios.ICANON, "line mode is off before the pause")
    terminal.escribir(b"5\n")
    terminal.esperar(CIERRE + PAUSA)
    # The wait is for one key, with no echo and no Enter, from the moment the prompt shows.
    modo = terminal.modo()
    comprobar(not modo & (termios.ICANON | termios.ECHO), "terminal not in one-key mode")
    terminal.recoger(0.3)
    comprobar(DESPEDIDA[:8] not in terminal.visto, "teardown came before a key was pressed")
    return terminal


def pausa_en_terminal(programa):
    terminal = hasta_la_pausa(programa)
    terminal.escribir(b"x")
    terminal.esperar(PAUSA + b"\n" + DESPEDIDA)
    comprobar(b"x" not in terminal.visto.split(PAUSA)[1], "the key was echoed")
    modo = terminal.modo()
    estado = terminal.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"exit status {estado}")
    comprobar(modo & termios.ICANON and modo & termios.ECHO, "terminal mode not restored")


def pausa_interrumpida(programa):
    # Ctrl-C at the terminal, or a signal from elsewhere: the program ends by that signal, and
    # the terminal is back in line mode.
    for senal, enviar in ((signal.SIGINT, lambda t: t.escribir(b"\x03")),
                          (signal.SIGTERM, lambda t: os.kill(t.pid, signal.SIGTERM)),
                          (signal.SIGHUP, lambda t: os.kill(t.pid, signal.SIGHUP))):
        terminal = hasta_la_pausa(programa)
        enviar(terminal)
        estado = terminal.terminar()
        comprobar(os.WIFSIGNALED(estado) and os.WTERMSIG(estado) == senal,
                  f"not ended by {senal.name}: {estado}")
        modo = terminal.modo()
        comprobar(modo & termios.ICANON and modo & termios.ECHO,
                  f"terminal mode not restored after {senal.name}")


PRUEBE = b"Pruebe 'arboles --help' para mas informacion.\n"


def opciones(programa):
    # Help and version answer on standard output and end the run; a usage error says what is
    # wrong on standard error, writes nothing else and ends with status 2.
    for argumentos in (["--help"], ["-h"], ["-d", "--help", "--dot=x.dot"]):
        hecho = ejecutar([programa, *argumentos], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{argumentos}: {hecho!r}")
        comprobar(hecho.stdout.startswith(b"Uso: arboles [OPCION]...\n"), f"{argumentos}: usage")
        comprobar(all(b < 0x80 for b in hecho.stdout), "the usage text is plain ASCII")
        for opcion in (b"--dibujar", b"--dot=FICHERO", b"--help", b"--version"):
            comprobar(opcion in hecho.stdout, f"the usage text names {opcion!r}")
    for argumentos in (["--version"], ["-V"], ["-dV"]):
        hecho = ejecutar([programa, *argumentos], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{argumentos}: {hecho!r}")
        comprobar(re.fullmatch(rb"arboles \d+\.\d+\.\d+\n", hecho.stdout), f"{hecho.stdout!r}")
    for argumentos, mensaje in (
            (["--nada"], b"opcion no valida: '--nada'"),
            (["-x"], b"opcion desconocida: '-x'"),
            (["-dx"], b"opcion desconocida: '-x'"),
            (["--help=3"], b"opcion no valida: '--help=3'"),
            (["--d"], b"opcion no valida: '--d'"),  # ambiguous: --dibujar or --dot
            (["--dot"], b"la opcion '--dot' necesita un valor"),
            (["fichero"], b"argumento no esperado: 'fichero'"),
            (["-d", "--", "-d"], b"argumento no esperado: '-d'"),
            (["--\x1b[2J"], b"opcion no valida: '--\\x1b[2J'")):
        hecho = ejecutar([programa, *argumentos], b"5\n")
        esperado = b"arboles: " + mensaje + b"\n" + PRUEBE
        comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                  f"{argumentos}: {hecho!r}")
    # Long options may be shortened while unambiguous, and take their value either way; "--"
    # alone ends the options.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        for argumentos in (["--dib", "--dot", grafo], [f"--dot={grafo}", "-d", "--"]):
            hecho = ejecutar([programa, *argumentos], b"1 7 0 5\n")
            comprobar(hecho.returncode == 0, f"{argumentos}: {hecho!r}")
            comprobar(b"\nFORMA DEL ARBOL\n7\n1 nodo, altura 1\n" in hecho.stdout, "drawing")
            with open(grafo, "rb") as f:
                comprobar(b'[label="7"]' in f.read(), "graph")
        hecho = ejecutar([programa, "--"], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stdout == MENU + CIERRE + DESPEDIDA, "--")


def grafo_sin_carpeta(programa):
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "no", "a.dot")
        hecho = ejecutar([programa, "--dot=" + grafo], b"1 5 0 5\n")
        esperado = (b"arboles: no se pudo escribir '%s': no existe el fichero o el directorio\n"
                    % grafo.encode())
        comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                  f"{hecho!r}")


def grafo_perdido(programa):
    # The graph's folder goes away while the program runs: each rewrite says so, the session
    # goes on, and the run ends with status 1.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "dentro", "a.dot")
        os.mkdir(os.path.dirname(grafo))
        with subprocess.Popen([programa, "--dot", grafo], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as proceso:
            leer_hasta(proceso, MENU)
            with open(grafo, "rb") as f:
                comprobar(f.read() == b"digraph arbol {\n}\n", "the empty tree's graph")
            shutil.rmtree(os.path.dirname(grafo))
            salida, errores = proceso.communicate(b"1 5 3 0 1 8 0 4 5\n", timeout=20)
        aviso = (b"arboles: no se pudo escribir '%s': no existe el fichero o el directorio\n"
                 % grafo.encode())
        comprobar(errores == aviso * 2, f"stderr {errores!r}")
        comprobar(b"\nRECORRIDO EN ENORDEN\nInfo: 3\nInfo: 5\nInfo: 8\n" in salida,
                  "the session went on")
        comprobar(proceso.returncode == 1, f"exit status {proceso.returncode}")

    # A full disk: the old graph stays whole and no temporary file is left behind.
    with tempfile.TemporaryDirectory() as carpeta:
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", carpeta],
                          capture_output=True).returncode != 0:
            print("skipped: cannot mount a small file system here")
            sys.exit(77)
        try:
            grafo = os.path.join(carpeta, "a.dot")
            muchos = " ".join(str(v) for v in range(1, 2001)).encode()
            hecho = ejecutar([programa, "--dot", grafo], b"1 5 0\n1 " + muchos + b" 0\n5\n")
            aviso = (b"arboles: no se pudo escribir '%s': no queda espacio en el dispositivo\n"
                     % grafo.encode())
            comprobar((hecho.returncode, hecho.stderr) == (1, aviso), f"{hecho.returncode} "
                      f"{hecho.stderr!r}")
            comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")
            with open(grafo, "rb") as f:
                comprobar(f.read().count(b"[label=") == 1, "the last whole graph stays")
        finally:
            subprocess.run(["umount", carpeta], check=True)


def grafo_con_graphviz(programa):
    # Graphviz itself reads every graph, and places each left child left of its parent and each
    # right child right of it.
    if shutil.which("dot") is None:
        print("skipped: Graphviz's dot is not installed")
        sys.exit(77)
    arboles = {
        "vacio": [],
        "uno": [7],
        "equilibrado": [50, 30, 70, 20, 40, 60, 80],
        "hijo_izquierdo_solo": [5, 3],
        "hijo_derecho_solo": [5, 8],
        "iguales": [5, 5, 5, 5],
        "repetido_bajo_un_menor": [5, 3, 5],
        "extremos": [-2147483648, 2147483647, -5, 2147483647],
        "zigzag": [1, 100, 2, 99, 3, 98, 4],
        "cadena": list(range(1, 41)),
        "al_azar": random.Random(5).choices(range(-50, 50), k=60),
    }
    with tempfile.TemporaryDirectory() as carpeta:
        for nombre, valores in arboles.items():
            grafo = os.path.join(carpeta, nombre + ".dot")
            entrada = b"1 " + " ".join(map(str, valores)).encode() + b" 0\n5\n"
            hecho = ejecutar([programa, "--dot=" + grafo], entrada if valores else b"5\n")
            comprobar(hecho.returncode == 0, f"{nombre}: {hecho!r}")
            plano = subprocess.run(["dot", "-Tplain", grafo], capture_output=True)
            comprobar(plano.returncode == 0 and plano.stderr == b"",
                      f"{nombre}: dot refused the graph: {plano.stderr!r}")
            x, valor, aristas = {}, {}, []
            for linea in plano.stdout.decode().splitlines():
                campos = linea.split()
                if campos[0] == "node" and campos[1].startswith("n"):
                    x[campos[1]], valor[campos[1]] = float(campos[2]), int(campos[6])
                elif campos[0] == "edge" and campos[1].startswith("n") and campos[2].startswith("n"):
                    aristas.append((campos[1], campos[2]))
            comprobar(sorted(valor.values()) == sorted(valores), f"{nombre}: one node per value")
            comprobar(len(aristas) == max(len(valores) - 1, 0), f"{nombre}: n - 1 edges")
            for padre, hijo in aristas:
                # Under the insertion rule a child not greater than its parent is its left child.
                izquierdo = valor[hijo] <= valor[padre]
                comprobar(x[hijo] < x[padre] if izquierdo else x[hijo] > x[padre],
                          f"{nombre}: {valor[hijo]} drawn on the wrong side of {valor[padre]}")


def terminal_utf8(programa):
    # Under a UTF-8 locale the teardown's letter reaches the terminal as UTF-8; and a message
    # on standard error never runs on behind a prompt.
    terminal = Terminal(programa, entorno=EN_UTF8)
    terminal.esperar(MENU)
    terminal.escribir(b"1 abc\n")  # the value prompt is showing when 'abc' is rejected
    terminal.esperar(VALOR + b"\narboles: valor rechazado, no es un numero entero: 'abc'\n" + VALOR)
    terminal.escribir(b"xyz\n")  # typed at the prompt: its echo already ended the line
    terminal.esperar(b"xyz\narboles: valor rechazado, no es un numero entero: 'xyz'\n" + VALOR)
    terminal.escribir(b"0\n5\n")
    terminal.esperar(CIERRE + PAUSA)
    terminal.escribir(b"x")
    terminal.esperar(PAUSA + b"\n" + "Elimnando nodos del árbol...\n".encode())
    estado = terminal.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"exit status {estado}")


def instalacion(construccion):
    # cmake --install puts the program and its manual page under the prefix, and the installed
    # program runs.
    with tempfile.TemporaryDirectory() as prefijo:
        subprocess.run(["cmake", "--install", construccion, "--prefix", prefijo], check=True,
                       stdout=subprocess.DEVNULL)
        hecho = ejecutar([os.path.join(prefijo, "bin", "arboles"), "--version"], b"")
        comprobar(hecho.returncode == 0 and hecho.stdout.startswith(b"arboles "), f"{hecho!r}")
        comprobar(os.path.isfile(os.path.join(prefijo, "share", "man", "man1", "arboles.1")),
                  "manual page installed")


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
