#!/usr/bin/env node
// Starts the demo's game server (app.js: a pomelo master, a gate and a
// connector) on loopback ports and stops all of it again.
//
//   GAME_AESKEY=<16 characters> node start.js [--host 127.0.0.1] [--gate-port 0]
//       [--connector-port 0] [--heartbeat 10] [--queue 0] [--port-file F] [--watch-stdin]
//
// Ports of 0 are chosen free. Once both client ports accept connections it
// prints one line on stdout:
//   game-server listening gate=<host>:<port> connector=<host>:<port>
// (--port-file F also writes {"gate": port, "connector": port} to F). The
// framework's own log goes to stderr. It stops, with every process it
// started, on SIGTERM or SIGINT, and with --watch-stdin also when its
// standard input closes (so a test that dies takes the server with it).
'use strict';
const cp = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

function parse(argv) {
  const o = { host: '127.0.0.1', gatePort: 0, connectorPort: 0, heartbeat: 10, queue: 0, portFile: null, watchStdin: false };
  for (let i = 2; i < argv.length; i++) {
    const a = argv[i];
    const v = () => {
      if (i + 1 >= argv.length) throw new Error(a + ' needs a value');
      return argv[++i];
    };
    if (a === '--host') o.host = v();
    else if (a === '--gate-port') o.gatePort = Number(v());
    else if (a === '--connector-port') o.connectorPort = Number(v());
    else if (a === '--heartbeat') o.heartbeat = Number(v());
    else if (a === '--queue') o.queue = Number(v());
    else if (a === '--port-file') o.portFile = v();
    else if (a === '--watch-stdin') o.watchStdin = true;
    else throw new Error('unknown option ' + a);
  }
  return o;
}

function freePort(host) {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, host, () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
}

function accepts(host, port) {
  return new Promise((resolve) => {
    const s = net.connect({ host, port });
    s.once('connect', () => { s.destroy(); resolve(true); });
    s.once('error', () => resolve(false));
  });
}

// Listening sockets on a port, as inodes ("socket:[N]"), from the kernel's
// tables (IPv4 and IPv6).
function listenersOn(port) {
  const inodes = new Set();
  for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
    let text = '';
    try { text = fs.readFileSync(table, 'utf8'); } catch (e) { continue; }
    for (const line of text.split('\n').slice(1)) {
      const f = line.trim().split(/\s+/);
      if (f.length < 10 || f[3] !== '0A') continue;  // 0A: LISTEN
      if (parseInt(f[1].split(':').pop(), 16) === port) inodes.add('socket:[' + f[9] + ']');
    }
  }
  return inodes;
}

// The sockets the processes of the group `pgid` (the master and the servers
// it spawned) hold, as inodes.
function socketsOfGroup(pgid) {
  const held = new Set();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try { stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8'); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // state ppid pgrp ...
    if (Number(fields[2]) !== pgid) continue;
    let fds = [];
    try { fds = fs.readdirSync('/proc/' + pid + '/fd'); } catch (e) { continue; }
    for (const fd of fds) {
      try { held.add(fs.readlinkSync('/proc/' + pid + '/fd/' + fd)); } catch (e) { /* closed */ }
    }
  }
  return held;
}

// Whether our own processes listen on every one of the ports.
function holdsAll(pgid, ports) {
  const held = socketsOfGroup(pgid);
  return ports.every((p) => [...listenersOn(p)].some((inode) => held.has(inode)));
}

