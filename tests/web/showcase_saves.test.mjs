// Saves on the showcase page: the frame on view becomes an indexed PNG in the page, a clip
// comes from the program as GIF bytes, and both are downloads the page names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { goldenTrace, open, start, until, widenVga6 } from './harness.mjs';
import { readIndexedPng } from './png_reader.mjs';

const trace = goldenTrace();

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

async function pausedAt(frame) {
  const page = await open(session, 'index.html');
  await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
  await page.evaluate(target => { window.kestova.command('Pause'); window.kestova.command('SeekFrame', target); }, frame);
  await until(page, target => window.kestova.paused && window.kestova.frame === target, frame);
  return page;
}

const onView = page => page.evaluate(() => ({
  frame: window.kestova.frame, screen: window.kestova.base64(window.kestova.screen), colors: window.kestova.base64(window.kestova.colors),
})).then(view => ({ frame: view.frame, screen: Buffer.from(view.screen, 'base64'), colors: Buffer.from(view.colors, 'base64') }));

// The PNG holds the frame's indices, its colour table widened as the canvas shows it, and the
// 5:6 pixel aspect of the native saves (pHYs 6 across, 5 down, no unit).
function assertPngOfFrame(bytes, frame, what) {
  const png = readIndexedPng(bytes);
  assert.deepEqual([png.width, png.height], [320, 200], what);
  assert.ok(png.pixels.equals(frame.screen), `${what}: the indices are not the frame's screen`);
  assert.deepEqual([...png.palette], [...frame.colors].map(widenVga6), `${what}: the colour table`);
  const aspect = png.chunks.find(chunk => chunk.type === 'pHYs');
  assert.ok(aspect, `${what}: no pHYs chunk`);
  assert.deepEqual([aspect.data.readUInt32BE(0), aspect.data.readUInt32BE(4), aspect.data[8]], [6, 5, 0], `${what}: pHYs`);
}

describe('showcase saves', () => {
  test('the frame on view encodes as an indexed PNG of its screen, colours and aspect', async () => {
    const page = await pausedAt(0);
    // A plain frame, one in a wipe, one in the finale's other colours.
    for (const target of [79, 2311, trace.length - 2]) {
      await page.evaluate(frame => window.kestova.command('SeekFrame', frame), target);
      await until(page, frame => window.kestova.frame === frame, target);
      const frame = await onView(page);
      const encoded = await page.evaluate(async () => {
        const png = await window.kestova.encodeIndexedPng(window.kestova.screen, window.kestova.colors);
        // The browser's own decoder reads it to the colours the canvas shows.
        const image = await createImageBitmap(new Blob([png], { type: 'image/png' }));
        const surface = new OffscreenCanvas(320, 200).getContext('2d');
        surface.drawImage(image, 0, 0);
        const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
        const decoded = surface.getImageData(0, 0, 320, 200).data;
        return { png: window.kestova.base64(png), size: [image.width, image.height], same: decoded.every((v, i) => v === shown[i]) };
      });
      assertPngOfFrame(Buffer.from(encoded.png, 'base64'), frame, `frame ${target}`);
      assert.deepEqual(encoded.size, [320, 200]);
      assert.ok(encoded.same, `frame ${target}: the browser decodes the PNG to other colours than the canvas shows`);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a save from the program downloads: the PNG of the frame, the clip as it came, each named on the page', async () => {
    const page = await pausedAt(2311);
    const frame = await onView(page);
    const picture = page.waitForEvent('download');
    await page.evaluate(() => Module.onKestovaSave({
      kind: 'picture', name: 'frame-002311.png', frame: window.kestova.frame, screen: window.kestova.screen, colors: window.kestova.colors,
    }));
    const png = await picture;
    assert.equal(png.suggestedFilename(), 'frame-002311.png');
    assertPngOfFrame(fs.readFileSync(await png.path()), frame, 'the download');
    await until(page, () => /frame-002311\.png/.test(document.getElementById('message').textContent));

    // The clip's bytes are the program's GIF; the page hands them on untouched.
    const gif = Buffer.concat([Buffer.from('GIF89a'), Buffer.from(Array.from({ length: 3000 }, (_, i) => i * 7 & 0xff))]);
    const clip = page.waitForEvent('download');
    await page.evaluate(bytes => Module.onKestovaSave({ kind: 'clip', name: 'WipeRowsOutward1-2290.gif', bytes: new Uint8Array(bytes) }),
      [...gif]);
    const download = await clip;
    assert.equal(download.suggestedFilename(), 'WipeRowsOutward1-2290.gif');
    assert.ok(fs.readFileSync(await download.path()).equals(gif), 'the clip downloaded is not the bytes handed over');
    await until(page, () => /WipeRowsOutward1-2290\.gif/.test(document.getElementById('message').textContent));
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  // These need the player's save actions; without them the page's buttons are ignored, and the
  // tests say they were skipped.
  for (const { how, act } of [
    { how: 'the S key', act: page => page.keyboard.press('s') },
    { how: 'the frame button', act: page => page.click('button[data-command="SavePicture"]') },
  ])
    test(`${how} downloads the frame on view as a PNG named by its number`, async t => {
      const page = await pausedAt(2311);
      if (!await page.evaluate(() => window.kestova.knows('SavePicture'))) {
        await page.done();
        return t.skip('the player has no SavePicture action');
      }
      const frame = await onView(page);
      const saved = page.waitForEvent('download');
      await act(page);
      const download = await saved;
      assert.match(download.suggestedFilename(), /^frame-002311(-\d+)?\.png$/);
      assertPngOfFrame(fs.readFileSync(await download.path()), frame, how);
      await page.done();
      assert.deepEqual(page.errors, []);
    });

  test('the program hands the page the PNG it encodes, the bytes of the file the native player saves', async () => {
    const page = await pausedAt(2311);
    const frame = await onView(page);
    const handed = await page.evaluate(() => new Promise(resolve => {
      const save = Module.onKestovaSave;
      Module.onKestovaSave = what => { Module.onKestovaSave = save; resolve({ kind: what.kind,
        bytes: what.bytes ? window.kestova.base64(what.bytes) : null }); };
      window.kestova.command('SavePicture');
    }));
    assert.equal(handed.kind, 'picture');
    assert.ok(handed.bytes, 'no PNG handed over');
    assertPngOfFrame(Buffer.from(handed.bytes, 'base64'), frame, 'the bytes handed over');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('Shift+S downloads the phase or transition in progress as a GIF named by its marker', async t => {
    const page = await pausedAt(2311);
    if (!await page.evaluate(() => window.kestova.knows('SaveClip'))) {
      await page.done();
      return t.skip('the player has no SaveClip action');
    }
    const marker = await page.evaluate(() => window.kestova.transition || window.kestova.phase);
    const saved = page.waitForEvent('download', { timeout: 60000 });
    await page.keyboard.press('Shift+S');
    const download = await saved;
    assert.match(download.suggestedFilename(), new RegExp(`^${marker}-\\d+(-\\d+)?\\.gif$`, 'i'));
    assert.equal(fs.readFileSync(await download.path()).subarray(0, 6).toString('latin1'), 'GIF89a');
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});
