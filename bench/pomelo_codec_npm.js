// The npm side of bench_pomelo_codec: the game server's own codec
// (pomelo-protocol) with Node's zlib and crypto doing the same work per
// message as the client: a request encoded, enveloped and framed, and a push
// of the same body unframed, opened and decoded. Reads
// {"bodies": [text...], "key": text, "iterations": n} on standard input and
// writes the nanoseconds per message for each body.
'use strict';
const zlib = require('zlib');
const crypto = require('crypto');
const { Message, Package } = require('pomelo-protocol');

let input = '';
process.stdin.on('data', (d) => { input += d; });
process.stdin.on('end', () => {
  const { bodies, key, iterations } = JSON.parse(input);
  const k = Buffer.from(key, 'utf8');
  const seal = (m) => {
    const c = crypto.createCipheriv('aes-128-cbc', k, k);
    return Buffer.concat([Buffer.from([3]), c.update(zlib.deflateSync(m, { level: 9 })), c.final()]);
  };
  const open = (b) => {
    const d = crypto.createDecipheriv('aes-128-cbc', k, k);
    return zlib.inflateSync(Buffer.concat([d.update(b.subarray(1)), d.final()]));
  };
  const out = bodies.map((text) => {
    const body = JSON.parse(text);
    const route = 'connector.entryHandler.echo';
    const push = Package.encode(Package.TYPE_DATA,
      seal(Message.encode(0, Message.TYPE_PUSH, 0, route, Buffer.from(JSON.stringify(body)))));
    const once = (id) => {
      const msg = Message.encode(id, Message.TYPE_REQUEST, 0, route, Buffer.from(JSON.stringify(body), 'utf8'));
      Package.encode(Package.TYPE_DATA, seal(msg));
      const pkg = Package.decode(push);
      const m = Message.decode(open(pkg.body));
      return JSON.parse(m.body.toString('utf8'));
    };
    for (let i = 0; i < Math.min(50, iterations); i++) once(i + 1);
    const start = process.hrtime.bigint();
    for (let i = 0; i < iterations; i++) once(i + 1);
    return Number(process.hrtime.bigint() - start) / iterations;
  });
  process.stdout.write(JSON.stringify(out));
});
