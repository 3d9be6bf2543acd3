/*
 * Turns the program's arguments into one LineaDeOrdenes: a session with its Opciones, a request
 * for the help or the version, or an error split in pieces. leerLineaDeOrdenes runs getopt_long
 * over argv and records options as they come, passing numbers and seed lists to small readers; the
 * first bad value ends the scan with its error. When getopt refuses an argument, helpers go back
 * to argv to work out what to name in the message. Conflicts between options are judged by
 * incompatibles after the scan, because they depend on the whole line and not on the order typed.
 * The scan works through getopt's global variables, so two calls must not run at once. leerSemilla
 * and sonCifras also serve the grading of class files.
 */
#include "opciones.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "consola.h"
#include "plataforma.h"

namespace {

// Long options with no short form.
constexpr int kDot = 256;
// getopt_long returns these in the same int as the short letters, so they must be distinct and
// past any byte's value. kDot has to stay the smallest: leerLineaDeOrdenes takes an optopt below
// it for a short option.
constexpr int kLimiteDot = 257;
constexpr int kEjercicio = 258;
constexpr int kHoja = 259;
constexpr int kSoluciones = 260;
constexpr int kBalanceo = 261;
constexpr int kPrueba = 262;
constexpr int kNotas = 263;
constexpr int kExportar = 264;
constexpr int kVariantes = 265;

// A new option's name starts with none of the others' first letters where it can: an
// abbreviation that works today keeps working. Where a name says it best, the old abbreviation
// is kept for the old option (see leerLineaDeOrdenes): "--h" for --help (and not --hoja), "--e"
// for --ejercicio (and not --exportar), "--v" for --version (and not --variantes).
const option kLargas[] = {
    {"ampliado", no_argument, nullptr, 'a'},
    {"camino", no_argument, nullptr, 'c'},
    {"dibujar", no_argument, nullptr, 'd'},
    {"dot", required_argument, nullptr, kDot},
    {"limite-dot", required_argument, nullptr, kLimiteDot},
    {"ejercicio", optional_argument, nullptr, kEjercicio},
    {"hoja", no_argument, nullptr, kHoja},
    {"soluciones", no_argument, nullptr, kSoluciones},
    {"balanceo", required_argument, nullptr, kBalanceo},
    {"prueba", no_argument, nullptr, kPrueba},
    {"notas", required_argument, nullptr, kNotas},
    {"exportar", required_argument, nullptr, kExportar},
    {"variantes", required_argument, nullptr, kVariantes},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes a missing value distinguishable from an unknown option; opterr = 0
// keeps getopt's own English messages out.
constexpr char kCortas[] = ":acdhV";

// The piece that names an option or repeats what was typed travels apart from the fixed text
// before and after it. Callers tell a failure by que alone, so a default LineaDeOrdenes serves as
// "no error" in the functions that return one.
LineaDeOrdenes error(std::string antes, std::string citado, std::string despues = "") {
  LineaDeOrdenes linea;
  linea.que = LineaDeOrdenes::Que::error;
  linea.antes = std::move(antes);
  linea.citado = std::move(citado);
  linea.despues = std::move(despues);
  return linea;
}

// A number of nodes: decimal digits and nothing else. A number past what size_t holds counts as
// the most it holds: no tree gets that far. False if texto is no such number.
bool leerNodos(const char* texto, std::size_t& nodos) {
  // "--limite-dot=" hands over an empty value; without this test the loop would not run and it
  // would be read as 0.
  if (*texto == '\0') return false;
  nodos = 0;
  for (; *texto != '\0'; ++texto) {
    if (*texto < '0' || *texto > '9') return false;
    const auto cifra = static_cast<std::size_t>(*texto - '0');
    // The test comes before the multiplication, which could wrap. With a 64-bit size_t,
    // 1844674407370955161 followed by a 5 gives exactly SIZE_MAX, while a 6 saturates. Once
    // saturated the value stays so, but the loop goes on, because a later character that is no
    // digit must still make the whole text fail.
    nodos = nodos > (SIZE_MAX - cifra) / 10 ? SIZE_MAX : nodos * 10 + cifra;
  }
  // Leading zeros are accepted: "007" is 7.
  return true;
}

// The seeds of sheets to be printed together: one, or a list of seeds and ranges such as
// "1,5,9-12". Past kMaxSemillas is an error, found before any range is walked.
constexpr std::uint64_t kMaxSemillas = 1000;
// The two failures are kept apart because tomarSemillas words a different message for each.
enum class Lista { valida, malFormada, demasiadas };
// Seeds are appended in the order written and repeats are kept: "1,5,9-12" adds 1, 5, 9, 10, 11,
// 12. After a failure semillas may hold the parts read before it, so its contents count only with
// Lista::valida. texto must not be null.
Lista leerSemillas(const char* texto, std::vector<std::uint64_t>& semillas) {
  std::string_view resto = texto;
  std::uint64_t cuantas = 0;
  for (;;) {
    const std::size_t coma = resto.find(',');
    // With no comma left, coma is npos and substr takes the whole rest. An empty part, as in
    // "1,,2" or after the last comma of "1,", is refused by leerSemilla below.
    const std::string_view parte = resto.substr(0, coma);
    const std::size_t guion = parte.find('-');
    std::uint64_t desde = 0, hasta = 0;
    if (!leerSemilla(parte.substr(0, guion), desde)) return Lista::malFormada;
    hasta = desde;
    // "9-" fails because its end is empty, and "12-9" because it runs backwards; "5-5" is a range
    // of one seed. Only the first dash splits the part, so a second one lands in the end's text
    // and fails as no digit.
    if (guion != std::string_view::npos &&
        (!leerSemilla(parte.substr(guion + 1), hasta) || hasta < desde)) {
      return Lista::malFormada;
    }
    // The count of a range is hasta - desde + 1, but the + 1 would wrap to 0 for
    // 0-18446744073709551615, so the difference is compared with >= instead. cuantas never passes
    // kMaxSemillas, so the subtraction on the right cannot wrap either. With 998 seeds taken,
    // "1-2" gives 1 >= 2 and fits, reaching 1000; "1-3" gives 2 >= 2 and is refused.
    if (hasta - desde >= kMaxSemillas - cuantas) return Lista::demasiadas;
    cuantas += hasta - desde + 1;
    // The end is tested after the seed is added, not in the loop's condition: hasta may be the
    // largest 64-bit number, and then s <= hasta would hold for ever.
    for (std::uint64_t s = desde;; ++s) {
      semillas.push_back(s);
      if (s == hasta) break;
    }
    if (coma == std::string_view::npos) return Lista::valida;
    resto.remove_prefix(coma + 1);
  }
}

// What --ejercicio[=TEXTO] asks for: an exercise, and its seed or seeds if texto is given; an
// error line if they are none.
LineaDeOrdenes tomarSemillas(const char* texto, Opciones& o) {
  // texto is null when the option came without "=", which is not the same as an empty text:
  // "--ejercicio=" reaches leerSemillas and is refused as malformed.
  o.ejercicio = true;
  o.semillaDada = texto != nullptr;
  // The option may be repeated; the list is emptied so that the last one replaces the seeds of the
  // earlier ones instead of adding to them.
  o.semillas.clear();
  if (texto == nullptr) return {};
  switch (leerSemillas(texto, o.semillas)) {
    case Lista::valida:
      break;
    case Lista::malFormada:
      return error("semilla no valida para --ejercicio: ", texto,
                   "; debe ser un numero de 0 a 18446744073709551615, o una lista como 1,5,9-12");
    case Lista::demasiadas:
      return error("demasiadas semillas para --ejercicio: ", texto, "; a lo sumo 1000");
  }
  // front() is valid here: leerSemillas returns valida only after it has added at least one seed.
  o.semilla = o.semillas.front();
  return {};
}

// What may not be asked together: options that need another, and what an exercise may not be
// asked with; an empty line if nothing.
LineaDeOrdenes incompatibles(const Opciones& o) {
  // Checks run in a fixed order and the first conflict is the one reported, so a line with several
  // gets one message. Some of the later checks lean on what the earlier ones have already ruled
  // out.
  if (o.notas) {
    // The grader reads a class's file and writes a table: nothing else is asked of the run.
    const char* const otra = o.ampliado                            ? "-a"
                             : o.camino                            ? "-c"
                             : o.dibujar                           ? "-d"
                             : o.grafo                             ? "--dot"
                             : o.equilibrio != Equilibrio::ninguno ? "--balanceo"
                             : o.ejercicio                         ? "--ejercicio"
                             : o.prueba                            ? "--prueba"
                             : o.hoja                              ? "--hoja"
                             : o.soluciones                        ? "--soluciones"
                                                                   : nullptr;
    if (otra != nullptr)
      return error("la opcion ", "--notas", std::string(" no se usa con '") + otra + "'");
    // A line with --dot has already been refused through otra, so a limit that gets this far has
    // no --dot to go with.
    if (o.limiteDado) return error("la opcion ", "--limite-dot", " solo se usa con '--dot'");
    return {};
  }
  // --exportar settles its rivals here, so past this block it cannot coincide with --prueba,
  // --hoja, --soluciones or --dot.
  if (o.exportar != Opciones::Exportar::nada) {
    if (!o.ejercicio) return error("la opcion ", "--exportar", " solo se usa con '--ejercicio'");
    const char* const otra = o.prueba       ? "--prueba"
                             : o.hoja       ? "--hoja"
                             : o.soluciones ? "--soluciones"
                             : o.grafo      ? "--dot"
                                            : nullptr;
    if (otra != nullptr) {
      return error("la opcion ", "--exportar", std::string(" no se usa con '") + otra + "'");
    }
  }
  // 0 means that --variantes was not given: the scan accepts only 1 to 1000.
  if (o.variantes != 0) {
    if (o.exportar == Opciones::Exportar::nada && !o.hoja && !o.soluciones) {
      return error("la opcion ", "--variantes",
                   " solo se usa con '--exportar', '--hoja' o '--soluciones'");
    }
    // The variants all derive from a single seed. No seed at all passes, and so does a list that
    // comes down to one, such as "5-5".
    if (o.semillas.size() > 1) {
      return error("la opcion ", "--variantes", " no se usa con varias semillas");
    }
  }
  // Tested before the need for --ejercicio, so "--prueba --hoja" is told that the two exclude each
  // other, whether or not there is an exercise.
  if (o.prueba && (o.hoja || o.soluciones)) {
    return error("las opciones ", "--prueba",
                 std::string(" y '") + (o.hoja ? "--hoja" : "--soluciones") + "' se excluyen");
  }
  if (o.prueba && !o.ejercicio)
    return error("la opcion ", "--prueba", " solo se usa con '--ejercicio'");
  // Several seeds make sense only where one sheet follows another. Since --exportar has already
  // excluded both sheets, a list of seeds together with --exportar also ends here.
  if (o.semillas.size() > 1 && !o.hoja && !o.soluciones) {
    return error("varias semillas en ", "--ejercicio",
                 " solo se usan con '--hoja' o '--soluciones'");
  }
  if (o.limiteDado && !o.grafo)
    return error("la opcion ", "--limite-dot", " solo se usa con '--dot'");
  // From here on at most one of the two is set, which lets sinEjercicio stand for whichever it is.
  if (o.hoja && o.soluciones) {
    return error("las opciones ", "--hoja", " y '--soluciones' se excluyen");
  }
  const char* const sinEjercicio = o.hoja ? "--hoja" : o.soluciones ? "--soluciones" : nullptr;
  if (sinEjercicio != nullptr && !o.ejercicio) {
    return error("la opcion ", sinEjercicio, " solo se usa con '--ejercicio'");
  }
  // --dot is refused with the printed sheets, but "--ejercicio --dot=FICHERO" without them passes
  // all the checks.
  if (sinEjercicio != nullptr && o.grafo) {
    return error("la opcion ", "--dot", std::string(" no se usa con '") + sinEjercicio + "'");
  }
  // An exercise draws its trees itself, and asks what the menu's views would show; its trees
  // are the unbalanced tree's.
  const char* const vista = o.ampliado                            ? "-a"
                            : o.camino                            ? "-c"
                            : o.dibujar                           ? "-d"
                            : o.equilibrio != Equilibrio::ninguno ? "--balanceo"
                                                                  : nullptr;
  if (o.ejercicio && vista != nullptr) {
    return error("la opcion ", vista, " no se usa con '--ejercicio'");
  }
  return {};
}

// The first byte of a group of short options ("-cd") that is no option; its size if none.
std::size_t primeraNoOpcion(std::string_view grupo) {
  // Starts past the group's dash, and the search past the ':' that leads kCortas, or "-:" would
  // count as an option. Reading the group letter by letter holds only while no short option takes
  // a value; with one, the letters after it would be that value.
  std::size_t donde = 1;
  while (donde < grupo.size() && std::strchr(kCortas + 1, grupo[donde]) != nullptr) ++donde;
  return donde;
}

// The group with an unknown option at donde, that option named whole.
LineaDeOrdenes grupoNoValido(std::string_view grupo, std::size_t donde) {
  // A byte that starts no well-formed UTF-8 character is named alone.
  char32_t punto = 0;
  // A length of 0 is taken as no well-formed character. In "-dñ" donde is 2 and the character is
  // two bytes long, so the message names "-ñ" and not half a letter.
  const std::size_t largo = caracterUtf8(grupo.substr(donde), punto);
  const std::string_view opcion = grupo.substr(donde, largo != 0 ? largo : 1);
  // Joined to its own dash, this one would be shown as "--", which is a valid argument with
  // another meaning; the whole group is quoted instead.
  if (opcion == "-") return error("opcion desconocida '-' en ", std::string(grupo));
  return error("opcion desconocida: ", "-" + std::string(opcion));
}

// "-" alone is no group, and neither is "--" or a long option.
bool esGrupo(std::string_view argumento) {
  return argumento.size() >= 2 && argumento[0] == '-' && argumento[1] != '-';
}

// An unknown short option, named whole: getopt gives only its first byte, and an argument such
// as "-d-" would otherwise be named "--".
LineaDeOrdenes opcionCortaDesconocida(int argc, char** argv, int desconocida) {
  // getopt leaves only the refused byte in optopt, so the arguments are searched again for the
  // group it came from: the first whose first unknown byte is that one.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    // What follows "--" is not read as options, so no group there can be the culprit.
    if (argumento == "--") break;
    if (!esGrupo(argumento)) continue;
    const std::size_t donde = primeraNoOpcion(argumento);
    // Both sides go through unsigned char because char may be signed: a byte above 127, such as
    // the first of "ñ", could be negative on one side and positive on the other and never match.
    if (donde < argumento.size() &&
        static_cast<unsigned char>(argumento[donde]) == static_cast<unsigned char>(desconocida)) {
      return grupoNoValido(argumento, donde);
    }
  }
  // If no group matches, the byte itself is all there is to name.
  return error("opcion desconocida: ", std::string("-") + static_cast<char>(desconocida));
}

// A long option that getopt refused: ambiguous (the candidates are named), unknown, or misused.
LineaDeOrdenes opcionLargaNoValida(const std::string& argumento) {
  // For "--he=3" the '=' is at 4, so two characters are taken: "he". Without '=', find gives npos,
  // and npos - 2 is still large enough for substr to take everything to the end. The argument must
  // have at least two characters, or substr throws.
  const std::string nombre = argumento.substr(2, argumento.find('=') - 2);
  std::string candidatas;
  int cuantas = 0;
  bool exacta = false;
  for (const option* larga = kLargas; larga->name != nullptr; ++larga) {
    const std::string_view candidata = larga->name;
    // Matches any option that begins with the typed name, as getopt does with abbreviations. An
    // empty name, from "--=x", matches the whole table, which is why it is not reported as
    // ambiguous below.
    if (candidata.substr(0, nombre.size()) != nombre) continue;
    exacta = exacta || candidata.size() == nombre.size();
    candidatas += (cuantas == 0 ? "" : ", ") + std::string("--") + larga->name;
    ++cuantas;
  }
  // "--d" fits both --dibujar and --dot, and the message lists the two. A name typed in full is
  // not ambiguous even if a longer one starts with it.
  if (cuantas > 1 && !exacta && !nombre.empty()) {
    return error("opcion ambigua: ", argumento, "; puede ser " + candidatas);
  }
  // Reached by unknown names and by known ones misused, such as "--hoja=3", where a value is given
  // to an option that takes none.
  return error("opcion no valida: ", argumento);
}

}  // namespace

