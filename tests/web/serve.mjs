// A static web server for the page, on 127.0.0.1 only, with no dependencies: the files of one
// folder with their types, nothing else (no cross-origin-isolation headers: the page needs none).
//
//   node serve.mjs FOLDER [PORT]     prints the address; PORT 0 (the default) lets the system choose
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// The file of `root` (a real path) that a request's path names, or an error status: 400 for a
// path that does not decode or holds a NUL, 404 for one outside the folder, links included.
function fileOf(root, pathname, done) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    done(400);
    return;
  }
  if (name.includes('\0')) {
    done(400);
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  // Resolved as from the folder's root, so that no ".." goes above it.
  const file = path.join(root, path.posix.normalize('/' + name.replaceAll('\\', '/')));
  if (!file.startsWith(root + path.sep)) {
    done(404);
    return;
  }
  fs.realpath(file, (error, real) => {
    if (error || !real.startsWith(root + path.sep)) {
      done(404);
      return;
    }
    done(0, real);
  });
}

// Serves `folder` on 127.0.0.1:`port`; resolves with the server once it listens. A request it
// cannot serve gets its status and the server goes on.
export function serve(folder, port = 0) {
  const root = fs.realpathSync(path.resolve(folder));
  const server = http.createServer((request, response) => {
    const refuse = (status) => {
      response.writeHead(status, {'Content-Type': 'text/plain'});
      response.end(status === 400 ? 'bad request\n' : 'not found\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(404);
      return;
    }
    let pathname;
    try {
      pathname = new URL(request.url, 'http://127.0.0.1').pathname;
    } catch {
      refuse(400);
      return;
    }
    fileOf(root, pathname, (status, file) => {
      if (status) {
        refuse(status);
        return;
      }
      fs.readFile(file, (error, data) => {
        if (error) {
          refuse(404);
          return;
        }
        response.writeHead(200, {
          'Content-Type': types[path.extname(file)] || 'application/octet-stream',
          'Content-Length': data.length,
          'Cache-Control': 'no-cache',
        });
        response.end(request.method === 'HEAD' ? undefined : data);
      });
    });
  });
  // A request that is not HTTP is answered 400, and the server goes on.
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

// Stops `server` and resolves once it has stopped. A browser may hold sockets to it that it opened
// ahead and never sent a request on; close() alone would wait for those until the browser drops
// them, a minute or more later.
export function stop(server) {
  const stopped = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  return stopped;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: serve.mjs FOLDER [PORT] (FOLDER holding index.html)');
    process.exit(2);
  }
  const server = await serve(folder, Number(process.argv[3] || 0));
  console.log(`The game is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
