"""Types a session key by key into the console program under a pseudo-terminal and writes what
the terminal received: the program's output and the terminal's echo, as the page's terminal
must show them too (web/pruebas.js compares the two).

Usage: tecleada.py KEYS.json TRANSCRIPT PROGRAM  -- checks that PROGRAM gives TRANSCRIPT
       tecleada.py KEYS.json --escribir TRANSCRIPT PROGRAM  -- writes it, and its turns
       tecleada.py KEYS.json --lecturas-lentas TRANSCRIPT PROGRAM  -- checks, with every read
           of the program held 150 ms at its return (under strace; skipped without it)
       tecleada.py KEYS.json --byte-cambiado TRANSCRIPT PROGRAM  -- passes only if the check
           fails once one byte of the program's output in TRANSCRIPT is changed
KEYS.json holds the program's arguments and the groups of keys, each typed one key at a time.
TRANSCRIPT.turnos holds, a line each, how many bytes of TRANSCRIPT the terminal has received
when each group is typed: the program's answer to the group before, up to its next prompt. A
check types a group only once those bytes have come, so that no key can go in ahead of the
answer it follows, however slowly the program is given the processor.
"""
import json
import os
import pty
import select
import shutil
import subprocess
import sys
import time

ESPERA = 30  # seconds for the program's next answer, or its end
CALMA = 0.5  # writing: seconds of silence, with the program reading, that end its answer