// Unlike leerNodos, a number that does not fit is refused and not saturated: a seed identifies an
// exercise, so another one must not be taken in its place. semilla is overwritten even on failure,
// and callers may use it only when the result is true.
bool leerSemilla(std::string_view texto, std::uint64_t& semilla) {
  if (texto.empty()) return false;
  semilla = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') return false;
    const auto cifra = static_cast<std::uint64_t>(c - '0');
    // Asks whether semilla * 10 + cifra would pass UINT64_MAX without computing it. After
    // 1844674407370955161 a final 5 is accepted, being exactly the maximum, and a 6 is refused.
    if (semilla > (UINT64_MAX - cifra) / 10) return false;
    semilla = semilla * 10 + cifra;
  }
  return true;
}

// Looks at the characters only, not at the range: a text of thirty digits passes here and fails in
// leerSemilla. The grader relies on this to consider a digits-only field as a possible code before
// taking it for a seed.
bool sonCifras(std::string_view texto) {
  return !texto.empty() && texto.find_first_not_of("0123456789") == std::string_view::npos;
}

// ARBOLES_VERSION must be a macro that expands to a string literal, because the three pieces are
// joined by the compiler.
const char kVersion[] = "arboles " ARBOLES_VERSION "\n";

// The first piece is made a std::string so that each + after it joins text; two bare literals
// cannot be added. The pieces from plataforma let the text differ between systems. Nothing ties
// this text to kLargas or to the limits checked below, so a change to an option has to be made
// here too.
std::string ayuda() {
  return std::string(
             "Uso: arboles [OPCION]...\n"
             "Demostracion interactiva de un arbol binario de busqueda sin equilibrar, de\n"
             "enteros de 32 bits con signo. Un menu numerado permite incluir valores en el\n"
             "arbol y listarlo en preorden, en posorden o en orden; la opcion 5 termina:\n") +
         plataforma::kAyudaPausa +
         "\n"
         "Opciones:\n"
         "  -a, --ampliado     anade al menu cuatro opciones: 6 busca valores (su camino\n"
         "                     desde la raiz, el nivel donde esta y los valores anterior\n"
         "                     y siguiente en orden), 7 elimina valores (diciendo si era\n"
         "                     una hoja, si tenia un hijo o si tenia dos, en cuyo caso\n"
         "                     su predecesor ocupa su lugar), 8 lista el arbol por\n"
         "                     niveles y 9 da su numero de nodos, su altura, su minimo\n"
         "                     y su maximo\n"
         "  -c, --camino       tras incluir cada valor, una linea con las comparaciones\n"
         "                     desde la raiz, el lado tomado en cada una, y donde quedo\n"
         "                     colgado el nodo nuevo, con su nivel; con -a, tambien el\n"
         "                     camino de cada valor que se elimina\n"
         "  -d, --dibujar      tras cada entrada de valores que incluya alguno, dibuja\n"
         "                     la forma del arbol, de lado y en orden de arriba abajo,\n"
         "                     con su numero de nodos, su altura y la minima posible;\n"
         "                     los nodos de la ultima entrada acaban en ' *'. Con -a,\n"
         "                     tambien tras cada busqueda o eliminacion que encuentre\n"
         "                     algo, con ' *' en el ultimo nodo hallado o en el que\n"
         "                     ocupa el lugar del ultimo eliminado\n"
         "      --dot=FICHERO  guarda el arbol en FICHERO en el lenguaje dot de\n"
         "                     Graphviz al empezar y tras cada entrada de valores que\n"
         "                     incluya alguno, con los nodos de la ultima entrada en\n"
         "                     color, y tras cada listado, con cada nodo numerado en\n"
         "                     su orden. Con -a, tambien tras cada busqueda, con el\n"
         "                     camino de la ultima y el nodo hallado, y tras cada\n"
         "                     eliminacion, con el nodo que ocupa el lugar del ultimo\n"
         "                     eliminado (y con -c, su camino). Al final, en\n"
         "                     comentarios, los pasos de la ultima operacion.\n"
         "                     'dot -Tpng FICHERO -o arbol.png' lo dibuja.\n" +
         plataforma::kAyudaDot +
         "      --limite-dot=NODOS\n"
         "                     con --dot, un arbol de mas de NODOS nodos no se escribe:\n"
         "                     el fichero guarda un grafo de un solo nodo que dice\n"
         "                     cuantos tiene el arbol (y el atributo arboles_nodos del\n"
         "                     grafo, el numero), y no cuesta mas que uno vacio\n"
         "      --ejercicio[=SEMILLA]\n"
         "                     en lugar del menu, diez preguntas sobre arboles hechos\n"
         "                     a partir de SEMILLA (un numero; sin ella se elige una y\n"
         "                     se muestra): recorridos, altura, nivel de un valor,\n"
         "                     donde se colgaria uno nuevo, comparaciones de una\n"
         "                     busqueda, quien ocupa el lugar de uno eliminado y el\n"
         "                     arbol que forma un orden de inclusion. Cada respuesta\n"
         "                     es una linea, corregida al momento; la ultima linea da\n"
         "                     los aciertos. Una semilla da el mismo ejercicio en\n"
         "                     cualquier sistema. Desde un fichero o una tuberia, cada\n"
         "                     linea responde a la pregunta siguiente (una mal formada\n"
         "                     cuenta como fallo, una vacia como sin responder); puede\n"
         "                     estar en UTF-8, con marca o sin ella, o en UTF-16 con\n"
         "                     su marca\n"
         "      --prueba       con --ejercicio, cada respuesta se toma una sola vez y\n"
         "                     se corrige al final, con los aciertos y un codigo de\n"
         "                     entrega con la semilla y las respuestas\n"
         "      --hoja         con --ejercicio, escribe las preguntas para imprimir,\n"
         "                     sin leer nada: paginas de 64 lineas separadas por un\n"
         "                     salto de pagina, ninguna pregunta partida, con sitio\n"
         "                     para el nombre y las respuestas. SEMILLA puede ser una\n"
         "                     lista, como 1,5,9-12: una hoja por semilla\n"
         "      --soluciones   con --ejercicio, escribe las preguntas con sus\n"
         "                     respuestas, sin leer nada; SEMILLA como con --hoja\n"
         "      --exportar=FORMATO\n"
         "                     con --ejercicio, escribe sus preguntas para el banco de\n"
         "                     preguntas de un curso: FORMATO es gift o moodle (XML de\n"
         "                     Moodle); cada tipo de pregunta en su categoria, con su\n"
         "                     respuesta y su razon\n"
         "      --variantes=N  con --exportar, --hoja o --soluciones, N ejercicios\n"
         "                     hechos a partir de SEMILLA, cada uno con su semilla: uno\n"
         "                     por alumno\n"
         "      --notas=FICHERO\n"
         "                     califica la clase de FICHERO ('-': la entrada\n"
         "                     estandar), una linea por alumno: 'nombre,semilla,\n"
         "                     respuesta1,...,respuesta10' o 'nombre,codigo'. Escribe\n"
         "                     una tabla CSV con la nota de cada tipo de pregunta, los\n"
         "                     aciertos y una ultima fila con la media\n"
         "      --balanceo=TIPO\n"
         "                     mantiene el arbol equilibrado con rotaciones: TIPO es\n"
         "                     avl (arbol AVL) o rojinegro (arbol rojo-negro). Los\n"
         "                     valores iguales siguen yendo a la izquierda al incluir;\n"
         "                     el listado en orden es el mismo que sin balanceo. Con\n"
         "                     -c, cada rotacion y recoloreo en la linea del valor que\n"
         "                     lo causo; con -d y --dot, el factor de equilibrio de\n"
         "                     cada nodo (avl) o su color (rojinegro: R o N)\n"
         "  -h, --help         muestra esta ayuda y termina\n"
         "  -V, --version      muestra la version y termina\n"
         "\n"
         "Los numeros se leen separados por blancos, y varios en una linea alimentan\n"
         "las lecturas siguientes. Una palabra que no es un numero entero, o un numero\n"
         "fuera de -2147483648..2147483647, se descarta con un aviso en la salida de\n" +
         plataforma::kAyudaFin +
         "\n"
         "Estado de salida:\n"
         "  0  la sesion termino con normalidad (un ejercicio, entero)\n"
         "  1  no se pudo leer la entrada estandar, no se pudo escribir la salida\n"
         "     estandar o el fichero de --dot, o se agoto la memoria (al incluir, al\n"
         "     listar o al dibujar), o la entrada acabo antes del final del ejercicio,\n"
         "     o alguna linea de la clase de --notas no se pudo calificar\n"
         "  2  la linea de ordenes no es valida, el fichero de --dot no se pudo crear\n"
         "     al empezar o el de --notas no se pudo abrir o leer\n";
}

