"""Runs the program as a real process in conditions that a recorded session cannot set up.

Usage: proceso.py CASE PROGRAM
       proceso.py cadena_profunda --crlf DEPTH [ascendente|descendente] COMMAND...
                  (a Windows build, through wine)
       proceso.py pila_testigo DEPTH COMMAND...
       proceso.py nodo_perdido COMMAND... (a leak checker's command over tests/nodo_perdido)
       proceso.py instalacion BUILD_DIR
"""
import csv
import fcntl
import io
import os
import pty
import random
import re
import resource
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import termios
from xml.etree import ElementTree
import threading
import time

from sesion import sin_pausa

MENU = (b"*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n"
        b"3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\nDigite su opcion: ")
VALOR = b"Digite el valor a incluir (0 = Terminar): "
MENU_AMPLIADO = MENU.replace(b"5.  Terminar\n", b"5.  Terminar\n6.  Buscar un valor\n"
                             b"7.  Eliminar un valor\n8.  Recorrer por niveles\n"
                             b"9.  Datos del arbol\n")
BUSCAR = b"Digite el valor a buscar (0 = Terminar): "
ELIMINAR = b"Digite el valor a eliminar (0 = Terminar): "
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
    # overflow a 256 KiB stack long before the end. On Linux the extended menu's operations
    # follow, on a deeper chain. A Windows build sets its stack when it is
    # linked; it comes with the depth to use, then optionally one direction (each run there is
    # costly enough to be a test of its own), and the command that runs it.
    orden, preparar, fin, n = [programa], pila_pequena, b"\n", 30000
    sentidos = ("ascendente", "descendente")
    if programa == "--crlf":
        orden, preparar, fin, n = list(resto[1:]), None, b"\r\n", int(resto[0])
        if orden[0] in sentidos:
            sentidos = (orden.pop(0),)
    cadenas = {"ascendente": list(range(1, n + 1)), "descendente": list(range(n, 0, -1))}
    for valores in (cadenas[sentido] for sentido in sentidos):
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
    if preparar is not None:
        cadena_ampliada(programa)


