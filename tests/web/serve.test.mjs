// The site server: what a request that names no file of the site gets, and that the server
// goes on serving after it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { address, serve } from '../../web/serve.mjs';

let site, server;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-site-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<p>site</p>');
  server = await serve(site, 0);
});

after(async () => {
  await new Promise(resolve => server.close(resolve));
  fs.rmSync(site, { recursive: true, force: true });
});

test('requests outside the site or not well formed are refused, and serving goes on', async () => {
  const cases = [
    { path: '/%', status: 400 },
    { path: '/%E0%A4%A', status: 400 },
    { path: '/%2e%2e/%2e%2e/etc/passwd', status: 404 },
    { path: '/missing.js', status: 404 },
    { path: '/', status: 200 },
  ];
  for (const { path: asked, status } of cases) {
    const response = await fetch(address(server) + asked.slice(1), { signal: AbortSignal.timeout(5000) });
    assert.equal(response.status, status, asked);
  }
  assert.equal(await (await fetch(address(server) + 'index.html')).text(), '<p>site</p>');
});
