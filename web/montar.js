// Builds the page from its template: every {{NAME}} replaced with the file given for it (the
// files given for one name, joined in the order given; a .wasm file as base64), so that the one
// HTML file carries the program, the terminal, the picture and the page's own modules (their
// lines of comments left out).
// Usage: node montar.js TEMPLATE OUTPUT NAME=FILE... VERSION=X.Y.Z
"use strict";
const fs = require("fs");

const [plantilla, salida, ...pares] = process.argv.slice(2);
let pagina = fs.readFileSync(plantilla, "utf8");
const textos = new Map();
for (const par of pares) {
  const igual = par.indexOf("=");
  const nombre = par.slice(0, igual);
  const valor = par.slice(igual + 1);
  let texto = nombre === "VERSION" ? valor
    : valor.endsWith(".wasm") ? fs.readFileSync(valor).toString("base64")
    : fs.readFileSync(valor, "utf8");
  // A map file is not carried along, so the line that names it goes.
  texto = texto.replace(/^\/\/# sourceMappingURL=.*$/gm, "");
  // The page's own modules lose their lines of comments, a quarter of their size: the sources
  // keep them, and the page stays under its 900 KB gzipped.
  if (nombre === "GUION") texto = texto.replace(/^[ \t]*\/\/.*\n/gm, "");
  // Inside <script> or <style>, this would end the element early.
  if (/<\/(script|style)/i.test(texto)) throw new Error(`${valor} would end its element early`);
  textos.set(nombre, textos.has(nombre) ? `${textos.get(nombre)}\n${texto}` : texto);
}
for (const [nombre, texto] of textos) {
  const marca = `{{${nombre}}}`;
  if (!pagina.includes(marca)) throw new Error(`${plantilla} has no ${marca}`);
  pagina = pagina.split(marca).join(texto);
}
const falta = pagina.match(/\{\{[A-Z_]+\}\}/);
if (falta) throw new Error(`nothing given for ${falta[0]}`);
fs.writeFileSync(salida, pagina);
