"""Whole runs of the Windows program, through wine: few, since under emulation each process
(the program, and the command interpreter that its pause starts) costs about a minute.

Usage: ventanas.py CASE COMMAND...
"""
import os
import stat
import subprocess
import sys
import tempfile
import time
import tty

from proceso import CIERRE, DESPEDIDA, MENSAJES_DE_OPCIONES, MENU, VALOR, Terminal, comprobar
from sesion import sin_pausa

# Wine hands a program its arguments converted from the locale's character set: a UTF-8 locale
# carries a name in any script. Its own texts (PAUSE's line) stay in English there.
EN_UTF8 = dict(os.environ, LC_ALL="C.UTF-8")
PAUSA = b"Presione una tecla para continuar . . ."


def crlf(texto):
    return texto.replace(b"\n", b"\r\n")


def correr(orden, entrada, fichero):
    """Runs the program with entrada on standard input, from a file or through a pipe."""
    if not fichero:
        return subprocess.run(orden, input=entrada, capture_output=True, timeout=800)
    with tempfile.TemporaryFile() as f:
        f.write(entrada)
        f.seek(0)
        return subprocess.run(orden, stdin=f, capture_output=True, timeout=800)


def ejecutar(orden, entrada, fichero=False):
    """Runs the program as correr does; its output with the pause's own line taken out, after
    checking that the pause came between the closing line and the teardown message."""
    hecho = correr(orden, entrada, fichero)
    salida = sin_pausa(hecho.stdout)
    # The status and standard error tell a missing prompt from a program that never ran.
    comprobar(salida != hecho.stdout,
              f"no pause before the teardown (exit status {hecho.returncode}, stderr"
              f" {hecho.stderr[-200:]!r}): {hecho.stdout[-300:]!r}")
    return hecho, salida


def sesion_completa(*orden):
    # Every menu option, rejected input at both prompts, the extremes of the range, the drawing
    # and the graph file (rewritten over itself), the pause. A Ctrl-Z byte in the pipe is a word
    # that is not a number, as on Linux, not the end of the input.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        entrada = (b"abc 9 1 2147483647 -2147483648 2147483648 x \x1a 5 0\r\n"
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
                    + VALOR * 6 + primera + MENU + VALOR * 2 + segunda + listados + MENU
                    + CIERRE + DESPEDIDA)
        comprobar(salida == crlf(esperado), f"stdout {salida!r}")
        errores = (b"arboles: opcion descartada, no es un numero entero: 'abc'\n"
                   b"arboles: valor rechazado, fuera del rango de 32 bits: '2147483648'\n"
                   b"arboles: valor rechazado, no es un numero entero: 'x'\n"
                   b"arboles: valor rechazado, no es un numero entero: '\\x1a'\n")
        comprobar(hecho.stderr == crlf(errores), f"stderr {hecho.stderr!r}")
        comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}")
        with open(grafo, "rb") as f:
            texto = f.read()
        comprobar(texto.count(b"[label=") == 4 and b"\r" not in texto, f"graph {texto!r}")
        comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")


def fin_en_valor(*orden):
    # The end of input inside the value entry ends the run as option 5 does. The input is a
    # file, and its Ctrl-Z byte a word that is not a number, as on Linux, not the end of it.
    hecho, salida = ejecutar(list(orden), b"1 5 \x1a 3", fichero=True)
    esperado = (MENU + VALOR + b"Se incluyo un nuevo nodo en el arbol vacio.5\n" + VALOR * 3
                + CIERRE + DESPEDIDA)
    comprobar(salida == crlf(esperado), f"stdout {salida!r}")
    errores = crlf(b"arboles: valor rechazado, no es un numero entero: '\\x1a'\n")
    comprobar((hecho.returncode, hecho.stderr) == (0, errores),
              f"{hecho.returncode} {hecho.stderr!r}")


# The key's answers to the exercise of seed 2026, one a line, as --soluciones gives them.
RESPUESTAS_2026 = ["5", "4 36 17 87 63 50 47 60 63 86 64 68 74 95",
                   "57 42 13 13 14 17 37 57 47 44 96 61 80 86 98", "5 17 17 30 41 56 56 64", "5",
                   "3", "51 41 88 60 94 94", "11 izquierdo", "45", "17 43 49 94 84 68 43 94 17"]


