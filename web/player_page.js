// The player's controls on a page, the same on every page that hosts the player (the showcase,
// the examples): the bar drawn from what the player's view says (Module.onKestovaView), its
// buttons sending their commands by name, the study views over the picture (the inspector's panel,
// the colour table's grid) and the help's lists. A page loads this before its own script, which
// defines `kestova` (the test hook, with command()) and `canvas`, and calls showBar() and
// showStudy() as the view comes, showHelpRows() once the program is ready.
'use strict';
// Bytes of the page's handed to the program's encoders: the CRC-32 of the trace, the PNG of a
// save and the colours widened to 8 bits are the library's, as the native player's are.
function inProgram(...parts) {
  // The program's memory may grow under the call, leaving views into it empty: those are copied.
  parts = parts.map(part => part.buffer === HEAPU8.buffer ? part.slice() : part);
  const at = Module._kestova_scratch(parts.reduce((size, part) => size + part.length, 0));
  parts.reduce((offset, part) => (HEAPU8.set(part, at + offset), offset + part.length), 0);
  return at;
}
// The library's CRC-32: of bytes in the program's memory where they are, else of a copy there.
const crc32Of = bytes =>
  Module._kestova_crc32(bytes.buffer === HEAPU8.buffer ? bytes.byteOffset : inProgram(bytes), bytes.length) >>> 0;
// The frame on view as the indexed PNG a save makes.
function encodeIndexedPng(screen, colors) {
  const size = Module._kestova_encode_png(inProgram(screen.subarray(0, 64000), colors.subarray(0, 768)));
  const at = Module._kestova_png_bytes();
  return HEAPU8.slice(at, at + size);
}
// The colour table as the canvas shows it, red, green, blue of 8 bits.
function widenedColors(colors) {
  const at = inProgram(colors.subarray(0, 768));
  Module._kestova_widen_colors(at);
  return HEAPU8.slice(at, at + 768);
}

const $ = id => document.getElementById(id);

// The bar: what is on view, as the window's bar shows it.
function showBar() {
  const total = kestova.timeline ? ` / ${kestova.timeline.seconds.toFixed(2)}` : '';
  $('time').textContent = `${kestova.seconds.toFixed(2)}${total} s`;
  $('frame').textContent = `frame ${kestova.frame}`;
  $('state').textContent = (kestova.holding_end ? 'the end: Space or Home plays again'
    : kestova.ended ? 'the end' : kestova.paused ? 'paused' : 'playing') + (kestova.looping ? ' · looping' : '');
  // A page whose status line says what it plays keeps it while no marker is in progress.
  const marker = [kestova.phase, kestova.transition].filter(Boolean).join(' · ');
  if (marker || !('keep' in $('status').dataset)) $('status').textContent = marker;
  $('speed').textContent = `×${kestova.speed}`;
  $('play').textContent = kestova.ended ? '↻' : kestova.paused ? '▶' : '||';
  $('loop')?.setAttribute('aria-pressed', String(!!kestova.looping));
  $('crt').setAttribute('aria-pressed', String(!!kestova.crt));
  $('inspect')?.setAttribute('aria-pressed', String(!!kestova.inspector));
  $('colors')?.setAttribute('aria-pressed', String(!!kestova.color_grid));
  $('help-button').setAttribute('aria-pressed', String(!!kestova.help));
  $('help').hidden = !kestova.help;
  if (kestova.timeline) $('playhead').style.left = `${100 * Math.min(1, kestova.seconds / kestova.timeline.seconds)}%`;
}

// The study views, from what the view says (I, P, D): the inspector's panel for the pixel under
// the pointer (also on a hover while paused), its transition linked to its gallery entry; the
// colour table as a grid with the inspected, lit and changed entries marked; the changed count.
const study = { hover: false, shown: '', colors: '' };
const gridCells = [...Array(256).keys()].map(index => {
  const cell = document.createElement('div');
  cell.className = 'cell';
  cell.dataset.index = index;
  $('grid').append(cell);
  return cell;
});
$('grid').addEventListener('click', event => {
  const cell = event.target.closest('.cell');
  if (cell) kestova.command('HighlightIndex', Number(cell.dataset.index));
});
// A click on the panels is not one on the picture: no pause. A move over them still inspects
// the pixel under the pointer, as in the window.
for (const panel of [$('inspector'), $('grid')])
  for (const type of ['click', 'dblclick', 'mousedown', 'pointerdown']) panel.addEventListener(type, event => event.stopPropagation());