async function main() {
  let o;
  try {
    o = parse(process.argv);
  } catch (e) {
    console.error('start: ' + e.message);
    process.exit(2);
  }
  if (Buffer.from(process.env.GAME_AESKEY || '', 'utf8').length !== 16) {
    console.error('start: GAME_AESKEY must be set to the 16-character message key');
    process.exit(2);
  }

  let current = null;  // { master, run, retired }
  let stopping = false;
  const retire = (c) => {
    c.retired = true;
    try { process.kill(-c.master.pid, 'SIGKILL'); } catch (e) { /* gone already */ }
    fs.rmSync(c.run, { recursive: true, force: true });
  };
  const stop = (code) => {
    if (stopping) return;
    stopping = true;
    const c = current;
    if (c) try { process.kill(-c.master.pid, 'SIGTERM'); } catch (e) { /* gone already */ }
    setTimeout(() => {
      if (c) retire(c);
      process.exit(code);
    }, 300).unref();
    setTimeout(() => {}, 400);
  };
  process.on('SIGTERM', () => stop(0));
  process.on('SIGINT', () => stop(0));
  if (o.watchStdin) {
    process.stdin.on('end', () => stop(0));
    process.stdin.on('error', () => stop(0));
    process.stdin.resume();
  }

  // A port chosen free can be taken by another process (a test running
  // beside this one) before our server binds it; that process would then
  // answer in our place. So a start counts only once our own processes hold
  // all three ports, and a start that lost one is made again on new ports.
  const fixed = o.gatePort !== 0 || o.connectorPort !== 0;
  const attempts = fixed ? 1 : 5;
  let gatePort = 0;
  let connectorPort = 0;
  for (let attempt = 1; ; attempt++) {
    const masterPort = await freePort(o.host);
    gatePort = o.gatePort || await freePort(o.host);
    connectorPort = o.connectorPort || await freePort(o.host);
    const c = launch(o, masterPort, gatePort, connectorPort);
    current = c;
    c.master.on('exit', (code) => {
      if (!stopping && !c.retired) { console.error('start: the game server stopped (' + code + ')'); stop(1); }
    });
    const deadline = Date.now() + 30000;
    let owned = false;
    while (!stopping) {
      if ((await accepts(o.host, gatePort)) && (await accepts(o.host, connectorPort))) {
        owned = holdsAll(c.master.pid, [masterPort, gatePort, connectorPort]);
        if (owned) break;
        // Our server may still be binding while another's listener answers:
        // give it a moment before calling the port lost.
        await new Promise((r) => setTimeout(r, 500));
        owned = holdsAll(c.master.pid, [masterPort, gatePort, connectorPort]);
        break;
      }
      if (Date.now() > deadline) {
        console.error('start: the game server did not open its ports within 30 s');
        stop(1);
        return;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    if (stopping) return;
    if (owned) break;
    retire(c);
    if (attempt >= attempts) {
      console.error('start: another process holds one of the ports ' + [masterPort, gatePort, connectorPort].join(', '));
      stop(1);
      return;
    }
    console.error('start: another process took one of the ports ' + [masterPort, gatePort, connectorPort].join(', ') +
                  '; starting again on new ports');
  }
  const shown = (h) => (h.includes(':') ? '[' + h + ']' : h);
  if (o.portFile) fs.writeFileSync(o.portFile, JSON.stringify({ gate: gatePort, connector: connectorPort }));
  process.stdout.write('game-server listening gate=' + shown(o.host) + ':' + gatePort +
                       ' connector=' + shown(o.host) + ':' + connectorPort + '\n');
}

// Writes a run folder with the configuration for these ports and starts the
// master, which starts the gate and the connector in its process group.
function launch(o, masterPort, gatePort, connectorPort) {
  const run = fs.mkdtempSync(path.join(os.tmpdir(), 'game-server-'));
  const config = path.join(run, 'config');
  fs.mkdirSync(config);
  for (const f of ['dictionary.json', 'clientProtos.json', 'serverProtos.json'])
    fs.copyFileSync(path.join(__dirname, 'config', f), path.join(config, f));
  fs.symlinkSync(path.join(__dirname, 'app'), path.join(run, 'app'));
  const shim = path.join(__dirname, 'lib', 'shim.js');
  const token = require('crypto').randomBytes(16).toString('hex');
  const write = (name, value) => fs.writeFileSync(path.join(config, name), JSON.stringify(value, null, 2));
  write('master.json', { development: { id: 'master-server-1', host: o.host, port: masterPort } });
  write('servers.json', {
    development: {
      gate: [{ id: 'gate-server-1', host: o.host, clientHost: o.host, clientPort: gatePort, frontend: true,
               args: ['-r', shim] }],
      connector: [{ id: 'connector-server-1', host: o.host, clientHost: o.host, clientPort: connectorPort,
                    frontend: true, args: ['-r', shim] }],
    },
  });
  write('adminServer.json', [{ type: 'gate', token }, { type: 'connector', token }]);
  write('adminUser.json', []);

  const env = Object.assign({}, process.env, {
    GAME_SERVER_BASE: run,
    GAME_SERVER_HOST: o.host,
    GAME_HEARTBEAT: String(o.heartbeat),
    GAME_QUEUE: String(o.queue),
    NODE_ENV: 'development',
  });
  const master = cp.spawn(process.execPath, ['-r', shim, path.join(__dirname, 'app.js')], {
    cwd: __dirname, env, detached: true, stdio: ['ignore', 2, 2],
  });
  return { master, run, retired: false };
}

main().catch((e) => {
  console.error('start: ' + (e && e.stack));
  process.exit(1);
});
