// A static server for the site folder, on 127.0.0.1 only: the pages, their scripts, WebAssembly
// and data, nothing else. Used by tools/run-web.sh and by the browser tests.
//   node web/serve.mjs SITE_DIR [PORT]     prints the address, serves until stopped
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Resolves with the listening server; port 0 takes any free port, a port in use falls back to one.
export function serve(siteDir, port = 0) {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      // A stray % or a broken UTF-8 sequence names no file; it must not stop the server.
      response.writeHead(400).end();
      return;
    }
    // A NUL byte names no file (and the file routines throw on it).
    if (name.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404).end();
      return;
    }
    const notFound = () => response.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
    // Only regular files: a folder, a FIFO or a device is no page (and a FIFO would hold the
    // request open).
    fs.stat(file, (statError, stats) => {
      if (statError || !stats.isFile()) {
        notFound();
        return;
      }
      fs.readFile(file, (error, bytes) => {
        if (error) {
          notFound();
          return;
        }
        response.writeHead(200, { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream',
                                  'cache-control': 'no-cache' });
        response.end(request.method === 'HEAD' ? undefined : bytes);
      });
    });
  });
  // A request the parser refuses (a header too long, bad bytes) gets its answer; the server goes on.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded)
      socket.end(error.code === 'HPE_HEADER_OVERFLOW' ? 'HTTP/1.1 431 Request Header Fields Too Large\r\n\r\n'
                                                      : 'HTTP/1.1 400 Bad Request\r\n\r\n');
    else
      socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', error => {
      if (error.code === 'EADDRINUSE' && port !== 0)
        serve(siteDir, 0).then(resolve, reject);
      else
        reject(error);
    });
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

export function address(server) { return `http://127.0.0.1:${server.address().port}/`; }

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error(`serve: ${siteDir || '(no folder given)'}: no index.html there`);
    process.exit(2);
  }
  const server = await serve(siteDir, Number(port || 8080));
  console.log(`Serving ${path.resolve(siteDir)} at ${address(server)} (Ctrl+C stops)`);
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
