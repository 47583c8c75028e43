// The example programs on their pages: the pictures of the headless run, and the page's keys
// and mouse reaching the program, the mouse in picture coordinates.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { fingerTargets, kRoot, open, openPhone, settled, start, until } from './harness.mjs';

// Resolves once a frame logged since entry `from` shows the screen of CRC `screen`.
const shownSince = (page, from, screen) =>
  until(page, ([at, crc]) => window.kestova.frames().slice(at).some(entry => entry.screen === crc), [from, screen], 20000);

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

// The trace lines of an example played by the recorder, headless, with the input of its
// examples/input/ script (which ends it), or with the input script `input`.
function headlessTrace(program, input) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-web-'));
  const file = path.join(folder, 'trace');
  let script = path.join(kRoot, `examples/input/${program}.txt`);
  if (input !== undefined) fs.writeFileSync(script = path.join(folder, 'input.txt'), input);
  execFileSync(path.join(kRoot, 'build/tools/showcase-record/showcase-record'),
    ['-C', path.join(kRoot, 'build/data'), '--program', program, '--trace', file, '--input', script]);
  return fs.readFileSync(file, 'utf8').trimEnd().split('\n');
}

// A page point on picture pixel (x, y): the whole CSS pixel nearest its centre where that lies on
// it, since a phone's pointer comes in whole CSS pixels, and the picture's box need not start on one.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const on = (start, size, pixel, pixels) => {
    const from = start + pixel * size / pixels, to = start + (pixel + 1) * size / pixels;
    const whole = Math.round((from + to) / 2);
    return whole > from && whole < to ? whole : (from + to) / 2;
  };
  return [on(box.x, box.width, x, 320), on(box.y, box.height, y, 200)];
}