$('stage').addEventListener('mouseenter', () => { study.hover = true; showStudy(); });
$('stage').addEventListener('mouseleave', () => { study.hover = false; showStudy(); });
function showStudy() {
  const inspect = kestova.inspect;
  const panel = $('inspector');
  panel.hidden = !(inspect && (kestova.inspector || (kestova.paused && study.hover)));
  const shown = panel.hidden ? '' : JSON.stringify(inspect);
  if (shown && shown !== study.shown) {
    // The rows are kept and their text changed: the link under the pointer stays the element
    // it is, so a click on it is one, whatever the pixel under it.
    while (panel.children.length > inspect.lines.length) panel.lastElementChild.remove();
    while (panel.children.length < inspect.lines.length) panel.append(document.createElement('div'));
    inspect.lines.forEach((line, i) => {
      const row = panel.children[i];
      const at = inspect.transition ? line.lastIndexOf(inspect.transition) : -1;
      if (at >= 0 && i === inspect.lines.length - 1) {
        let link = row.querySelector('a');
        if (!link || row.childNodes.length !== 3) {
          link = document.createElement('a');
          row.replaceChildren('', link, '');
        }
        row.firstChild.data = line.slice(0, at);
        if (link.textContent !== inspect.transition) Object.assign(link, { href: `gallery.html#${inspect.transition}`, textContent: inspect.transition });
        row.lastChild.data = line.slice(at + inspect.transition.length);
      } else if (i === 2) {
        const swatch = Object.assign(document.createElement('span'), { className: 'swatch' });
        swatch.style.background = inspect.rgb8;
        row.replaceChildren(line, swatch);
      } else {
        row.textContent = line;
      }
    });
  }
  study.shown = shown;
  $('grid').hidden = !kestova.color_grid;
  if (kestova.color_grid && kestova.colors) {
    const colors = kestova.colorsCrc();
    if (colors !== study.colors) {
      const rgb = widenedColors(kestova.colors);
      gridCells.forEach((cell, i) => { cell.style.background = `rgb(${rgb[3 * i]}, ${rgb[3 * i + 1]}, ${rgb[3 * i + 2]})`; });
      study.colors = colors;
    }
    const changed = new Set(kestova.changed_colors || []);
    gridCells.forEach((cell, i) => {
      cell.classList.toggle('changed', changed.has(i));
      cell.classList.toggle('lit', kestova.highlight === i);
      cell.classList.toggle('inspected', !panel.hidden && inspect.index === i);
    });
  }
  $('changes').textContent = kestova.changed_text || '';
}

for (const button of document.querySelectorAll('#bar button[data-command]'))
  button.addEventListener('click', () => { kestova.command(button.dataset.command); button.blur(); canvas.focus(); });

$('help-close').addEventListener('click', () => { if (kestova.help) kestova.command('ToggleHelp'); canvas.focus(); });
// The help's keys and gestures are the player's (one table for every face); its list of
// buttons is each button's symbols and what its title says it does.
const helpRows = face => JSON.parse(UTF8ToString(Module._kestova_help_rows(face)));
function showHelpRows() {
  // A page whose keys are its program's lists none of the player's.
  if (!$('help-keys')) return;
  for (const entry of helpRows(1)) {
    const row = $(entry.mouse ? 'help-pointer' : 'help-keys').insertRow();
    const keys = row.insertCell();
    if (entry.mouse) keys.textContent = entry.keys[0];
    else entry.keys.forEach((key, i) => keys.append(i ? ' ' : '', Object.assign(document.createElement('kbd'), { textContent: key })));
    row.insertCell().textContent = entry.what;
  }
}
for (const button of document.querySelectorAll('#buttons button')) {
  const row = $('help-buttons').insertRow();
  row.insertCell().textContent = button.dataset.faces || button.textContent;
  row.insertCell().textContent = button.title;
}
