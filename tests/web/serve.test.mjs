// The site server: what a request that names no file of the site gets, and that the server
// goes on serving after it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { address, serve } from '../../web/serve.mjs';

let site, server;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-site-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<p>site</p>');
  fs.mkdirSync(path.join(site, 'folder'));
  fs.writeFileSync(path.join(site, 'folder', 'page.js'), '');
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

// The path as sent, byte for byte: fetch would tidy away the dots and the NUL.
function rawStatus(asked) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port: server.address().port, path: asked, timeout: 5000 }, response => {
      response.resume();
      resolve(response.statusCode);
    });
    request.on('timeout', () => request.destroy(new Error(`no answer to ${asked.slice(0, 60)}`)));
    request.on('error', reject);
    request.end();
  });
}

test('a request that names no file gets its 400 or 404 and the server goes on', async () => {
  const cases = [
    { path: '/index.html%00.png', status: 400 },
    { path: '/%00', status: 400 },
    { path: '/folder/%00/', status: 400 },
    { path: '/../../etc/passwd', status: 404 },
    { path: '/folder/../../etc/passwd', status: 404 },
    { path: '/%2e%2e/%2e%2e/etc/passwd', status: 404 },
    { path: '/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd', status: 404 },
    { path: '/' + 'a'.repeat(300), status: 404 },
    { path: '/' + 'a/'.repeat(3000) + 'x', status: 404 },
    { path: '/' + 'a'.repeat(20000), status: 431 },
    { path: '/folder/', status: 404 },
    { path: '/folder', status: 404 },
    { path: '/folder/page.js', status: 200 },
  ];
  for (const { path: asked, status } of cases)
    assert.equal(await rawStatus(asked), status, asked.slice(0, 60));
  assert.equal(await rawStatus('/'), 200);
});
