// The browser edition's size and speed, in headless Chromium: presenting one frame on the page
// (bench/web/present_bench.cpp) beside the native conversion of the window
// (build/bench/present_bench), the inspector's replay against a plain seek
// (bench/web/seek_bench.cpp), and what the showcase page transfers, compressed.
//   node bench/web/run.mjs [--smoke]  (after tools/run-web.sh --build-only; bench/web/run.sh does both)
// --smoke: one short round of everything, to show the script still runs; its figures mean nothing.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { address, serve } from '../../web/serve.mjs';

const smoke = process.argv.includes('--smoke');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

const server = await serve(path.join(root, 'build-web/bench-site'), 0);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 1000, height: 800 } });
await page.goto(address(server));
await page.waitForFunction(() => window.benchResults, undefined, { timeout: 120000 });
const results = await page.evaluate(() => window.benchResults);
const version = browser.version();
await page.goto(address(server) + 'seek.html');
await page.waitForFunction(() => window.seekResults, undefined, { timeout: 300000 });
const seeks = await page.evaluate(() => window.seekResults);
server.close();

// The pace: ten seconds of the show, on the page's clock against the script's.
const trace = fs.readFileSync(path.join(root, 'tests/recorder/golden.trace'), 'utf8').trimEnd().split('\n');
const startsUs = [];
for (let t = 0, i = 0; i < trace.length; ++i) {
  startsUs.push(t);
  t += trace[i].startsWith('wait ') ? Number(trace[i].split(' ')[1]) : 1e6 / 70.086;
}
const frameAt = us => startsUs.findIndex(t => t >= us);
const siteServer = await serve(path.join(root, 'build-web/site'), 0);
const show = await browser.newPage({ viewport: { width: 1000, height: 800 } });
await show.goto(address(siteServer) + 'index.html?record');
const [from, to] = [frameAt(2e6), frameAt(smoke ? 3e6 : 12e6)];
await show.waitForFunction(n => window.kestova.frame >= n, to, { timeout: 60000 });
const log = await show.evaluate(() => window.kestova.log.map(entry => ({ frame: entry.frame, t: entry.t })));
const at = frame => log.find(entry => entry.frame === frame).t;
const pageMs = at(to) - at(from), scriptedMs = (startsUs[to] - startsUs[from]) / 1000;
await browser.close();
siteServer.close();

console.log(`## In the browser (Chromium ${version}, headless), µs a frame, median of 7 rounds of 500`);
console.log('| | median | best |\n|---|---|---|');
for (const r of results) console.log(`| ${r.name} | ${r.medianUs.toFixed(1)} | ${r.bestUs.toFixed(1)} |`);

console.log('\n## The inspector\'s replay to the end frame against the plain seek, in the browser, median of 9 alternating rounds');
console.log('| kernel | ratio median [min-max] | replay ms | plain seek ms |\n|---|---|---|---|');
for (const r of seeks)
  console.log(`| ${r.kernel} | ${r.ratio.toFixed(2)} [${r.ratioMin.toFixed(2)}-${r.ratioMax.toFixed(2)}] | ${r.replayMs.toFixed(1)} | ${r.seekMs.toFixed(1)} |`);

const native = path.join(root, 'build/bench/present_bench');
if (fs.existsSync(native)) {
  // BM_Present times the window's IndexedToArgb alternately with SDL's blit; routine_us is ours.
  const report = JSON.parse(execFileSync(native, ['--benchmark_filter=^BM_Present/', `--benchmark_repetitions=${smoke ? 1 : 5}`,
    '--benchmark_report_aggregates_only=true', '--benchmark_format=json', ...(smoke ? ['--benchmark_min_time=0.01'] : [])],
    { encoding: 'utf8' }));
  const median = report.benchmarks.find(b => b.aggregate_name === 'median') || report.benchmarks[0];
  if (!median || !(median.routine_us > 0)) throw new Error(`${native}: no BM_Present figure`);
  console.log(`\nNative window conversion (BM_Present, IndexedToArgb, median of 5): ${median.routine_us.toFixed(1)} µs`);
}

console.log(`\nPace: frames ${from} to ${to}, ${scriptedMs.toFixed(1)} ms scripted, ${pageMs.toFixed(1)} ms on the page `
  + `(${(100 * (pageMs - scriptedMs) / scriptedMs).toFixed(2)} %)`);

const site = path.join(root, 'build-web/site');
const sizes = file => {
  const bytes = fs.readFileSync(path.join(site, file));
  return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
           brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length };
};
const kib = n => `${(n / 1024).toFixed(1)} KiB`;
console.log('\n## The showcase page, as transferred\n| file | size | gzip -9 | brotli 11 |\n|---|---|---|---|');
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const file of ['index.html', 'showcase.js', 'showcase.wasm', 'showcase.data']) {
  const s = sizes(file);
  for (const key of Object.keys(total)) total[key] += s[key];
  console.log(`| ${file} | ${kib(s.raw)} | ${kib(s.gzip)} | ${kib(s.brotli)} |`);
}
console.log(`| all | ${kib(total.raw)} | ${kib(total.gzip)} | ${kib(total.brotli)} |`);
