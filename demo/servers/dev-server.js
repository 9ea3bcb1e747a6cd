#!/usr/bin/env node
// Development HTTP server for the demo: the configuration server, the login
// server's first-run report and the resource server, all on one loopback port.
//
//   node dev-server.js [--port N] [--root DIR] [--port-file F]
//
// --port 0 (the default) takes a free port; the one line on stdout names it.
// Request logs go to stderr so that stdout carries only that line.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const HOST = '127.0.0.1';
// The first-run report is two short fields; anything larger is not a report.
const MAX_FORM_BYTES = 16 * 1024;

const CONTENT_TYPES = {
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.zip': 'application/zip',
};

function usage(message) {
  process.stderr.write(`dev-server: ${message}\n` +
    'usage: node dev-server.js [--port N] [--root DIR] [--port-file F]\n');
  process.exit(2);
}

function parseArgs(argv) {
  const options = { port: 0, root: path.join(__dirname, '..', 'server'), portFile: null };
  for (let i = 0; i < argv.length; i += 1) {
    const name = argv[i];
    if (!['--port', '--root', '--port-file'].includes(name)) usage(`unknown argument ${name}`);
    const value = argv[i + 1];
    if (value === undefined) usage(`${name} needs a value`);
    i += 1;
    if (name === '--port') {
      if (!/^\d{1,5}$/.test(value) || Number(value) > 65535) usage(`bad port ${value}`);
      options.port = Number(value);
    } else if (name === '--root') {
      options.root = path.resolve(value);
    } else {
      options.portFile = path.resolve(value);
    }
  }
  let stat = null;
  try {
    stat = fs.statSync(options.root);
  } catch {
    // reported below
  }
  if (!stat || !stat.isDirectory()) usage(`root ${options.root} is not a folder`);
  options.root = fs.realpathSync(options.root);
  const resRoot = path.join(options.root, 'res');
  options.resRoot = fs.existsSync(resRoot) ? fs.realpathSync(resRoot) : resRoot;
  return options;
}

// Paths go to the log percent-encoded outside printable ASCII, so a request
// cannot forge log lines. The device id in a configuration path is an
// identifier of the player's phone and is never written.
function logPath(rawPath) {
  const shown = rawPath.startsWith('/config/Android/') ? '/config/Android/*' : rawPath;
  return shown.replace(/[^\x21-\x7e]/g, (c) => encodeURIComponent(c));
}

function send(res, status, body, contentType = 'text/plain; charset=utf-8') {
  const bytes = Buffer.from(body);
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': bytes.length });
  res.end(res.req.method === 'HEAD' ? undefined : bytes);
}

function notFound(res) {
  send(res, 404, 'not found\n');
}

// GET /config/Android/<device id>?ver=<name>: the configuration document of
// the named edition, pointed back at this server.
function serveConfig(res, query, root, origin) {
  const name = new URLSearchParams(query).get('ver');
  // Edition names are plain words ("inner", "release_1_1_0"); anything else
  // could name a file outside the configuration folder.
  if (!name || !/^[A-Za-z0-9_-]+$/.test(name)) return notFound(res);
  fs.readFile(path.join(root, 'config', `${name}.json`), 'utf8', (err, text) => {
    if (err) return notFound(res);
    return send(res, 200, text.split('{{origin}}').join(origin), 'application/json');
  });
}

