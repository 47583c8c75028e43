// The showcase page's study views against the run's own frames: I tells of the pixel under the
// pointer (its index, colour, the frame that last changed it and the transition, linked to its
// gallery entry), P shows the colour table as a grid with the frame's changed entries marked and
// a click lights an entry's pixels, D shows the changed pixels bright and counts them; paused, a
// hover gives the inspector's answer, and the pointer goes through the panel to the pixels under it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { open, start, until, widenVga6 } from './harness.mjs';

// A frame inside a wipe: the two frames before it changed pixels too.
const kFrame = 2311;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

const seek = async (page, frame) => {
  await page.evaluate(target => window.kestova.command('SeekFrame', target), frame);
  await until(page, target => window.kestova.frame === target, frame, 10000);
};
const frameOnView = page => page.evaluate(() => ({
  screen: [...window.kestova.screen], colors: [...window.kestova.colors], transition: window.kestova.transition,
}));
const differing = (a, b) => a.map((v, i) => (v !== b[i] ? i : -1)).filter(i => i >= 0);
// The pixels shown in another colour than the frame before showed them: given another index, or
// the same one whose entry of the colour table was given another colour.
const shownColor = (frame, i) => [0, 1, 2].map(c => frame.colors[3 * frame.screen[i] + c]).join();
const recoloredPixels = (now, before) => [...Array(64000).keys()].filter(i => shownColor(now, i) !== shownColor(before, i));
// The bar's words for them: "9,729 pixels changed (colour table)".
const changedText = (now, before) => {
  const pixels = recoloredPixels(now, before);
  const byIndex = pixels.filter(i => now.screen[i] !== before.screen[i]).length;
  const why = [byIndex > 0 && 'index', byIndex < pixels.length && 'colour table'].filter(Boolean).join(' and ');
  return `${pixels.length.toLocaleString('en-US')} pixel${pixels.length === 1 ? '' : 's'} changed${why ? ` (${why})` : ''}`;
};
const hex = v => v.toString(16).toUpperCase().padStart(2, '0');
const rgb8 = (colors, index) => [0, 1, 2].map(c => widenVga6(colors[3 * index + c]));

// Moves the pointer to the centre of picture pixel (x, y) of the canvas.
async function pointAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200);
  await until(page, ([px, py]) => window.kestova.inspect?.x === px && window.kestova.inspect?.y === py, [x, y], 5000);
}

