// The showcase page's player: seeking lands on the headless run's frames, the window's keys and
// the control bar do what they say, and files dropped onto the page are played.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { goldenTrace, kRoot, open, settled, start, until } from './harness.mjs';

const trace = goldenTrace();
const crcs = frame => `${frame.screen} ${frame.colors}`;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

// The page, paused on its first frame, with its timeline known.
async function pausedPage() {
  const page = await open(session, 'index.html');
  await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
  await page.evaluate(() => window.kestova.command('Pause'));
  await until(page, () => window.kestova.paused);
  return page;
}

const onView = page => page.evaluate(() => ({
  frame: window.kestova.frame, crcs: `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}`,
  marker: window.kestova.marker, paused: window.kestova.paused, speed: window.kestova.speed,
}));

describe('showcase player', () => {
  test('seeking lands on the frames of the headless run, forwards, backwards and past the end', async () => {
    const page = await pausedPage();
    // 50 frames across the run in a scrambled order, the last one (the end) among them.
    const last = trace.length - 1;
    const frames = Array.from({ length: 50 }, (_, i) => (i * 2654435761 % 50) * Math.floor(last / 49));
    frames[17] = last;
    const timeline = await page.evaluate(() => window.kestova.timeline);
    assert.equal(timeline.frames, trace.length, 'frames of the run, as the timeline counts them');
    for (const frame of frames) {
      await page.evaluate(target => window.kestova.command('SeekFrame', target), frame);
      await until(page, target => window.kestova.frame === target, frame, 10000);
      const view = await onView(page);
      assert.equal(view.crcs, crcs(trace[frame]), `frame ${frame} (trace line ${frame + 1}: ${trace[frame].line})`);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('keys and buttons pause, step, skip to markers and change the speed', async () => {
    const page = await pausedPage();
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    const held = await onView(page);
    await settled(page);
    assert.equal((await onView(page)).frame, held.frame, 'paused, yet the frame changed');

    const press = async (key, expected) => {
      await page.keyboard.press(key);
      await until(page, want => window.kestova.frame === want, expected, 10000);
      const view = await onView(page);
      assert.equal(view.crcs, crcs(trace[expected]), `after ${key}: frame ${expected}`);
      return view;
    };
    await press('ArrowRight', held.frame + 1);
    await press('ArrowRight', held.frame + 2);
    await press('ArrowLeft', held.frame + 1);
    // The hook names the transition in progress, or else the phase, as people read them.
    const labelsAt = frame => markers.filter(marker => marker.frame === frame).map(marker => marker.label);
    const next = markers.find(marker => marker.frame > held.frame + 1);
    assert.ok(labelsAt(next.frame).includes((await press('Shift+ArrowRight', next.frame)).marker));
    const finale = markers.find(marker => marker.name === 'Finale');
    assert.ok(labelsAt(finale.frame).includes((await press('End', finale.frame)).marker));
    await press('Home', 0);

    // The bar's buttons: one frame on, then playing again.
    await page.click('button[data-command="StepForward"]');
    await until(page, () => window.kestova.frame === 1);
    await page.click('#play');
    await until(page, () => !window.kestova.paused && window.kestova.frame > 2);

    await page.keyboard.press('+');
    await until(page, () => window.kestova.speed === 2);
    await page.keyboard.press('-');
    await page.keyboard.press('-');
    await until(page, () => window.kestova.speed === 0.5);

    // A click on the timeline goes to that time: the middle of the run.
    const box = await page.locator('#timeline').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const half = markers.filter(marker => marker.seconds <= 52.1).at(-1);
    await until(page, frame => window.kestova.frame >= frame, half.frame);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a hidden page pauses the show, and shown again it goes on', async () => {
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.frame >= 5);
    // As a browser hides a tab in the background.
    const setHidden = hidden => page.evaluate(value => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await until(page, () => window.kestova.paused);
    const held = (await onView(page)).frame;
    await settled(page);
    assert.equal((await onView(page)).frame, held, 'hidden, yet the show went on');
    await setHidden(false);
    await until(page, frame => !window.kestova.paused && window.kestova.frame > frame, held);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('plays the files dropped onto the page', async () => {
    const page = await pausedPage();
    // The bundled palette file with its entries in reverse order.
    const shade = fs.readFileSync(path.join(kRoot, 'build/data/shade.ary'));
    const reversed = Buffer.alloc(768);
    for (let i = 0; i < 256; ++i) shade.copy(reversed, (255 - i) * 3, i * 3, i * 3 + 3);
    await page.evaluate(bytes => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], 'reversed.ary'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [...reversed]);
    const want = await page.evaluate(bytes => window.kestova.crc32(new Uint8Array(bytes)), [...reversed]);
    await until(page, crc => window.kestova.colorsCrc() === crc, want);
    const view = await onView(page);
    assert.equal(view.crcs.split(' ')[0], trace[view.frame].screen, 'the same pictures, other colours');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  // The "files…" button with both files chosen at once, in either order: the archive and the
  // palette file are both used (a changed palette shows as other colours of the same pictures).
  for (const order of [['KESTOVA.KVX', 'reversed.ary'], ['reversed.ary', 'KESTOVA.KVX']])
    test(`plays both files chosen with the button, ${order.join(' then ')}`, async () => {
      const page = await pausedPage();
      const shade = fs.readFileSync(path.join(kRoot, 'build/data/shade.ary'));
      const reversed = Buffer.alloc(768);
      for (let i = 0; i < 256; ++i) shade.copy(reversed, (255 - i) * 3, i * 3, i * 3 + 3);
      const files = { 'KESTOVA.KVX': fs.readFileSync(path.join(kRoot, 'build/data/KESTOVA.KVX')), 'reversed.ary': reversed };
      const chooser = page.waitForEvent('filechooser');
      await page.click('#files');
      await (await chooser).setFiles(order.map(name => ({ name, mimeType: 'application/octet-stream', buffer: files[name] })));
      const want = await page.evaluate(bytes => window.kestova.crc32(new Uint8Array(bytes)), [...reversed]);
      await until(page, crc => window.kestova.colorsCrc() === crc, want);
      assert.match(await page.textContent('#message'), /KESTOVA\.KVX and reversed\.ary|reversed\.ary and KESTOVA\.KVX/);
      await page.done();
      assert.deepEqual(page.errors, []);
    });

  // An archive that does not read is not played: the page says what is wrong, in kvx's words,
  // the show goes on with its files, and one click plays the shipped show again.
  test('an archive that does not read is named with what is wrong, and the shipped show is a click away', async () => {
    const archive = fs.readFileSync(path.join(kRoot, 'build/data/KESTOVA.KVX'));
    const cases = [
      { name: 'empty', bytes: Buffer.alloc(0) },
      { name: 'a PNG', bytes: fs.readFileSync(path.join(kRoot, 'docs/web-page.png')) },
      { name: 'truncated', bytes: archive.subarray(0, 1000) },
      { name: 'cut in its last image', bytes: archive.subarray(0, archive.length - 7) },
    ];
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-page-'));
    const page = await pausedPage();
    try {
      for (const { name, bytes } of cases) {
        const file = path.join(work, 'KESTOVA.KVX');
        fs.writeFileSync(file, bytes);
        const kvx = spawnSync(path.join(kRoot, 'build/tools/kvx/kvx'), ['list', file], { encoding: 'utf8' });
        // What kvx list says is wrong, one line for each problem it finds.
        const reasons = kvx.stderr.split('\n').filter(Boolean).map(line => line.replace(`kvx: ${file}: `, ''));
        assert.notEqual(kvx.status, 0, `${name}: kvx reads it`);
        const held = await onView(page);
        await page.evaluate(data => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([new Uint8Array(data)], 'KESTOVA.KVX'));
          window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, [...bytes]);
        await until(page, () => !document.getElementById('notice').hidden, undefined, 10000);
        const said = await page.textContent('#notice-text');
        assert.ok(said.startsWith('Cannot play KESTOVA.KVX: '), said);
        assert.ok(reasons.includes(said.replace('Cannot play KESTOVA.KVX: ', '')), `${name}: "${said}", kvx: ${reasons.join(' | ')}`);
        await settled(page);
        assert.deepEqual(await onView(page), held, `${name}: the show did not go on as it was`);
      }
      // Files of one's own first (a reversed palette), then back to the shipped show.
      const shade = fs.readFileSync(path.join(kRoot, 'build/data/shade.ary'));
      await page.evaluate(data => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(data)], 'mine.ary'));
        window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, [...Buffer.from(shade).reverse()]);
      await until(page, () => document.getElementById('notice').hidden);
      await page.evaluate(() => { document.getElementById('notice').hidden = false; });
      await page.click('#shipped');
      await until(page, want => window.kestova.frame === 0 && `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}` === want,
                  crcs(trace[0]), 10000).catch(() => {});
      await page.evaluate(() => window.kestova.command('Pause'));
      await until(page, () => window.kestova.paused);
      const view = await onView(page);
      assert.equal(view.crcs, crcs(trace[view.frame]), 'the shipped show plays again');
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
