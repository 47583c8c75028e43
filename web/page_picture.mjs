// The picture of the showcase page for the README: the page in headless Chromium, paused on a
// frame of the fly-by, with its control bar and timeline.
//   node web/page_picture.mjs OUTPUT.png [FRAME]     (after tools/run-web.sh --build-only)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { address, serve } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');
const [output, frameText = '330'] = process.argv.slice(2);
if (!output) {
  console.error('usage: node web/page_picture.mjs OUTPUT.png [FRAME]');
  process.exit(2);
}
const server = await serve(path.join(root, 'build-web/site'), 0);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 1040, height: 700 } });
  await page.goto(address(server));
  await page.waitForFunction(() => window.kestova.timeline && window.kestova.frame >= 0);
  await page.evaluate(frame => { window.kestova.command('Pause'); window.kestova.command('SeekFrame', frame); }, Number(frameText));
  await page.waitForFunction(frame => window.kestova.frame === frame && window.kestova.paused && /frame/.test(window.kestova.title),
    Number(frameText));
  await page.waitForTimeout(300);
  fs.writeFileSync(output, await page.screenshot());
  console.log(output);
} finally {
  await browser.close();
  server.close();
}
