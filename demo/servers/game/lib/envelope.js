// The message envelope around every data message, plugged into the
// connector's encode/decode options around the framework's stock coder (so
// the route dictionary and protobuf keep working): a flags byte (bit 0
// enciphered, bit 1 compressed), zlib at level 9, AES-128-CBC with PKCS7
// padding whose key and IV are the 16 bytes of GAME_AESKEY.
'use strict';
const zlib = require('zlib');
const crypto = require('crypto');

function key() {
  const k = Buffer.from(process.env.GAME_AESKEY || '', 'utf8');
  if (k.length !== 16) throw new Error('GAME_AESKEY must be 16 ASCII characters');
  return k;
}

function seal(message, k) {
  const compressed = zlib.deflateSync(message, { level: 9 });
  const c = crypto.createCipheriv('aes-128-cbc', k, k);
  return Buffer.concat([Buffer.from([3]), c.update(compressed), c.final()]);
}

function open(body, k) {
  const flags = body[0];
  let payload = body.subarray(1);
  if (flags & 1) {
    const d = crypto.createDecipheriv('aes-128-cbc', k, k);
    payload = Buffer.concat([d.update(payload), d.final()]);
  }
  if (flags & 2) payload = zlib.inflateSync(payload, { maxOutputLength: 4 << 20 });
  return payload;
}

// `this` is the connector component; its connector holds the stock coder.
function encode(reqId, route, msg) {
  const plain = this.connector.encode(reqId, route, msg);
  return plain ? seal(plain, key()) : plain;
}

function decode(pkg, session) {
  let body;
  try {
    body = open(pkg.body, key());
  } catch (e) {
    console.error('envelope: a message from session ' + (session && session.id) + ' does not open: ' + e.message);
    return null;
  }
  return this.connector.decode({ type: pkg.type, body: body }, session);
}

module.exports = { encode, decode, seal, open, key };
