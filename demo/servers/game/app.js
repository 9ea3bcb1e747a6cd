// The demo's game server: a gate and a connector of the pomelo framework,
// each on its own loopback port, with the route dictionary, protobuf, a
// heartbeat and the message envelope. Started by start.js, which writes its
// configuration into a run folder (GAME_SERVER_BASE) and loads lib/shim.js.
'use strict';
const path = require('path');
const pomelo = require('pomelo');
const envelope = require('./lib/envelope');

const app = pomelo.createApp({ base: process.env.GAME_SERVER_BASE || __dirname });
app.set('name', 'vexor-demo-game');

app.configure('development', 'gate|connector', function () {
  app.set('connectorConfig', {
    connector: pomelo.connectors.hybridconnector,
    heartbeat: Number(process.env.GAME_HEARTBEAT || 10),
    useDict: true,
    useProtobuf: true,
    distinctHost: true,
    encode: envelope.encode,
    decode: envelope.decode,
  });
});

app.start();

process.on('uncaughtException', function (err) {
  console.error('game server: ' + (err && err.stack));
});
