"""Types a session key by key into the console program under a pseudo-terminal and writes what
the terminal received: the program's output and the terminal's echo, as the page's terminal
must show them too (web/pruebas.js compares the two).

Usage: tecleada.py KEYS.json TRANSCRIPT PROGRAM  -- checks that PROGRAM gives TRANSCRIPT
       tecleada.py KEYS.json --escribir TRANSCRIPT PROGRAM  -- writes it
KEYS.json holds the program's arguments and the groups of keys: each group is typed once the
program waits for input (blocked reading the terminal), one key at a time.
"""
import json
import os
import pty
import select
import subprocess
import sys
import time

ESPERA = 30  # seconds for the program to get to its next read, or to end


def leyendo(pid):
    """True while the process is blocked in read(0, ...) (Linux: the system call number 0)."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            campos = f.read().split()
    except OSError:
        return False
    return len(campos) > 1 and campos[0] == "0" and int(campos[1], 16) == 0


def main():
    argumentos = sys.argv[1:]
    escribir = argumentos[1] == "--escribir"
    if escribir:
        del argumentos[1]
    teclas, transcripcion, programa = argumentos
    with open(teclas, encoding="utf-8") as f:
        sesion = json.load(f)
    principal, secundario = pty.openpty()
    entorno = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    proceso = subprocess.Popen([programa, *sesion["argumentos"]], stdin=secundario,
                               stdout=secundario, stderr=secundario, env=entorno,
                               start_new_session=True)
    os.close(secundario)
    recibido = bytearray()

    def recoger(hasta):
        """Reads what the terminal has until nothing more comes before hasta(); False at EOF."""
        while True:
            listo, _, _ = select.select([principal], [], [], 0.02)
            if listo:
                try:
                    datos = os.read(principal, 65536)
                except OSError:
                    return False
                if not datos:
                    return False
                recibido.extend(datos)
            elif hasta():
                return True

    try:
        for grupo in sesion["grupos"]:
            limite = time.monotonic() + ESPERA
            def esperando():
                if time.monotonic() > limite:
                    raise SystemExit(f"the program did not wait for input before {grupo!r}")
                return leyendo(proceso.pid)
            recoger(esperando)
            for tecla in grupo:
                os.write(principal, tecla.encode())
                # The echo of this key before the next one is typed.
                recoger(lambda: True)
        limite = time.monotonic() + ESPERA
        def terminado():
            if time.monotonic() > limite:
                raise SystemExit("the program did not end")
            return proceso.poll() is not None
        recoger(terminado)
    finally:
        if proceso.poll() is None:
            proceso.kill()
        estado = proceso.wait()
        os.close(principal)
    if estado != 0:
        raise SystemExit(f"exit status {estado}")
    if escribir:
        with open(transcripcion, "wb") as f:
            f.write(recibido)
        return
    with open(transcripcion, "rb") as f:
        esperado = f.read()
    if bytes(recibido) != esperado:
        raise SystemExit(f"the terminal received\n{bytes(recibido)!r}\ninstead of\n{esperado!r}")


if __name__ == "__main__":
    main()
