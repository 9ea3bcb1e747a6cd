'use strict';
// Runs dev-server.js as its own process on a free loopback port, as the demo
// does, and talks to it over raw HTTP so that request paths reach it exactly
// as written (no client-side clean-up of "..").

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const SCRIPT = path.join(__dirname, 'dev-server.js');
const STOP_GUARD = { timeout: 20000 };

// <tmp>/secret.txt sits beside the root and <root>/config/ beside res/, so a
// path that climbs out of res/ has something real to reach.
function makeFixture() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dev-server-'));
  const root = path.join(dir, 'root');
  const files = {
    'secret.txt': 'SECRET outside the root',
    'root/config/inner.json':
      '{"loginUrl":"{{origin}}","resourceUrl":"{{origin}}/res/","en":{"loginUrl":"{{origin}}/en"}}',
    'root/res/data.bin': '0123456789',
    'root/res/empty.bin': '',
    'root/res/dir/nested.txt': 'nested',
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(root, 'res', 'link.txt'));
  return { dir, root };
}

function startServer(args) {
  const child = spawn(process.execPath, [SCRIPT, '--port', '0', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stdout = '';
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve({ code, signal }));
  });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const match = /^dev-server listening on (http:\/\/127\.0\.0\.1:(\d+))\n/.exec(stdout);
      if (!match) return;
      resolve({
        origin: match[1],
        port: Number(match[2]),
        stdout: () => stdout,
        stderr: () => stderr,
        async stop(signal = 'SIGTERM') {
          if (child.exitCode === null && child.signalCode === null) child.kill(signal);
          return exited;
        },
      });
    });
    exited.then(({ code }) => reject(new Error(`dev-server exited (${code}) before listening: ${stderr}`)));
  });
}

