// The showcase page's go-to field: G (or its button on a phone) opens it in the bar, Enter goes
// to the time, frame or marker typed, a mistake is named in one line with the field left open,
// Escape closes it, and what is typed there never reaches the player's keys.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameStartsUs, goldenTrace, open, settled, start, until } from './harness.mjs';

const trace = goldenTrace();
const starts = frameStartsUs(trace);
const crcs = frame => `${frame.screen} ${frame.colors}`;
const frameAt = seconds => starts.findLastIndex(t => t <= seconds * 1e6);

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

const onView = page => page.evaluate(() => ({
  frame: window.kestova.frame, crcs: `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}`, paused: window.kestova.paused,
  speed: window.kestova.speed, help: window.kestova.help, fullscreen: !!document.fullscreenElement,
}));
const field = page => page.evaluate(() => ({
  open: !document.getElementById('go-to').hidden, text: document.getElementById('go-to-text').value,
  hint: document.getElementById('go-to-hint').textContent, focused: document.activeElement?.id,
}));

async function pausedAt(page, frame) {
  await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
  await page.evaluate(() => window.kestova.command('Pause'));
  await page.evaluate(target => window.kestova.command('SeekFrame', target), frame);
  await until(page, target => window.kestova.paused && window.kestova.frame === target, frame);
}

// Types `text` into a field G has just opened and enters it.
async function goTo(page, text) {
  await page.keyboard.press('g');
  await until(page, () => document.activeElement?.id === 'go-to-text');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

describe('showcase go-to field', () => {
  test('Enter goes to the time, frame or marker typed and closes the field', async () => {
    const page = await open(session, 'index.html');
    await pausedAt(page, 100);
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    const nth = (name, n) => markers.filter(marker => marker.name === name)[n - 1].frame;
    for (const { text, frame } of [
      { text: '#2311', frame: 2311 },
      { text: 'f40', frame: 40 },
      { text: ' 61.4s ', frame: frameAt(61.4) },
      { text: 'WipeTour1', frame: nth('WipeTour1', 1) },
      { text: 'BoxGrow:3', frame: nth('BoxGrow', 3) },
      // A marker's name in any case.
      { text: 'wipetour1', frame: nth('WipeTour1', 1) },
      { text: 'boxGROW:2', frame: nth('BoxGrow', 2) },
    ]) {
      await goTo(page, text);
      await until(page, target => window.kestova.frame === target && !window.kestova.go_to_open, frame, 10000);
      const shown = await onView(page);
      assert.equal(shown.crcs, crcs(trace[frame]), `"${text}": the picture of frame ${frame}`);
      assert.ok(shown.paused, `"${text}" played the show`);
      const after = await field(page);
      assert.ok(!after.open, `"${text}" left the field open`);
      assert.equal(after.focused, 'screen', `"${text}": the keys are not the player's again`);
    }
    // The G typed to open the field is not part of its text.
    await page.keyboard.press('g');
    await until(page, () => document.activeElement?.id === 'go-to-text');
    assert.equal((await field(page)).text, '');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a mistake is named in one line, the field staying open as typed; Escape closes it', async () => {
    const page = await open(session, 'index.html');
    await pausedAt(page, 500);
    const empty = await (async () => {
      await page.keyboard.press('g');
      await until(page, () => document.activeElement?.id === 'go-to-text');
      return field(page);
    })();
    assert.match(empty.hint, /61\.4.*#2311.*WipeTour1/, 'the empty field says what to type');
    await page.keyboard.press('Escape');
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    const comes = name => markers.filter(marker => marker.name === name).length;
    const times = n => `${n} time${n === 1 ? '' : 's'}`;
    assert.equal(comes('WipeTour1'), 1);
    assert.equal(comes('Finale'), 1);
    const last = trace.length - 1;
    for (const { text, says } of [
      // A moment the run lacks: the player's own words, and the run stays where it is.
      { text: 'Nope', says: /^Nope: no marker of that name in the run$/ },
      { text: 'BoxGrow:20', says: new RegExp(`^BoxGrow:20: the marker comes ${times(comes('BoxGrow'))} only$`) },
      { text: 'WipeTour1:2', says: /^WipeTour1:2: the marker comes once only$/ },
      { text: 'Finale:2', says: /^Finale:2: the marker comes once only$/ },
      { text: '#999999', says: new RegExp(`past the end of the run \\(frames 0 to ${last}\\)`) },
      { text: '99999', says: /past the end of the run/ },
      // The player's keys, typed into the field: text, not pause, speed or full screen.
      { text: ' f+-?', says: /^f\+-\?: no marker of that name in the run$/ },
    ]) {
      await goTo(page, text);
      await until(page, () => !!window.kestova.go_to_message, undefined, 10000);
      // Whatever the go-to did, the run has done by its next answer.
      await settled(page);
      const shown = await field(page);
      assert.ok(shown.open, `"${text}" closed the field`);
      assert.equal(shown.text, text, `"${text}": the text typed is kept`);
      assert.match(shown.hint, says, `"${text}"`);
      const line = await page.locator('#go-to-hint').boundingBox();
      assert.ok(line.height < 24, `"${text}": the message takes ${line.height} px, more than a line`);
      const view = await onView(page);
      assert.deepEqual(view, { ...view, frame: 500, paused: true, speed: 1, help: false, fullscreen: false }, `"${text}" reached the player`);
      assert.equal(view.crcs, crcs(trace[500]), `"${text}": the picture of frame 500`);
      // An edit puts the message out.
      await page.keyboard.press('Backspace');
      assert.equal((await field(page)).hint, empty.hint, `"${text}": the message outlived an edit`);
      await page.keyboard.press('Escape');
      await until(page, () => document.getElementById('go-to').hidden);
      assert.equal((await field(page)).focused, 'screen');
    }
    // Escape closed only the field: the player heard none of it.
    assert.equal((await onView(page)).frame, 500);
    await page.keyboard.press('Space');
    await until(page, () => !window.kestova.paused);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('on a phone a button opens the field, which takes a finger and fits the width', async () => {
    const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(session.url('index.html'));
    await pausedAt(page, 100);
    await page.tap('#go-to-button');
    await until(page, () => document.activeElement?.id === 'go-to-text');
    for (const id of ['go-to-text', 'go-to-button']) {
      const box = await page.locator(`#${id}`).boundingBox();
      assert.ok(box.height >= 40 && box.width >= 40 && box.x >= 0 && box.x + box.width <= 390, `#${id} at ${JSON.stringify(box)}`);
    }
    assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth) <= 390, 'the page scrolls sideways');
    // A mistake is read whole, on a line of its own under the field.
    await page.keyboard.type('BoxGrow:20');
    await page.keyboard.press('Enter');
    await until(page, () => /^BoxGrow:20: the marker comes \d+ times only$/.test(document.getElementById('go-to-hint').textContent), undefined, 10000);
    const hint = await page.evaluate(() => {
      const element = document.getElementById('go-to-hint');
      const box = element.getBoundingClientRect();
      return { cut: element.scrollWidth > element.clientWidth, right: box.right };
    });
    assert.ok(!hint.cut && hint.right <= 390, `the message is cut: ${JSON.stringify(hint)}`);
    await page.fill('#go-to-text', '#2311');
    await page.keyboard.press('Enter');
    await until(page, () => window.kestova.frame === 2311 && document.getElementById('go-to').hidden, undefined, 10000);
    await context.close();
  });
});