def cadena_ampliada(programa):
    # With -a, a chain 2*10^5 deep is searched at its bottom, cut in the middle (a node with one
    # child), listed by levels and summed up, under the same small stack.
    n = 200_000
    for valores in (list(range(1, n + 1)), list(range(n, 0, -1))):
        sube = valores[1] > valores[0]
        lado = b"derecha" if sube else b"izquierda"
        fondo, medio, bajo_medio = valores[-1], valores[n // 2], valores[n // 2 + 1]
        entrada = (b"1\n" + " ".join(map(str, valores)).encode()
                   + b"\n0\n6 %d 0\n7 %d 0\n8\n9\n5\n" % (fondo, medio))
        hecho = ejecutar([programa, "-a"], entrada, 800, preexec_fn=pila_pequena)
        comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}: {hecho.stderr!r}")
        vecino = b"anterior: %d" % (fondo - 1) if sube else b"siguiente: %d" % (fondo + 1)
        busqueda = (b"\n  %d: %d %s, %d %s, ... %d mas ..., %d %s -> encontrado en el nivel %d; %s\n"
                    % (fondo, valores[0], lado, valores[1], lado, n - 4, valores[-2], lado, n,
                       vecino))
        eliminacion = (b"\n  %d: eliminado del nivel %d, tenia un hijo: el %s, %d, ocupa su lugar\n"
                       % (medio, n // 2 + 1, b"derecho" if sube else b"izquierdo", bajo_medio))
        niveles = b"".join(b"Info: %d\n" % v for v in valores if v != medio)
        esperado = (MENU_AMPLIADO + VALOR
                    + b"Se incluyo un nuevo nodo en el arbol vacio.%d\n" % valores[0] + VALOR * n
                    + MENU_AMPLIADO + BUSCAR + busqueda + BUSCAR
                    + MENU_AMPLIADO + ELIMINAR + eliminacion + ELIMINAR
                    + MENU_AMPLIADO + b"\nRECORRIDO POR NIVELES\n" + niveles
                    + MENU_AMPLIADO + b"\n%d nodos, altura %d (minima posible: 18), minimo 1, "
                    b"maximo %d\n" % (n - 1, n - 1, n)
                    + MENU_AMPLIADO + CIERRE + DESPEDIDA)
        if hecho.stdout != esperado:
            i = next((i for i, (a, b) in enumerate(zip(hecho.stdout, esperado)) if a != b),
                     min(len(hecho.stdout), len(esperado)))
            comprobar(False, f"the extended session on the chain differs at byte {i}: "
                      f"{hecho.stdout[i - 100:i + 100]!r} instead of {esperado[i - 100:i + 100]!r}")


def pila_testigo(profundidad, *orden):
    # The recursive release of the same chain must run out of the same stack.
    hecho = subprocess.run(list(orden) + [profundidad], capture_output=True, timeout=800)
    comprobar(hecho.returncode != 0 and b"sobrevivio" not in hecho.stdout,
              f"a recursion {profundidad} deep fitted in the stack: {hecho!r}")


def memoria_agotada(programa):
    # Random values, so that insertion is fast, until a 64 MiB address space runs out.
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


def nodo_perdido(*orden):
    # A node never given back to the store is still a leak that the checker reports.
    hecho = subprocess.run(list(orden), capture_output=True, timeout=300)
    informe = hecho.stderr.decode(errors="replace")
    comprobar(hecho.returncode != 0 and ("definitely lost" in informe
                                         or "detected memory leaks" in informe),
              f"the node left unreleased went unreported: status {hecho.returncode}, {informe!r}")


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
    """The program on a pseudo-terminal of its own, as its controlling terminal. The test keeps
    the terminal's other side open too, to see what the program leaves unread there. With
    salida, standard output goes to that file. With como_shell, a stand-in for a shell runs the
    program in a foreground process group of its own, as job control does, so that Ctrl-Z can
    stop it."""

    def __init__(self, programa, *argumentos, entorno=None, salida=None, como_shell=False):
        self.fd, self.esclavo = os.openpty()
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(self.fd)
                os.setsid()
                fcntl.ioctl(self.esclavo, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.esclavo, fd)
                if salida is not None:
                    os.dup2(os.open(salida, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), 1)
                os.closerange(3, 256)
                orden = [programa, *argumentos]
                if como_shell:
                    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                    hijo = os.fork()
                    if hijo == 0:
                        os.setpgid(0, 0)
                        os.tcsetpgrp(0, os.getpid())
                        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                        os.execve(programa, orden, entorno or EN_C)
                    while True:
                        _, estado = os.waitpid(hijo, os.WUNTRACED)
                        if not os.WIFSTOPPED(estado):
                            os._exit(os.waitstatus_to_exitcode(estado) & 0xFF)
                os.execve(programa, orden, entorno or EN_C)
            finally:
                os._exit(127)
        self.visto = b""

    def programa(self):
        """The program's own process id."""
        with open(f"/proc/{self.pid}/task/{self.pid}/children") as f:
            hijos = f.read().split()
        return int(hijos[0]) if hijos else self.pid

    def sin_leer(self):
        """What was typed and is left for the next reader of the terminal."""
        modo = termios.tcgetattr(self.esclavo)
        modo[3] &= ~termios.ICANON  # a partial line counts too
        modo[6][termios.VMIN], modo[6][termios.VTIME] = 0, 0
        termios.tcsetattr(self.esclavo, termios.TCSANOW, modo)
        return os.read(self.esclavo, 4096)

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
        while texto:  # a terminal may take a long text in parts
            texto = texto[os.write(self.fd, texto):]

    def modo(self):
        return termios.tcgetattr(self.fd)[3]

    def terminar(self):
        _, estado = os.waitpid(self.pid, 0)
        return estado


def hasta_la_pausa(programa, **opciones):
    terminal = Terminal(programa, **opciones)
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


def pausa_una_tecla(programa):
    # An arrow key, a function key, or a key with more typed behind it: the pause takes the one
    # key whole and leaves nothing for the next reader of the terminal (the shell).
    for teclas, al_menu in ((b"\x1b[C", b""), (b"\x1b[15~", b""), (b"l", b"ls" + b" -l" * 400 + b"\n")):
        terminal = Terminal(programa)
        terminal.esperar(MENU)
        if al_menu:
            # "5", Enter, "ls", Enter typed quickly: the pause gets the "l".
            terminal.escribir(b"5\n" + al_menu)
        else:
            terminal.escribir(b"5\n")
            terminal.esperar(CIERRE + PAUSA)
            terminal.escribir(teclas)
        terminal.esperar(PAUSA + b"\n" + DESPEDIDA)
        estado = terminal.terminar()
        comprobar(os.waitstatus_to_exitcode(estado) == 0, f"exit status {estado}")
        resto = terminal.sin_leer()
        comprobar(resto == b"", f"{teclas!r}: left for the shell: {resto!r}")


def pausa_detenida(programa):
    # Ctrl-Z at the pause: while stopped the terminal is as it was; after fg, one-key mode and
    # the prompt are back, and one key ends the pause.
    terminal = hasta_la_pausa(programa, como_shell=True)
    pid = terminal.programa()
    os.kill(pid, signal.SIGTSTP)
    limite = time.monotonic() + 10
    while True:
        with open(f"/proc/{pid}/stat") as f:
            if f.read().rsplit(")", 1)[1].split()[0] == "T":
                break
        comprobar(time.monotonic() < limite, "the program did not stop")
        time.sleep(0.01)
    modo = terminal.modo()
    comprobar(modo & termios.ICANON and modo & termios.ECHO, "terminal not restored while stopped")
    os.kill(pid, signal.SIGCONT)
    terminal.esperar(PAUSA + PAUSA)
    modo = terminal.modo()
    comprobar(not modo & (termios.ICANON | termios.ECHO), "not in one-key mode after fg")
    terminal.escribir(b"x")
    terminal.esperar(PAUSA + b"\n" + DESPEDIDA)
    estado = terminal.terminar()
    comprobar(os.waitstatus_to_exitcode(estado) == 0, f"exit status {estado}")
    comprobar(terminal.sin_leer() == b"", "the key was left for the shell")


def pausa_con_salida_a_fichero(programa):
    # arboles > salida.txt at a terminal: the prompt shows on the terminal too, and the file gets
    # the usual bytes.
    with tempfile.TemporaryDirectory() as carpeta:
        salida = os.path.join(carpeta, "salida.txt")
        terminal = Terminal(programa, salida=salida)
        terminal.escribir(b"5\n")
        terminal.esperar(PAUSA)
        terminal.escribir(b"x")
        terminal.esperar(PAUSA + b"\n")
        estado = terminal.terminar()
        comprobar(os.waitstatus_to_exitcode(estado) == 0, f"exit status {estado}")
        with open(salida, "rb") as f:
            contenido = f.read()
        comprobar(contenido == MENU + CIERRE + PAUSA + b"\n" + DESPEDIDA, f"file {contenido!r}")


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


# The command line's mistakes: the arguments, the message in the "C" locale, and the message
# where the locale writes UTF-8 (None: the same), which is also what the Windows program says.
MENSAJES_DE_OPCIONES = (
    (["--nada"], b"opcion no valida: '--nada'", None),
    (["-x"], b"opcion desconocida: '-x'", None),
    (["-dx"], b"opcion desconocida: '-x'", None),
    (["-d-"], b"opcion desconocida '-' en '-d-'", None),
    (["-d\u00f1"], b"opcion desconocida: '-\\xc3\\xb1'", "opcion desconocida: '-\u00f1'"),
    (["-c-d"], b"opcion desconocida '-' en '-c-d'", None),
    (["--help=3"], b"opcion no valida: '--help=3'", None),
    (["--camino=si"], b"opcion no valida: '--camino=si'", None),
    (["--d"], b"opcion ambigua: '--d'; puede ser --dibujar, --dot", None),
    (["--dot"], b"la opcion '--dot' necesita un valor", None),
    (["--dot="], b"la opcion '--dot' necesita un nombre de fichero", None),
    (["-d", "--dot", ""], b"la opcion '--dot' necesita un nombre de fichero", None),
    (["--limite-dot"], b"la opcion '--limite-dot' necesita un valor", None),
    (["--limite-dot=-1"], b"numero de nodos no valido para --limite-dot: '-1'", None),
    (["--lim", "3x"], b"numero de nodos no valido para --limite-dot: '3x'", None),
    (["fichero"], b"argumento no esperado: 'fichero'", None),
    (["a\u00f1o"], b"argumento no esperado: 'a\\xc3\\xb1o'", "argumento no esperado: 'a\u00f1o'"),
    (["\u65e5\u672c"], b"argumento no esperado: '\\xe6\\x97\\xa5\\xe6\\x9c\\xac'",
     "argumento no esperado: '\u65e5\u672c'"),
    (["-d", "--", "-d"], b"argumento no esperado: '-d'", None),
    (["--\x1b[2J"], b"opcion no valida: '--\\x1b[2J'", "opcion no valida: '--\\x1b[2J'"),
    (["--a\u202eb"], b"opcion no valida: '--a\\xe2\\x80\\xaeb'", "opcion no valida: '--a\\xe2\\x80\\xaeb'"),
    (["--ejercicio=x1"], b"semilla no valida para --ejercicio: 'x1'; debe ser un numero de 0 a "
     b"18446744073709551615, o una lista como 1,5,9-12", None),
    (["--ejercicio=18446744073709551616"], b"semilla no valida para --ejercicio: "
     b"'18446744073709551616'; debe ser un numero de 0 a 18446744073709551615, o una lista "
     b"como 1,5,9-12", None),
    (["--ejercicio", "42"], b"argumento no esperado: '42'; la semilla va tras '=': "
     b"--ejercicio=42", None),
    (["--hoja"], b"la opcion '--hoja' solo se usa con '--ejercicio'", None),
    (["--ej=1", "--so", "--ho"], b"las opciones '--hoja' y '--soluciones' se excluyen", None),
    (["--ejercicio=1", "--soluciones", "--dot=x"], b"la opcion '--dot' no se usa con "
     b"'--soluciones'", None),
    (["-c", "--ejercicio"], b"la opcion '-c' no se usa con '--ejercicio'", None),
    (["--hoja=1"], b"opcion no valida: '--hoja=1'", None),
    (["--limite-dot=3"], b"la opcion '--limite-dot' solo se usa con '--dot'", None),
    (["--ejercicio=1", "--hoja", "--limite-dot=3"],
     b"la opcion '--limite-dot' solo se usa con '--dot'", None))

# The exercise's options for a class, checked on Linux alone: under emulation each Windows
# process costs a minute, and the same code reads them there.
LISTA = b"debe ser un numero de 0 a 18446744073709551615, o una lista como 1,5,9-12"
MENSAJES_DE_CLASE = (
    # Lists and ranges of seeds: for sheets only, in order, and no more than a class needs.
    (["--ejercicio=5-3", "--hoja"], b"semilla no valida para --ejercicio: '5-3'; " + LISTA),
    (["--ejercicio=1,,2", "--hoja"], b"semilla no valida para --ejercicio: '1,,2'; " + LISTA),
    (["--ejercicio=0-18446744073709551615", "--soluciones"],
     b"demasiadas semillas para --ejercicio: '0-18446744073709551615'; a lo sumo 1000"),
    (["--ejercicio=1-500,600-1100", "--hoja"],
     b"demasiadas semillas para --ejercicio: '1-500,600-1100'; a lo sumo 1000"),
    (["--ejercicio=1,2"],
     b"varias semillas en '--ejercicio' solo se usan con '--hoja' o '--soluciones'"),
    (["--ejercicio=1-2", "--prueba"],
     b"varias semillas en '--ejercicio' solo se usan con '--hoja' o '--soluciones'"),
    (["--prueba"], b"la opcion '--prueba' solo se usa con '--ejercicio'"),
    (["--ejercicio", "--prueba", "--hoja"], b"las opciones '--prueba' y '--hoja' se excluyen"),
    (["--notas=c.csv", "--ejercicio"], b"la opcion '--notas' no se usa con '--ejercicio'"),
    (["-d", "--notas=c.csv"], b"la opcion '--notas' no se usa con '-d'"),
    (["--notas="], b"la opcion '--notas' necesita un nombre de fichero"),
    (["--exportar=gift"], b"la opcion '--exportar' solo se usa con '--ejercicio'"),
    (["--ejercicio", "--exportar=pdf"],
     b"formato no valido para --exportar: 'pdf'; debe ser gift o moodle"),
    (["--ejercicio", "--exportar=gift", "--prueba"],
     b"la opcion '--exportar' no se usa con '--prueba'"),
    (["--ejercicio", "--exportar=moodle", "--dot=x"],
     b"la opcion '--exportar' no se usa con '--dot'"),
    (["--ejercicio", "--variantes=0"],
     b"numero no valido para --variantes: '0'; debe ser de 1 a 1000"),
    (["--ejercicio", "--hoja", "--variantes=1001"],
     b"numero no valido para --variantes: '1001'; debe ser de 1 a 1000"),
    (["--ejercicio", "--variantes=5"],
     b"la opcion '--variantes' solo se usa con '--exportar', '--hoja' o '--soluciones'"),
    (["--ejercicio=1,2", "--hoja", "--variantes=2"],
     b"la opcion '--variantes' no se usa con varias semillas"),
    (["--ejercicio=1,2", "--exportar=gift"],
     b"varias semillas en '--ejercicio' solo se usan con '--hoja' o '--soluciones'"),
)


def opciones(programa):
    # Help and version answer on standard output and end the run; a usage error says what is
    # wrong on standard error, writes nothing else and ends with status 2.
    for argumentos in (["--help"], ["-h"], ["--h"], ["-d", "--help", "--dot=x.dot"]):
        hecho = ejecutar([programa, *argumentos], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{argumentos}: {hecho!r}")
        comprobar(hecho.stdout.startswith(b"Uso: arboles [OPCION]...\n"), f"{argumentos}: usage")
        comprobar(all(b < 0x80 for b in hecho.stdout), "the usage text is plain ASCII")
        for opcion in (b"--camino", b"--dibujar", b"--dot=FICHERO", b"--limite-dot=NODOS",
                       b"--ejercicio[=SEMILLA]", b"--hoja", b"--soluciones", b"--help",
                       b"--version"):
            comprobar(opcion in hecho.stdout, f"the usage text names {opcion!r}")
        anchas = [linea for linea in hecho.stdout.split(b"\n") if len(linea) > 79]
        comprobar(not anchas, f"usage lines wider than 79 columns: {anchas}")
    for argumentos in (["--version"], ["-V"], ["-dV"]):
        hecho = ejecutar([programa, *argumentos], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{argumentos}: {hecho!r}")
        comprobar(re.fullmatch(rb"arboles \d+\.\d+\.\d+\n", hecho.stdout), f"{hecho.stdout!r}")
    # Each offending option named whole; a name as it is where the locale shows it (a UTF-8
    # locale, installed or not), escaped where it does not or where it is not printable.
    en_utf8 = dict(os.environ, LANG="xx_YY.UTF-8", LC_CTYPE="", LC_ALL="")
    clase = tuple((*mensaje, None) for mensaje in MENSAJES_DE_CLASE)
    for argumentos, mensaje, utf8 in MENSAJES_DE_OPCIONES + clase:
        for entorno, texto in ((EN_C, mensaje), (en_utf8, utf8.encode() if utf8 else mensaje)):
            hecho = ejecutar([programa, *argumentos], b"5\n", env=entorno)
            esperado = b"arboles: " + texto + b"\n" + PRUEBE
            comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                      f"{argumentos}: {hecho!r}")
    # Long options may be shortened while unambiguous, and take their value either way; "--"
    # alone ends the options.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        for argumentos in (["--dib", "--dot", grafo], [f"--dot={grafo}", "-d", "--"]):
            hecho = ejecutar([programa, *argumentos], b"1 7 0 5\n")
            comprobar(hecho.returncode == 0, f"{argumentos}: {hecho!r}")
            comprobar(b"\nFORMA DEL ARBOL\n7 *\n1 nodo, altura 1 (minima posible: 1)\n" in hecho.stdout, "drawing")
            with open(grafo, "rb") as f:
                comprobar(b'[label="7"' in f.read(), "graph")
        hecho = ejecutar([programa, "--"], b"5\n")
        comprobar(hecho.returncode == 0 and hecho.stdout == MENU + CIERRE + DESPEDIDA, "--")
    # The abbreviations that named one option before a later one shared them still do.
    for argumentos, empieza in ((["--v"], b"arboles "), (["--e=7", "--h"], b"Uso: "),
                                (["--e=7", "--so"], b"EJERCICIO 7 "),
                                (["--e", "--so"], b"EJERCICIO ")):
        hecho = ejecutar([programa, *argumentos], b"")
        comprobar(hecho.returncode == 0 and hecho.stdout.startswith(empieza), f"{argumentos}: {hecho!r}")


def grafo_sin_carpeta(programa):
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "no", "a.dot")
        hecho = ejecutar([programa, "--dot=" + grafo], b"1 5 0 5\n")
        esperado = (b"arboles: no se pudo escribir '%s': no existe el fichero o el directorio\n"
                    % grafo.encode())
        comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                  f"{hecho!r}")


def grafo_perdido(programa):
    # The graph's folder goes away while the program runs: each rewrite (after the two entries
    # and after the listing) says so, the session goes on, and the run ends with status 1.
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
        comprobar(errores == aviso * 3, f"stderr {errores!r}")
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


def grafo_destinos(programa):
    # What each kind of path gets: a graph written through links into the file they name, in
    # place of a regular file keeping its bits; anything else refused at the start, untouched.
    grafo_de_4 = (b"digraph arbol {\n  ordering=out;\n"
                  b"  n0 [label=\"4\", style=filled, fillcolor=\"#cfe8ff\"];\n"
                  b"  arboles_altura=1;\n  arboles_altura_minima=1;\n"
                  b"  // operacion: incluir 4\n  // paso n0: raiz del arbol, nivel 1\n}\n")
    with tempfile.TemporaryDirectory() as carpeta:
        def ruta(nombre):
            return os.path.join(carpeta, nombre)

        def fichero(nombre, modo=0o644, texto=b"viejo\n"):
            with open(ruta(nombre), "wb") as f:
                f.write(texto)
            os.chmod(ruta(nombre), modo)

        fichero("f600", 0o600)
        fichero("f444", 0o444)
        fichero("destino")
        os.symlink("destino", ruta("enlace"))
        os.symlink(ruta("enlace"), ruta("cadena"))  # absolute, to a link
        os.symlink("creado", ruta("colgante"))
        os.symlink("bucle_b", ruta("bucle_a"))
        os.symlink("bucle_a", ruta("bucle_b"))
        os.mkfifo(ruta("fifo"))
        os.mkdir(ruta("carpeta"))
        os.symlink("carpeta", ruta("a_carpeta"))
        os.symlink("nada", ruta("a_nada"))
        fichero("dos_nombres")
        os.link(ruta("dos_nombres"), ruta("otro_nombre"))
        os.symlink("fifo", ruta("enlace_a_fifo"))
        largo = "n" * 255
        fichero("regular")
        dispositivo = os.geteuid() == 0
        if dispositivo:
            # A node of the null device's numbers, inside this folder only.
            os.mknod(ruta("dispositivo"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        casos = [  # name, exit status, message (None: none), file that must hold the graph
            ("regular", 0, None, "regular"),
            ("f600", 0, None, "f600"),
            ("enlace", 0, None, "destino"),
            ("cadena", 0, None, "destino"),
            ("colgante", 0, None, "creado"),
            ("nuevo", 0, None, "nuevo"),
            (largo, 0, None, largo),
            ("fifo", 2, "no es un fichero regular", None),
            ("enlace_a_fifo", 2, "no es un fichero regular", None),
            ("carpeta", 2, "es un directorio", None),
            ("carpeta/", 2, "es un directorio", None),
            ("bucle_a", 2, "demasiados niveles de enlaces simbolicos", None),
            ("dos_nombres", 2, "el fichero tiene otros enlaces duros", None),
            ("regular/x", 2, "parte de la ruta no es un directorio", None),
            ("regular/", 2, "parte de la ruta no es un directorio", None),
            ("no/hay", 2, "no existe el fichero o el directorio", None),
            ("no/", 2, "no existe el fichero o el directorio", None),
            ("no/hay/", 2, "no existe el fichero o el directorio", None),
            ("a_nada/", 2, "no existe el fichero o el directorio", None),
            ("a_carpeta/en_carpeta", 0, None, "carpeta/en_carpeta"),
            ("a_carpeta/../por_encima", 0, None, "por_encima"),
        ]
        if dispositivo:
            casos.append(("dispositivo", 2, "no es un fichero regular", None))
        antes = {n: os.lstat(ruta(n)) for n in os.listdir(carpeta)}
        for nombre, estado, mensaje, destino in casos:
            hecho = ejecutar([programa, "--dot=" + ruta(nombre)], b"1 4 0 5\n",
                             preexec_fn=lambda: os.umask(0o027))
            errores = (b"" if mensaje is None else b"arboles: no se pudo escribir '%s': %s\n"
                       % (ruta(nombre).encode(), mensaje.encode()))
            comprobar((hecho.returncode, hecho.stderr) == (estado, errores),
                      f"{nombre[:20]}: {hecho.returncode} {hecho.stderr!r}")
            if destino is not None:
                with open(ruta(destino), "rb") as f:
                    comprobar(f.read() == grafo_de_4, f"{nombre[:20]}: the graph is not in {destino}")
        # The file that standard output goes to, reached through the descriptor's link.
        with open(ruta("salida"), "wb") as salida:
            hecho = subprocess.run([programa, "--dot=/dev/stdout"], input=b"1 4 0 5\n",
                                   stdout=salida, stderr=subprocess.PIPE, timeout=20)
        comprobar((hecho.returncode, hecho.stderr) == (
            2, b"arboles: no se pudo escribir '/dev/stdout': es la entrada o la salida de este "
               b"programa\n"), f"standard output: {hecho!r}")
        os.remove(ruta("salida"))
        for nombre, viejo in antes.items():
            nuevo = os.lstat(ruta(nombre))
            comprobar(stat.S_IFMT(nuevo.st_mode) == stat.S_IFMT(viejo.st_mode)
                      and nuevo.st_mode == viejo.st_mode, f"{nombre}: kind or mode changed")
        for nombre in ("f444", "dos_nombres", "otro_nombre"):
            with open(ruta(nombre), "rb") as f:
                comprobar(f.read() == b"viejo\n", f"{nombre} was touched")
        # A new file's bits are 0666 less the umask.
        for nombre in ("nuevo", "creado", largo):
            comprobar(stat.S_IMODE(os.stat(ruta(nombre)).st_mode) == 0o640, f"{nombre[:20]}: mode")
        comprobar(not [n for n in os.listdir(carpeta) if n.startswith(".")],
                  f"left behind: {os.listdir(carpeta)}")


def como_otro_usuario(carpeta, programa):
    """A preexec function that runs the program as nobody, owner of carpeta. Skips the test
    (status 77) where this process may not change its user or nobody may not run the program."""
    if os.geteuid() != 0:
        print("skipped: needs root to act as another user")
        sys.exit(77)
    nadie = 65534
    os.chown(carpeta, nadie, nadie)

    def cambiar():
        os.setgroups([])
        os.setgid(nadie)
        os.setuid(nadie)
    try:
        ejecutar([programa, "--version"], b"", preexec_fn=cambiar)
    except PermissionError:
        print(f"skipped: another user may not run {programa}")
        sys.exit(77)
    return cambiar


def grafo_ajeno(programa):
    # As root: a file owned by another user comes back owned by that user, with its bits. As
    # that user: a read-only file is refused untouched, and a file in a folder that cannot take
    # the temporary file is refused naming the folder.
    with tempfile.TemporaryDirectory() as carpeta:
        os.chmod(carpeta, 0o755)
        ajeno = como_otro_usuario(carpeta, programa)
        suyo = os.path.join(carpeta, "suyo.dot")
        with open(suyo, "wb") as f:
            f.write(b"viejo\n")
        os.chown(suyo, 65534, 65534)
        os.chmod(suyo, 0o640)
        hecho = ejecutar([programa, "--dot=" + suyo], b"1 4 0 5\n")
        datos = os.stat(suyo)
        comprobar(hecho.returncode == 0, f"{hecho!r}")
        comprobar((datos.st_uid, datos.st_gid, stat.S_IMODE(datos.st_mode)) == (65534, 65534, 0o640),
                  f"owner or mode not kept: {datos}")

        solo_lectura = os.path.join(carpeta, "solo_lectura.dot")
        cerrada = os.path.join(carpeta, "cerrada")
        dentro = os.path.join(cerrada, "a.dot")
        os.mkdir(cerrada)
        for nombre in (solo_lectura, dentro):
            with open(nombre, "wb") as f:
                f.write(b"viejo\n")
        os.chmod(solo_lectura, 0o444)
        os.chown(solo_lectura, 65534, 65534)
        os.chown(dentro, 65534, 65534)
        os.chmod(cerrada, 0o555)
        for nombre, mensaje in (
                (solo_lectura, b"'%s': permiso denegado" % solo_lectura.encode()),
                (dentro, b"'%s': no se pudo crear el fichero temporal en la carpeta '%s': "
                 b"permiso denegado" % (dentro.encode(), cerrada.encode()))):
            hecho = ejecutar([programa, "--dot=" + nombre], b"1 4 0 5\n", preexec_fn=ajeno)
            comprobar((hecho.returncode, hecho.stdout, hecho.stderr)
                      == (2, b"", b"arboles: no se pudo escribir " + mensaje + b"\n"),
                      f"{nombre}: {hecho!r}")
            with open(nombre, "rb") as f:
                comprobar(f.read() == b"viejo\n", f"{nombre} was touched")


def grafo_pegajoso(programa):
    # In a sticky folder that anyone may write, a link is followed only when its owner is the one
    # who follows it or the folder's owner, as the kernel's fs.protected_symlinks has it, whatever
    # this machine's setting; in any part of the path, and not elsewhere. Refused: exit 2, a
    # reason naming the link and its owner, nothing written. Another user's file in a sticky
    # folder is refused to whoever may not rename over it, saying whose it is.
    with tempfile.TemporaryDirectory() as carpeta:
        os.chmod(carpeta, 0o755)

        def ruta(nombre):
            return os.path.join(carpeta, nombre)
        os.mkdir(ruta("suya"))
        como_nadie = como_otro_usuario(ruta("suya"), programa)
        nadie = 65534
        for nombre, modo in (("compartida", 0o1777), ("abierta", 0o777), ("pegajosa", 0o1755),
                             ("otra", 0o755)):
            os.mkdir(ruta(nombre))
            os.chmod(ruta(nombre), modo)
        vigilados = {"victima": (0, 0o644), "suya/de_nadie": (nadie, 0o644),
                     "compartida/de_root": (0, 0o666), "compartida/propio": (nadie, 0o644)}
        for nombre, (dueno, modo) in vigilados.items():
            with open(ruta(nombre), "wb"):
                pass
            os.chown(ruta(nombre), dueno, dueno)
            os.chmod(ruta(nombre), modo)
        enlaces = {  # name: target, owner
            "compartida/de_nadie.dot": ("victima", nadie),
            "compartida/de_root.dot": ("victima", 0),
            "compartida/carpeta_de_nadie": ("otra", nadie),
            "cadena.dot": ("compartida/de_nadie.dot", 0),
            "suya/de_nadie.dot": ("victima", nadie),
            "abierta/de_nadie.dot": ("victima", nadie),
            "pegajosa/de_nadie.dot": ("victima", nadie),
            "compartida/a_lo_de_nadie.dot": ("suya/de_nadie", 0),
        }
        for nombre, (destino, dueno) in enlaces.items():
            os.symlink(ruta(destino), ruta(nombre))
            os.lchown(ruta(nombre), dueno, dueno)

        def negado(enlace):
            return (b"no se sigue el enlace simbolico '%s': es del usuario 'nobody' y esta en "
                    b"una carpeta con bit sticky donde todos pueden escribir" % ruta(enlace).encode())
        casos = [  # name, as nobody, exit status, reason (None: none), file that gets the graph
            ("compartida/de_nadie.dot", False, 2, negado("compartida/de_nadie.dot"), None),
            ("cadena.dot", False, 2, negado("compartida/de_nadie.dot"), None),
            ("compartida/carpeta_de_nadie/g.dot", False, 2, negado("compartida/carpeta_de_nadie"),
             None),
            ("compartida/de_root.dot", False, 0, None, "victima"),
            ("suya/de_nadie.dot", False, 0, None, "victima"),  # the folder owner's link
            ("abierta/de_nadie.dot", False, 0, None, "victima"),  # not sticky
            ("pegajosa/de_nadie.dot", False, 0, None, "victima"),  # not writable by all
            ("compartida/a_lo_de_nadie.dot", True, 0, None, "suya/de_nadie"),
            ("compartida/de_root", True, 2, b"el fichero es del usuario 'root' y esta en una "
             b"carpeta con bit sticky: solo su dueno o el de la carpeta pueden reemplazarlo", None),
            ("compartida/propio", True, 0, None, "compartida/propio"),
            ("compartida/de_root", False, 0, None, "compartida/de_root"),
        ]
        for nombre, ajeno, estado, porque, destino in casos:
            for vigilado in vigilados:
                with open(ruta(vigilado), "wb") as f:
                    f.write(b"viejo\n")
            hecho = ejecutar([programa, "--dot=" + ruta(nombre)], b"1 4 0 5\n",
                             preexec_fn=como_nadie if ajeno else None)
            errores = (b"" if porque is None else b"arboles: no se pudo escribir '%s': %s\n"
                       % (ruta(nombre).encode(), porque))
            comprobar((hecho.returncode, hecho.stderr) == (estado, errores),
                      f"{nombre}: {hecho.returncode} {hecho.stderr!r}")
            for vigilado, (dueno, modo) in vigilados.items():
                datos = os.stat(ruta(vigilado))
                comprobar((datos.st_uid, stat.S_IMODE(datos.st_mode)) == (dueno, modo),
                          f"{nombre}: {vigilado} changed hands or bits")
                with open(ruta(vigilado), "rb") as f:
                    escrito = f.read() != b"viejo\n"
                comprobar(escrito == (vigilado == destino), f"{nombre}: {vigilado} "
                          f"{'written' if escrito else 'not written'}")
        for nombre in enlaces:
            comprobar(os.path.islink(ruta(nombre)), f"{nombre} is no longer a link")
        comprobar(not [n for n in os.listdir(ruta("compartida")) if n.startswith(".")],
                  f"left behind: {os.listdir(ruta('compartida'))}")


def valores_al_azar(n, semilla=1):
    azar = random.Random(semilla)
    return " ".join(str(azar.randint(1, 2**31 - 1)) for _ in range(n)).encode()


def limite_de_tamano(programa):
    # Past the limit of a file's size, a write fails like any other: for the graph (after the
    # large entry and after the listing), the old one stays, no temporary file, the session goes
    # on, status 1; for standard output, the message and status 1.
    limite = 1_000_000

    def limitar():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limite, limite))
    entrada = b"1 5 0\n1 " + valores_al_azar(100_000) + b" 0\n4\n5\n"
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        # From a file, which never makes the program wait in the middle of the entry (a pipe
        # may, and the graph is rewritten at each wait).
        with open(os.path.join(carpeta, "entrada"), "wb") as f:
            f.write(entrada)
        with open(os.path.join(carpeta, "entrada"), "rb") as f:
            hecho = subprocess.run([programa, "--dot=" + grafo], stdin=f, capture_output=True,
                                   preexec_fn=limitar, timeout=100)
        os.remove(os.path.join(carpeta, "entrada"))
        comprobar((hecho.returncode, hecho.stderr) == (
            1, b"arboles: no se pudo escribir '%s': fichero demasiado grande\n" % grafo.encode() * 2),
            f"graph: {hecho.returncode} {hecho.stderr!r}")
        comprobar(hecho.stdout.endswith(MENU + CIERRE + DESPEDIDA), "the session did not go on")
        comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")
        with open(grafo, "rb") as f:
            comprobar(f.read().count(b"[label=") == 1, "the last whole graph stays")

        with open(os.path.join(carpeta, "salida"), "wb") as salida:
            hecho = subprocess.run([programa], input=entrada, stdout=salida,
                                   stderr=subprocess.PIPE, preexec_fn=limitar, timeout=100)
        comprobar((hecho.returncode, hecho.stderr) == (1, SALIDA_PERDIDA),
                  f"standard output: {hecho.returncode} {hecho.stderr!r}")


def reescribiendo(pid, carpeta):
    """True while the program holds a temporary file in carpeta: one with a name there, or one
    with none yet, which Linux shows among its descriptors as 'carpeta/#inode (deleted)'."""
    if len(os.listdir(carpeta)) > 1:
        return True
    try:
        descriptores = os.listdir(f"/proc/{pid}/fd")
    except FileNotFoundError:
        return False
    for fd in descriptores:
        try:
            destino = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if destino.startswith(os.path.realpath(carpeta) + "/#"):
            return True
    return False


def sin_nombre(biblioteca):
    """The environment of a run: with biblioteca preloaded (tests/sin_tmpfile.cpp), one on a
    system without unnamed files."""
    return None if biblioteca is None else dict(os.environ, LD_PRELOAD=biblioteca)


def grafo_interrumpido(programa, biblioteca=None):
    # A signal that ends the program while it rewrites a large graph takes the temporary file
    # with it; the program is stopped the moment the temporary file shows, so that the signal
    # surely comes mid-rewrite. Where the file system has unnamed files, even SIGKILL leaves
    # nothing; where it has none (biblioteca), the file SIGKILL leaves goes with the next run.
    entorno = sin_nombre(biblioteca)
    valores = valores_al_azar(1_000_000)
    for senal in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGKILL):
        with tempfile.TemporaryDirectory() as carpeta:
            grafo = os.path.join(carpeta, "k.dot")
            with subprocess.Popen([programa, "--dot=" + grafo], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, env=entorno) as proceso:
                # Should this process lose the processor until the rewrite is over, the next
                # value entry makes a larger one.
                for intento in range(5):
                    proceso.stdin.write(b"1 " + valores + b" 0\n")
                    proceso.stdin.flush()
                    limite = time.monotonic() + 60
                    while not reescribiendo(proceso.pid, carpeta):
                        comprobar(time.monotonic() < limite and proceso.poll() is None,
                                  f"no temporary file: {os.listdir(carpeta)}")
                    os.kill(proceso.pid, signal.SIGSTOP)
                    if reescribiendo(proceso.pid, carpeta):
                        break
                    os.kill(proceso.pid, signal.SIGCONT)
                comprobar(reescribiendo(proceso.pid, carpeta), "every rewrite ended before the stop")
                os.kill(proceso.pid, senal)
                os.kill(proceso.pid, signal.SIGCONT)
                estado = proceso.wait(20)
            comprobar(estado == -senal, f"not ended by {senal.name}: {estado}")
            if senal == signal.SIGKILL and biblioteca is not None:
                comprobar(len(os.listdir(carpeta)) == 2, f"nothing left: {os.listdir(carpeta)}")
                hecho = ejecutar([programa, "--dot=" + grafo], b"5\n", env=entorno)
                comprobar(hecho.returncode == 0, f"the next run: {hecho!r}")
            comprobar(os.listdir(carpeta) == ["k.dot"], f"{senal.name}: left {os.listdir(carpeta)}")

    # A temporary file that a run killed outright left with its name (between naming it and the
    # rename, or where there are no unnamed files) is removed by the next run once it is sure its
    # owner is gone: no process has the number in its name, and none holds its lock. Anything
    # else stays: a live process's, one a process holds, and the one fixed name of older
    # versions, which says nothing of its owner.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "k.dot")
        with open("/proc/sys/kernel/pid_max") as f:
            ninguno = int(f.read())  # one more than any process's number

        def resto(proceso, marca):
            return f".k.dot.{proceso:010d}-{marca}.arboles-tmp"
        abandonado = resto(ninguno, "0000abcd")
        quedan = [resto(os.getpid(), "0000abcd"), resto(ninguno, "00001234"), ".k.dot.arboles-tmp",
                  resto(ninguno, "0000abcd") + "x"]
        for nombre in [abandonado, *quedan]:
            with open(os.path.join(carpeta, nombre), "wb") as f:
                f.write(b"resto\n")
        with open(os.path.join(carpeta, quedan[1]), "rb") as cogido:
            fcntl.flock(cogido, fcntl.LOCK_EX)
            hecho = ejecutar([programa, "--dot=" + grafo], b"1 4 0 5\n", env=entorno)
        comprobar(hecho.returncode == 0 and sorted(os.listdir(carpeta)) == sorted(["k.dot", *quedan]),
                  f"{hecho.returncode}: {os.listdir(carpeta)}")


