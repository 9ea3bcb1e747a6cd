'use strict';
// start.js chooses its ports free, but another process can hold one by the
// time the game server binds it; a start must never report a port that
// someone else answers on.

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');

const SCRIPT = path.join(__dirname, 'start.js');

function runStart(args) {
  return new Promise((resolve) => {
    const c = spawn(process.execPath, [SCRIPT, ...args], {
      env: Object.assign({}, process.env, { GAME_AESKEY: '0123456789abcdef' }),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    c.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) c.kill('SIGTERM');  // it started: stop it again
    });
    c.stderr.on('data', (d) => { err += d; });
    c.on('exit', (code) => resolve({ code, out, err }));
  });
}

describe('start.js', () => {
  it('starts on free ports and names them', async () => {
    const r = await runStart([]);
    assert.match(r.out, /^game-server listening gate=127\.0\.0\.1:\d+ connector=127\.0\.0\.1:\d+\n$/);
    assert.equal(r.code, 0);
  });

  it('refuses a port another process listens on instead of reporting it', async () => {
    const foreign = net.createServer();
    await new Promise((r) => foreign.listen(0, '127.0.0.1', r));
    const port = foreign.address().port;
    try {
      const r = await runStart(['--connector-port', String(port)]);
      assert.equal(r.out, '');
      assert.equal(r.code, 1);
      assert.match(r.err, new RegExp('start: another process holds one of the ports .*\\b' + port + '\\b'));
    } finally {
      foreign.close();
    }
  });
});
