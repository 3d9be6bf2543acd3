// Builds the page from its template: every {{NAME}} replaced with the file given for it, so that
// the one HTML file carries the program, the terminal and the picture.
// Usage: node montar.js TEMPLATE OUTPUT NAME=FILE... VERSION=X.Y.Z
"use strict";
const fs = require("fs");

const [plantilla, salida, ...pares] = process.argv.slice(2);
let pagina = fs.readFileSync(plantilla, "utf8");
for (const par of pares) {
  const igual = par.indexOf("=");
  const nombre = par.slice(0, igual);
  const valor = par.slice(igual + 1);
  const marca = `{{${nombre}}}`;
  if (!pagina.includes(marca)) throw new Error(`${plantilla} has no ${marca}`);
  let texto = nombre === "VERSION" ? valor : fs.readFileSync(valor, "utf8");
  // A map file is not carried along, so the line that names it goes.
  texto = texto.replace(/^\/\/# sourceMappingURL=.*$/gm, "");
  // Inside <script> or <style>, this would end the element early.
  if (/<\/(script|style)/i.test(texto)) throw new Error(`${valor} would end its element early`);
  pagina = pagina.split(marca).join(texto);
}
const falta = pagina.match(/\{\{[A-Z_]+\}\}/);
if (falta) throw new Error(`nothing given for ${falta[0]}`);
fs.writeFileSync(salida, pagina);
