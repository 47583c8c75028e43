// The showcase page's bar and pointer: the bar names what is on view, the timeline goes and
// scrubs, the wheel steps, the picture pauses and goes full screen (where the bar fades), the
// help lists every key and control, a link names the frame, and all of it works on a phone.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { fingerTargets, frameStartsUs, goldenTrace, open, openPhone, settled, start, until } from './harness.mjs';

const trace = goldenTrace();
const startsUs = frameStartsUs(trace);
const totalSeconds = startsUs.at(-1) / 1e6;
// The frame on view at `us` of run time: the last one that starts at or before it.
const frameOnViewAt = us => startsUs.findLastIndex(t => t <= us);
// Resolves once the picture has followed a drag along the timeline to page point x: the frame on
// view there (either one, a millisecond from the edge between two).
async function followed(page, x) {
  const box = await page.locator('#timeline').boundingBox();
  const us = Math.min(1, Math.max(0, (x - box.x) / box.width)) * totalSeconds * 1e6;
  await until(page, frames => frames.includes(window.kestova.frame), [frameOnViewAt(us - 1000), frameOnViewAt(us + 1000)], 10000);
}
const crcs = frame => `${frame.screen} ${frame.colors}`;

let session;
before(async () => { session = await start(); });
after(async () => { await session?.stop(); });

async function pausedPage(address = 'index.html', options) {
  const page = await open(session, address, options?.viewport);
  await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
  await page.evaluate(() => window.kestova.command('Pause'));
  await until(page, () => window.kestova.paused);
  return page;
}
const seek = async (page, frame) => {
  await page.evaluate(target => window.kestova.command('SeekFrame', target), frame);
  await until(page, target => window.kestova.frame === target, frame, 10000);
};
const onView = page => page.evaluate(() => ({
  frame: window.kestova.frame, crcs: `${window.kestova.screenCrc()} ${window.kestova.colorsCrc()}`, paused: window.kestova.paused,
}));
const text = (page, selector) => page.locator(selector).innerText();

// A point of the timeline whose time is well inside a frame (a millisecond from either edge),
// near a fraction of its width, with the frame on view there.
async function timelinePoint(page, fraction) {
  const box = await page.locator('#timeline').boundingBox();
  for (let x = Math.round(box.x + fraction * box.width); ; ++x) {
    const us = (x - box.x) / box.width * totalSeconds * 1e6;
    const frame = frameOnViewAt(us);
    if (us - startsUs[frame] > 1000 && startsUs[frame + 1] - us > 1000)
      return { x, y: Math.round(box.y + box.height / 2), frame };
  }
}