// Values are checked as they are met, so a bad one is reported even after -h: "-h --dot=" is an
// error. An option given twice keeps its last value.
LineaDeOrdenes leerLineaDeOrdenes(int argc, char** argv) {
  LineaDeOrdenes linea;
  opterr = 0;
  optind = 0;  // a fresh scan, also when called again (glibc and MinGW-w64 both reset on 0)
  for (;;) {
    // An option's letter or constant comes back here, with its value in optarg; ':' means a
    // missing value and '?' a refused argument, which falls to the default case.
    const int opcion = getopt_long(argc, argv, kCortas, kLargas, nullptr);
    if (opcion == -1) break;
    switch (opcion) {
      case 'a':
        linea.opciones.ampliado = true;
        break;
      case 'c':
        linea.opciones.camino = true;
        break;
      case 'd':
        linea.opciones.dibujar = true;
        break;
      case kDot:
        // No file has an empty name: a mistake in the command, not in the file system.
        if (*optarg == '\0') return error("la opcion ", "--dot", " necesita un nombre de fichero");
        linea.opciones.grafo = true;
        linea.opciones.ficheroGrafo = optarg;
        break;
      case kLimiteDot:
        // A number too large to hold is no error here: leerNodos turns it into SIZE_MAX.
        if (!leerNodos(optarg, linea.opciones.limiteGrafo)) {
          return error("numero de nodos no valido para --limite-dot: ", optarg);
        }
        linea.opciones.limiteDado = true;
        break;
      case kEjercicio: {
        // optarg is null when --ejercicio has no "=", and tomarSemillas depends on that to tell
        // that no seed was given.
        LineaDeOrdenes mal = tomarSemillas(optarg, linea.opciones);
        if (mal.que == LineaDeOrdenes::Que::error) return mal;
        break;
      }
      case kPrueba:
        linea.opciones.prueba = true;
        break;
      case kExportar:
        if (std::strcmp(optarg, "gift") == 0) {
          linea.opciones.exportar = Opciones::Exportar::gift;
        } else if (std::strcmp(optarg, "moodle") == 0) {
          linea.opciones.exportar = Opciones::Exportar::moodle;
        } else {
          return error("formato no valido para --exportar: ", optarg, "; debe ser gift o moodle");
        }
        break;
      case kVariantes: {
        std::size_t n = 0;
        // Saturation in leerNodos does no harm here: an overlong number becomes SIZE_MAX, which is
        // past the limit and refused. 0 must be refused because in Opciones it stands for the
        // option's absence.
        if (!leerNodos(optarg, n) || n == 0 || n > kMaxSemillas) {
          return error("numero no valido para --variantes: ", optarg, "; debe ser de 1 a 1000");
        }
        linea.opciones.variantes = n;
        break;
      }
      case kNotas:
        linea.opciones.notas = true;
        linea.opciones.ficheroNotas = optarg;
        if (*optarg == '\0')
          return error("la opcion ", "--notas", " necesita un nombre de fichero");
        break;
      case kHoja:
        linea.opciones.hoja = true;
        break;
      case kSoluciones:
        linea.opciones.soluciones = true;
        break;
      case kBalanceo:
        if (std::strcmp(optarg, "avl") == 0) {
          linea.opciones.equilibrio = Equilibrio::avl;
        } else if (std::strcmp(optarg, "rojinegro") == 0) {
          linea.opciones.equilibrio = Equilibrio::rojinegro;
        } else {
          return error("tipo de balanceo no valido: ", optarg, "; debe ser avl o rojinegro");
        }
        break;
      case 'h':
        // Help wins over the version in either order: it overwrites que here, and -V leaves it
        // alone once set. The scan goes on, so later mistakes are still found.
        linea.que = LineaDeOrdenes::Que::ayuda;
        break;
      case 'V':
        if (linea.que != LineaDeOrdenes::Que::ayuda) linea.que = LineaDeOrdenes::Que::version;
        break;
      case ':': {
        // MinGW-w64's getopt_long answers ':' also for a value given to an option that takes
        // none, where glibc's answers '?'.
        const std::string_view argumento = argv[optind - 1];
        // A value that is really missing leaves no '=' in the argument: "--dot=" has a value,
        // though an empty one. So an '=' here can only mean a value that was not wanted.
        if (argumento.substr(0, 2) == "--" && argumento.find('=') != std::string_view::npos) {
          return opcionLargaNoValida(argv[optind - 1]);
        }
        // No short option takes a value, so the argument just passed is the long option itself,
        // shown as the user typed it.
        return error("la opcion ", argv[optind - 1], " necesita un valor");
      }
      default: {
        // An unknown short option is named by optopt; anything else (an unknown, ambiguous or
        // misused long option) by the argument getopt has just passed. MinGW-w64's getopt_long
        // names no option for a '-' inside a group ("-d-"): the group it passed shows it.
        const std::string_view argumento = argv[optind - 1];
        // "--h" meant --help before --hoja made it ambiguous, and still does; "--v" --version
        // before --variantes, "--e" and "--e=S" --ejercicio before --exportar.
        if (argumento == "--h") {
          // Leaves the switch and not the loop, so the rest of the line is read just as after -h.
          linea.que = LineaDeOrdenes::Que::ayuda;
          break;
        }
        if (argumento == "--v") {
          if (linea.que != LineaDeOrdenes::Que::ayuda) linea.que = LineaDeOrdenes::Que::version;
          break;
        }
        if (argumento == "--e" || argumento.substr(0, 4) == "--e=") {
          // For "--e=5" this takes "5". "--e" has only three characters, and the min keeps substr
          // from throwing past its end; the empty string it gives is not used, since a null is
          // passed instead. "--e=" does pass its empty text, and is refused as "--ejercicio=" is.
          // The copy gives tomarSemillas the terminated string it needs.
          const std::string semilla(argumento.substr(std::min<std::size_t>(argumento.size(), 4)));
          LineaDeOrdenes mal =
              tomarSemillas(argumento.size() > 3 ? semilla.c_str() : nullptr, linea.opciones);
          if (mal.que == LineaDeOrdenes::Que::error) return mal;
          break;
        }
        if (optopt == 0 && esGrupo(argumento) && primeraNoOpcion(argumento) < argumento.size()) {
          return grupoNoValido(argumento, primeraNoOpcion(argumento));
        }
        // A misused long option can leave its own value from kLargas in optopt. "--hoja=3" leaves
        // 259, kept out by the comparison with kDot; "--help=3" leaves 'h', kept out because it is
        // a known short letter. Both go on to opcionLargaNoValida.
        if (optopt != 0 && optopt < kDot && std::strchr(kCortas + 1, optopt) == nullptr) {
          return opcionCortaDesconocida(argc, argv, optopt);
        }
        return opcionLargaNoValida(argv[optind - 1]);
      }
    }
  }
  // getopt has passed all the options by now, and what remains is operands, which the program does
  // not take. This comes before que is looked at, so "-h algo" is an error and not a request for
  // help.
  if (optind < argc) {
    // An optional value must be joined to its option: "--ejercicio 42" gives no seed.
    if (sonCifras(argv[optind]) && linea.opciones.ejercicio && !linea.opciones.semillaDada) {
      // The hint repeats the digits in the form that works: "--ejercicio 42" is answered with
      // "--ejercicio=42".
      return error("argumento no esperado: ", argv[optind],
                   std::string("; la semilla va tras '=': --ejercicio=") + argv[optind]);
    }
    return error("argumento no esperado: ", argv[optind]);
  }
  // Conflicts matter only if a session is to run: "-h --prueba" shows the help, although --prueba
  // alone would be refused.
  if (linea.que == LineaDeOrdenes::Que::sesion) {
    LineaDeOrdenes mal = incompatibles(linea.opciones);
    if (mal.que == LineaDeOrdenes::Que::error) return mal;
  }
  return linea;
}
