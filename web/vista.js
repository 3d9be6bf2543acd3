// The picture's size on the screen: each pane's drawing fitted whole into its pane (an
// exercise's tree, a tall chain), or enlarged and reduced from there (the buttons, or + - 0
// with the focus on a picture), its pane scrolling then; and the picture's section in full
// screen. Graphviz's SVG is left as it was drawn (a saved file keeps its own size): the pane's
// CSS variables size it, whatever picture the pane shows next (a step's figure, a new graph).
const Vista = (() => {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const PASO = 1.5; // each press of Ampliar or Reducir
  const MAXIMA = 4; // times Graphviz's own size, where a label (14 pt) is 75 px high
  const PX_POR_PT = 4 / 3;
  const paneles = [...document.querySelectorAll(".dibujo")];
  let escala = null; // times Graphviz's own size, or null: each picture fitted to its pane

  // The size of a pane's picture as Graphviz drew it, in CSS px; null without one.
  function natural(panel) {
    const svg = panel.querySelector(":scope > svg");
    const caja = svg && svg.viewBox && svg.viewBox.baseVal;
    if (!caja || !caja.width || !caja.height) return null;
    return { ancho: caja.width * PX_POR_PT, alto: caja.height * PX_POR_PT };
  }

  // The scale that shows the whole picture in its pane, at most Graphviz's own. A pane whose
  // height follows its picture (a phone's) fits it within its greatest height.
  function ajustada(panel, tamano) {
    const estilo = getComputedStyle(panel);
    const relleno = (a, b) => parseFloat(estilo[a]) + parseFloat(estilo[b]);
    const ancho = panel.clientWidth - relleno("paddingLeft", "paddingRight");
    const maximo = parseFloat(estilo.maxHeight);
    const alto = (Number.isFinite(maximo) ? maximo : panel.clientHeight) - relleno("paddingTop", "paddingBottom");
    return Math.max(0.01, Math.min(1, ancho / tamano.ancho, alto / tamano.alto));
  }

  // The pane whose picture the size is told of: the first shown that has one (the pane beside
  // it, hidden while not compared, may keep an old picture: its scale would be nothing).
  const principal = () => paneles.find((p) => natural(p) && p.getClientRects().length > 0) || null;

  // The scale a pane's picture is shown at now.
  const actual = (panel, tamano) => escala ?? ajustada(panel, tamano);

  function aplicar(panel) {
    const tamano = natural(panel);
    if (!tamano) return;
    const e = actual(panel, tamano);
    panel.style.setProperty("--ancho", `${tamano.ancho * e}px`);
    panel.style.setProperty("--alto", `${tamano.alto * e}px`);
  }

  function decir() {
    const panel = principal();
    const tamano = panel && natural(panel);
    $("aviso-tamano").textContent = !tamano ? ""
      : escala === null ? `Ajustado al recuadro (${Math.round(100 * actual(panel, tamano))} %).`
        : `Al ${Math.round(100 * escala)} % de su tamaño.`;
    $("reducir").disabled = !tamano;
    $("ampliar").disabled = !tamano || escala === MAXIMA;
    $("ajustar").disabled = !tamano;
  }

  // Changes the scale from the main picture's, keeping the middle of what each pane shows.
  function cambiar(nueva) {
    const medios = paneles.map((p) => [
      (p.scrollLeft + p.clientWidth / 2) / (p.scrollWidth || 1),
      (p.scrollTop + p.clientHeight / 2) / (p.scrollHeight || 1)]);
    escala = nueva;
    paneles.forEach((p, i) => {
      aplicar(p);
      p.scrollLeft = medios[i][0] * p.scrollWidth - p.clientWidth / 2;
      p.scrollTop = medios[i][1] * p.scrollHeight - p.clientHeight / 2;
    });
    decir();
  }

  // Enlarges (veces > 1) or reduces the pictures from the scale the main one is shown at; back
  // to fitted where that is reached.
  function multiplicar(veces) {
    const panel = principal();
    if (!panel) return;
    const tamano = natural(panel);
    const ajuste = ajustada(panel, tamano);
    const nueva = Math.min(MAXIMA, actual(panel, tamano) * veces);
    cambiar(nueva <= ajuste * 1.001 ? null : nueva);
  }

  for (const panel of paneles) {
    new MutationObserver(() => {
      aplicar(panel);
      decir();
    }).observe(panel, { childList: true });
    new ResizeObserver(() => {
      if (escala === null) {
        aplicar(panel);
        decir();
      }
    }).observe(panel);
    panel.addEventListener("keydown", (evento) => {
      if (evento.altKey || evento.ctrlKey || evento.metaKey) return;
      const hacer = { "+": () => multiplicar(PASO), "=": () => multiplicar(PASO),
                      "-": () => multiplicar(1 / PASO), 0: () => cambiar(null) }[evento.key];
      if (!hacer) return;
      evento.preventDefault();
      hacer();
    });
  }
  $("ampliar").addEventListener("click", () => multiplicar(PASO));
  $("reducir").addEventListener("click", () => multiplicar(1 / PASO));
  $("ajustar").addEventListener("click", () => cambiar(null));

  // Full screen: the picture's section, its strip and buttons with it. Where the browser has
  // none (a phone's Safari), the button is not shown.
  const seccion = $("seccion-dibujo");
  const boton = $("pantalla-completa");
  boton.hidden = !document.fullscreenEnabled;
  boton.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else seccion.requestFullscreen().catch(() => {});
  });
  document.addEventListener("fullscreenchange", () => {
    const entera = document.fullscreenElement === seccion;
    boton.textContent = entera ? "Salir de pantalla completa" : "Pantalla completa";
    boton.setAttribute("aria-pressed", String(entera));
  });
  decir();

  return { ampliar: () => multiplicar(PASO), reducir: () => multiplicar(1 / PASO), ajustar: () => cambiar(null) };
})();
