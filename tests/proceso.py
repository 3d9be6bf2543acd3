"""Runs the program as a real process in conditions that a recorded session cannot set up.

Usage: proceso.py CASE PROGRAM
       proceso.py cadena_profunda --crlf COMMAND...   (a Windows build, through its emulator)
"""
import os
import pty
import random
import resource
import select
import signal
import subprocess
import sys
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


def ejecutar(orden, entrada, **opciones):
    return subprocess.run(orden, input=entrada, capture_output=True, timeout=100, **opciones)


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
    # overflow a 256 KiB stack long before the end. A Windows build sets its stack size when it
    # is linked, but wine was seen to give a main thread more than that, so there the chain is
    # longer.
    orden, preparar, fin, n = [programa], pila_pequena, b"\n", 30000
    if programa == "--crlf":
        orden, preparar, fin, n = list(resto), None, b"\r\n", 100000
    for valores in (list(range(1, n + 1)), list(range(n, 0, -1))):
        texto = " ".join(map(str, valores)).encode()
        hecho = ejecutar(orden, b"1\n" + texto + b"\n0\n2\n3\n4\n5\n", preexec_fn=preparar)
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


def dialogo_por_tuberias(programa):
    # A program that answers each prompt must see it before it answers, though output to a pipe
    # is buffered.
    with subprocess.Popen([programa], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as proceso:
        visto = b""
        for esperado, respuesta in ((MENU, b"1\n"), (VALOR, b"7\n"), (b"vacio.7\n" + VALOR, b"0\n"),
                                    (VALOR + MENU, b"4\n"), (b"Info: 7\n" + MENU, b"5\n")):
            while not visto.endswith(esperado):
                listos = select.select([proceso.stdout], [], [], 10)[0]
                comprobar(listos, f"waited for {esperado!r}; got {visto[-200:]!r}")
                trozo = os.read(proceso.stdout.fileno(), 65536)
                comprobar(trozo, f"output ended before {esperado!r}")
                visto += trozo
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
    # The wait is for one key, with no echo and no Enter.
    time.sleep(0.3)
    terminal.esperar(PAUSA)
    comprobar(DESPEDIDA[:8] not in terminal.visto, "teardown came before a key was pressed")
    modo = terminal.modo()
    comprobar(not modo & (termios.ICANON | termios.ECHO), "terminal not in one-key mode")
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


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
