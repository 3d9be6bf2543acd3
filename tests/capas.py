"""Checks that no source of a lower layer includes a header of a higher one.

Usage: capas.py SRC_DIR

Each header is in a layer; a source file is in its own header's layer (main.cpp above them all,
the platform's sources in plataforma.h's).
Tests and their fakes (*_test.cpp, prueba_*) may include anything. A header that is in no layer
is an error too, so that a new one gets its place here.
"""
import pathlib
import re
import sys

# From the bottom up. The tree sits on the walks and the console, the views on the tree, the
# menu and the exercises on the views.
CAPAS = [
    ["entero.h", "plataforma.h"],
    ["salida.h", "codificacion.h"],
    ["consola.h"],
    ["opciones.h", "recorrido.h", "abb.h", "almacen.h", "equilibrio.h", "lotes.h",
     "entrega.h"],
    ["carboles.h"],
    ["dibujo.h", "grafo.h"],
    ["menu.h", "ejercicio.h"],
    ["notas.h", "exportar.h"],
    ["ordenes.h"],
    ["main.cpp"],
]
NIVEL = {nombre: nivel for nivel, nombres in enumerate(CAPAS) for nombre in nombres}


def main():
    carpeta = pathlib.Path(sys.argv[1])
    fallos = []
    for fuente in sorted(carpeta.glob("*.[ch]*")):
        nombre = fuente.name
        if nombre.endswith("_test.cpp") or nombre.startswith("prueba_"):
            continue
        propio = nombre if nombre.endswith(".h") or nombre == "main.cpp" else fuente.stem + ".h"
        # One source per platform behind the one platform header.
        if re.fullmatch(r"(plataforma|terminal)_\w+\.cpp", nombre):
            propio = "plataforma.h"
        if propio not in NIVEL:
            fallos.append(f"{nombre}: in no layer")
            continue
        for incluido in re.findall(r'^#include "([^"]+)"', fuente.read_text(), re.MULTILINE):
            if incluido not in NIVEL:
                fallos.append(f"{nombre}: includes {incluido}, which is in no layer")
            elif NIVEL[incluido] > NIVEL[propio]:
                fallos.append(f"{nombre}: includes {incluido}, of a higher layer")
    for fallo in fallos:
        print(fallo)
    sys.exit(1 if fallos else 0)


if __name__ == "__main__":
    main()
