// Loaded with `node -r` before the game server. It fixes at run time what the
// framework assumes of older Node.js, and nothing under node_modules is
// changed:
// - the framework's plain-TCP socket calls socket.write(data, options, cb)
//   with an options object where Node 20 takes an encoding, and Node 20
//   throws; the options are dropped here;
// - every listen without a host binds to GAME_SERVER_HOST (default
//   127.0.0.1), never to every interface;
// - accepted sockets send at once (no Nagle delay): a reply written in two
//   pieces would otherwise wait for the client's delayed acknowledgement.
'use strict';
const net = require('net');

const write = net.Socket.prototype.write;
net.Socket.prototype.write = function (data, encoding, cb) {
  if (encoding !== null && typeof encoding === 'object') return write.call(this, data, cb);
  return write.apply(this, arguments);
};

const host = process.env.GAME_SERVER_HOST || '127.0.0.1';
const listen = net.Server.prototype.listen;
net.Server.prototype.listen = function (...args) {
  if (!this.__noDelay) {
    this.__noDelay = true;
    this.on('connection', (socket) => socket.setNoDelay(true));
  }
  if (typeof args[0] === 'number' || (typeof args[0] === 'string' && /^\d+$/.test(args[0]))) {
    if (typeof args[1] !== 'string') args.splice(1, 0, host);
  } else if (args[0] && typeof args[0] === 'object' && args[0].port !== undefined && !args[0].host) {
    args[0] = Object.assign({}, args[0], { host });
  }
  return listen.apply(this, args);
};
