// The measurements of browser.py --lecture, run inside the page: one function, called with a task's name
// and its argument, whose every result is plain JSON. browser.py reads this file and evaluates it.
async (task, arg) => {
  // let the page react to a new viewport or media first (two frames)
  await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
  const drawn = e => e.checkVisibility({opacityProperty: true, visibilityProperty: true});
  const short = s => { s = s.replace(/\s+/g, ' ').trim(); return s.length > 48 ? s.slice(0, 47) + '\u2026' : s; };
  const describe = e => '<' + e.localName + (e.getAttribute('class') ? ` class="${e.getAttribute('class')}"` : '') + '>';
  const round = x => Math.round(x * 100) / 100;

  // the scale that CSS zoom and transforms apply to an HTML element's text
  function cssScale(element) {
    let scale = element.currentCSSZoom ?? 1;
    for (let e = element; e; e = e.parentElement) {
      const t = getComputedStyle(e).transform;
      if (t && t !== 'none') { const m = new DOMMatrixReadOnly(t); scale *= Math.sqrt(Math.abs(m.a * m.d - m.b * m.c)); }
    }
    return scale;
  }

  // Every drawn text node with something in it, in document order; key counts
  // all such nodes, drawn or not, so that one text has one key in every view.
  // size: the font size as rendered on screen in CSS px; for SVG the font size
  // in user units times the vertical scale from the text to the screen.
  function texts() {
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    let key = 0;
    for (let node; (node = walker.nextNode()); ) {
      if (!node.data.trim()) continue;
      const element = node.parentElement;
      const item = {key: key++, node, element, text: short(node.data)};
      if (element instanceof SVGElement) {
        const text = element.closest('text');
        if (!text || !drawn(text)) continue;           // <title>, <desc>, <style>, hidden text
        const box = text.getBoundingClientRect();
        if (box.width <= 0 || box.height <= 0) continue;
        const m = element.getScreenCTM();
        item.svg = text;
        item.size = parseFloat(getComputedStyle(element).fontSize) * (m ? Math.hypot(m.c, m.d) : 1);
      } else {
        if (!drawn(element)) continue;
        const range = document.createRange();
        range.selectNodeContents(node);
        if (![...range.getClientRects()].some(r => r.width > 0 && r.height > 0)) continue;
        item.size = parseFloat(getComputedStyle(element).fontSize) * cssScale(element);
      }
      found.push(item);
    }
    return found;
  }

  // how many lines an HTML element's text takes: bands of its text's boxes
  function lineCount(element) {
    const boxes = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode()); ) {
      if (!node.data.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      boxes.push(...[...range.getClientRects()].filter(r => r.width > 0 && r.height > 0));
    }
    boxes.sort((a, b) => (a.top + a.bottom) - (b.top + b.bottom));
    let lines = 0, middle = -Infinity;
    for (const r of boxes) {
      const m = (r.top + r.bottom) / 2;
      if (m - middle > r.height / 2) { lines++; middle = m; }
    }
    return lines;
  }

  // how many baselines an SVG text's characters sit on
  function baselines(text) {
    const size = parseFloat(getComputedStyle(text).fontSize);
    const ys = [];
    for (let i = 0; i < text.getNumberOfChars(); i++) {
      try { ys.push(text.getStartPositionOfChar(i).y); } catch (e) { /* a character not drawn */ }
    }
    ys.sort((a, b) => a - b);
    let lines = ys.length ? 1 : 0;
    for (let i = 1; i < ys.length; i++) if (ys[i] - ys[i - 1] > size / 2) lines++;
    return lines;
  }

  // colours as [r, g, b, alpha], read back from a canvas so that any CSS colour works
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.globalCompositeOperation = 'copy';
  function rgba(css) {
    if (!css || css === 'none' || css.startsWith('url(')) return null;
    context.fillStyle = 'rgba(0, 0, 0, 0)';
    context.fillStyle = css;
    context.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
    return [r, g, b, a / 255];
  }
  function over(top, under) {
    const a = top[3] + under[3] * (1 - top[3]);
    if (a === 0) return [0, 0, 0, 0];
    return [0, 1, 2].map(i => (top[i] * top[3] + under[i] * under[3] * (1 - top[3])) / a).concat([a]);
  }
  const hex = c => '#' + c.slice(0, 3).map(v => Math.round(v).toString(16).padStart(2, '0')).join('');
  function luminance(c) {
    const [r, g, b] = c.slice(0, 3).map(v => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  }
  const ratio = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
  function canvasColour() {   // what lies under the root: the Canvas system colour of its colour scheme
    const probe = document.createElement('div');
    probe.style.cssText = 'background-color: Canvas; position: absolute; width: 0; height: 0;';
    document.documentElement.appendChild(probe);
    const colour = rgba(getComputedStyle(probe).backgroundColor);
    probe.remove();
    return colour;
  }
  // HTML: the first opaque background up the tree, with the translucent ones above it
  function backdrop(element, base) {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const c = rgba(getComputedStyle(e).backgroundColor);
      if (c && c[3] > 0) { layers.push(c); if (c[3] >= 0.999) break; }
    }
    return layers.reverse().reduce((under, top) => over(top, under), base);
  }
  // SVG: the shapes under the text's centre, down to the picture's own backdrop
  function svgBackdrop(text, base) {
    text.scrollIntoView({block: 'center', inline: 'center'});
    const r = text.getBoundingClientRect();
    const layers = [];
    let under = null;
    for (const e of document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2)) {
      if (e instanceof SVGElement && e.closest('text')) continue;
      if (e instanceof SVGGeometryElement) {
        const s = getComputedStyle(e);
        const c = rgba(e.localName === 'line' ? s.stroke : s.fill);
        if (!c) continue;
        c[3] *= parseFloat(e.localName === 'line' ? s.strokeOpacity : s.fillOpacity) * parseFloat(s.opacity);
        if (c[3] > 0) { layers.push(c); if (c[3] >= 0.999) break; }
        continue;
      }
      if (e instanceof SVGElement && !(e instanceof SVGSVGElement)) continue;   // groups and such
      under = backdrop(e, base);
      break;
    }
    return layers.reverse().reduce((u, top) => over(top, u), under ?? base);
  }

  if (task === 'sizes') {
    return texts().map(t => ({key: t.key, text: t.text, size: round(t.size), svg: !!t.svg}));
  }
  if (task === 'figures') {
    const wrapped = [];
    let count = 0;
    for (const e of document.querySelectorAll('.num, td.n, th.n, svg text')) {
      if (!e.textContent.trim() || !drawn(e)) continue;
      count++;
      let lines;
      if (e instanceof SVGTextContentElement) lines = baselines(e);
      else {
        lines = lineCount(e);
        if (getComputedStyle(e).display === 'inline') lines = Math.max(lines, e.getClientRects().length);
      }
      if (lines > 1) wrapped.push({what: describe(e), text: short(e.textContent), lines,
                                   height: round(e.getBoundingClientRect().height)});
    }
    // a figure in running text, outside the marked ones: each match's pieces must share one line
    const figure = /(?<![\w.,])(?:\d{1,3}(?:[ \u00a0]\d{3})+|\d+)(?:[.,]\d+)?(?:[ \u00a0]\+[ \u00a0](?:\d{1,3}(?:[ \u00a0]\d{3})+|\d+))*(?:[ \u00a0]?(?:s|ms|µs|ns|%)(?![\p{L}\d]))?/gu;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode()); ) {
      const element = node.parentElement;
      if (!element || element.closest('svg, pre, code, .num, td.n, th.n, script, style') || !drawn(element)) continue;
      for (const match of node.data.matchAll(figure)) {
        if (!/[ \u00a0]/.test(match[0])) continue;   // a figure without a space cannot break
        count++;
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        const tops = new Set([...range.getClientRects()].filter(r => r.width > 0).map(r => Math.round(r.top)));
        if (tops.size > 1) wrapped.push({what: 'text in ' + describe(element), text: match[0], lines: tops.size,
                                         height: round(range.getBoundingClientRect().height)});
      }
    }
    return {count, wrapped};
  }
  if (task === 'links') {
    const wrong = [];
    for (const link of document.querySelectorAll('a[href^="#"]')) {
      const id = decodeURIComponent(link.getAttribute('href').slice(1));
      const target = document.getElementById(id);
      const text = link.textContent.trim();
      if (!target) { wrong.push(`${short(text)} → #${id}: no such element`); continue; }
      // a link in a table names what it leads to: the target must name it too
      const named = ((target.getAttribute('aria-label') || '') + ' ' + target.textContent);
      if (link.closest('td, th') && !named.includes(text)) wrong.push(`${short(text)} → #${id}: lands on ${short(named)}`);
    }
    return {count: document.querySelectorAll('a[href^="#"]').length, wrong};
  }
  if (task === 'cut') {
    return [...document.querySelectorAll('.scroll')].filter(r => r.querySelector('table') && drawn(r)
                                                              && r.scrollWidth > r.clientWidth + 1)
      .map(r => `${describe(r)} ${r.getAttribute('aria-label') || ''}: ${r.scrollWidth} px in ${r.clientWidth}`);
  }
  if (task === 'fits') {   // scrolled to, as a reader who follows its link sees it
    const e = document.getElementById(arg);
    if (e) e.scrollIntoView({block: 'start'});
    return e ? {height: round(e.getBoundingClientRect().height), window: innerHeight} : null;
  }
  if (task === 'lesson') {
    window.scrollTo(0, 0);
    const lesson = document.getElementById(arg);
    if (!lesson) return null;
    const r = lesson.getBoundingClientRect();
    const figures = [...lesson.querySelectorAll('.num, td.n, th.n, svg text')]
      .filter(e => /\d/.test(e.textContent) && drawn(e)).map(e => short(e.textContent));
    return {drawn: drawn(lesson) && r.width > 0 && r.height > 0, top: round(r.top), bottom: round(r.bottom),
            left: round(r.left), right: round(r.right), width: innerWidth, height: innerHeight, figures};
  }
  if (task === 'extent') {   // how far down the page an element ends
    const e = document.getElementById(arg);
    return e ? {bottom: round(e.getBoundingClientRect().bottom + scrollY), window: innerHeight} : null;
  }
  if (task === 'reflow') {   // what lies beyond the window's right edge, outside a box that scrolls it
    const scrolled = e => {
      for (let a = e.parentElement; a; a = a.parentElement) {
        if (['auto', 'scroll'].includes(getComputedStyle(a).overflowX)) return true;
      }
      return false;
    };
    const wide = [...document.body.querySelectorAll('*')]
      .filter(e => drawn(e) && e.getBoundingClientRect().right > innerWidth + 1 && !scrolled(e));
    return {width: document.documentElement.scrollWidth, window: innerWidth,
            wide: wide.filter(e => !wide.some(o => o !== e && e.contains(o)))
                      .map(e => `${describe(e)} '${short(e.textContent)}' to ${Math.round(e.getBoundingClientRect().right)} px`)};
  }
  if (task === 'screens') {
    return [...document.querySelectorAll(arg)].map(section => {
      const screens = [...section.children].filter(e => e.classList.contains('screen'));
      return {id: section.id, height: innerHeight,
              screens: screens.map(s => ({height: round(s.getBoundingClientRect().height),
                                          anchor: s.id || s.firstElementChild?.id || ''})),
              outside: [...section.children].filter(e => !screens.includes(e) && drawn(e)
                                                         && e.getBoundingClientRect().height > 0).map(describe)};
    });
  }
  if (task === 'contrast') {
    const base = canvasColour();
    const found = [], seen = new Set();
    let count = 0, lowest = Infinity;
    for (const t of texts()) {
      let colour, under;
      if (t.svg) {
        const s = getComputedStyle(t.element);
        colour = rgba(s.fill);
        if (!colour) continue;                        // no fill: nothing to read against
        colour[3] *= parseFloat(s.fillOpacity) * parseFloat(getComputedStyle(t.svg).opacity);
        under = svgBackdrop(t.svg, base);
      } else {
        colour = rgba(getComputedStyle(t.element).color);
        under = backdrop(t.element, base);
      }
      count++;
      const value = ratio(over(colour, under), under);
      lowest = Math.min(lowest, value);
      const id = [t.text, hex(colour), hex(under)].join(' ');
      if (value < arg && !seen.has(id)) {
        seen.add(id);
        found.push({text: t.text, colour: hex(over(colour, under)), under: hex(under), ratio: round(value)});
      }
    }
    window.scrollTo(0, 0);
    return {count, lowest: round(lowest), low: found};
  }
  if (task === 'print') {
    const sizes = texts().filter(t => t.svg).map(t => ({text: t.text, pt: round(t.size * 0.75)}));
    const hidden = [];
    for (const details of document.querySelectorAll('details:not([open])')) {
      const walker = document.createTreeWalker(details, NodeFilter.SHOW_TEXT);
      for (let node; (node = walker.nextNode()); ) {
        const element = node.parentElement;
        if (!node.data.trim() || element.closest('summary')?.parentElement === details) continue;
        const range = document.createRange();
        range.selectNodeContents(node);
        if (!drawn(element) || ![...range.getClientRects()].some(r => r.width > 0 && r.height > 0)) {
          // a <details> whose content prints elsewhere names that place: data-printed="ID"
          const there = details.dataset.printed && document.getElementById(details.dataset.printed);
          if (there && drawn(there)) break;
          const summary = details.querySelector(':scope > summary');
          hidden.push(short(summary ? summary.textContent : details.textContent));
          break;
        }
      }
    }
    const answers = document.getElementById(arg);
    const after = answers && [...document.body.querySelectorAll('*')].filter(
      e => (answers.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING) && !answers.contains(e)
           && drawn(e) && e.getBoundingClientRect().height > 0).map(describe);
    return {sizes, hidden, answers: answers && {drawn: drawn(answers), page: getComputedStyle(answers).breakBefore,
                                                 after}};
  }
  throw new Error('no such task: ' + task);
}
