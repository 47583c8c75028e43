// What the browser tests share: the site served on 127.0.0.1, Debian's Chromium driven by
// Playwright, the headless run's golden trace, and the 6 -> 8-bit widening of the window.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { address, serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kRoot = path.resolve(here, '../..');
export const kSiteDir = process.env.KESTOVA_SITE_DIR || path.join(kRoot, 'build-web/site');
export const kStepUs = 1e6 / 70.086;

// The server and the browser, started once for a test file and stopped after it.
export async function start() {
  if (!fs.existsSync(path.join(kSiteDir, 'index.html')))
    throw new Error(`${kSiteDir}: no site there; build it with tools/run-web.sh --build-only`);
  const server = await serve(kSiteDir, 0);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    url: page => address(server) + page,
    browser,
    async stop() {
      await browser.close();
      await new Promise(resolve => server.close(resolve));
    },
  };
}

// A page of the site in a fresh browser context of the given size, failing on any page error.
export async function open(session, pagePath, viewport = { width: 960, height: 720 }) {
  const context = await session.browser.newContext({ viewport });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('console', message => { if (message.type() === 'error' && !/favicon/.test(message.text())) errors.push(message.text()); });
  await page.goto(session.url(pagePath));
  page.errors = errors;
  page.done = () => context.close();
  return page;
}

// The golden trace as { kind, us, screen, colors, line }: entry n is frame n (line n + 1).
export function goldenTrace() {
  const file = path.join(kRoot, 'tests/recorder/golden.trace');
  return fs.readFileSync(file, 'utf8').trimEnd().split('\n').map(line => {
    const fields = line.split(' ');
    const kind = fields[0];
    return kind === 'wait'
      ? { kind, us: Number(fields[1]), screen: fields[2], colors: fields[3], line }
      : kind === 'end' ? { kind, us: 0, screen: fields[2], colors: fields[3], line }
      : { kind, us: 0, screen: fields[1], colors: fields[2], line };
  });
}

// The scripted time (µs) at which each frame starts, frame by frame.
export function frameStartsUs(trace) {
  const starts = [];
  let t = 0;
  for (const frame of trace) {
    starts.push(t);
    t += frame.kind === 'wait' ? frame.us : frame.kind === 'step' ? kStepUs : 0;
  }
  return starts;
}

export const widenVga6 = v => Math.floor(((v & 63) * 255 + 31) / 63);

// Resolves once the page's hook satisfies `predicate` (a function of window.kestova).
export async function until(page, predicate, arg, timeout = 30000) {
  await page.waitForFunction(predicate, arg, { timeout, polling: 5 });
}

// Resolves once the showcase page's program has taken every event handed to it before and done
// what they ask: an empty go-to, which changes nothing, is answered in their order, and the page
// hears the answer only once the program waits again.
export async function settled(page, timeout = 30000) {
  await page.evaluate(limit => new Promise((resolve, reject) => {
    const told = Module.onKestovaGoTo;
    const timer = setTimeout(() => reject(new Error('the page did not answer a go-to')), limit);
    Module.onKestovaGoTo = message => {
      Module.onKestovaGoTo = told;
      clearTimeout(timer);
      resolve();
    };
    window.kestova.command('GoTo', '');
  }), timeout);
}

// A phone held upright, with touch.
export const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

// A page of the site on the phone, failing on any page error.
export async function openPhone(session, pagePath) {
  const context = await session.browser.newContext(kPhone);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.goto(session.url(pagePath));
  page.done = () => context.close();
  return page;
}

// How wide the page is, and whatever a finger can take that is on view yet smaller than
// 40 x 40 px (`extra` names more targets than buttons and links).
export const fingerTargets = (page, extra = '') => page.evaluate(selector => {
  const small = [...document.querySelectorAll(selector)]
    .filter(element => element.checkVisibility())
    .map(element => ({ name: element.id || element.textContent.trim(), box: element.getBoundingClientRect() }))
    .filter(({ box }) => box.width < 40 || box.height < 40)
    .map(({ name, box }) => `${name} ${box.width.toFixed(0)} x ${box.height.toFixed(0)}`);
  return { scrollWidth: document.scrollingElement.scrollWidth, small };
}, `button, a${extra}`);