def grafo_concurrente(programa, biblioteca=None):
    # Two, three and eight runs write the same graph at once, each from its own values: a reader
    # polling the file finds every time a whole graph that one of them wrote, Graphviz reads it,
    # every run ends with status 0, the last graph is the last of one of them, and nothing is
    # left beside it. Also where there are no unnamed files (biblioteca).
    entorno = sin_nombre(biblioteca)
    if shutil.which("dot") is None:
        print("skipped: Graphviz's dot is not installed")
        sys.exit(77)
    entradas_por_run, rondas = 20, 3

    def entradas(semilla):
        azar = random.Random(semilla)
        cuantos = [300] + [5] * entradas_por_run
        return [b"1 " + " ".join(str(azar.randint(1, 2**31 - 1)) for _ in range(n)).encode()
                + b" 0\n" for n in cuantos]

    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "g.dot")
        for escritores in (2, 3, 8):
            propias = [entradas(escritores * 100 + i) for i in range(escritores)]
            # Each run's graphs, one by one, written alone.
            graficos = {}
            ultimos = []
            for i, suyas in enumerate(propias):
                solo = os.path.join(carpeta, "solo.dot")
                with subprocess.Popen([programa, "--dot=" + solo], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE) as proceso:
                    leer_hasta(proceso, MENU)
                    for entrada in [b""] + suyas:
                        if entrada:
                            proceso.stdin.write(entrada)
                            proceso.stdin.flush()
                            leer_hasta(proceso, VALOR + MENU)
                        with open(solo, "rb") as f:
                            graficos[f.read()] = i
                    proceso.communicate(b"5\n", timeout=20)
                    with open(solo, "rb") as f:
                        ultimos.append(f.read())
                os.remove(solo)
            if os.path.exists(grafo):
                os.remove(grafo)  # the graph of the runs before
            leidos = {}  # every distinct graph read, and how many times
            malos = []
            terminado = threading.Event()

            def leer():
                while not terminado.is_set():
                    try:
                        with open(grafo, "rb") as f:
                            texto = f.read()
                    except FileNotFoundError:
                        continue
                    if texto not in graficos:
                        malos.append(texto)
                    leidos[texto] = leidos.get(texto, 0) + 1

            lector = threading.Thread(target=leer)
            lector.start()
            try:
                for ronda in range(rondas):
                    procesos = [subprocess.Popen([programa, "--dot=" + grafo],
                                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.PIPE, env=entorno)
                                for _ in propias]
                    errores = [None] * len(procesos)

                    def dialogo(i, entrada):
                        errores[i] = procesos[i].communicate(entrada, 60)[1]
                    hilos = [threading.Thread(target=dialogo, args=(i, b"".join(suyas) + b"5\n"))
                             for i, suyas in enumerate(propias)]
                    for hilo in hilos:
                        hilo.start()
                    for hilo in hilos:
                        hilo.join(90)
                    for proceso, error in zip(procesos, errores):
                        comprobar(proceso.returncode == 0 and error == b"",
                                  f"{escritores} runs: status {proceso.returncode}: {error!r}")
                    with open(grafo, "rb") as f:
                        comprobar(f.read() in ultimos,
                                  f"{escritores} runs: the last graph is not one of theirs")
            finally:
                terminado.set()
                lector.join()
            comprobar(not malos, f"{escritores} runs: {len(malos)} of {sum(leidos.values())} "
                      f"reads not a whole graph: {malos[0][-80:] if malos else b''!r}")
            comprobar(len(leidos) > escritores, f"{escritores} runs: read too few graphs")
            # Graphviz reads one read on the way and the last one.
            for texto in (sorted(leidos, key=len)[len(leidos) // 2], ultimos[0]):
                plano = subprocess.run(["dot", "-Tplain"], input=texto, capture_output=True)
                comprobar(plano.returncode == 0 and plano.stderr == b"",
                          f"dot refused a graph read: {plano.stderr!r}")
            comprobar(os.listdir(carpeta) == ["g.dot"], f"left behind: {os.listdir(carpeta)}")


def grafo_cambiado(programa):
    # The name turns into a named pipe between two entries: refused (at the entry and at the
    # listing after it), the pipe stays, the session goes on and ends with status 1.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        with subprocess.Popen([programa, "--dot", grafo], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as proceso:
            proceso.stdin.write(b"1 5 0\n")
            proceso.stdin.flush()
            leer_hasta(proceso, VALOR + MENU)
            os.remove(grafo)
            os.mkfifo(grafo)
            salida, errores = proceso.communicate(b"1 3 0 4 5\n", timeout=20)
        comprobar(errores == b"arboles: no se pudo escribir '%s': no es un fichero regular\n"
                  % grafo.encode() * 2, f"stderr {errores!r}")
        comprobar(b"\nRECORRIDO EN ENORDEN\nInfo: 3\nInfo: 5\n" in salida, "the session went on")
        comprobar(proceso.returncode == 1, f"exit status {proceso.returncode}")
        comprobar(stat.S_ISFIFO(os.lstat(grafo).st_mode), "the pipe was replaced")


def grafo_al_esperar(programa):
    # The graph is current whenever the program waits for a value: after each value sent alone
    # (insertions, searches, deletes alike) it is there before the answer's prompt shows; values
    # that came together are written once, after the last of them, and the 0 that ends the entry
    # rewrites nothing more. Each rewrite is a rename into the folder, counted by inotify; the
    # temporary file's own event (its name new each time) keeps inotify from merging the graph's
    # events of renames in a row into one.
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    IN_MOVED_TO, IN_MOVED_FROM, IN_NONBLOCK = 0x80, 0x40, os.O_NONBLOCK
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        vigia = libc.inotify_init1(IN_NONBLOCK)
        comprobar(vigia >= 0, "inotify_init1")
        try:
            comprobar(libc.inotify_add_watch(vigia, carpeta.encode(),
                                              IN_MOVED_TO | IN_MOVED_FROM) >= 0,
                      "inotify_add_watch")

            def reescrituras():
                cuantas = 0
                while True:
                    try:
                        eventos = os.read(vigia, 65536)
                    except BlockingIOError:
                        return cuantas
                    i = 0
                    while i < len(eventos):
                        largo = int.from_bytes(eventos[i + 12:i + 16], sys.byteorder)
                        if eventos[i + 16:i + 16 + largo].rstrip(b"\0") == b"a.dot":
                            cuantas += 1
                        i += 16 + largo

            def dot():
                with open(grafo, "rb") as f:
                    return f.read()

            with subprocess.Popen([programa, "-a", "--dot", grafo], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE) as proceso:
                visto = leer_hasta(proceso, MENU_AMPLIADO)
                reescrituras()
                # (what is sent, the prompt it ends at, rewrites, nodes, the graph's operation)
                for envio, hasta, veces, nodos, operacion in (
                        (b"1\n50\n", VALOR, 1, 1, b"incluir 50"),
                        (b"30\n", VALOR, 1, 2, b"incluir 30"),
                        (b"70\n20 40\n", VALOR, 1, 5, b"incluir 40"),
                        (b"0\n", MENU_AMPLIADO, 0, 5, b"incluir 40"),
                        (b"6\n20\n", BUSCAR, 1, 5, b"buscar 20"),
                        (b"99\n", BUSCAR, 1, 5, b"buscar 99"),
                        (b"0\n7\n20\n", ELIMINAR, 1, 4, b"eliminar 20"),
                        (b"50 30\n", ELIMINAR, 1, 2, b"eliminar 30"),
                        (b"0\n", MENU_AMPLIADO, 0, 2, b"eliminar 30")):
                    proceso.stdin.write(envio)
                    proceso.stdin.flush()
                    visto = leer_hasta(proceso, hasta, visto)
                    visto = b""
                    texto = dot()
                    hechas = reescrituras()
                    arbol, _, pasos = texto.partition(b"  // operacion: ")
                    comprobar((hechas, arbol.count(b"[label="), pasos.startswith(operacion))
                              == (veces, nodos, True), f"after {envio!r}: {hechas} rewrites, "
                              f"{texto!r}")
                proceso.stdin.write(b"5\n")
                proceso.stdin.close()
                proceso.stdout.read()
                comprobar(proceso.wait(10) == 0, "exit status")

            # On a terminal each line is read as it comes: a value typed alone is drawn before
            # its next prompt shows, and a paste of N lines (one write, taken in while the
            # program echoes it) is drawn a few times at most, the last after its last line.
            N = 2000
            pegados = list(range(100, N + 100))
            random.Random(42).shuffle(pegados)
            terminal = Terminal(programa, "-a", "--dot", grafo)
            terminal.esperar(MENU_AMPLIADO)
            reescrituras()
            # (what is typed, the prompts it ends at, the most rewrites, nodes, the operation)
            for envio, avisos, limite, nodos, operacion in (
                    (b"1\n50\n", 2, 1, 1, b"incluir 50"),
                    (b"".join(b"%d\n" % v for v in pegados) + b"99999\n", N + 1, N // 20,
                     N + 2, b"incluir 99999"),
                    (b"77777\n", 1, 1, N + 3, b"incluir 77777")):
                terminal.visto = b""
                escritor = threading.Thread(target=terminal.escribir, args=(envio,))
                escritor.start()
                limite_espera = time.monotonic() + 60
                while terminal.visto.count(VALOR) < avisos:
                    comprobar(time.monotonic() < limite_espera,
                              f"waited for {avisos} prompts: {terminal.visto[-200:]!r}")
                    terminal.recoger(0.1)
                escritor.join(10)
                texto = dot()
                hechas = reescrituras()
                arbol, _, pasos = texto.partition(b"  // operacion: ")
                comprobar(1 <= hechas <= limite and arbol.count(b"[label=") == nodos
                          and pasos.startswith(operacion),
                          f"after {envio[:20]!r}: {hechas} rewrites, "
                          f"{arbol.count(b'[label=')} nodes, {pasos[:40]!r}")
            terminal.escribir(b"0\n5\n")
            terminal.esperar(CIERRE + PAUSA)
            terminal.escribir(b"x")
            comprobar(terminal.terminar() == 0, "exit status on the terminal")
        finally:
            os.close(vigia)


def grafo_con_graphviz(programa):
    # Graphviz itself reads every graph, and places each left child left of its parent and each
    # right child right of it, by a visible margin, for trees of every size and shape: seeded
    # random trees with many equal values up to 2,000 nodes, chains, zigzags, the extremes.
    # Three trees in four are listed after their entry: their graph has the listing's title and
    # a number beside every node, which Graphviz places too.
    MARGEN = 0.3  # inches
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
        "zigzag_largo": [v for i in range(1, 51) for v in (i, 1000 - i)],
        "del_aviso": [1, 31, 76, 70, 17, 48, 78, 61, 81, 75, 9, 78, 2, 61, 34, 71, 30, 25, 92, 61,
                      70, 71, 61, 51, 82, 20, 30, 82, 20, 67, 50],
    }
    for n, semillas in ((10, 8), (30, 8), (100, 6), (300, 4), (1000, 1), (2000, 1)):
        for semilla in range(semillas):
            azar = random.Random(n * 100 + semilla)
            arboles[f"azar_{n}_{semilla}"] = [azar.randint(1, max(n // 3, 9)) for _ in range(n)]
    with tempfile.TemporaryDirectory() as carpeta:
        for indice, (nombre, valores) in enumerate(arboles.items()):
            grafo = os.path.join(carpeta, nombre + ".dot")
            listado = ("", "2\n", "3\n", "4\n")[indice % 4]
            entrada = b"1 " + " ".join(map(str, valores)).encode() + b" 0\n"
            hecho = ejecutar([programa, "--dot=" + grafo],
                             (entrada if valores else b"") + listado.encode() + b"5\n")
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
                margen = x[padre] - x[hijo] if izquierdo else x[hijo] - x[padre]
                comprobar(margen >= MARGEN, f"{nombre}: {valor[hijo]} drawn {margen:.2f} in to the "
                          f"{'left' if izquierdo else 'right'} of {valor[padre]}")
            if listado and valores:
                # Each node's value and number, and the title.
                svg = subprocess.run(["dot", "-Tsvg", grafo], capture_output=True).stdout
                comprobar(svg.count(b"<text") == 2 * len(valores) + 1,
                          f"{nombre}: {svg.count(b'<text')} texts in the listed graph")
        # Past --limite-dot, the graph that stands for the tree: one box, which dot reads too.
        grafo = os.path.join(carpeta, "limitado.dot")
        for valores, nodos in (("5 3 8", 3), ("5 3 8 9", 0)):
            hecho = ejecutar([programa, "--dot=" + grafo, "--l", "3"],
                             f"1 {valores} 0\n5\n".encode())
            comprobar(hecho.returncode == 0, f"--limite-dot: {hecho!r}")
            plano = subprocess.run(["dot", "-Tplain", grafo], capture_output=True)
            comprobar(plano.returncode == 0 and plano.stderr == b"",
                      f"--limite-dot: dot refused the graph: {plano.stderr!r}")
            comprobar(plano.stdout.count(b"\nnode n") == nodos, f"--limite-dot: {plano.stdout!r}")
        aviso = b'"El arbol tiene 4 nodos, mas de los 3\\nque se dibujan (--limite-dot=3)"'
        comprobar(b"\nnode aviso " in plano.stdout and aviso in plano.stdout,
                  f"--limite-dot: {plano.stdout!r}")
        # An exercise's trees obey it too (seed 18's first has 13 nodes).
        for limite, nodos in (("13", 13), ("12", 0)):
            hecho = ejecutar([programa, "--ejercicio=18", "--dot=" + grafo, "--limite-dot=" + limite],
                             b"")
            plano = subprocess.run(["dot", "-Tplain", grafo], capture_output=True)
            comprobar(plano.stdout.count(b"\nnode n") == nodos and
                      (nodos > 0) != (b"\nnode aviso " in plano.stdout),
                      f"--ejercicio --limite-dot={limite}: {plano.stdout!r}")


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

    # A UTF-8 locale that is not installed is known by its name.
    terminal = Terminal(programa, entorno={"LANG": "xx_YY.UTF-8"})
    terminal.esperar(MENU)
    terminal.escribir(b"5\n")
    terminal.esperar(CIERRE + PAUSA)
    terminal.escribir(b"x")
    terminal.esperar("Elimnando nodos del árbol...\n".encode())
    terminal.terminar()

    # Text ended with Ctrl-D is echoed with no line break: the message starts a line anyway.
    terminal = Terminal(programa, entorno=EN_UTF8)
    terminal.esperar(MENU)
    terminal.escribir(b"1\n")
    terminal.esperar(VALOR)
    # The first Ctrl-D hands over "abc"; the second, on an empty line, ends the input, whether
    # or not the program has read "abc" yet: nothing to wait for between them.
    terminal.escribir(b"abc\x04")
    terminal.escribir(b"\x04")
    terminal.esperar(VALOR + b"abc\narboles: valor rechazado, no es un numero entero: 'abc'\n")
    terminal.esperar(CIERRE + PAUSA)
    terminal.escribir(b"x")
    terminal.terminar()

    # An exercise's answer read from a pipe is echoed as the terminal would show it, and as its
    # message quotes it: as it is under a UTF-8 locale, escaped under another.
    respuesta = "\u0665 \u00f1\x1b".encode()
    for entorno, visto in ((EN_UTF8, "\u0665 \u00f1\\x1b".encode()),
                           (EN_C, b"\\xd9\\xa5 \\xc3\\xb1\\x1b")):
        hecho = ejecutar([programa, "--ejercicio=18"], respuesta + b"\n", env=entorno)
        comprobar(b"\nRespuesta (linea 1): " + visto + b"\n" in hecho.stdout and
                  b": '" + visto + b"'\n" in hecho.stderr, f"{entorno['LC_ALL']}: {hecho!r}")


def clave_de(programa, semilla):
    """The key's answers of an exercise, one a line."""
    clave = subprocess.run([programa, f"--ejercicio={semilla}", "--soluciones"],
                           capture_output=True, timeout=20).stdout
    return [linea[11:] for linea in clave.split(b"\n") if linea.startswith(b"Respuesta: ")]


def clase(programa):
    # At a terminal a badly formed answer is asked again, and the right one after it counts.
    respuestas = clave_de(programa, 2026)
    terminal = Terminal(programa, "--ejercicio=2026")
    terminal.esperar(b"PREGUNTA 1 DE 10")
    terminal.esperar(b"\nRespuesta: ")
    terminal.escribir(b"cinco\n")
    terminal.esperar(b"cinco\narboles: respuesta rechazada, no es un numero entero: 'cinco'\n"
                     b"Respuesta: ")
    terminal.escribir(respuestas[0] + b"\n")
    terminal.esperar(respuestas[0] + b"\nCorrecto\n")
    terminal.escribir(b"\x04")
    terminal.esperar(b"Aciertos: 1 de 10; sin responder: 9\n")
    terminal.terminar()
    # A mistake with a name is said before the answer is asked again: the eighth question of
    # seed 5 builds a tree, answered here as if its first value were not inserted.
    terminal = Terminal(programa, "--ejercicio=5")
    for respuesta in clave_de(programa, 5)[:7]:
        terminal.esperar(b"\nRespuesta: ")
        terminal.visto = b""
        terminal.escribir(respuesta + b"\n")
    terminal.esperar(b"PREGUNTA 8 DE 10")
    terminal.esperar(b"\nRespuesta: ")
    terminal.escribir(b"1 23 11 21 58 36 36 36 49 59 65 96\n")
    terminal.esperar(b"\nError frecuente: es el arbol que forman los valores con el 59 sin "
                     b"incluir: falta una inclusion.\nRespuesta: ")
    terminal.escribir(b"\x04")
    terminal.terminar()

    # An exam's code, and each student's answers, graded as the exam and the exercise grade
    # them; ';' separates as Spanish spreadsheets write it, and the table keeps it.
    with tempfile.TemporaryDirectory() as carpeta:
        examen = ejecutar([programa, "--ejercicio=2026", "--prueba"],
                          b"\n".join([b"0"] + respuestas[1:]) + b"\n")
        lineas = examen.stdout.split(b"\n")
        comprobar(examen.returncode == 0 and lineas[-3] == b"Aciertos: 9 de 10" and
                  lineas[-2].startswith(b"Codigo de entrega: "), f"{examen!r}")
        codigo = lineas[-2][19:]
        otras = clave_de(programa, 7)
        fichero = os.path.join(carpeta, "clase.csv")
        with open(fichero, "wb") as f:
            f.write(b"\xef\xbb\xbfnombre;codigo\r\n# una nota\r\n\r\n"
                    b"Ana;" + codigo.lower().replace(b"-", b" ") + b";;;\r\n"
                    b'"Luis; el de la tarde";7;' + b";".join(otras[:9]) + b";x\r\n"
                    b"Eva;" + codigo[:-1] + b"\r\n"
                    b"Sol;abc;1\r\n")
        hecho = ejecutar([programa, "--notas=" + fichero], b"")
        tabla = hecho.stdout.decode().split("\n")
        comprobar(tabla[0] == "nombre;semilla;preorden;posorden;enorden;niveles;altura;nivel;"
                  "colgar;comparaciones;eliminar;construir;aciertos;observacion", f"{tabla}")
        comprobar(tabla[1].startswith("Ana;2026;") and tabla[1].endswith(";9;"), f"{tabla}")
        comprobar(tabla[2].startswith('"Luis; el de la tarde";7;') and
                  tabla[2].endswith(";9;respuestas no validas: 10"), f"{tabla}")
        comprobar(tabla[3] == "Eva;" + ";" * 12 + "codigo no valido: revise que este copiado "
                  "entero y sin errores", f"{tabla}")
        comprobar(tabla[4].startswith("Sol;abc;") and "ni semilla ni codigo" in tabla[4], f"{tabla}")
        comprobar(tabla[5].startswith("media;;") and tabla[5].endswith(";9,00;2 alumnos") and
                  tabla[6:] == [""], f"{tabla}")
        comprobar(hecho.returncode == 1 and hecho.stderr.count(b"\n") == 2 and
                  b"arboles: linea 6 de '" in hecho.stderr, f"{hecho!r}")
        # Each kind's column: the exam's wrong answer (the first question's kind) is its 0.
        marcas = tabla[1].split(";")[2:12]
        comprobar(marcas.count("0") == 1, f"{marcas}")

        # From standard input, commas, no header; a file that is not there is status 2.
        hecho = ejecutar([programa, "--notas=-"], b"Ana," + codigo + b"\n")
        comprobar(hecho.returncode == 0 and hecho.stderr == b"" and
                  hecho.stdout.split(b"\n")[-2].endswith(b",9.00,1 alumno"), f"{hecho!r}")
        hecho = ejecutar([programa, "--notas=" + os.path.join(carpeta, "no.csv")], b"")
        comprobar((hecho.returncode, hecho.stdout) == (2, b"") and
                  b"no se pudo abrir" in hecho.stderr, f"{hecho!r}")
        hecho = ejecutar([programa, "--notas=" + carpeta], b"")
        comprobar((hecho.returncode, hecho.stdout) == (2, b"") and
                  b"no se pudo leer" in hecho.stderr, f"{hecho!r}")

        # Records as spreadsheets write them: a name over two lines in quotes, lines ended by a
        # lone CR, the DOS end-of-file mark; and a code of digits alone, copied without dashes.
        cifras = ejecutar([programa, "--ejercicio=40", "--prueba"], b"\n" * 7 + b"7\n\n33\n")
        solo_cifras = cifras.stdout.split(b"\n")[-2][19:]
        comprobar(solo_cifras.replace(b"-", b"").isdigit(), f"{cifras.stdout[-80:]!r}")
        hecho = ejecutar([programa, "--notas=-"],
                         b'"Ana\nMaria",' + codigo + b"\rBea," + solo_cifras.replace(b"-", b"")
                         + b"\r\x1a")
        filas = list(csv.reader(io.StringIO(hecho.stdout.decode(), newline="")))
        comprobar(hecho.returncode == 0 and len(filas) == 4 and
                  filas[1][:2] + filas[1][-2:] == ["Ana\nMaria", "2026", "9", ""] and
                  filas[2][:2] + filas[2][-2:-1] == ["Bea", "40", "2"] and
                  filas[2][-1].startswith("sin responder: ") and filas[3][0] == "media",
                  f"{hecho!r}")


def exportar(programa):
    # The Moodle XML of a class's variants, read by a real XML parser: ten categories, each with
    # one question of its kind from every variant, named after its seed; numbers as numerical
    # questions, the rest as short answers; every right answer (the key's) among the answers
    # with fraction 100, in each of its accepted forms.
    hecho = ejecutar([programa, "--ejercicio=2026", "--exportar=moodle", "--variantes=30"], b"")
    comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{hecho.returncode} {hecho.stderr!r}")
    raiz = ElementTree.fromstring(hecho.stdout)
    comprobar(raiz.tag == "quiz", raiz.tag)
    preguntas = list(raiz)
    categorias = [q for q in preguntas if q.get("type") == "category"]
    comprobar(len(preguntas) == 310 and len(categorias) == 10, f"{len(preguntas)} {len(categorias)}")
    numericas = {"altura", "nivel", "comparaciones", "eliminar"}
    claves = {}
    formas = {}
    categoria = None
    for q in preguntas:
        if q.get("type") == "category":
            categoria = q.find("category/text").text.rsplit("/", 1)[1]
            continue
        tipo, semilla = re.fullmatch(r"(\w+), semilla (\d+)", q.find("name/text").text).groups()
        comprobar(tipo == categoria, f"{tipo} in {categoria}")
        comprobar(q.get("type") == ("numerical" if tipo in numericas else "shortanswer"),
                  f"{tipo}: {q.get('type')}")
        texto = q.find("questiontext/text").text
        comprobar(f"arboles --ejercicio={semilla} la repite" in texto and
                  ("<pre>" in texto) == (tipo != "construir"), texto)
        if semilla not in claves:
            claves[semilla] = {}
            clave = ejecutar([programa, f"--ejercicio={semilla}", "--soluciones"], b"").stdout
            bloques = clave.decode().split("PREGUNTA ")[1:]
            for bloque in bloques:
                respuesta = re.search(r"\nRespuesta: (.*)\n", bloque).group(1)
                claves[semilla][bloque] = respuesta
        respuestas = [a.find("text").text for a in q.findall("answer")
                      if a.get("fraction") == "100"]
        buscada = [r for b, r in claves[semilla].items()
                   if b.split("\n")[2].strip() == texto.split("en este orden: ")[1].split("<")[0]]
        comprobar(any(r in respuestas for r in buscada), f"{semilla} {tipo}: {respuestas} {buscada}")
        numero = int(re.search(r"pregunta (\d+) de 10", texto).group(1))
        formas.setdefault(semilla, {})[numero] = respuestas
    comprobar(len(claves) == 30, f"{len(claves)} variants")
    # Every form a question accepts is an answer the exercise itself takes as right.
    for semilla in list(formas)[:3]:
        for k in range(12):
            entrada = b"".join(formas[semilla][n][k % len(formas[semilla][n])].encode() + b"\n"
                               for n in range(1, 11))
            hecho = ejecutar([programa, f"--ejercicio={semilla}"], entrada)
            comprobar(hecho.stdout.endswith(b"\nAciertos: 10 de 10\n"),
                      f"{semilla}, form {k}: {entrada!r} {hecho.stdout[-200:]!r}")


def entrada_no_legible(programa):
    # A read error is not the end of input: it is reported, and the run ends as at the end of
    # input, with status 1.
    with tempfile.TemporaryDirectory() as carpeta:
        carpeta_abierta = os.open(carpeta, os.O_RDONLY)
        hecho = subprocess.run([programa], stdin=carpeta_abierta, capture_output=True, timeout=20)
        os.close(carpeta_abierta)
    comprobar((hecho.returncode, hecho.stderr) == (
        1, b"arboles: no se pudo leer la entrada estandar: es un directorio\n"), f"{hecho!r}")
    comprobar(hecho.stdout == MENU + CIERRE + DESPEDIDA, f"stdout {hecho.stdout!r}")


def no_bloqueante(programa):
    # Descriptors left non-blocking by whoever started the program: input that comes later and
    # a reader slower than the program are waited for; the whole session goes through.
    valores = valores_al_azar(20_000)
    entrada = b"1 " + valores + b" 0\n4\n5\n"
    esperado = subprocess.run([programa], input=entrada, capture_output=True, timeout=60).stdout
    lee_programa, escribe_test = os.pipe()
    lee_test, escribe_programa = os.pipe()
    for fd in (lee_programa, escribe_programa):
        os.set_blocking(fd, False)
    with subprocess.Popen([programa], stdin=lee_programa, stdout=escribe_programa,
                          stderr=subprocess.PIPE) as proceso:
        os.close(lee_programa)
        os.close(escribe_programa)
        def escribir():
            time.sleep(0.2)  # nothing to read yet
            for i in range(0, len(entrada), 4096):
                os.write(escribe_test, entrada[i:i + 4096])
            os.close(escribe_test)
        escritor = threading.Thread(target=escribir)
        escritor.start()
        time.sleep(0.4)  # the output pipe fills and nobody reads it yet
        salida = b""
        while trozo := os.read(lee_test, 65536):
            salida += trozo
        os.close(lee_test)
        escritor.join()
        errores = proceso.stderr.read()
    comprobar((proceso.returncode, errores) == (0, b""), f"{proceso.returncode} {errores!r}")
    comprobar(salida == esperado, f"{len(salida)} bytes of {len(esperado)}")


def sin_fin_de_linea(programa):
    # Every recorded session gives the same bytes when its input lacks the final line break.
    carpeta = os.path.join(os.path.dirname(__file__), "sesiones")
    for nombre in sorted(os.listdir(carpeta)):
        if not nombre.endswith(".entrada"):
            continue
        with open(os.path.join(carpeta, nombre), "rb") as f:
            entrada = f.read()
        if not entrada.endswith(b"\n"):
            continue
        con = ejecutar([programa], entrada)
        sin = ejecutar([programa], entrada[:-1])
        comprobar((sin.returncode, sin.stdout, sin.stderr) == (con.returncode, con.stdout, con.stderr),
                  f"{nombre}: {sin.stdout[-200:]!r} against {con.stdout[-200:]!r}")
    for entrada in (b"1 7 0", b"1 7 0 4", b"4"):
        con = ejecutar([programa], entrada + b"\n")
        sin = ejecutar([programa], entrada)
        comprobar(sin.stdout == con.stdout, f"{entrada!r}: {sin.stdout[-200:]!r}")


def instalacion(construccion):
    # cmake --install puts the program and its manual page under the prefix, and the installed
    # program runs.
    with tempfile.TemporaryDirectory() as prefijo:
        subprocess.run(["cmake", "--install", construccion, "--prefix", prefijo], check=True,
                       stdout=subprocess.DEVNULL)
        hecho = ejecutar([os.path.join(prefijo, "bin", "arboles"), "--version"], b"")
        comprobar(hecho.returncode == 0 and hecho.stdout.startswith(b"arboles "), f"{hecho!r}")
        comprobar(os.path.isfile(os.path.join(prefijo, "share", "man", "man1", "arboles.1.gz")),
                  "manual page installed")


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
