// Keys pressed in quick succession on the showcase page, with the browser's processor slowed as
// on a busy machine: every press is taken, in order, however many come while the program is busy
// with the one before (a study view turned on, a frame stepped to).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { goldenTrace, open, start, until } from './harness.mjs';

const trace = goldenTrace();
const crcs = frame => `${frame.screen} ${frame.colors}`;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

describe('showcase keys in a burst', () => {
  test('every key of a burst is taken, with the processor slowed 6 times', async () => {
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    await page.evaluate(() => window.kestova.command('Pause'));
    await until(page, () => window.kestova.paused);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    for (const frame of [2309, 2310, 2311]) {
      await page.evaluate(target => window.kestova.command('SeekFrame', target), frame);
      await until(page, target => window.kestova.frame === target, frame);
    }
    // Three views on, one press after another.
    for (const key of ['KeyI', 'KeyP', 'KeyD']) await page.keyboard.press(key);
    await until(page, () => window.kestova.inspector && window.kestova.color_grid && window.kestova.changes);
    // Each step presents a frame before the next press is looked at.
    for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
    await until(page, () => window.kestova.frame === 2316);
    for (const key of ['ArrowLeft', 'ArrowLeft', 'Equal', 'Equal', 'KeyD']) await page.keyboard.press(key);
    await until(page, () => window.kestova.frame === 2314 && window.kestova.speed === 4 && !window.kestova.changes);
    const view = await page.evaluate(() => ({ crcs: `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}`, paused: window.kestova.paused,
      inspector: window.kestova.inspector, grid: window.kestova.color_grid }));
    assert.deepEqual(view, { crcs: crcs(trace[2314]), paused: true, inspector: true, grid: true });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