def bloc_de_notas(*orden):
    # Files as Notepad saves them, each line ended by CR LF. The key's answers to the exercise:
    # UTF-8 with its byte order mark, and "Unicode" (UTF-16, little-endian, with its mark; no line
    # break after the last answer).
    texto = "\r\n".join(RESPUESTAS_2026)
    for nombre, contenido in (("UTF-8", b"\xef\xbb\xbf" + (texto + "\r\n").encode()),
                              ("UTF-16", b"\xff\xfe" + texto.encode("utf-16-le"))):
        hecho = correr([*orden, "--ejercicio=2026"], contenido, fichero=True)
        comprobar(crlf(b"\nAciertos: 10 de 10\n") in hecho.stdout,
                  f"{nombre}: stdout {hecho.stdout[-600:]!r}")
        comprobar((hecho.returncode, hecho.stderr) == (0, b""),
                  f"{nombre}: {hecho.returncode} {hecho.stderr!r}")
    # A class in "Unicode" for the grader, from standard input: the first name's Cyrillic letter
    # is the bytes 1A 04, whose 0x1A must end nothing, as on Linux (in text mode the input ended
    # there, and an empty class was graded).
    kira = "\u041a\u0438\u0440\u0430"
    clase = ["nombre;semilla;" + ";".join("r%d" % i for i in range(1, 11)),
             kira + ";2026;" + ";".join(RESPUESTAS_2026),
             "Luis;2026;4;" + ";".join(RESPUESTAS_2026[1:]), ""]
    hecho = correr([*orden, "--notas=-"], b"\xff\xfe" + "\r\n".join(clase).encode("utf-16-le"),
                   fichero=True)
    esperado = ("nombre;semilla;preorden;posorden;enorden;niveles;altura;nivel;colgar;"
                "comparaciones;eliminar;construir;aciertos;observacion\n"
                + kira + ";2026;1;1;1;1;1;1;1;1;1;1;10;\n"
                "Luis;2026;1;1;1;1;1;0;1;1;1;1;9;\n"
                "media;;1,00;1,00;1,00;1,00;1,00;0,50;1,00;1,00;1,00;1,00;9,50;2 alumnos\n")
    comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (0, crlf(esperado.encode()), b""),
              f"the class: {hecho!r}")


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