describe('showcase bar', () => {
  test('names the time and total, the frame, the phase and transition, pause and speed of the frame on view', async () => {
    const page = await pausedPage();
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    const labelBefore = (kind, frame) => markers.filter(marker => marker.kind === kind && marker.frame <= frame).at(-1).label;
    const transition = markers.find(marker => marker.name === 'WipeRowsOutward1');
    // A frame between transitions, one in a transition, the last.
    for (const frame of [250, transition.frame + 3, trace.length - 1]) {
      await seek(page, frame);
      await until(page, () => /frame/.test(document.getElementById('frame').textContent));
      assert.equal(await text(page, '#time'), `${(startsUs[frame] / 1e6).toFixed(2)} / ${totalSeconds.toFixed(2)} s`, `frame ${frame}`);
      assert.equal(await text(page, '#frame'), `frame ${frame}`);
      const phase = labelBefore('phase', frame);
      const named = frame === transition.frame + 3 ? `${phase} · ${transition.label}` : phase;
      assert.equal(await text(page, '#status'), named, `frame ${frame}`);
      // The viewer has used the player: the end is held, paused.
      assert.equal(await text(page, '#state'), frame === trace.length - 1 ? 'the end: Space or Home plays again' : 'paused');
      assert.equal(await text(page, '#play'), '▶');
    }
    // (Home at the held end would play at once: back from it first.)
    await seek(page, 250);
    await page.keyboard.press('Home');
    await page.keyboard.press('+');
    await page.keyboard.press('Space');
    await until(page, () => document.getElementById('speed').textContent === '×2' && !window.kestova.paused);
    assert.equal(await text(page, '#state'), 'playing');
    assert.equal(await text(page, '#play'), '||');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a click on the timeline goes to its time, a drag scrubs with the pictures following', async () => {
    const page = await pausedPage('index.html?record');
    const from = await timelinePoint(page, 0.3), to = await timelinePoint(page, 0.6);
    await page.mouse.click(from.x, from.y);
    await until(page, frame => window.kestova.frame === frame, from.frame);
    assert.equal((await onView(page)).crcs, crcs(trace[from.frame]));

    const seen = await page.evaluate(() => window.kestova.log.length);
    await page.mouse.down();
    for (let i = 1; i <= 30; ++i) {
      const x = from.x + (to.x - from.x) * i / 30;
      await page.mouse.move(x, to.y);
      await followed(page, x);
    }
    await page.mouse.up();
    await until(page, frame => window.kestova.frame === frame, to.frame);
    const view = await onView(page);
    assert.equal(view.crcs, crcs(trace[to.frame]), `landed on frame ${to.frame}`);
    assert.ok(view.paused, 'a scrub started while paused stays paused');
    // Pictures on the way, in the order of the drag.
    const shown = (await page.evaluate(from => window.kestova.frames().slice(from).map(entry => entry.frame), seen));
    const between = shown.filter(frame => frame > from.frame && frame < to.frame);
    assert.ok(between.length >= 5, `frames shown during the drag: ${shown.join(' ')}`);
    assert.deepEqual(between, [...between].sort((a, b) => a - b), `frames shown during the drag: ${shown.join(' ')}`);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the wheel steps a frame a notch, and a click on the picture pauses and plays', async () => {
    const page = await pausedPage();
    await seek(page, 2311);
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    // A mouse's notches, then a touchpad's small movements that add up to one.
    for (const [deltas, frame] of [[[100], 2312], [[100], 2313], [[-100], 2312], [Array(7).fill(15), 2313], [Array(7).fill(-15), 2312]]) {
      for (const delta of deltas) await page.mouse.wheel(0, delta);
      await until(page, want => window.kestova.frame === want, frame, 5000);
      await settled(page);
      assert.equal((await onView(page)).frame, frame, `after the wheel by ${deltas.join(', ')}`);
    }
    assert.equal((await onView(page)).crcs, crcs(trace[2312]));
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await until(page, () => !window.kestova.paused && window.kestova.frame > 2313);
    await page.mouse.click(box.x + 5, box.y + 5);
    await until(page, () => window.kestova.paused);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('in full screen the bar lies over the picture, fades after 2 s of play and stays while paused', async () => {
    const page = await open(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    const box = await page.locator('#screen').boundingBox();
    const middle = [box.x + box.width / 2, box.y + box.height / 3];
    // A double click is full screen; its two clicks leave the show playing as it was.
    await page.mouse.dblclick(...middle);
    await until(page, () => document.fullscreenElement?.id === 'player');
    await settled(page);
    const look = await page.evaluate(() => {
      const rect = id => document.getElementById(id).getBoundingClientRect();
      return { screen: rect('screen').toJSON(), controls: rect('controls').toJSON(), height: innerHeight, paused: window.kestova.paused };
    });
    assert.equal(look.paused, false, 'the double click left the show paused');
    assert.ok(Math.abs(look.controls.bottom - look.height) <= 1 && look.controls.top < look.screen.bottom,
      `the bar ${JSON.stringify(look.controls)} does not lie over the lower edge of the picture ${JSON.stringify(look.screen)}`);
    assert.ok(Math.abs(look.screen.height - look.height) <= 1, 'the picture does not take the whole height');
    const barShown = () => page.evaluate(() => !document.getElementById('player').classList.contains('idle'));
    // When the last move came and when the bar faded, on the page's clock.
    await page.evaluate(() => {
      const player = document.getElementById('player');
      player.addEventListener('pointermove', () => { window.movedAt = performance.now(); });
      new MutationObserver(() => {
        if (player.classList.contains('idle') && window.movedAt !== undefined && window.fadedAt === undefined) window.fadedAt = performance.now();
      }).observe(player, { attributes: true, attributeFilter: ['class'] });
    });
    await page.mouse.move(middle[0] + 10, middle[1]);
    await until(page, () => window.fadedAt !== undefined, undefined, 10000);
    const waited = await page.evaluate(() => window.fadedAt - window.movedAt);
    assert.ok(waited >= 1990, `faded ${waited.toFixed(0)} ms after the move, before 2 s`);
    await until(page, () => getComputedStyle(document.getElementById('controls')).opacity === '0', undefined, 3000);
    await page.mouse.move(middle[0] + 20, middle[1]);
    assert.ok(await barShown(), 'a move did not show the bar');
    await page.keyboard.press('Space');
    await until(page, () => window.kestova.paused);
    await page.waitForTimeout(2500);
    assert.ok(await barShown(), 'faded while paused');
    await page.keyboard.press('Space');
    await until(page, () => document.getElementById('player').classList.contains('idle'), undefined, 3000);
    await page.keyboard.press('ArrowRight');
    assert.ok(await barShown(), 'a key did not show the bar');
    await page.keyboard.press('f');
    await until(page, () => !document.fullscreenElement);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the help shows the rows of the player\'s table, the window\'s but for the page\'s own keys', async () => {
    const page = await pausedPage();
    const shown = await page.$$eval('#help-keys tr, #help-pointer tr', rows => rows.map(row => ({
      keys: row.cells[0].querySelectorAll('kbd').length ? [...row.cells[0].querySelectorAll('kbd')].map(kbd => kbd.textContent)
        : [row.cells[0].textContent],
      what: row.cells[1].textContent,
    })));
    const [window, own] = await page.evaluate(() => [0, 1].map(face => window.kestova.helpRows(face)));
    assert.deepEqual(shown, own.map(({ keys, what }) => ({ keys, what })), 'the rows shown are not the table\'s page rows');
    // Both faces' rows in the same order and the same words, but where a face's keys are its own.
    const words = rows => rows.map(row => row.what);
    const faceOwn = ['fullscreen, and back', 'shows the bar, which fades after 2 s of play'];
    const same = window.filter(row => own.some(mine => mine.what === row.what));
    assert.ok(same.length >= window.length - 3, `the page lists few of the window's rows: ${words(same)}`);
    assert.deepEqual(words(same), words(own).filter(what => window.some(row => row.what === what)));
    const keys = rows => rows.filter(row => !row.mouse).flatMap(row => row.keys);
    assert.ok(keys(window).includes('F11') && !keys(own).includes('F11'), 'F11 is the browser\'s, not the page\'s');
    assert.ok(keys(own).includes('F') && !keys(window).includes('F'), 'the page\'s fullscreen key is F');
    assert.ok(faceOwn.every(what => words(own).includes(what)));
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the help lists every key and control, and ?, F1 and Escape open and close it', async () => {
    const page = await pausedPage();
    const help = page.locator('#help');
    assert.ok(!await help.isVisible());
    await page.click('#help-button');
    await help.waitFor({ state: 'visible' });
    const listed = await help.innerText();
    for (const key of ['Space', '→', '←', 'Shift+→', 'Shift+←', 'PgUp', 'PgDn', 'Home', 'End', '+', '-', 'F1', '?', 'G', 'L', 'S',
      'Shift+S', 'C', 'F', 'Escape'])
      assert.ok(listed.split(/\s+/).includes(key), `the help does not list ${key}`);
    for (const control of ['click or tap on the picture', 'double click', 'wheel', 'timeline', 'drag'])
      assert.ok(listed.includes(control), `the help does not name the ${control}`);
    // Every button of the bar, by what it shows and what it does.
    const rows = await page.$$eval('#help-buttons tr', rows => rows.map(row => [...row.cells].map(cell => cell.textContent)));
    for (const button of await page.locator('#buttons button').all()) {
      const [face, title] = [await button.innerText(), await button.getAttribute('title')];
      const row = rows.find(([, meaning]) => meaning === title);
      assert.ok(row && row[0].split(', ').includes(face), `the help does not list the button ${face} (${title})`);
    }
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });
    await page.keyboard.press('F1');
    await help.waitFor({ state: 'visible' });
    await page.keyboard.press('F1');
    await help.waitFor({ state: 'hidden' });
    await page.keyboard.press('?');
    await help.waitFor({ state: 'visible' });
    await page.click('#help-close');
    await help.waitFor({ state: 'hidden' });
    assert.ok((await onView(page)).paused, 'the help changed the pause');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('with the help open the title goes on naming the frame on view', async () => {
    const page = await pausedPage();
    await seek(page, 2311);
    await until(page, () => /2311/.test(document.title));
    const before = await page.title();
    await page.keyboard.press('?');
    await page.locator('#help').waitFor({ state: 'visible' });
    await until(page, () => window.kestova.help);
    await page.waitForTimeout(400); // a few of the title's refreshes
    assert.equal(await page.title(), before);
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('the link button copies a link to the frame on view, paused, on the page\'s own address', async () => {
    const page = await pausedPage('index.html?record#somewhere');
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await seek(page, 2311);
    await page.click('#copy-link');
    await until(page, () => /frame 2311/.test(document.getElementById('message').textContent));
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, session.url('index.html?frame=2311&paused'));
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});

// The transitions' ticks lie in a strip of their own under the phases' labels, whose text stays
// whole, on a desktop and on a phone.
test('the timeline\'s ticks are drawn under the phases\' labels, never over them', async () => {
  for (const viewport of [{ width: 960, height: 720 }, { width: 390, height: 844 }]) {
    const page = await open(session, 'index.html', viewport);
    await until(page, () => window.kestova.timeline && document.querySelector('#timeline .tick'));
    const look = await page.evaluate(() => {
      const boxes = selector => [...document.querySelectorAll(selector)].map(element => element.getBoundingClientRect());
      const labels = [...document.querySelectorAll('#timeline .phase')].map(phase => {
        const range = document.createRange();
        range.selectNodeContents(phase);
        return { text: range.getBoundingClientRect(), box: phase.getBoundingClientRect(), cut: phase.scrollHeight > phase.clientHeight };
      });
      return { labels, ticks: boxes('#timeline .tick'), timeline: document.getElementById('timeline').getBoundingClientRect() };
    });
    const labelsBottom = Math.max(...look.labels.map(label => label.box.bottom));
    for (const tick of look.ticks) {
      assert.ok(tick.top >= labelsBottom, `${viewport.width} px: a tick from ${tick.top} px over labels down to ${labelsBottom} px`);
      assert.ok(tick.bottom <= look.timeline.bottom && tick.height >= 4, `${viewport.width} px: a tick of ${tick.height} px`);
    }
    for (const label of look.labels) {
      assert.ok(!label.cut && label.text.top >= label.box.top && label.text.bottom <= label.box.bottom,
        `${viewport.width} px: a label's text from ${label.text.top} to ${label.text.bottom} px in a phase of ${label.box.top} to ${label.box.bottom} px`);
    }
    await page.done();
    assert.deepEqual(page.errors, []);
  }
});

describe('showcase page on a phone', () => {
  async function phonePage() {
    const page = await openPhone(session, 'index.html');
    await until(page, () => window.kestova.timeline && window.kestova.frame >= 0);
    return page;
  }
  // What a finger cannot take, what runs out sideways, and the bar's texts cut or out of view.
  const layout = async page => ({
    ...await fingerTargets(page, ', #timeline'),
    cut: await page.evaluate(() => ['time', 'frame', 'status'].filter(id => {
      const element = document.getElementById(id);
      const box = element.getBoundingClientRect();
      return !element.checkVisibility() || box.left < 0 || box.right > innerWidth || box.top < 0 || box.bottom > innerHeight
        || element.scrollWidth > element.clientWidth;
    })),
  });

  test('nothing scrolls sideways, the time and phase stay in view, every target takes a finger', async () => {
    const page = await phonePage();
    const { markers } = await page.evaluate(() => window.kestova.timeline);
    await page.evaluate(() => window.kestova.command('Pause'));
    // The frames with the longest names on view.
    const longest = markers.filter(marker => marker.kind === 'transition').sort((a, b) => b.label.length - a.label.length).slice(0, 2);
    for (const frame of [0, ...longest.map(marker => marker.frame + 1), trace.length - 1]) {
      await seek(page, frame);
      await settled(page);
      const look = await layout(page);
      assert.ok(look.scrollWidth <= 390, `frame ${frame}: the page is ${look.scrollWidth} px wide`);
      assert.deepEqual(look.small, [], `frame ${frame}: targets under 40 px`);
      assert.deepEqual(look.cut, [], `frame ${frame}: cut or out of view`);
    }
    // The help fits the phone too.
    await page.tap('#help-button');
    await page.locator('#help').waitFor({ state: 'visible' });
    const help = await page.evaluate(() => document.getElementById('help').getBoundingClientRect().toJSON());
    assert.ok(help.left >= 0 && help.right <= 390 && help.top >= 0 && help.bottom <= 844, `the help at ${JSON.stringify(help)}`);
    const look = await layout(page);
    assert.ok(look.scrollWidth <= 390, `with the help the page is ${look.scrollWidth} px wide`);
    assert.deepEqual(look.small, [], 'targets under 40 px with the help open');
    await page.done();
    assert.deepEqual(page.errors, []);
  });

  test('a tap on the picture pauses and plays, a drag on the timeline scrubs', async () => {
    const page = await phonePage();
    const box = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await until(page, () => window.kestova.paused);
    const held = (await onView(page)).frame;
    await settled(page);
    assert.equal((await onView(page)).frame, held, 'paused by a tap, yet the show went on');
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await until(page, frame => !window.kestova.paused && window.kestova.frame > frame, held);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await until(page, () => window.kestova.paused);

    // A finger along the timeline, as the browser reports touches.
    const from = await timelinePoint(page, 0.2), to = await timelinePoint(page, 0.7);
    const touch = await page.context().newCDPSession(page);
    const finger = (type, { x, y }) => touch.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    await finger('touchStart', from);
    await until(page, frame => window.kestova.frame === frame, from.frame);
    const frames = new Set();
    for (let i = 1; i <= 20; ++i) {
      const x = from.x + (to.x - from.x) * i / 20;
      await finger('touchMove', { x, y: from.y });
      await followed(page, x);
      frames.add(await page.evaluate(() => window.kestova.frame));
    }
    await finger('touchEnd', to);
    await until(page, frame => window.kestova.frame === frame, to.frame);
    assert.equal((await onView(page)).crcs, crcs(trace[to.frame]), `landed on frame ${to.frame}`);
    assert.ok([...frames].filter(frame => frame > from.frame && frame < to.frame).length >= 5,
      `frames on view during the drag: ${[...frames].join(' ')}`);
    await page.done();
    assert.deepEqual(page.errors, []);
  });
});

// These need the player's loop and CRT look; without them the buttons are ignored, and the
// tests say they were skipped.
describe('showcase bar with the player\'s loop and CRT look', () => {
  for (const { name, button, field } of [
    { name: 'ToggleLoop', button: '#loop', field: 'looping' },
    { name: 'ToggleCrt', button: '#crt', field: 'crt' },
  ])
    test(`the ${button.slice(1)} button switches the player's ${field} on and off, and shows it`, async t => {
      const page = await pausedPage();
      if (!await page.evaluate(action => window.kestova.knows(action), name)) {
        await page.done();
        return t.skip(`the player has no ${name} action`);
      }
      for (const on of [true, false]) {
        await page.click(button);
        await until(page, ({ key, want }) => window.kestova[key] === want, { key: field, want: on }, 5000);
        assert.equal(await page.getAttribute(button, 'aria-pressed'), String(on));
      }
      await page.done();
      assert.deepEqual(page.errors, []);
    });
});
