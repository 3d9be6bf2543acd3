"""Whole runs of the Windows program, through wine: few, since under emulation each process
(the program, and the command interpreter that its pause starts) costs about a minute.

Usage: ventanas.py CASE COMMAND...
"""
import os
import stat
import subprocess
import sys
import tempfile

from proceso import CIERRE, DESPEDIDA, MENU, VALOR, comprobar
from sesion import sin_pausa


def crlf(texto):
    return texto.replace(b"\n", b"\r\n")


def ejecutar(orden, entrada):
    """Runs the program; its output with the pause's own line taken out, after checking that the
    pause came between the closing line and the teardown message."""
    hecho = subprocess.run(orden, input=entrada, capture_output=True, timeout=800)
    salida = sin_pausa(hecho.stdout)
    # The status and standard error tell a missing prompt from a program that never ran.
    comprobar(salida != hecho.stdout,
              f"no pause before the teardown (exit status {hecho.returncode}, stderr"
              f" {hecho.stderr[-200:]!r}): {hecho.stdout[-300:]!r}")
    return hecho, salida


def sesion_completa(*orden):
    # Every menu option, rejected input at both prompts, the extremes of the range, the drawing
    # and the graph file (rewritten over itself), the pause.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        entrada = (b"abc 9 1 2147483647 -2147483648 2147483648 x 5 0\r\n"
                   b"1 -5 0 2 3 4 5\r\n")
        hecho, salida = ejecutar([*orden, "--dibujar", "--dot=" + grafo], entrada)
        primera = (b"\nFORMA DEL ARBOL\n/-- -2147483648 *\n|   \\-- 5 *\n2147483647 *\n"
                   b"3 nodos, altura 3 (minima posible: 2)\n")
        segunda = (b"\nFORMA DEL ARBOL\n/-- -2147483648\n|   |   /-- -5 *\n|   \\-- 5\n"
                   b"2147483647\n4 nodos, altura 4 (minima posible: 3)\n")
        lista = {"PRE": [2147483647, -2147483648, 5, -5],
                 "POS": [-5, 5, -2147483648, 2147483647],
                 "EN": [-2147483648, -5, 5, 2147483647]}
        listados = b"".join(MENU + b"\nRECORRIDO EN %sORDEN\n" % nombre.encode()
                            + b"".join(b"Info: %d\n" % v for v in valores)
                            for nombre, valores in lista.items())
        esperado = (MENU + VALOR + b"Se incluyo un nuevo nodo en el arbol vacio.2147483647\n"
                    + VALOR * 5 + primera + MENU + VALOR * 2 + segunda + listados + MENU
                    + CIERRE + DESPEDIDA)
        comprobar(salida == crlf(esperado), f"stdout {salida!r}")
        errores = (b"arboles: opcion descartada, no es un numero entero: 'abc'\n"
                   b"arboles: valor rechazado, fuera del rango de 32 bits: '2147483648'\n"
                   b"arboles: valor rechazado, no es un numero entero: 'x'\n")
        comprobar(hecho.stderr == crlf(errores), f"stderr {hecho.stderr!r}")
        comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}")
        with open(grafo, "rb") as f:
            texto = f.read()
        comprobar(texto.count(b"[label=") == 4 and b"\r" not in texto, f"graph {texto!r}")
        comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")


def fin_en_valor(*orden):
    # The end of input inside the value entry ends the run as option 5 does.
    hecho, salida = ejecutar(list(orden), b"1 5 3")
    esperado = (MENU + VALOR + b"Se incluyo un nuevo nodo en el arbol vacio.5\n" + VALOR * 2
                + CIERRE + DESPEDIDA)
    comprobar(salida == crlf(esperado), f"stdout {salida!r}")
    comprobar(hecho.returncode == 0 and hecho.stderr == b"", f"{hecho!r}")


