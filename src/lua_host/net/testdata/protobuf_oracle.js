// The game server's protobuf codec (npm pomelo-protobuf) on a list of cases
// read as JSON from standard input: [{protos, route, msg}]. Writes, per case,
// {hex} of the encoding, {decoded} of decoding it back and {parsed}, the
// protos in the parsed form the server's handshake carries; or {error}.
const pb = require('pomelo-protobuf');

let input = '';
process.stdin.on('data', (d) => { input += d; });
process.stdin.on('end', () => {
  const out = JSON.parse(input).map((c) => {
    try {
      const protos = pb.parse(c.protos);
      pb.init({ encoderProtos: protos, decoderProtos: protos });
      const bytes = pb.encode(c.route, c.msg);
      if (!bytes) return { error: 'refused' };
      return { hex: bytes.toString('hex'), decoded: pb.decode(c.route, bytes), parsed: protos };
    } catch (e) {
      return { error: String(e.message) };
    }
  });
  process.stdout.write(JSON.stringify(out));
});