function request(server, method, rawPath, { headers = {}, body, agent = false } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: server.port, method, path: rawPath, headers, agent },
      (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

const FORM = 'application/x-www-form-urlencoded';

let fixture;
before(() => { fixture = makeFixture(); });
after(() => fs.rmSync(fixture.dir, { recursive: true, force: true }));

describe('dev server on a fixture root', () => {
  let server;
  before(async () => { server = await startServer(['--root', fixture.root]); });
  after(() => server.stop());

  it('answers the named configuration with every {{origin}} replaced by its own address', async () => {
    const res = await request(server, 'GET', '/config/Android/device-1?ver=inner');
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-type'], 'application/json');
    assert.deepEqual(JSON.parse(res.body), {
      loginUrl: server.origin,
      resourceUrl: `${server.origin}/res/`,
      en: { loginUrl: `${server.origin}/en` },
    });
  });

  it('answers 404 for configuration requests it cannot serve', async () => {
    const cases = [
      ['GET', '/config/Android/d?ver=release_1_1_0'], // no such edition file
      ['GET', '/config/Android/d'],
      ['GET', '/config/Android/d?ver='],
      ['GET', '/config/Android/d?ver=../config/inner'],
      ['GET', '/config/Android/d?ver=..%2Fconfig%2Finner'],
      ['GET', '/config/Android/?ver=inner'],
      ['GET', '/config/Android/a/b?ver=inner'],
      ['GET', '/config/IOS/d?ver=inner'],
      ['POST', '/config/Android/d?ver=inner'],
    ];
    for (const [method, rawPath] of cases) {
      const res = await request(server, method, rawPath);
      assert.equal(res.status, 404, `${method} ${rawPath}`);
    }
  });

  it('takes the first-run report only as a form with both fields', async () => {
    const cases = [
      [FORM, 'deviceid=dev-1&channelId=1010', 200],
      [`${FORM}; charset=utf-8`, 'channelId=1010&deviceid=dev-1&extra=1', 200],
      [FORM, 'channelId=1010', 400],
      [FORM, 'deviceid=dev-1', 400],
      [FORM, 'deviceid=&channelId=1010', 400],
      [FORM, '', 400],
      ['application/json', '{"deviceid":"dev-1","channelId":"1010"}', 415],
      [FORM, `deviceid=${'x'.repeat(20000)}&channelId=1010`, 413],
    ];
    for (const [type, body, status] of cases) {
      const res = await request(server, 'POST', '/firstRunApp', { headers: { 'Content-Type': type }, body });
      assert.equal(res.status, status, `${type} ${body.slice(0, 40)}`);
      if (status === 200) assert.equal(typeof JSON.parse(res.body), 'object');
    }
  });

  it('serves files below res/ whole, with the query ignored', async () => {
    const cases = [
      ['/res/data.bin', '0123456789'],
      ['/res/data.bin?t=20180101', '0123456789'],
      ['/res/dir/nested.txt', 'nested'],
      ['/res/dir/nested%2etxt', 'nested'], // an encoded plain character is still a plain name
      ['/res/empty.bin', ''],
    ];
    for (const [rawPath, text] of cases) {
      const res = await request(server, 'GET', rawPath);
      assert.equal(res.status, 200, rawPath);
      assert.equal(res.body.toString(), text, rawPath);
      assert.equal(res.headers['content-length'], String(text.length), rawPath);
      assert.equal(res.headers['accept-ranges'], 'bytes', rawPath);
    }
  });

  it('answers HEAD with the length and no body', async () => {
    for (const [rawPath, length] of [['/res/data.bin', '10'], ['/res/empty.bin', '0']]) {
      const res = await request(server, 'HEAD', rawPath);
      assert.equal(res.status, 200, rawPath);
      assert.equal(res.headers['content-length'], length, rawPath);
      assert.equal(res.body.length, 0, rawPath);
    }
  });

  it('honours one byte range and refuses ranges outside the file', async () => {
    // [file, Range, status, body, Content-Range]
    const cases = [
      ['data.bin', 'bytes=2-5', 206, '2345', 'bytes 2-5/10'],
      ['data.bin', 'bytes=7-', 206, '789', 'bytes 7-9/10'],
      ['data.bin', 'bytes=-3', 206, '789', 'bytes 7-9/10'],
      ['data.bin', 'bytes=-20', 206, '0123456789', 'bytes 0-9/10'],
      ['data.bin', 'bytes=8-100', 206, '89', 'bytes 8-9/10'],
      ['data.bin', 'bytes=9-9', 206, '9', 'bytes 9-9/10'],
      ['data.bin', 'bytes=10-', 416, '', 'bytes */10'],
      ['data.bin', 'bytes=5-2', 416, '', 'bytes */10'],
      ['data.bin', 'bytes=-0', 416, '', 'bytes */10'],
      ['data.bin', 'bytes=x-y', 416, '', 'bytes */10'],
      ['empty.bin', 'bytes=0-', 416, '', 'bytes */0'],
      ['empty.bin', 'bytes=-5', 416, '', 'bytes */0'],
      // Other units and range lists are ignored: the whole file.
      ['data.bin', 'items=0-1', 200, '0123456789', undefined],
      ['data.bin', 'bytes=0-1,4-5', 200, '0123456789', undefined],
    ];
    for (const [file, range, status, text, contentRange] of cases) {
      const res = await request(server, 'GET', `/res/${file}`, { headers: { Range: range } });
      const label = `${file} ${range}`;
      assert.equal(res.status, status, label);
      assert.equal(res.body.toString(), text, label);
      assert.equal(res.headers['content-length'], String(text.length), label);
      assert.equal(res.headers['content-range'], contentRange, label);
    }
    const head = await request(server, 'HEAD', '/res/data.bin', { headers: { Range: 'bytes=2-5' } });
    assert.equal(head.status, 206);
    assert.equal(head.headers['content-length'], '4');
    assert.equal(head.body.length, 0);
  });

  it('never serves anything outside res/', async () => {
    const secret = path.join(fixture.dir, 'secret.txt');
    const cases = [
      '/res/../config/inner.json',
      '/res/../../secret.txt',
      '/res/dir/../../config/inner.json',
      '/res/%2e%2e/config/inner.json',
      '/res/%2E%2E/%2E%2E/secret.txt',
      '/res/.%2e/config/inner.json',
      '/res/..%2fconfig%2finner.json',
      '/res/dir%2f..%2f..%2fconfig%2finner.json',
      `/res/${encodeURIComponent(secret)}`, // absolute, separators encoded
      `/res/${secret}`, // absolute, after an empty segment
      '/res/..\\config\\inner.json',
      '/res/dir\\..\\..\\config\\inner.json',
      '/res/..%5cconfig%5cinner.json',
      '/res/%2e%2e%5c%2e%2e%5csecret.txt',
      '/res/link.txt', // a link inside res/ to a file outside the root
      '/res/data.bin%00.txt',
      '/res/%zz',
      '/res/',
      '/res/dir',
      '/res/dir/',
      '/res/missing.bin',
    ];
    for (const rawPath of cases) {
      const res = await request(server, 'GET', rawPath);
      assert.equal(res.status, 404, rawPath);
      assert.doesNotMatch(res.body.toString(), /SECRET|origin/, rawPath);
    }
  });

  it('answers 404 for everything else', async () => {
    const cases = [
      ['GET', '/'],
      ['GET', '/config'],
      ['GET', '/res'],
      ['GET', '/RES/data.bin'],
      ['GET', '/firstRunApp'],
      ['POST', '/firstRunApp/extra'],
      ['PUT', '/res/data.bin'],
      ['DELETE', '/res/data.bin'],
      ['POST', '/res/data.bin'],
    ];
    for (const [method, rawPath] of cases) {
      const res = await request(server, method, rawPath, { body: '' });
      assert.equal(res.status, 404, `${method} ${rawPath}`);
    }
  });
});

describe('running the server', () => {
  it('stops cleanly on SIGTERM and SIGINT, also with an idle keep-alive connection open', STOP_GUARD, async () => {
    for (const signal of ['SIGTERM', 'SIGINT']) {
      const server = await startServer(['--root', fixture.root]);
      const agent = new http.Agent({ keepAlive: true });
      try {
        assert.equal((await request(server, 'GET', '/res/data.bin', { agent })).status, 200);
        assert.deepEqual(await server.stop(signal), { code: 0, signal: null }, signal);
        assert.equal(server.stdout(), `dev-server listening on ${server.origin}\n`, signal);
      } finally {
        agent.destroy();
      }
    }
  });

  it('writes its port to --port-file', STOP_GUARD, async () => {
    const portFile = path.join(fixture.dir, 'port');
    const server = await startServer(['--root', fixture.root, '--port-file', portFile]);
    try {
      assert.equal(fs.readFileSync(portFile, 'utf8').trim(), String(server.port));
    } finally {
      await server.stop();
    }
  });

  it('logs one line per request: method, path without query, status; never the device id', STOP_GUARD, async () => {
    const server = await startServer(['--root', fixture.root]);
    await request(server, 'GET', '/config/Android/device-secret-42?ver=inner');
    await request(server, 'GET', '/config/Android/device-secret-42?ver=nope');
    await request(server, 'POST', '/firstRunApp', {
      headers: { 'Content-Type': FORM },
      body: 'deviceid=device-secret-42&channelId=1010',
    });
    await request(server, 'GET', '/res/data.bin?t=99', { headers: { Range: 'bytes=0-1' } });
    await server.stop();
    const lines = server.stderr().split('\n').filter(Boolean).sort();
    assert.deepEqual(lines, [
      'GET /config/Android/* 200',
      'GET /config/Android/* 404',
      'GET /res/data.bin 206',
      'POST /firstRunApp 200',
    ]);
  });

  it('refuses bad arguments before listening', () => {
    const cases = [
      ['--port', 'x'],
      ['--port', '70000'],
      ['--port'],
      ['--bogus', '1'],
      ['--root', path.join(fixture.dir, 'missing')],
      ['--root', path.join(fixture.root, 'res', 'data.bin')],
    ];
    for (const args of cases) {
      const run = spawnSync(process.execPath, [SCRIPT, ...args], { encoding: 'utf8', timeout: 20000 });
      assert.equal(run.status, 2, args.join(' '));
      assert.equal(run.stdout, '', args.join(' '));
      assert.match(run.stderr, /^dev-server: /, args.join(' '));
    }
  });
});

// The content the demo serves: demo/server, or the build tree's assembled
// copy (with the newer resource version) when DEMO_SERVER_ROOT names it.
const CONTENT_ARGS = process.env.DEMO_SERVER_ROOT ? ['--root', process.env.DEMO_SERVER_ROOT] : [];

describe('demo content', () => {
  let server;
  let config;
  before(async () => {
    server = await startServer(CONTENT_ARGS);
    const res = await request(server, 'GET', '/config/Android/demo-device?ver=inner');
    assert.equal(res.status, 200);
    config = JSON.parse(res.body);
  });
  after(() => server.stop());

  it('the inner configuration points the client back at this server and holds texts only', () => {
    assert.equal(config.loginUrl, server.origin);
    assert.equal(config.resourceUrl, `${server.origin}/res/`);
    // The client ignores a value that is not a text, so a number here would
    // silently leave the setting empty.
    for (const [key, value] of Object.entries(config)) {
      if (typeof value === 'object' && value !== null && !Array.isArray(value)) {
        for (const [inner, innerValue] of Object.entries(value)) {
          assert.equal(typeof innerValue, 'string', `${key}.${inner}`);
        }
      } else {
        assert.equal(typeof value, 'string', key);
      }
    }
  });

  it('the folder of the configured version holds its config.txt and every file files.txt lists', async () => {
    // The client's resource folder: resource address, "2018/", OS folder, version.
    const base = new URL(`${config.resourceUrl}2018/Android/hdlq/${config.version}/`).pathname;
    const resConfig = await request(server, 'GET', `${base}config.txt`);
    assert.equal(resConfig.status, 200);
    assert.equal(JSON.parse(resConfig.body).version, config.version);

    const list = await request(server, 'GET', `${base}files.txt`);
    assert.equal(list.status, 200);
    const lines = list.body.toString('utf8').split(/[\r\n]+/).filter(Boolean);
    assert.ok(lines.length > 0);
    for (const line of lines) {
      const [name, md5, size] = line.split('|');
      assert.match(size ?? '', /^\d+$/, line);
      const file = await request(server, 'GET', base + name.split('/').map(encodeURIComponent).join('/'));
      assert.equal(file.status, 200, name);
      assert.equal(file.body.length, Number(size), name);
      assert.equal(crypto.createHash('md5').update(file.body).digest('hex'), md5, name);
    }
  });
});