describe('example pages', () => {
  for (const program of ['hello', 'plasma']) {
    test(`${program} starts on the picture of its headless run and ends on a key`, async () => {
      const [first] = headlessTrace(program);
      const page = await open(session, `${program}.html`);
      await until(page, () => window.kestova.frame >= 0);
      const seen = await page.evaluate(() => window.kestova.first);
      assert.equal(seen, first.split(' ').slice(-2).join(' '));
      await page.keyboard.press('Space');
      await until(page, () => window.kestova.ended);
      await page.done();
      assert.deepEqual(page.errors, []);
    });
  }

  test('figures: a held mouse button and the arrow keys move the dragon', async () => {
    const page = await open(session, 'figures.html?record', { width: 900, height: 600 });
    // Past the box that opens the scene.
    await until(page, () => window.kestova.frame >= 120, undefined, 20000);

    // Held down on a pixel, the mouse puts the dragon's centre there; the program sees the
    // pixel the pointer is on.
    const placeAt = async (x, y) => {
      const [px, py] = await pagePoint(page, x, y);
      await page.mouse.move(px, py);
      await page.mouse.down();
      await until(page, ([wx, wy]) => window.kestova.mouse && window.kestova.mouse.x === wx && window.kestova.mouse.y === wy
        && (window.kestova.mouse.buttons & 1), [x, y]);
      const seen = await page.evaluate(() => window.kestova.frame);
      await until(page, frame => window.kestova.frame >= frame + 2, seen);
      await page.mouse.up();
      await until(page, () => window.kestova.mouse && !(window.kestova.mouse.buttons & 1));
      const settled = await page.evaluate(() => window.kestova.frame);
      await until(page, frame => window.kestova.frame >= frame + 2, settled);
      return page.evaluate(() => window.kestova.screenCrc());
    };
    const there = await placeAt(140, 100);
    const here = await placeAt(100, 100);
    assert.notEqual(here, there, 'the dragon did not move with the mouse');

    // Held, the right arrow moves it 2 pixels a refresh: through the picture of the dragon
    // placed 40 pixels further right, the key held until that picture has come.
    const from = (await page.evaluate(() => window.kestova.log.length));
    await page.keyboard.down('ArrowRight');
    await shownSince(page, from, there);
    await page.keyboard.up('ArrowRight');
    const log = await page.evaluate(() => window.kestova.frames());
    const moved = log.slice(from).map(entry => entry.screen);
    assert.ok(moved.includes(there), `no frame of ${moved.length} showed the dragon 40 pixels to the right`);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('on a phone nothing scrolls sideways and every target takes a finger', async () => {
    for (const pagePath of ['hello.html', 'figures.html', 'gallery.html']) {
      const page = await openPhone(session, pagePath);
      await page.waitForLoadState('load');
      const look = await fingerTargets(page);
      assert.ok(look.scrollWidth <= 390, `${pagePath}: the page is ${look.scrollWidth} px wide`);
      assert.deepEqual(look.small, [], `${pagePath}: targets under 40 px`);
      await page.done();
      assert.deepEqual(page.errors, [], pagePath);
    }
  });

  test('figures on a touch screen: buttons for the keys it needs, an arrow held as long as the finger', async () => {
    const desktop = await open(session, 'figures.html');
    assert.equal(await desktop.locator('#pad').isVisible(), false, 'no buttons without touch');
    await desktop.done();

    const page = await openPhone(session, 'figures.html?record');
    await until(page, () => window.kestova.frame >= 120, undefined, 20000);
    const labels = await page.locator('#pad button').allTextContents();
    assert.deepEqual(labels, ['←', '↑', '↓', '→', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Esc']);
    // The dragon's picture 40 pixels to the right of where it is put, as the key test finds it.
    const placeAt = async (x, y) => {
      const [px, py] = await pagePoint(page, x, y);
      await page.mouse.move(px, py);
      await page.mouse.down();
      // Held until the program has seen it held (a press and release between two looks at the
      // mouse would move nothing).
      await until(page, ([wx, wy]) => window.kestova.mouse?.x === wx && window.kestova.mouse?.y === wy && (window.kestova.mouse.buttons & 1), [x, y]);
      const seen = await page.evaluate(() => window.kestova.frame);
      await until(page, frame => window.kestova.frame >= frame + 2, seen);
      await page.mouse.up();
      const settled = await page.evaluate(() => window.kestova.frame);
      await until(page, frame => window.kestova.frame >= frame + 3, settled);
      return page.evaluate(() => window.kestova.screenCrc());
    };
    const there = await placeAt(140, 100);
    assert.notEqual(await placeAt(100, 100), there, 'the dragon did not move with the mouse');
    const button = await page.locator('#pad button', { hasText: '→' }).boundingBox();
    const touch = await page.context().newCDPSession(page);
    const finger = type => touch.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: button.x + button.width / 2, y: button.y + button.height / 2 }] });
    const from = await page.evaluate(() => window.kestova.log.length);
    await finger('touchStart');
    await shownSince(page, from, there);
    await finger('touchEnd');
    const settled = await page.evaluate(() => window.kestova.frame);
    await until(page, frame => window.kestova.frame >= frame + 3, settled);
    const moved = (await page.evaluate(() => window.kestova.frames())).slice(from).map(entry => entry.screen);
    assert.ok(moved.includes(there), `no frame of ${moved.length} showed the dragon 40 pixels to the right`);
    // Lifted, the key is up: the dragon stays, frame after frame.
    const still = await page.evaluate(() => window.kestova.screenCrc());
    const lifted = await page.evaluate(() => window.kestova.log.length);
    await until(page, at => window.kestova.log.length >= at + 10, lifted);
    const later = (await page.evaluate(at => window.kestova.frames().slice(at).map(entry => entry.screen), lifted));
    assert.deepEqual(later.filter(crc => crc !== still), [], 'the dragon went on after the finger lifted');

    // A digit brings the scene in with a transition.
    await page.tap('#pad button:text-is("5")');
    await until(page, crc => window.kestova.screenCrc() !== crc, still, 5000);
    await page.tap('#pad button:text-is("Esc")');
    await until(page, () => window.kestova.ended);
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});

// The player's bar and buttons work an example's run as the showcase's do, its keys left to the
// program. Plasma changes its colour table every frame and its screen never: frame n of the page
// is line n + 1 of its headless trace, told apart by its colours.
describe('the player on an example page', () => {
  let trace;
  before(() => { trace = headlessTrace('plasma', '60 press x\n').map(line => line.split(' ').slice(-2)); });

  // Plasma, paused by its bar's button past its first frames; the frame it stands on.
  async function pausedPlasma() {
    const page = await open(session, 'plasma.html?record');
    await until(page, () => window.kestova.frame >= 10, undefined, 20000);
    await page.click('#play');
    await until(page, () => window.kestova.paused);
    await settled(page);
    return [page, await page.evaluate(() => window.kestova.frame)];
  }
  const shown = page => page.evaluate(() => [window.kestova.frame, window.kestova.screenCrc(), window.kestova.colorsCrc()]);

  test('the pause button stops the frames, and play goes on from there', async () => {
    const [page, frame] = await pausedPlasma();
    const logged = await page.evaluate(() => window.kestova.log.length);
    // Every command handed in since has been taken, each after a wait of the program's.
    for (let i = 0; i < 3; ++i) await settled(page);
    assert.deepEqual(await shown(page), [frame, ...trace[frame]]);
    assert.equal(await page.evaluate(() => window.kestova.log.length), logged, 'frames came while paused');
    await page.click('#play');
    await until(page, at => window.kestova.frame > at + 2, frame);
    assert.equal(await page.evaluate(() => window.kestova.paused), false);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a step moves one frame on, a step back one frame back, the program played again', async () => {
    const [page, frame] = await pausedPlasma();
    await page.click('button[data-command="StepForward"]');
    await until(page, at => window.kestova.frame === at + 1, frame);
    await settled(page);
    assert.deepEqual(await shown(page), [frame + 1, ...trace[frame + 1]]);
    for (const back of [1, 2]) {
      await page.click('button[data-command="StepBack"]');
      await until(page, at => window.kestova.frame === at, frame + 1 - back);
      await settled(page);
      assert.deepEqual(await shown(page), [frame + 1 - back, ...trace[frame + 1 - back]]);
    }
    assert.equal(await page.evaluate(() => window.kestova.paused), true);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the bar shows the frame on view and whether it plays', async () => {
    const [page, frame] = await pausedPlasma();
    const bar = () => page.evaluate(() => ['frame', 'state', 'status'].map(id => document.getElementById(id).textContent));
    const [frameText, state, status] = await bar();
    assert.equal(frameText, `frame ${frame}`);
    assert.equal(state, 'paused');
    assert.match(status, /^plasma: /, 'the page still says what it plays');
    await page.click('button[data-command="StepForward"]');
    await until(page, at => document.getElementById('frame').textContent === `frame ${at + 1}`, frame);
    await page.click('#play');
    await until(page, () => document.getElementById('state').textContent === 'playing');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the keys stay the program\'s: Space ends it, paused or not', async () => {
    const [page] = await pausedPlasma();
    await page.keyboard.press('Space');
    await page.click('#play');
    await until(page, () => window.kestova.ended);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the inspector tells of the pixel under the pointer', async () => {
    const [page] = await pausedPlasma();
    await page.click('#inspect');
    const [px, py] = await pagePoint(page, 17, 23);
    await page.mouse.move(px, py);
    await until(page, () => !document.getElementById('inspector').hidden && window.kestova.inspect?.x === 17 && window.kestova.inspect?.y === 23);
    const index = await page.evaluate(() => window.kestova.inspect.index);
    assert.equal(index, await page.evaluate(() => window.kestova.screen[23 * 320 + 17]));
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
