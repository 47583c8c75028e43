// The gallery of the transitions against the run: one entry for each transition the show plays,
// whose steps and pauses are those of the run's frames from its marker on, and the player's keys
// to step through it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { goldenTrace, open, start, until } from './harness.mjs';

const trace = goldenTrace();
const kStepFrameUs = Math.round(1e6 / 70.086);

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

// The run's markers, as the showcase page's timeline has them, and where it links the gallery.
async function showcaseMarkers() {
  const page = await open(session, 'index.html');
  await until(page, () => window.kestova.timeline);
  const markers = await page.evaluate(() => window.kestova.timeline.markers);
  const link = await page.evaluate(() => document.querySelector('a[href="gallery.html"]')?.textContent);
  await page.done();
  assert.deepEqual(page.errors, []);
  return { markers, link };
}

const entriesOf = page => page.evaluate(() => [...document.querySelectorAll('.entry')].map(entry => ({
  name: entry.id, heading: entry.querySelector('h2').textContent, steps: Number(entry.dataset.steps),
  durations: entry.dataset.durations.split(',').map(Number), family: entry.querySelector('.family').textContent,
  strip: { width: entry.querySelector('img').naturalWidth, height: entry.querySelector('img').naturalHeight,
           complete: entry.querySelector('img').complete },
})));

describe('gallery', () => {
  test('has an entry for each transition of the run, with its steps and pauses', async () => {
    const { markers, link } = await showcaseMarkers();
    assert.ok(link, 'the showcase page links to the gallery');
    const page = await open(session, 'gallery.html');
    await page.waitForLoadState('load');
    const entries = await entriesOf(page);
    await page.done();
    assert.deepEqual(page.errors, []);

    const played = markers.filter(marker => marker.kind === 'transition');
    const names = [...new Set(played.map(marker => marker.name))];
    assert.equal(names.length, 32);
    assert.deepEqual(entries.map(entry => entry.name).sort(), names.sort());
    for (const entry of entries) {
      assert.equal(entry.heading, entry.name);
      assert.ok(entry.strip.complete && entry.strip.width === entry.steps * 80 && entry.strip.height === 50,
        `${entry.name}: a strip of ${entry.steps} thumbnails, not ${entry.strip.width} x ${entry.strip.height}`);
    }
    // Each time the run plays a transition, its frames from the marker on are the entry's steps:
    // as many, of the same kind and length (a step drawn after the last pause is shown by the
    // frame after it, which is not the transition's).
    for (const marker of played) {
      const entry = entries.find(e => e.name === marker.name);
      const shown = entry.durations.filter(us => us > 0);
      shown.forEach((us, i) => {
        const frame = trace[marker.frame + i];
        const want = entry.family === 'box' || entry.family.endsWith('wipe') ? `wait ${us}` : 'step';
        const got = frame.kind === 'wait' ? `wait ${frame.us}` : frame.kind;
        assert.equal(got, want, `${marker.name} at frame ${marker.frame}, its step ${i + 1}: ${frame.line}`);
        if (want === 'step') assert.equal(us, kStepFrameUs);
      });
      assert.ok(shown.length >= entry.steps - 1, `${marker.name}: ${shown.length} of ${entry.steps} steps with a time`);
    }
  });

  test('an entry is reached by its anchor and stepped through with the player\'s keys', async () => {
    const page = await open(session, 'gallery.html#PushUp');
    await page.waitForLoadState('load');
    assert.equal(await page.evaluate(() => document.querySelector(':target')?.id), 'PushUp');
    const step = () => page.evaluate(() => Number(document.getElementById('PushUp').dataset.step));
    const steps = await page.evaluate(() => Number(document.getElementById('PushUp').dataset.steps));
    await page.click('#PushUp .view');
    const cases = [['ArrowRight', 2], ['ArrowRight', 3], ['ArrowLeft', 2], ['End', steps], ['ArrowRight', steps],
                   ['Home', 1], ['ArrowLeft', 1]];
    for (const [key, want] of cases) {
      await page.keyboard.press(key);
      assert.equal(await step(), want, `after ${key}`);
    }
    // The view shows that step's thumbnail, from the strip.
    const position = await page.evaluate(() => getComputedStyle(document.querySelector('#PushUp .view')).backgroundPosition);
    assert.equal(position, '0px 0px');
    // Space plays it through at its own pace (100 refreshes, 1.4 s) and stops on the last step.
    await page.keyboard.press(' ');
    await until(page, n => Number(document.getElementById('PushUp').dataset.step) === n, steps, 10000);
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
