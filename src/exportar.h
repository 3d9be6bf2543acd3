// An exercise's questions for a course's quiz bank: GIFT and Moodle XML, the two text formats
// that Moodle imports.
#ifndef ARBOLES_EXPORTAR_H
#define ARBOLES_EXPORTAR_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Consola;

namespace exportar {

enum class Formato { gift, moodle };

// Writes the questions of the exercises of semillas (the variants of one class), each kind in a
// category of its own ("arboles/ejercicio S/preorden") that holds its question from every seed,
// so that a quiz's "random question from a category" gives each student another tree. Each
// question names its seed, its tree drawn in a block that keeps its spaces, the right answer
// and the line on why as its general feedback. Numbers are numerical questions; listings and
// "where it hangs" short answers, in the forms the exercise takes that a platform compares
// literally (values separated by one blank, by ", " or by ","; each spelling of the side). Text
// in UTF-8, every character each format reserves escaped. O(questions). Returns the exit status.
int escribir(Consola& consola, const std::vector<std::uint64_t>& semillas, Formato formato);

// Each format's reserved characters escaped: HTML's (& < >) as entities; GIFT's (~ = # { } :
// and the backslash) after a backslash, a line break as "\n"; XML's (& < > " ') as entities.
std::string html(std::string_view texto);
std::string gift(std::string_view texto);
std::string xml(std::string_view texto);

}  // namespace exportar

#endif
