// A static file server on loopback for the page's tests: the site folder as a web server
// would serve it (gzip where the browser accepts it and it pays, an ETag so a reload
// revalidates instead of downloading again), counting the bytes it sends.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.data': 'application/octet-stream',
};

export class StaticSite {
  constructor(folder) {
    this.folder = folder;
    this.bytes = 0;
    this.files = new Map(); // path -> {body, gzip, etag, type}
    this.server = http.createServer((request, response) => this.serve(request, response));
  }

  // Starts listening on a free loopback port; answers the origin ("http://127.0.0.1:PORT").
  listen() {
    return new Promise((resolve) => {
      this.server.listen(0, '127.0.0.1', () => {
        resolve(`http://127.0.0.1:${this.server.address().port}`);
      });
    });
  }

  close() {
    this.server.close();
  }

  // The bytes sent since the last call.
  takeBytes() {
    const bytes = this.bytes;
    this.bytes = 0;
    return bytes;
  }

  file(name) {
    if (!this.files.has(name)) {
      const full = path.join(this.folder, name);
      if (!full.startsWith(this.folder + path.sep) || !fs.existsSync(full) ||
          !fs.statSync(full).isFile()) {
        return null;
      }
      const body = fs.readFileSync(full);
      const gzip = zlib.gzipSync(body, { level: 6 });
      this.files.set(name, {
        body,
        gzip: gzip.length < body.length * 0.9 ? gzip : null,
        etag: '"' + crypto.createHash('sha1').update(body).digest('hex').slice(0, 16) + '"',
        type: TYPES[path.extname(name)] || 'application/octet-stream',
      });
    }
    return this.files.get(name);
  }

  serve(request, response) {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const found = this.file(path.normalize(name).replace(/^\/+/, ''));
    const send = (status, headers, body) => {
      response.writeHead(status, headers);
      response.end(body);
      this.bytes += (body ? body.length : 0) + 200; // about 200 bytes of headers
    };
    if (!found) {
      send(404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'));
      return;
    }
    const headers = { 'Content-Type': found.type, ETag: found.etag, 'Cache-Control': 'no-cache' };
    if (request.headers['if-none-match'] === found.etag) {
      send(304, headers, null);
      return;
    }
    if (found.gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      send(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' }, found.gzip);
      return;
    }
    send(200, headers, found.body);
  }
}
