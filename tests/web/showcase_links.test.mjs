// The showcase page's links to a moment (?t=, ?frame=, ?at= with &paused), its saves handed to
// the page (Module.onKestovaSave) and the end held after the viewer's doings.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameStartsUs, goldenTrace, open, settled, start, until } from './harness.mjs';

const trace = goldenTrace();
const starts = frameStartsUs(trace);
const crcs = frame => `${frame.screen} ${frame.colors}`;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

const onView = page => page.evaluate(() => ({
  frame: window.kestova.frame, crcs: `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}`,
  paused: window.kestova.paused, notice: window.kestova.notice || '', holdingEnd: !!window.kestova.holding_end,
  ended: window.kestova.ended,
}));

// The frame on view at `seconds` of the run.
const frameAt = seconds => {
  let frame = 0;
  while (frame + 1 < starts.length && starts[frame + 1] <= seconds * 1e6) ++frame;
  return frame;
};

describe('showcase links and saves', () => {
  test('a link starts at its time, frame or marker, paused with &paused; a bad one says so and starts at the start, paused or playing as asked', async () => {
    const page = await open(session, 'index.html?frame=10&paused');
    await until(page, () => window.kestova.timeline);
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    await page.done();
    const nth = (name, n) => markers.filter(marker => marker.name === name)[n - 1].frame;
    const markersNamed = name => markers.filter(marker => marker.name === name).length;
    const last = trace.length - 1;
    // What the link gets wrong is said in the player's words for --at and the go-to field.
    const cases = [
      { query: '?frame=2311&paused', frame: 2311, paused: true },
      { query: '?t=61.4&paused', frame: frameAt(61.4), paused: true },
      { query: '?t=61.4s&paused', frame: frameAt(61.4), paused: true },
      { query: '?at=WipeTour1&paused', frame: nth('WipeTour1', 1), paused: true },
      { query: '?at=boxgrow:3&paused', frame: nth('BoxGrow', 3), paused: true },
      { query: '?at=wipe%20tour%202&paused', frame: nth('WipeTour2', 1), paused: true },
      { query: '?at=FINALE&paused', frame: nth('Finale', 1), paused: true },
      // ?at= takes any moment, as --at does.
      { query: '?at=%232311&paused', frame: 2311, paused: true },
      { query: '?at=61.4s&paused', frame: frameAt(61.4), paused: true },
      { query: '?frame=99999999&paused', frame: 0, paused: true, notice: `?frame=99999999: past the end of the run (frames 0 to ${last})` },
      { query: '?t=1e9&paused', frame: 0, paused: true, notice: '?t=1e9: ' },
      { query: '?at=Nowhere&paused', frame: 0, paused: true, notice: '?at=Nowhere: no marker of that name in the run' },
      { query: '?at=BoxGrow:0&paused', frame: 0, paused: true, notice: '?at=BoxGrow:0: a marker is NAME or NAME:N, N counting from 1' },
      { query: '?at=boxgrow:99&paused', frame: 0, paused: true, notice: `?at=boxgrow:99: the marker comes ${markersNamed('BoxGrow')} times only` },
      { query: '?at=Finale:2&paused', frame: 0, paused: true, notice: '?at=Finale:2: the marker comes once only' },
      { query: '?frame=-3&paused', frame: 0, paused: true, notice: '?frame=-3: a frame is #N, N counting from 0', lasting: true },
      { query: '?t=9999&paused', frame: 0, paused: true, notice: '?t=9999: past the end of the run (' },
      { query: '?t=WipeTour1&paused', frame: 0, paused: true, notice: '?t=WipeTour1: a time is seconds' },
      { query: '?paused&at=Nope', frame: 0, paused: true, notice: '?at=Nope: no marker of that name in the run' },
      // Without &paused the show plays from its start.
      { query: '?t=9999', paused: false, notice: '?t=9999: past the end of the run (' },
    ];
    for (const c of cases) {
      const tab = await open(session, `index.html${c.query}`);
      // (The mode switch's black picture comes first, as frame 0.)
      if (c.paused)
        await until(tab, ([frame, expected]) => window.kestova.paused && window.kestova.frame === frame
          && `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}` === expected, [c.frame, crcs(trace[c.frame])], 15000).catch(() => {});
      else
        await until(tab, () => window.kestova.frame > 0 && window.kestova.notice, undefined, 15000).catch(() => {});
      const view = await onView(tab);
      // What the link got wrong stays on the page, on a line of its own.
      // (Past the time a passing message would have gone.)
      if (c.lasting) await tab.waitForTimeout(4500);
      const line = await tab.evaluate(() => {
        const element = document.getElementById('link-problem');
        return element.checkVisibility() ? document.getElementById('link-problem-text').textContent : null;
      });
      assert.equal(line, c.notice ? view.notice : null, `${c.query}: the line on the page`);
      if (c.paused) {
        assert.equal(view.frame, c.frame, c.query);
        assert.equal(view.crcs, crcs(trace[c.frame]), `${c.query}: the picture of frame ${c.frame}`);
      }
      assert.equal(view.paused, c.paused, c.query);
      if (c.notice) {
        // What the line says happens instead is what happens.
        assert.match(view.notice, c.paused ? /; paused at the start$/ : /; playing from the start$/, c.query);
        assert.ok(view.notice.includes(c.notice), `${c.query}: ${view.notice}`);
        assert.ok(!view.notice.includes('\n'), 'one line');
      } else {
        assert.equal(view.notice, '', c.query);
      }
      await tab.done();
      assert.deepEqual(tab.errors, [], c.query);
    }
  });

  test('the page seeks to a marker by its name, NAME:N too', async () => {
    const page = await open(session, 'index.html?paused');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0 && window.kestova.paused);
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    for (const [text, name, n] of [['WipeTour2', 'WipeTour2', 1], ['shakevertical:2', 'ShakeVertical', 2], ['transition tour', 'TransitionTour', 1]]) {
      const frame = markers.filter(marker => marker.name === name)[n - 1]?.frame;
      assert.ok(frame !== undefined, `${name}:${n} in the timeline`);
      await page.evaluate(marker => window.kestova.command('SeekMarker', marker), text);
      await until(page, target => window.kestova.frame === target, frame, 10000);
      assert.equal((await onView(page)).crcs, crcs(trace[frame]), text);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('S hands the frame on view to the page, Shift+S the GIF of what plays; the frame stays on view, paused', async () => {
    const page = await open(session, 'index.html?frame=2311&paused');
    await until(page, () => window.kestova.frame === 2311 && window.kestova.paused);
    await page.evaluate(() => {
      window.saves = [];
      Module.onKestovaSave = save => window.saves.push(save);
    });
    await page.keyboard.press('s');
    await until(page, () => window.saves.length === 1);
    const picture = await page.evaluate(() => {
      const save = window.saves[0];
      return { kind: save.kind, name: save.name, frame: save.frame, screen: window.kestova.crc32(save.screen),
        colors: window.kestova.crc32(save.colors), sizes: [save.screen.length, save.colors.length] };
    });
    assert.deepEqual(picture, { kind: 'picture', name: 'frame-002311.png', frame: 2311, screen: trace[2311].screen,
      colors: trace[2311].colors, sizes: [64000, 768] });
    await until(page, () => window.kestova.notice.includes('frame-002311.png'));

    await page.keyboard.press('Shift+S');
    await until(page, () => window.saves.length === 2, undefined, 60000);
    const clip = await page.evaluate(() => {
      const save = window.saves[1];
      return { kind: save.kind, name: save.name, header: String.fromCharCode(...save.bytes.subarray(0, 6)), size: save.bytes.length,
        width: save.bytes[6] | save.bytes[7] << 8, height: save.bytes[8] | save.bytes[9] << 8, last: save.bytes[save.bytes.length - 1] };
    });
    assert.equal(clip.kind, 'clip');
    assert.match(clip.name, /^[A-Za-z0-9_]+-\d{6}\.gif$/);
    assert.equal(clip.header, 'GIF89a');
    assert.deepEqual([clip.width, clip.height], [320, 240], 'the 4:3 shape');
    assert.equal(clip.last, 0x3b, 'written to its trailer, every part of it handed over');
    await until(page, name => window.kestova.notice.includes(name), clip.name);
    const view = await onView(page);
    assert.equal(view.frame, 2311);
    assert.equal(view.crcs, crcs(trace[2311]));
    assert.equal(view.paused, true);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the end is held, paused, after a key, and not untouched', async () => {
    const last = trace.length - 1;
    for (const key of [false, true]) {
      const page = await open(session, `index.html?frame=${last - 3}`);
      await until(page, () => window.kestova.frame >= 0);
      if (key) await page.keyboard.press('x');
      // Held, the run is not over; untouched, it is.
      if (key) await until(page, () => window.kestova.holding_end && window.kestova.paused, undefined, 20000);
      else await until(page, () => window.kestova.ended, undefined, 20000);
      await until(page, () => window.kestova.frame === window.kestova.timeline.frames - 1);
      await settled(page);
      const view = await onView(page);
      assert.equal(view.holdingEnd, key, key ? 'after a key' : 'untouched');
      assert.equal(view.paused, key);
      assert.equal(view.crcs, crcs(trace[last]));
      assert.equal(view.ended, !key);
      await page.done();
      assert.deepEqual(page.errors, []);
    }
  });
});
