"""Checks the documents' links and the commands the README shows.

Usage: enlaces.py SOURCE_DIR

- Every relative link and image in README.md and doc/*.md (Markdown, reference definitions, and
  the src or href of HTML tags) names a file of the repository; an anchor after it, or alone,
  names a heading of that document (as GitHub makes its anchors).
- Every document in doc/*.md is linked from README.md.
- Every version the documents give the program or its packages (`arboles 1.2.3`,
  `arboles_1.2.3_amd64.deb`, `arboles-1.2.3-win32.zip`) is the one CMakeLists.txt sets.
- Every command in the README's shell blocks (```sh) is one the repository has: cmake or ctest
  with presets that CMakePresets.json defines, a script of the repository that is executable,
  or a program that the build makes in a preset's folder.

Each fault is printed as FILE:LINE: what is wrong, and the status is 1.
"""
import json
import pathlib
import re
import shlex
import sys
import urllib.parse

# [text](target "title") and ![alt](target): the text may hold one level of brackets and run
# over several lines.
ENLACE = re.compile(r'!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\)')
DEFINICION = re.compile(r'^ {0,3}\[[^\]]+\]:\s*<?([^\s>]+)>?', re.MULTILINE)
ATRIBUTO = re.compile(r'<(?:img|a|source)\b[^>]*?\b(?:src|href)\s*=\s*"([^"]*)"', re.IGNORECASE)
CERCA = re.compile(r'^ {0,3}(`{3,}|~{3,})\s*([\w+-]*)')
CODIGO_EN_LINEA = re.compile(r'(`+)(?:(?!\1).)+?\1')
TITULO = re.compile(r'^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$')
ESQUEMA = re.compile(r'^[A-Za-z][A-Za-z0-9+.-]*:|^//')
SHELL = {"sh", "bash", "shell"}


class Documento:
    """A Markdown file split into its prose (code blocks blanked, line numbers kept) and its
    fenced code blocks."""

    def __init__(self, ruta):
        self.ruta = ruta
        self.prosa = []
        self.bloques = []  # (info, first line number, lines)
        cerca = None
        for numero, linea in enumerate(ruta.read_text(encoding="utf-8").split("\n"), 1):
            marca = CERCA.match(linea)
            if cerca is None and marca:
                cerca = marca.group(1)
                self.bloques.append((marca.group(2).lower(), numero + 1, []))
                self.prosa.append("")
            elif cerca is not None:
                fin = linea.strip()
                if len(fin) >= len(cerca) and not fin.strip(cerca[0]):
                    cerca = None
                else:
                    self.bloques[-1][2].append(linea)
                self.prosa.append("")
            else:
                self.prosa.append(CODIGO_EN_LINEA.sub("", linea))

    def anclas(self):
        """The anchors GitHub gives this document's headings, and any id or name of a tag."""
        vistas = {}
        anclas = set()
        for linea in self.prosa:
            titulo = TITULO.match(linea)
            if titulo:
                texto = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", titulo.group(2))
                base = re.sub(r"[^\w\- ]", "", texto.lower()).replace(" ", "-")
                n = vistas.get(base, 0)
                vistas[base] = n + 1
                anclas.add(base if n == 0 else f"{base}-{n}")
            anclas.update(re.findall(r'<a\s[^>]*?\b(?:id|name)\s*=\s*"([^"]+)"', linea))
        return anclas

    def enlaces(self):
        """(line, target) of every link, image, reference definition and tag attribute."""
        texto = "\n".join(self.prosa)
        for patron in (ENLACE, DEFINICION, ATRIBUTO):
            for m in patron.finditer(texto):
                destino = m.group(m.lastindex)
                yield texto.count("\n", 0, m.start(m.lastindex)) + 1, destino


def comprobar_enlaces(raiz, documentos, fallos):
    anclas = {}
    enlazados = {}
    for doc in documentos.values():
        nombre = doc.ruta.relative_to(raiz)
        for linea, destino in doc.enlaces():
            donde = f"{nombre}:{linea}: link '{destino}'"
            if not destino:
                fallos.append(f"{donde}: empty")
                continue
            if ESQUEMA.match(destino):
                continue
            ruta, _, ancla = destino.partition("#")
            objetivo = (doc.ruta.parent / urllib.parse.unquote(ruta)).resolve() if ruta else doc.ruta
            if raiz not in objetivo.parents and objetivo != raiz:
                fallos.append(f"{donde}: outside the repository")
                continue
            if not objetivo.exists():
                fallos.append(f"{donde}: no such file")
                continue
            enlazados.setdefault(doc.ruta, set()).add(objetivo)
            if ancla and objetivo.suffix == ".md":
                if objetivo not in anclas:
                    anclas[objetivo] = (documentos.get(objetivo) or Documento(objetivo)).anclas()
                if ancla not in anclas[objetivo]:
                    fallos.append(f"{donde}: no heading '#{ancla}' in "
                                  f"{objetivo.relative_to(raiz)}")
    leeme = raiz / "README.md"
    for ruta in sorted(documentos):
        if ruta.parent == raiz / "doc" and ruta not in enlazados.get(leeme, set()):
            fallos.append(f"README.md: no link to {ruta.relative_to(raiz)}")