def grafo_destinos(*orden):
    # What a name gets on Windows: a link is replaced like a file, not followed; a folder, a
    # named pipe, a read-only file and a file with other hard links are refused at the start.
    with tempfile.TemporaryDirectory() as carpeta:
        def ruta(nombre):
            return os.path.join(carpeta, nombre)
        for nombre in ("destino", "solo_lectura", "dos_nombres"):
            with open(ruta(nombre), "wb") as f:
                f.write(b"viejo\n")
        os.chmod(ruta("solo_lectura"), 0o444)
        os.link(ruta("dos_nombres"), ruta("otro_nombre"))
        os.symlink("destino", ruta("enlace"))
        os.mkfifo(ruta("tuberia"))
        os.mkdir(ruta("carpeta"))
        for nombre, estado, mensaje in (("enlace", 0, None), ("nuevo", 0, None),
                                        ("carpeta", 2, "es un directorio"),
                                        ("tuberia", 2, "no es un fichero regular"),
                                        ("solo_lectura", 2, "permiso denegado"),
                                        ("dos_nombres", 2, "el fichero tiene otros enlaces duros"),
                                        ("carpeta/", 2, "es un directorio"),
                                        ("no/", 2, "no existe el fichero o el directorio"),
                                        ("no/hay", 2, "no existe el fichero o el directorio")):
            hecho = subprocess.run([*orden, "--dot=" + nombre], input=b"1 4 0 5\r\n",
                                   capture_output=True, timeout=800, cwd=carpeta)
            errores = b"" if mensaje is None else crlf(
                b"arboles: no se pudo escribir '%s': %s\n" % (nombre.encode(), mensaje.encode()))
            comprobar((hecho.returncode, hecho.stderr) == (estado, errores),
                      f"{nombre}: {hecho.returncode} {hecho.stderr!r}")
        comprobar(not os.path.islink(ruta("enlace")), "the link was followed")
        for nombre in ("destino", "solo_lectura", "dos_nombres"):
            with open(ruta(nombre), "rb") as f:
                comprobar(f.read() == b"viejo\n", f"{nombre} was touched")
        comprobar(stat.S_ISFIFO(os.lstat(ruta("tuberia")).st_mode), "the pipe was replaced")
        comprobar(not [n for n in os.listdir(carpeta) if n.startswith(".")],
                  f"left behind: {os.listdir(carpeta)}")


def grafo_concurrente(*orden):
    # Two runs write the same graph at once, each with its own temporary file: both end with
    # status 0, the last graph is whole, and a leftover of a run that is gone goes.
    with tempfile.TemporaryDirectory() as carpeta:
        resto = os.path.join(carpeta, ".a.dot.4000000000-0000abcd.arboles-tmp")
        with open(resto, "wb") as f:
            f.write(b"resto\n")
        entradas = [b"".join(b"1 %d %d 0\r\n" % (i * 100 + j, -j) for j in range(1, 31)) + b"5\r\n"
                    for i in (1, 2)]
        procesos = [subprocess.Popen([*orden, "--dot=a.dot"], stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     cwd=carpeta) for _ in entradas]
        for proceso, entrada in zip(procesos, entradas):
            proceso.stdin.write(entrada)
            proceso.stdin.close()
        for proceso in procesos:
            errores = proceso.stderr.read()
            comprobar(proceso.wait(800) == 0 and errores == b"", f"{proceso.returncode} {errores!r}")
            proceso.stderr.close()
        with open(os.path.join(carpeta, "a.dot"), "rb") as f:
            texto = f.read()
        comprobar(texto.count(b"[label=") == 60 and texto.endswith(b"}\n"), f"graph {texto[-80:]!r}")
        comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")


def entrada_no_legible(*orden):
    # A read error on standard input (a folder, which wine lets the program open) is reported,
    # and the run ends as at the end of input, with status 1.
    with tempfile.TemporaryDirectory() as carpeta:
        carpeta_abierta = os.open(carpeta, os.O_RDONLY)
        hecho = subprocess.run(list(orden), stdin=carpeta_abierta, capture_output=True,
                               timeout=800)
        os.close(carpeta_abierta)
    comprobar(hecho.returncode == 1, f"exit status {hecho.returncode}")
    comprobar(hecho.stderr.startswith(b"arboles: no se pudo leer la entrada estandar: ")
              and hecho.stderr.endswith(b"\r\n") and hecho.stderr.count(b"\n") == 1,
              f"stderr {hecho.stderr!r}")
    comprobar(sin_pausa(hecho.stdout) == crlf(MENU + CIERRE + DESPEDIDA), f"{hecho.stdout!r}")


def sin_fin_de_linea(*orden):
    # Input that ends right after a number gives what it gives with a final line break.
    for entrada in (b"1 7 0", b"1 7 0 4"):
        con, _ = ejecutar(list(orden), entrada + b"\r\n")
        sin, _ = ejecutar(list(orden), entrada)
        comprobar(sin.stdout == con.stdout, f"{entrada!r}: {sin.stdout[-200:]!r}")


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