def leyendo(pid):
    """True while the process is blocked in read(0, ...) (Linux: the system call number 0)."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            campos = f.read().split()
    except OSError:
        return False
    return len(campos) > 1 and campos[0] == "0" and int(campos[1], 16) == 0


class Terminal:
    """The program under a pseudo-terminal, and every byte the terminal has received."""

    def __init__(self, orden, **entorno):
        self.principal, secundario = pty.openpty()
        entorno = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", **entorno)
        self.proceso = subprocess.Popen(orden, stdin=secundario, stdout=secundario,
                                        stderr=secundario, env=entorno, start_new_session=True)
        os.close(secundario)
        self.recibido = bytearray()

    def recoger(self, segundos):
        """Takes in what comes within segundos: how many bytes came (0 if none), or -1 once
        the terminal has closed."""
        if not select.select([self.principal], [], [], segundos)[0]:
            return 0
        try:
            datos = os.read(self.principal, 65536)
        except OSError:
            return -1
        self.recibido.extend(datos)
        return len(datos) or -1

    def teclear(self, grupo):
        for tecla in grupo:
            os.write(self.principal, tecla.encode())
            self.recoger(0)  # the echo, if it is there already

    def terminar(self, esperado=None):
        """Takes in the rest until the program ends and the terminal closes; its exit status."""
        limite = time.monotonic() + ESPERA
        while self.recoger(0.05) >= 0:
            self.comparar(esperado)
            if time.monotonic() > limite:
                fallar("the program did not end", self.recibido, esperado)
        return self.cerrar()

    def cerrar(self):
        if self.proceso.poll() is None:
            self.proceso.kill()
        estado = self.proceso.wait()
        os.close(self.principal)
        return estado

    def comparar(self, esperado):
        """Fails at once when what came departs from the transcript."""
        if esperado is not None and not esperado.startswith(bytes(self.recibido[:len(esperado)])):
            fallar("the terminal received bytes the transcript does not have", self.recibido,
                   esperado)


def fallar(que, recibido, esperado):
    recibido = bytes(recibido)
    if esperado is None:
        raise SystemExit(f"{que}; the terminal received\n{recibido!r}")
    comun = os.path.commonprefix([recibido, esperado])
    raise SystemExit(f"{que}\nat byte {len(comun)}, after {comun[-120:]!r},\n"
                     f"  received {recibido[len(comun):len(comun) + 120]!r}\n"
                     f"  expected {esperado[len(comun):len(comun) + 120]!r}")


def escribir(sesion, transcripcion, orden):
    """Records the session: a group is typed once the program reads and has said nothing for a
    while. Only for making a transcript, by hand; a check never relies on that sign."""
    terminal = Terminal(orden)
    turnos = []
    try:
        for grupo in sesion["grupos"]:
            limite = time.monotonic() + ESPERA
            while not (terminal.recoger(CALMA) == 0 and leyendo(terminal.proceso.pid)):
                if time.monotonic() > limite:
                    fallar(f"the program did not wait for input before {grupo!r}",
                           terminal.recibido, None)
            turnos.append(len(terminal.recibido))
            terminal.teclear(grupo)
        estado = terminal.terminar()
    finally:
        if terminal.proceso.poll() is None:
            terminal.cerrar()
    if estado != 0:
        raise SystemExit(f"exit status {estado}")
    with open(transcripcion, "wb") as f:
        f.write(terminal.recibido)
    with open(transcripcion + ".turnos", "w") as f:
        f.write("".join(f"{n}\n" for n in turnos))


def comprobar(sesion, esperado, turnos, orden, **entorno):
    if len(turnos) != len(sesion["grupos"]):
        raise SystemExit(f"{len(turnos)} turns for {len(sesion['grupos'])} groups of keys")
    terminal = Terminal(orden, **entorno)
    try:
        for grupo, turno in zip(sesion["grupos"], turnos):
            limite = time.monotonic() + ESPERA
            while len(terminal.recibido) < turno:
                if time.monotonic() > limite or terminal.recoger(0.05) < 0:
                    fallar(f"the program's answer before {grupo!r} did not come within {ESPERA} s",
                           terminal.recibido, esperado)
                terminal.comparar(esperado)
            terminal.teclear(grupo)
        estado = terminal.terminar(esperado)
    finally:
        if terminal.proceso.poll() is None:
            terminal.cerrar()
    if bytes(terminal.recibido) != esperado:
        fallar("the terminal's transcript differs", terminal.recibido, esperado)
    if estado != 0:
        raise SystemExit(f"exit status {estado}")


def main():
    argumentos = sys.argv[1:]
    modo = argumentos.pop(1) if argumentos[1].startswith("--") else None
    teclas, transcripcion, programa = argumentos
    with open(teclas, encoding="utf-8") as f:
        sesion = json.load(f)
    orden = [programa, *sesion["argumentos"]]
    if modo == "--escribir":
        escribir(sesion, transcripcion, orden)
        return
    with open(transcripcion, "rb") as f:
        esperado = f.read()
    with open(transcripcion + ".turnos") as f:
        turnos = [int(linea) for linea in f]
    if modo == "--lecturas-lentas":
        strace = shutil.which("strace")
        if strace is None:
            print("skipped: strace is not installed")
            sys.exit(77)
        prueba = subprocess.run([strace, "-qq", "-o", os.devnull, "true"], capture_output=True)
        if prueba.returncode != 0:
            print(f"skipped: strace cannot trace here: {prueba.stderr.decode(errors='replace')}")
            sys.exit(77)
        # The reads are held after the kernel has taken the line, just where a busy machine
        # keeps a program that has been handed input and not yet been given the processor.
        orden = [strace, "-qq", "-o", os.devnull, "-e", "trace=read",
                 "-e", "inject=read:delay_exit=150000", "--", *orden]
        # LeakSanitizer cannot work in a traced process: the leak check stays with the other
        # runs of this session.
        opciones = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        comprobar(sesion, esperado, turnos, orden, ASAN_OPTIONS=opciones)
        return
    elif modo == "--byte-cambiado":
        # A byte of the program's own output, in the middle of the session.
        medio = turnos[len(turnos) // 2] - 1
        cambiado = esperado[:medio] + bytes([esperado[medio] ^ 0x20]) + esperado[medio + 1:]
        try:
            comprobar(sesion, cambiado, turnos, orden)
        except SystemExit as error:
            if f"at byte {medio}," not in str(error):
                raise SystemExit(f"failed, but not at byte {medio}: {error}")
            print(f"a changed byte {medio} fails the check as it should:\n{error}")
            return
        raise SystemExit(f"a transcript with byte {medio} changed passed the check")
    elif modo is not None:
        raise SystemExit(f"unknown mode {modo}")
    comprobar(sesion, esperado, turnos, orden)


if __name__ == "__main__":
    main()
