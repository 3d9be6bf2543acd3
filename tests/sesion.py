"""Runs the program on a recorded session and compares its output byte for byte.

Usage: sesion.py CASE [--crlf] COMMAND...
COMMAND runs the program (possibly through valgrind or an emulator). With --crlf, every line
break of the expected output is CR LF, as a Windows console stream writes it. CASE names the files CASE.entrada (standard input) and CASE.salida (expected standard output);
CASE.errores (expected standard error) and CASE.estado (exit status) are optional: none and 0;
so is CASE.argumentos, the program's options, separated by blanks, put after COMMAND.
"""
import pathlib
import re
import subprocess
import sys

CIERRE = b"Programa terminado... \r\n"
DESPEDIDA = b"Elimnando nodos del \xe1rbol...\r\n"


def sin_pausa(salida):
    """Drops the line that the Windows command interpreter's PAUSE writes between the closing
    line and the teardown message."""
    return re.sub(re.escape(CIERRE) + b"[^\r\n]+(\r\n)?" + re.escape(DESPEDIDA), CIERRE + DESPEDIDA,
                  salida)


def leer(ruta, defecto):
    return ruta.read_bytes() if ruta.exists() else defecto


def main():
    caso, orden = pathlib.Path(sys.argv[1]), sys.argv[2:]
    crlf = orden[0] == "--crlf"
    if crlf:
        orden = orden[1:]
    entrada = leer(caso.with_suffix(".entrada"), b"")
    esperado = leer(caso.with_suffix(".salida"), b"")
    errores = leer(caso.with_suffix(".errores"), b"")
    estado = int(leer(caso.with_suffix(".estado"), b"0"))
    orden = orden + leer(caso.with_suffix(".argumentos"), b"").decode().split()
    if crlf:
        esperado = esperado.replace(b"\n", b"\r\n")
        errores = errores.replace(b"\n", b"\r\n")
    hecho = subprocess.run(orden, input=entrada, capture_output=True, timeout=120)
    salida = sin_pausa(hecho.stdout) if crlf else hecho.stdout
    fallos = []
    if salida != esperado:
        fallos.append(f"stdout:\n  expected {esperado!r}\n  got      {salida!r}")
    if hecho.stderr != errores:
        fallos.append(f"stderr:\n  expected {errores!r}\n  got      {hecho.stderr!r}")
    if hecho.returncode != estado:
        fallos.append(f"exit status: expected {estado}, got {hecho.returncode}")
    for fallo in fallos:
        print(fallo)
    sys.exit(1 if fallos else 0)


if __name__ == "__main__":
    main()
