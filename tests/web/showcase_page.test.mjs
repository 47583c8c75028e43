// The showcase page in headless Chromium against the headless run: its frames, its pace, its
// canvas and its letterbox.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { frameStartsUs, goldenTrace, kSiteDir, open, start, until, widenVga6 } from './harness.mjs';

const trace = goldenTrace();
const startsUs = frameStartsUs(trace);
// The first frame that starts at or after `us` of scripted time.
const frameAt = us => startsUs.findIndex(t => t >= us);
// A frame's CRCs as the trace has them.
const crcs = frame => `${frame.screen} ${frame.colors}`;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

describe('showcase page', () => {
  test('plays the frames of the headless run at their scripted pace', async () => {
    const captured = [40, 80, 230];
    const page = await open(session, `index.html?record&capture=${captured.join(',')}`);
    const last = frameAt(15.5e6);
    await until(page, n => window.kestova.frame >= n, last, 40000);
    const log = await page.evaluate(() => window.kestova.frames());
    const captures = await page.evaluate(() => Object.fromEntries(Object.entries(window.kestova.captures).map(
      ([frame, bytes]) => [frame, Object.fromEntries(Object.entries(bytes).map(([key, value]) => [key, window.kestova.base64(value)]))])));
    for (const capture of Object.values(captures))
      for (const key of Object.keys(capture))
        capture[key] = Buffer.from(capture[key], 'base64');
    await page.done();
    assert.deepEqual(page.errors, []);

    // Every frame of the first 15 s, in order, none missing, each with the CRCs of the trace's
    // line for it.
    const within = frameAt(15e6);
    assert.ok(log.length >= within, `${log.length} frames logged, ${within} expected`);
    for (let i = 0; i < within; ++i) {
      assert.equal(log[i].frame, i, `frame ${i} missing or out of order`);
      assert.equal(crcs(log[i]), crcs(trace[i]), `frame ${i} (trace line ${i + 1}: ${trace[i].line})`);
    }

    // A 10 s stretch, from 3 s of scripted time on, lasts within 1% of its scripted time.
    const from = frameAt(3e6), to = frameAt(13e6);
    const scriptedMs = (startsUs[to] - startsUs[from]) / 1000;
    const pageMs = log[to].t - log[from].t;
    assert.ok(Math.abs(pageMs - scriptedMs) <= scriptedMs / 100,
      `frames ${from} to ${to}: ${pageMs.toFixed(1)} ms on the page, ${scriptedMs.toFixed(1)} ms scripted`);

    // The canvas holds the indexed picture widened by the window's table, pixel for pixel.
    for (const frame of captured) {
      const { screen, colors, canvas } = captures[frame];
      assert.ok(screen, `frame ${frame} not captured`);
      assert.equal(crcs(log[frame]), crcs(trace[frame]), `frame ${frame}`);
      for (let i = 0; i < screen.length; ++i) {
        const entry = screen[i] * 3;
        const want = [widenVga6(colors[entry]), widenVga6(colors[entry + 1]), widenVga6(colors[entry + 2]), 255];
        const got = [...canvas.subarray(i * 4, i * 4 + 4)];
        if (want.some((v, c) => v !== got[c]))
          assert.fail(`frame ${frame}, pixel ${i % 320},${Math.floor(i / 320)}: canvas ${got}, picture ${want}`);
      }
    }
  });

  // Frame 79 stays on view for a whole second: time for a screenshot.
  const kHeldFrame = 79;
  for (const viewport of [{ width: 1000, height: 500 }, { width: 480, height: 800 }]) {
    test(`shows the picture at 4:3, letterboxed, in ${viewport.width} x ${viewport.height}`, async () => {
      const page = await open(session, 'index.html', viewport);
      await until(page, n => window.kestova.frame === n, kHeldFrame);
      const shot = (await page.screenshot()).toString('base64');
      // The largest 4:3 rectangle in the stage, centred, from the page's layout alone.
      const stage = await page.evaluate(() => {
        const { x, y, width, height } = document.getElementById('stage').getBoundingClientRect();
        return { x, y, width, height };
      });
      const width = Math.min(stage.width, stage.height * 4 / 3), height = Math.min(stage.height, stage.width * 3 / 4);
      const left = stage.x + (stage.width - width) / 2, top = stage.y + (stage.height - height) / 2;
      // Picture pixels at the centres of their scaled squares, and the black bands beside it.
      const points = [];
      for (let py = 5; py < 200; py += 19)
        for (let px = 3; px < 320; px += 23)
          points.push({ picture: [px, py], at: [Math.floor(left + (px + 0.5) * width / 320), Math.floor(top + (py + 0.5) * height / 200)] });
      const middle = [Math.floor(stage.x + stage.width / 2), Math.floor(stage.y + stage.height / 2)];
      if (width < stage.width - 4)
        points.push({ at: [Math.floor(stage.x + 1), middle[1]] }, { at: [Math.ceil(stage.x + stage.width - 2), middle[1]] });
      else
        points.push({ at: [middle[0], Math.floor(stage.y + 1)] }, { at: [middle[0], Math.ceil(stage.y + stage.height - 2)] });
      const look = await page.evaluate(async ({ shotBase64, samples }) => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${shotBase64}`)).blob());
        const surface = new OffscreenCanvas(image.width, image.height);
        const context = surface.getContext('2d');
        context.drawImage(image, 0, 0);
        return {
          frame: window.kestova.frame,
          canvas: { x: canvas.x, y: canvas.y, width: canvas.width, height: canvas.height },
          pixels: samples.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.subarray(0, 3))),
          screen: Array.from(window.kestova.screen),
          colors: Array.from(window.kestova.colors),
        };
      }, { shotBase64: shot, samples: points.map(point => point.at) });
      await page.done();
      assert.equal(look.frame, kHeldFrame, 'the frame changed during the screenshot');
      for (const [key, want] of Object.entries({ x: left, y: top, width, height }))
        assert.ok(Math.abs(look.canvas[key] - want) <= 1, `canvas ${key} ${look.canvas[key]}, ${want} expected`);
      points.forEach((point, i) => {
        const want = point.picture
          ? [0, 1, 2].map(c => widenVga6(look.colors[look.screen[point.picture[1] * 320 + point.picture[0]] * 3 + c]))
          : [0, 0, 0];
        assert.deepEqual(look.pixels[i], want, `${point.picture ? `picture pixel ${point.picture}` : 'letterbox'} at ${point.at}`);
      });
      assert.deepEqual(page.errors, []);
    });
  }
});

// Opened from disk the program's files cannot be fetched: the page says it must be served, and how.
test('opened from disk, the page says it must be served and how', async () => {
  const session = await start();
  try {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.goto('file://' + path.join(kSiteDir, 'index.html'));
    await until(page, () => /must be served/.test(document.getElementById('status').textContent), undefined, 10000);
    assert.match(await page.textContent('#status'), /tools\/run-web\.sh/);
    await context.close();
  } finally {
    await session.stop();
  }
});