def pausa_con_entrada_abierta(*orden):
    # Standard input is a pipe that stays open after option 5: the pause takes no key from it
    # and the run ends, with PAUSE's line in its output as ever.
    lectura, escritura = os.pipe()
    try:
        os.write(escritura, b"1 7 0 5\r\n")
        with subprocess.Popen(list(orden), stdin=lectura, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as proceso:
            os.close(lectura)
            lectura = None
            try:
                salida, errores = proceso.communicate(timeout=800)
            except subprocess.TimeoutExpired:
                proceso.kill()
                proceso.communicate()
                comprobar(False, "the run did not end while its input stayed open")
    finally:
        for fd in (lectura, escritura):
            if fd is not None:
                os.close(fd)
    comprobar(sin_pausa(salida) != salida, f"no pause before the teardown: {salida[-200:]!r}")
    esperado = (MENU + VALOR + b"Se incluyo un nuevo nodo en el arbol vacio.7\n" + VALOR + MENU
                + CIERRE + DESPEDIDA)
    comprobar(sin_pausa(salida) == crlf(esperado), f"stdout {salida!r}")
    comprobar((proceso.returncode, errores) == (0, b""), f"{proceso.returncode} {errores!r}")


def pausa_en_consola(*orden):
    # Standard input the console (wine makes one on a terminal): the pause waits for a key. With
    # standard output a file, the file gets PAUSE's line and the console shows a prompt too;
    # with standard output the console, PAUSE's own prompt alone.
    with tempfile.TemporaryDirectory() as carpeta:
        for a_fichero in (True, False):
            salida = os.path.join(carpeta, "salida.txt") if a_fichero else None
            terminal = Terminal(orden[0], *orden[1:], entorno=EN_UTF8, salida=salida)
            # Wine's console puts the terminal in raw mode only once it reads: a key typed before
            # that must not reach it as a line feed (Enter is a carriage return to it).
            tty.setraw(terminal.esclavo)
            try:
                # Typed once the menu has come, where it goes.
                if a_fichero:
                    limite = time.monotonic() + 60
                    while not (os.path.exists(salida)
                               and open(salida, "rb").read().endswith(crlf(MENU))):
                        comprobar(time.monotonic() < limite, "no menu in the file")
                        time.sleep(0.1)
                else:
                    # The console draws the prompt's final blank as a move of the cursor.
                    terminal.esperar(b"Digite su opcion:", 60)
                terminal.escribir(b"5\r")
                aviso = PAUSA if a_fichero else b"Press any key"
                terminal.esperar(aviso, 60)
                terminal.recoger(0.5)
                comprobar(b"Elimnando" not in terminal.visto, "the teardown came before a key")
                terminal.escribir(b"x")
                limite = time.monotonic() + 60
                while (hecho := os.waitpid(terminal.pid, os.WNOHANG))[0] == 0:
                    comprobar(time.monotonic() < limite, "the key did not end the pause")
                    terminal.recoger(0.1)
                comprobar(os.waitstatus_to_exitcode(hecho[1]) == 0, f"exit status {hecho[1]}")
                if a_fichero:
                    with open(salida, "rb") as f:
                        contenido = f.read()
                    comprobar(sin_pausa(contenido) == crlf(MENU + CIERRE + DESPEDIDA)
                              and sin_pausa(contenido) != contenido, f"file {contenido!r}")
                else:
                    comprobar(PAUSA not in terminal.visto, f"two prompts: {terminal.visto!r}")
            finally:
                os.close(terminal.fd)
                os.close(terminal.esclavo)


def nul_en_bloques(*orden):
    # Output to NUL, a character device that is no console, goes out in blocks: the program's
    # writes, counted in wine's trace of WriteFile, are far fewer than its lines. NUL as the
    # command interpreter opens it, from the program's own folder.
    valores = 300
    with tempfile.TemporaryFile() as entrada:
        entrada.write(b"1 " + b" ".join(b"%d" % (v * 7919 % 1000 + 1) for v in range(valores))
                      + b" 0 2 3 4 5\r\n")
        entrada.seek(0)
        programa = orden[-1]
        hecho = subprocess.run([*orden[:-1], "cmd", "/c", os.path.basename(programa) + " > NUL"],
                               stdin=entrada, capture_output=True, timeout=800,
                               cwd=os.path.dirname(programa),
                               env=dict(os.environ, ARBOLES_WINEDEBUG="trace+file"))
    escrituras = hecho.stderr.count(b":trace:file:WriteFile ")
    comprobar(hecho.returncode == 0, f"exit status {hecho.returncode}: {hecho.stderr[-300:]!r}")
    comprobar(b"arboles:" not in hecho.stderr, "a message on standard error")
    # A line at a time would be a write for each of the 3 * valores lines of the listings.
    comprobar(0 < escrituras < valores // 10,
              f"{escrituras} WriteFile calls for {3 * valores} listed lines (0: no trace)")


def un_nombre(orden, carpeta, nombre):
    """Writes the graph under that name, relative to carpeta, and checks what it holds."""
    hecho = subprocess.run([*orden, "--dot=" + nombre], input=b"1 4 2 0 5\r\n",
                           capture_output=True, timeout=800, cwd=carpeta, env=EN_UTF8)
    comprobar((hecho.returncode, hecho.stderr) == (0, b""),
              f"{nombre}: {hecho.returncode} {hecho.stderr!r}")
    ruta = os.path.join(carpeta, nombre)
    with open(ruta, "rb") as f:
        comprobar(f.read().count(b"[label=") == 2, f"{nombre}: the graph")
    restos = [n for n in os.listdir(os.path.dirname(ruta)) if n.startswith(".")]
    comprobar(not restos, f"{nombre}: left behind {restos}")
    os.unlink(ruta)


def nombre_largo_de(carpeta, largo, final):
    """A name relative to carpeta whose whole path as Windows sees it (on drive Z:, which wine
    gives the root of the file system) is largo characters long, its last part final padded
    with Cyrillic letters; its folders are made."""
    hasta_final = largo - len(final) - len(".dot")
    partes = []
    resto = hasta_final - len("Z:" + carpeta + "/")
    while resto > 100:
        partes.append("c" * 99)
        resto -= 100
    os.makedirs(os.path.join(carpeta, *partes), exist_ok=True)
    nombre = "/".join(partes + [final + "\u0435" * resto + ".dot"])
    comprobar(len("Z:" + carpeta + "/" + nombre) == largo, "the long name's length")
    return nombre


def nombres(*orden):
    # A graph named in any script, also in a path as long as Windows takes one (259 characters
    # and the final null), whose temporary file's path is 33 characters longer; a message names
    # the file as it was typed.
    with tempfile.TemporaryDirectory() as carpeta:
        for nombre in ("\u0434\u0435\u0440\u0435\u0432\u043e.dot", "\u65e5\u672c.dot",
                       "\u00e1rbol.dot", nombre_largo_de(carpeta, 250, "\u65e5\u672c"),
                       nombre_largo_de(carpeta, 259, "\u65e5\u672c")):
            un_nombre(orden, carpeta, nombre)
        nombre = "\u043d\u0435\u0442/\u65e5\u672c.dot"
        hecho = subprocess.run([*orden, "--dot=" + nombre], input=b"5", capture_output=True,
                               timeout=800, cwd=carpeta, env=EN_UTF8)
        esperado = crlf(("arboles: no se pudo escribir '%s': no existe el fichero o el directorio\n"
                         % nombre).encode())
        comprobar((hecho.returncode, hecho.stderr) == (2, esperado),
                  f"{hecho.returncode} {hecho.stderr!r}")


def nombre_largo(*orden):
    # The longest path, in Cyrillic and CJK letters: for a build whose every process is costly.
    with tempfile.TemporaryDirectory() as carpeta:
        un_nombre(orden, carpeta, nombre_largo_de(carpeta, 259, "\u65e5\u672c"))


def opciones(*orden):
    # The same messages as the Linux program where its locale writes UTF-8; the help speaks of
    # Windows: its keys, its pause, no symbolic links.
    for argumentos, mensaje, utf8 in MENSAJES_DE_OPCIONES:
        hecho = subprocess.run([*orden, *argumentos], input=b"5", capture_output=True,
                               timeout=800, env=EN_UTF8)
        esperado = crlf(b"arboles: " + (utf8.encode() if utf8 else mensaje)
                        + b"\nPruebe 'arboles --help' para mas informacion.\n")
        comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                  f"{argumentos}: {hecho!r}")
    hecho = subprocess.run([*orden, "--help"], capture_output=True, timeout=800)
    ayuda = hecho.stdout
    comprobar(hecho.returncode == 0 and ayuda.startswith(b"Uso: arboles"), f"{hecho!r}")
    comprobar(all(b < 0x80 for b in ayuda), "the help is plain ASCII")
    anchas = [linea for linea in ayuda.split(b"\r\n") if len(linea) > 79]
    comprobar(not anchas, f"lines wider than 79 columns: {anchas}")
    for dice in (b"Ctrl-Z y Enter", b"PAUSE", b"solo lectura"):
        comprobar(dice in ayuda, f"the help does not say {dice!r}")
    for no_dice in (b"Ctrl-D", b"simbolico", b"sticky", b"terminal"):
        comprobar(no_dice not in ayuda, f"the help says {no_dice!r}")


