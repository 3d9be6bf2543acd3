// A class's exercises graded at once: each student's answers, or the code of an exam, into a
// table of scores.
#ifndef ARBOLES_NOTAS_H
#define ARBOLES_NOTAS_H

#include <string>

class Consola;

namespace notas {

// Grades the class file named fichero ("-": standard input) and writes the table on the console's
// output, as CSV with the file's own separator. The file: one line a student, "nombre,semilla,
// r1,...,r10" (the answers in the order asked) or "nombre,codigo"; ',' ';' or a tab between
// fields, which may be quoted as RFC 4180 says; empty lines, lines that start with '#', a first
// line naming the fields and empty fields at a line's end are skipped. The table: a header, a row a
// student with a mark for each kind of question (1 right, 0 not), the score and what was wrong with
// the line, and a last row with each kind's share of right answers and the mean score. O(size of
// the file). Returns the exit status: 0; 1 if a line could not be graded or the output was
// lost; 2 if the file cannot be opened or read whole (a folder), with no table.
int calificar(Consola& consola, const std::string& fichero);

}  // namespace notas

#endif
