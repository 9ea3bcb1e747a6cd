// The connector's routes: answer, echo, push, kick, and a protobuf route.
'use strict';

module.exports = function (app) {
  return new Handler(app);
};

function Handler(app) {
  this.app = app;
}

// Binds the session and answers with who and where it is.
Handler.prototype.entry = function (msg, session, next) {
  const uid = 'player-' + session.id;
  session.bind(uid, () => {
    next(null, { code: 200, uid: uid, server: this.app.getServerId(), hello: msg.name || '' });
  });
};

Handler.prototype.echo = function (msg, session, next) {
  next(null, msg);
};

// Answers, then pushes msg.body on "onChat" (in the dictionary) and on
// "onNotice" (a plain route).
Handler.prototype.push = function (msg, session, next) {
  next(null, { code: 200 });
  const channelService = this.app.get('channelService');
  const to = [{ uid: session.uid || 'player-' + session.id, sid: this.app.getServerId() }];
  const body = msg.body || {};
  if (!session.uid) {
    session.bind(to[0].uid, () => {
      channelService.pushMessageByUids('onChat', body, to);
      channelService.pushMessageByUids('onNotice', { said: body }, to);
    });
    return;
  }
  channelService.pushMessageByUids('onChat', body, to);
  channelService.pushMessageByUids('onNotice', { said: body }, to);
};

Handler.prototype.kick = function (msg, session, next) {
  next(null, { code: 200 });
  setTimeout(() => this.app.get('sessionService').kickBySessionId(session.id, 'kick'), 50);
};

// Its request and response bodies are protobuf (config/*Protos.json).
Handler.prototype.move = function (msg, session, next) {
  next(null, { code: 200, x: msg.x + 1, y: msg.y + 1, path: msg.path || [] });
};
