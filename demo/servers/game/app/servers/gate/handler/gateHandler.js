// The gate: tells a client which connector to join, or its place in the
// login queue (GAME_QUEUE, 0 for none).
'use strict';

module.exports = function (app) {
  return new Handler(app);
};

function Handler(app) {
  this.app = app;
}

Handler.prototype.queryEntry = function (msg, session, next) {
  const connector = this.app.getServersByType('connector')[0];
  if (!connector || typeof msg.uid !== 'number') {
    next(null, { code: 500 });
    return;
  }
  next(null, {
    code: 200,
    preNum: Number(process.env.GAME_QUEUE || 0),
    host: connector.clientHost,
    port: connector.clientPort,
  });
};

Handler.prototype.cancelQueryEntry = function (msg, session, next) {
  next(null, { code: 200 });
};
