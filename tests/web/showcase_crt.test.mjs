// The showcase page's CRT look: C (or its button) draws the picture with the look at the size
// the canvas takes on the page, dark lines between the picture's rows; off again, the canvas is
// the 320 x 200 frame, pixel for pixel.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { open, start, until } from './harness.mjs';

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

// What the canvas holds: its size, whether it is the frame on view widened to 8 bits, and the
// mean light of its rows at a picture row's centre and where two rows meet.
const canvasState = page => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const { width, height } = canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const { screen, colors } = window.kestova;
  const widen = v => Math.floor(((v & 63) * 255 + 31) / 63);
  let isFrame = width === 320 && height === 200;
  for (let i = 0; isFrame && i < 64000; ++i)
    for (let c = 0; c < 3; ++c)
      if (data[4 * i + c] !== widen(colors[3 * screen[i] + c])) isFrame = false;
  const rowLight = y => {
    let total = 0;
    for (let x = 0; x < width; ++x) total += data[4 * (y * width + x)] + data[4 * (y * width + x) + 1] + data[4 * (y * width + x) + 2];
    return total / width;
  };
  let centres = 0, meetings = 0;
  for (let row = 10; row < 190; ++row) {
    centres += rowLight(Math.floor((row + 0.5) * height / 200));
    meetings += rowLight(Math.min(height - 1, Math.floor((row + 1) * height / 200)));
  }
  return { width, height, onPage: [Math.round(box.width * ratio), Math.round(box.height * ratio)], isFrame, centres, meetings,
           crt: window.kestova.crt };
});

describe('showcase CRT look', () => {
  test('C and the button turn the look on and off; off, the canvas is the frame', async () => {
    const page = await open(session, 'index.html', { width: 1000, height: 820 });
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('SeekFrame', 2311));
    await until(page, () => window.kestova.frame === 2311);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    const off = await canvasState(page);
    assert.ok(off.isFrame, 'before the look, the canvas is the frame');
    assert.equal(off.crt, false);

    await page.keyboard.press('KeyC');
    await until(page, () => window.kestova.crt && document.getElementById('screen').width !== 320);
    const on = await canvasState(page);
    assert.deepEqual([on.width, on.height], on.onPage, 'the look is drawn at the canvas\'s size on the page');
    assert.ok(on.width > 320 && on.height > 200);
    assert.ok(on.centres > on.meetings * 1.3, `rows' centres ${on.centres} against where rows meet ${on.meetings}`);

    await page.click('#crt');
    await until(page, () => !window.kestova.crt && document.getElementById('screen').width === 320);
    assert.ok((await canvasState(page)).isFrame, 'after the look, the canvas is the frame again');

    // On while playing: every frame comes with the look, and a resized page gets it at its new size.
    await page.click('#crt');
    await page.evaluate(() => window.kestova.command('Play'));
    await until(page, () => window.kestova.frame > 2320 && window.kestova.crt);
    await page.setViewportSize({ width: 700, height: 600 });
    await until(page, () => {
      const canvas = document.getElementById('screen');
      return Math.abs(canvas.width - canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1)) < 1;
    });
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