describe('showcase study views', () => {
  test('I, P and D against the frames of the run', async () => {
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    const frames = {};
    for (const frame of [kFrame - 2, kFrame - 1, kFrame]) {
      await seek(page, frame);
      frames[frame] = await frameOnView(page);
    }
    const now = frames[kFrame];
    const box = await page.locator('#screen').boundingBox();
    for (const key of ['KeyI', 'KeyP', 'KeyD']) await page.keyboard.press(key);
    await until(page, () => window.kestova.inspector && window.kestova.color_grid && window.kestova.changes
      && window.kestova.changed_colors !== null);

    // D: the count in the bar, and the canvas bright exactly where the frame differs from the one before.
    const changed = recoloredPixels(now, frames[kFrame - 1]);
    assert.ok(changed.length > 0 && changed.length < 64000);
    assert.equal(await page.evaluate(() => window.kestova.changed_pixels), changed.length);
    assert.equal(await page.locator('#changes').innerText(), changedText(now, frames[kFrame - 1]));
    const canvas = await page.evaluate(() => [...document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data]);
    const isChanged = new Set(changed);
    for (let i = 0; i < 64000; ++i) {
      const want = rgb8(now.colors, now.screen[i]).map(c => (isChanged.has(i) ? (c >> 1) + 128 : c >> 2));
      assert.deepEqual(canvas.slice(4 * i, 4 * i + 3), want, `pixel ${i % 320}, ${Math.floor(i / 320)}`);
    }

    // P: every swatch is its entry of the colour table; the marked ones are those given other colours.
    const grid = await page.evaluate(() => [...document.querySelectorAll('#grid .cell')].map(cell => ({
      color: getComputedStyle(cell).backgroundColor, changed: cell.classList.contains('changed'),
    })));
    assert.equal(grid.length, 256);
    grid.forEach((cell, i) => assert.equal(cell.color, `rgb(${rgb8(now.colors, i).join(', ')})`, `entry ${i}`));
    const entries = [...Array(256).keys()];
    const recolored = entries.filter(i => [0, 1, 2].some(c => now.colors[3 * i + c] !== frames[kFrame - 1].colors[3 * i + c]));
    assert.deepEqual(entries.filter(i => grid[i].changed), recolored);

    // I: pixels this frame changed, and pixels the frame before changed and this one kept, away
    // from the corners the panels cover.
    const inside = i => Math.floor(i / 320) >= 80;
    const before = differing(frames[kFrame - 1].screen, frames[kFrame - 2].screen).filter(i => !isChanged.has(i) && inside(i));
    const samples = [[changed.filter(inside), kFrame], [before, kFrame - 1]];
    for (const [pixels, frame] of samples) {
      assert.ok(pixels.length > 0, `pixels last changed at frame ${frame}`);
      for (const i of [pixels[0], pixels[Math.floor(pixels.length / 2)], pixels.at(-1)]) {
        const [x, y] = [i % 320, Math.floor(i / 320)];
        await pointAt(page, x, y);
        const index = now.screen[i];
        const vga6 = [0, 1, 2].map(c => now.colors[3 * index + c]);
        const name = frames[frame].transition;
        assert.ok(name, `a transition plays at frame ${frame}`);
        const lines = await page.evaluate(() => [...document.querySelectorAll('#inspector > div')].map(row => row.textContent));
        assert.deepEqual(lines, [`pixel ${x}, ${y}`, `index ${index} (hex ${hex(index)})`,
          `colour ${vga6.join(' ')} (#${rgb8(now.colors, index).map(hex).join('')})`, `changed at frame ${frame}`, `by ${name}`]);
        assert.equal(await page.locator('#inspector a').getAttribute('href'), `gallery.html#${name}`);
        assert.ok(await page.evaluate(() => document.querySelector('#grid .cell.inspected')?.dataset.index === String(window.kestova.inspect.index)),
          'the inspected entry marked in the grid');
      }
    }
    // The link leads to the transition's entry in the gallery: that of the pixel under it, as the
    // pointer goes through the panel.
    const link = await page.locator('#inspector a').boundingBox();
    const under = [Math.floor((link.x + link.width / 2 - box.x) * 320 / box.width), Math.floor((link.y + link.height / 2 - box.y) * 200 / box.height)];
    await page.mouse.move(link.x + link.width / 2, link.y + link.height / 2);
    await until(page, ([px, py]) => window.kestova.inspect?.x === px && window.kestova.inspect?.y === py, under, 5000);
    const name = await page.evaluate(() => window.kestova.inspect.transition);
    assert.ok(name, `a transition changed pixel ${under.join(', ')} last`);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForURL(`**/gallery.html#${name}`);
    assert.equal(await page.evaluate(() => document.querySelector(':target')?.id), name);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('D counts the pixels a recoloured entry of the colour table shows in another colour, and says so', async () => {
    // The finale gives entry 0 another colour here, and every pixel of it shows the new one.
    const kRecolored = 4465;
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    await seek(page, kRecolored - 1);
    const before = await frameOnView(page);
    await seek(page, kRecolored);
    const now = await frameOnView(page);
    await page.keyboard.press('KeyD');
    await until(page, () => window.kestova.changes && window.kestova.changed_pixels > 0);
    const changed = recoloredPixels(now, before);
    assert.ok(changed.length > 1000, `${changed.length} pixels shown in another colour`);
    assert.equal(await page.evaluate(() => window.kestova.changed_pixels), changed.length);
    const text = await page.locator('#changes').innerText();
    assert.equal(text, changedText(now, before));
    assert.match(text, / pixels changed \(colour table\)$/);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the pointer goes through the inspector\'s panel to the pixels it lies over', async () => {
    const page = await open(session, 'index.html', { width: 1280, height: 900 });
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    await seek(page, kFrame);
    await page.keyboard.press('KeyI');
    await until(page, () => window.kestova.inspector);
    await pointAt(page, 160, 100);
    const panel = await page.locator('#inspector').boundingBox();
    const box = await page.locator('#screen').boundingBox();
    // Pixels whose middles the panel covers: at its corners and in its middle.
    const [left, right] = [panel.x, panel.x + panel.width].map(at => Math.max(0, Math.floor((at - box.x) * 320 / box.width)));
    const [top, bottom] = [panel.y, panel.y + panel.height].map(at => Math.max(0, Math.floor((at - box.y) * 200 / box.height)));
    assert.ok(right - left > 20 && bottom - top > 10, `the panel at ${JSON.stringify(panel)} over the picture at ${JSON.stringify(box)}`);
    const covered = [[left + 1, top + 1], [right - 1, top + 1], [left + 1, bottom - 1], [right - 1, bottom - 1],
      [(left + right) >> 1, (top + bottom) >> 1]];
    for (const [x, y] of covered) {
      const [cx, cy] = [box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200];
      assert.ok(cx > panel.x && cx < panel.x + panel.width && cy > panel.y && cy < panel.y + panel.height, `pixel ${x}, ${y} under the panel`);
      await pointAt(page, x, y);
      const first = await page.evaluate(() => document.querySelector('#inspector > div').textContent);
      assert.equal(first, `pixel ${x}, ${y}`);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a click on the grid lights that index; a hover while paused inspects without I', async () => {
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    await seek(page, kFrame);
    const now = await frameOnView(page);
    const lit = now.screen[150 * 320 + 160];
    await page.keyboard.press('KeyP');
    await until(page, () => window.kestova.color_grid);
    await page.locator(`#grid .cell[data-index="${lit}"]`).click();
    await until(page, index => window.kestova.highlight === index, lit);
    const canvas = await page.evaluate(() => [...document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data]);
    for (let i = 0; i < 64000; ++i) {
      const want = now.screen[i] === lit ? [255, 64, 255] : rgb8(now.colors, now.screen[i]).map(c => c >> 2);
      assert.deepEqual(canvas.slice(4 * i, 4 * i + 3), want, `pixel ${i % 320}, ${Math.floor(i / 320)}`);
    }
    assert.ok(await page.locator(`#grid .cell[data-index="${lit}"]`).evaluate(cell => cell.classList.contains('lit')));
    // A click elsewhere on the picture puts the pixels out, and leaves the run paused.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.75);
    await until(page, () => window.kestova.highlight === -1);
    assert.equal(await page.evaluate(() => window.kestova.paused), true);

    // Without I, a hover while paused gives the inspector's whole answer, the frame that last
    // changed the pixel too; away from the picture, nothing.
    await page.keyboard.press('KeyP');
    await until(page, () => !window.kestova.color_grid);
    const panelLines = () => page.evaluate(() => [...document.querySelectorAll('#inspector > div')].map(row => row.textContent));
    const hovered = {};
    for (const [x, y] of [[160, 150], [300, 190]]) {
      await pointAt(page, x, y);
      assert.ok(await page.locator('#inspector').isVisible());
      hovered[[x, y]] = await panelLines();
    }
    assert.deepEqual(hovered[[160, 150]].slice(0, 2), ['pixel 160, 150', `index ${lit} (hex ${hex(lit)})`]);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height + 40);
    await until(page, () => document.getElementById('inspector').hidden);
    await page.keyboard.press('KeyI');
    await until(page, () => window.kestova.inspector);
    for (const [x, y] of [[160, 150], [300, 190]]) {
      await pointAt(page, x, y);
      assert.deepEqual(hovered[[x, y]], await panelLines(), `the hover's answer for pixel ${x}, ${y} is the inspector's`);
      assert.match(hovered[[x, y]][3], /^changed at frame \d+$/);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