def fichero_abierto(retener, *orden):
    # Another program holds the graph open, as an editor does: after its retries the run says so,
    # and the file stays as it was.
    with tempfile.TemporaryDirectory() as carpeta:
        grafo = os.path.join(carpeta, "a.dot")
        with open(grafo, "wb") as f:
            f.write(b"viejo\n")
        with subprocess.Popen([*orden[:-1], retener, "a.dot"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, cwd=carpeta) as otro:
            linea = otro.stdout.readline()
            comprobar(linea == b"abierto\r\n", f"the holder said {linea!r}")
            hecho = subprocess.run([*orden, "--dot=a.dot"], input=b"1 3 0 5\r\n",
                                   capture_output=True, timeout=800, cwd=carpeta)
            otro.stdin.close()
            comprobar(otro.wait(300) == 0, "the holder failed")
        esperado = crlf(b"arboles: no se pudo escribir 'a.dot': "
                        b"otro programa tiene abierto el fichero\n")
        comprobar((hecho.returncode, hecho.stdout, hecho.stderr) == (2, b"", esperado),
                  f"{hecho!r}")
        with open(grafo, "rb") as f:
            comprobar(f.read() == b"viejo\n", "the file was touched")
        comprobar(os.listdir(carpeta) == ["a.dot"], f"left behind: {os.listdir(carpeta)}")


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