def comprobar_version(raiz, documentos, fallos):
    version = re.search(r"project\(arboles VERSION ([0-9.]+)",
                        (raiz / "CMakeLists.txt").read_text(encoding="utf-8")).group(1)
    for doc in documentos.values():
        texto = doc.ruta.read_text(encoding="utf-8")
        for m in re.finditer(r"\barboles[ _-]([0-9]+\.[0-9]+\.[0-9]+)\b", texto):
            if m.group(1) != version:
                linea = texto.count("\n", 0, m.start()) + 1
                fallos.append(f"{doc.ruta.relative_to(raiz)}:{linea}: '{m.group(0)}' is not "
                              f"version {version}")


def ordenes(lineas):
    """(line offset, words) of each simple command in a shell block's lines."""
    logica = ""
    inicio = 0
    for i, linea in enumerate(lineas):
        if not logica:
            inicio = i
        if linea.endswith("\\"):
            logica += linea[:-1] + " "
            continue
        logica += linea
        lexico = shlex.shlex(logica, posix=True, punctuation_chars=True)
        lexico.whitespace_split = True
        lexico.commenters = "#"
        palabras = []
        for palabra in list(lexico) + [";"]:
            if palabra in ("&&", "||", "|", ";", "&", ";;"):
                # Assignments before the command are its environment.
                while palabras and re.match(r"^\w+=", palabras[0]):
                    palabras.pop(0)
                if palabras:
                    yield inicio, palabras
                palabras = []
            else:
                palabras.append(palabra)
        logica = ""


def comprobar_orden(raiz, presets, carpetas, productos, palabras):
    """What is wrong with one command, or None."""
    programa = palabras[0]
    if programa in ("cmake", "ctest"):
        for i, palabra in enumerate(palabras):
            nombre = None
            if palabra == "--preset" and i + 1 < len(palabras):
                nombre = palabras[i + 1]
            elif palabra.startswith("--preset="):
                nombre = palabra.split("=", 1)[1]
            if nombre is None:
                continue
            if programa == "ctest":
                clase = "testPresets"
            elif "--workflow" in palabras:
                clase = "workflowPresets"
            elif "--build" in palabras:
                clase = "buildPresets"
            else:
                clase = "configurePresets"
            if nombre not in presets.get(clase, set()):
                return f"no {clase[:-1]} '{nombre}' in CMakePresets.json"
        return None
    if "/" not in programa:
        return "not a command of the CMake presets or of the repository"
    relativa = pathlib.PurePosixPath(programa)
    partes = [p for p in relativa.parts if p != "."]
    if partes and partes[0] in carpetas:
        if relativa.name not in productos:
            return f"the build makes no '{relativa.name}' in {partes[0]}/"
        return None
    ruta = raiz.joinpath(*partes)
    if not ruta.is_file():
        return "no such file in the repository"
    if not ruta.stat().st_mode & 0o111:
        return "not executable"
    return None


def comprobar_ordenes(raiz, leeme, fallos):
    datos = json.loads((raiz / "CMakePresets.json").read_text(encoding="utf-8"))
    presets = {clase: {p["name"] for p in lista if not p.get("hidden")}
               for clase, lista in datos.items() if isinstance(lista, list)}
    carpetas = {p["binaryDir"].replace("${sourceDir}/", "")
                for p in datos.get("configurePresets", []) if "binaryDir" in p}
    # What a build makes: its targets, and the files its CMake code names in the build folder.
    listas = [raiz / "CMakeLists.txt", *raiz.glob("*/CMakeLists.txt")]
    cmake = "\n".join(f.read_text(encoding="utf-8") for f in listas
                      if not f.parent.name.startswith("build"))
    productos = set(re.findall(r"add_(?:executable|custom_target|library)\(\s*([\w.-]+)", cmake))
    productos |= set(re.findall(r"\$\{CMAKE_BINARY_DIR\}/([\w.-]+)", cmake))
    cuenta = 0
    for info, primera, lineas in leeme.bloques:
        if info not in SHELL:
            continue
        for desplazamiento, palabras in ordenes(lineas):
            cuenta += 1
            fallo = comprobar_orden(raiz, presets, carpetas, productos, palabras)
            if fallo:
                fallos.append(f"README.md:{primera + desplazamiento}: command "
                              f"'{' '.join(palabras)}': {fallo}")
    return cuenta


def main():
    raiz = pathlib.Path(sys.argv[1]).resolve()
    rutas = [raiz / "README.md"] + sorted((raiz / "doc").glob("*.md"))
    documentos = {ruta: Documento(ruta) for ruta in rutas}
    fallos = []
    comprobar_enlaces(raiz, documentos, fallos)
    comprobar_version(raiz, documentos, fallos)
    cuenta = comprobar_ordenes(raiz, documentos[raiz / "README.md"], fallos)
    for fallo in fallos:
        print(fallo)
    enlaces = sum(1 for doc in documentos.values() for _ in doc.enlaces())
    print(f"{len(documentos)} documents, {enlaces} links, {cuenta} commands in the README: "
          f"{len(fallos)} faults")
    sys.exit(1 if fallos else 0)


if __name__ == "__main__":
    main()