// POST /firstRunApp: the client reports its first run and never reads the
// answer; the fields are checked so that a broken client shows up here.
function serveFirstRunApp(req, res) {
  const type = (req.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
  if (type !== 'application/x-www-form-urlencoded') {
    req.resume();
    return send(res, 415, 'expected application/x-www-form-urlencoded\n');
  }
  const chunks = [];
  let size = 0;
  let tooLarge = false;
  req.on('data', (chunk) => {
    size += chunk.length;
    if (size > MAX_FORM_BYTES) tooLarge = true;
    else chunks.push(chunk);
  });
  req.on('end', () => {
    if (tooLarge) return send(res, 413, 'form too large\n');
    const form = new URLSearchParams(Buffer.concat(chunks).toString('utf8'));
    const missing = ['deviceid', 'channelId'].filter((field) => !form.get(field));
    if (missing.length > 0) return send(res, 400, `missing ${missing.join(', ')}\n`);
    return send(res, 200, '{"code":200}', 'application/json');
  });
  return undefined;
}

// The file below <root>/res/ that a request path names, or null. Every
// segment is decoded on its own and must be a plain name, so neither "..",
// an encoded separator nor a backslash can climb out; the real path is
// checked too, so a link inside the folder cannot point outside it.
function resolveResource(resRoot, rawPath) {
  const segments = rawPath.slice('/res/'.length).split('/');
  const names = [];
  for (const segment of segments) {
    let name;
    try {
      name = decodeURIComponent(segment);
    } catch {
      return null;
    }
    if (name === '' || name === '.' || name === '..' || /[/\\:\0]/.test(name)) return null;
    names.push(name);
  }
  let real;
  try {
    real = fs.realpathSync(path.join(resRoot, ...names));
  } catch {
    return null;
  }
  return real.startsWith(resRoot + path.sep) ? real : null;
}

// A single "bytes=" range against a file of `size` bytes: {start, end}
// (inclusive), 'unsatisfiable', or null to send the whole file. Other units
// and lists of ranges are ignored, which HTTP allows.
function parseRange(header, size) {
  if (header === undefined) return null;
  const match = /^\s*bytes\s*=\s*(.*)$/i.exec(header);
  if (!match || match[1].includes(',')) return null;
  const bounds = /^(\d*)-(\d*)\s*$/.exec(match[1]);
  if (!bounds || (bounds[1] === '' && bounds[2] === '')) return 'unsatisfiable';
  if (bounds[1] === '') {
    const suffix = Number(bounds[2]);
    if (suffix === 0 || size === 0) return 'unsatisfiable';
    return { start: Math.max(0, size - suffix), end: size - 1 };
  }
  const start = Number(bounds[1]);
  const end = bounds[2] === '' ? size - 1 : Math.min(Number(bounds[2]), size - 1);
  if (start >= size || (bounds[2] !== '' && Number(bounds[2]) < start)) return 'unsatisfiable';
  return { start, end };
}

function serveResource(req, res, rawPath, resRoot) {
  const file = resolveResource(resRoot, rawPath);
  if (!file) return notFound(res);
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) return notFound(res);
    const headers = {
      'Content-Type': CONTENT_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Accept-Ranges': 'bytes',
    };
    const range = parseRange(req.headers.range, stat.size);
    if (range === 'unsatisfiable') {
      res.writeHead(416, { ...headers, 'Content-Range': `bytes */${stat.size}`, 'Content-Length': 0 });
      return res.end();
    }
    const { start, end } = range || { start: 0, end: stat.size - 1 };
    headers['Content-Length'] = end - start + 1;
    if (range) headers['Content-Range'] = `bytes ${start}-${end}/${stat.size}`;
    res.writeHead(range ? 206 : 200, headers);
    if (req.method === 'HEAD' || stat.size === 0) return res.end();
    const stream = fs.createReadStream(file, { start, end });
    stream.on('error', () => res.destroy());
    return stream.pipe(res);
  });
  return undefined;
}

function handle(req, res, options, origin) {
  const cut = req.url.search(/[?#]/);
  const rawPath = cut < 0 ? req.url : req.url.slice(0, cut);
  const query = cut < 0 || req.url[cut] === '#' ? '' : req.url.slice(cut + 1).split('#')[0];
  res.on('close', () => {
    process.stderr.write(`${req.method} ${logPath(rawPath)} ${res.statusCode}\n`);
  });
  if (req.method === 'GET' && /^\/config\/Android\/[^/]+$/.test(rawPath)) {
    return serveConfig(res, query, options.root, origin);
  }
  if (req.method === 'POST' && rawPath === '/firstRunApp') return serveFirstRunApp(req, res);
  if ((req.method === 'GET' || req.method === 'HEAD') && rawPath.startsWith('/res/')) {
    return serveResource(req, res, rawPath, options.resRoot);
  }
  req.resume();
  return notFound(res);
}

function main() {
  const options = parseArgs(process.argv.slice(2));
  let origin = '';
  const server = http.createServer((req, res) => {
    try {
      handle(req, res, options, origin);
    } catch (err) {
      process.stderr.write(`dev-server: ${err.stack}\n`);
      if (!res.headersSent) send(res, 500, 'internal error\n');
      else res.destroy();
    }
  });
  server.on('error', (err) => {
    process.stderr.write(`dev-server: ${err.message}\n`);
    process.exit(1);
  });
  server.listen(options.port, HOST, () => {
    const { port } = server.address();
    origin = `http://${HOST}:${port}`;
    if (options.portFile) fs.writeFileSync(options.portFile, `${port}\n`);
    process.stdout.write(`dev-server listening on ${origin}\n`);
  });
  const stop = () => {
    // Idle keep-alive connections would otherwise hold the process open.
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.once('SIGTERM', stop);
  process.once('SIGINT', stop);
}

main();
