#pragma once
// One TCP connection to one game server (the gate or a connector) in the
// Pomelo protocol with the message envelope.
//
// Threads: the socket's completions run on the client's own socket thread,
// which only reassembles frames, decodes them and queues the results (under
// `guard`); the heartbeat timer thread only raises a flag. Everything that
// reaches callbacks, state listeners or Lua is handed over by poll() on the
// main thread, in the order it happened. Every public operation is for the
// main thread.
//
// A client serves one connection attempt. Make it with Create (it must be
// held by a shared_ptr: poll keeps it alive while callbacks run, so a
// callback may drop the last outside reference).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include <asio.hpp>

#include "lua_host/net/EventManager.h"
#include "lua_host/net/Message.h"
#include "lua_host/net/NetEventArgs.h"
#include "platform/json/Json.h"

namespace Quellnet {

class Protocol;

enum class NetWorkState { CLOSED = 0, CONNECTING = 1, CONNECTED = 2, DISCONNECTED = 3, TIMEOUT = 4, ERROR = 5 };
const char* NameOf(NetWorkState state);

// The three Lua functions the client calls by name ("Network.ReceivePush",
// "TimeUtil.GetHeartBeatArgs", "TimeUtil.SetServerTime"), always from poll on
// the main thread. An empty member calls nothing.
struct ScriptBridge {
  std::function<void(const NetEventArgs&)> receivePush;
  std::function<std::optional<platform::JsonData>()> heartBeatArgs;
  std::function<void(const std::string&)> setServerTime;
};

class PomeloClient : public std::enable_shared_from_this<PomeloClient> {
 public:
  using Action = std::function<void()>;
  using StateListener = std::function<void(NetWorkState)>;

  static std::shared_ptr<PomeloClient> Create(bool isAsynCallBack = false, ScriptBridge bridge = {});
  virtual ~PomeloClient();
  PomeloClient(const PomeloClient&) = delete;
  PomeloClient& operator=(const PomeloClient&) = delete;

  // NetWorkStateChangedEvent.
  int AddNetWorkStateListener(StateListener listener);
  void RemoveNetWorkStateListener(int id);

  // Opens the connection: CONNECTING at once, then CONNECTED and `callback`,
  // or DISCONNECTED and `failCallback`, from a later poll. Blocks up to
  // timeoutMSec for the connect. A host that does not resolve, or a missing
  // or unusable "aeskey" setting, fails here at once: DISCONNECTED and
  // failCallback before it returns.
  void initClient(const std::string& host, int port, Action callback = {}, Action failCallback = {});

  // Starts the handshake; the callback gets the reply's "user" object ({}
  // without one). False (the error written to standard output) when there
  // is no connection.
  bool connect();
  bool connect(const platform::JsonData& user);
  bool connect(JsonAction handshakeCallback);
  bool connect(const platform::JsonData& user, JsonAction handshakeCallback);

  void request(std::string_view route, JsonAction action);
  void request(std::string_view route, const platform::JsonData& msg, JsonAction action);
  void notify(std::string_view route, const platform::JsonData& msg);
  void on(const std::string& eventName, JsonAction action);

  void poll();
  // Ends the connection and reports DISCONNECTED (also when disposed before).
  void disconnect();
  // Ends the connection without a report; once.
  virtual void Dispose();

  NetWorkState netWorkState() const { return netWorkState_.load(); }
  bool disposed() const { return disposed_.load(); }
  // The next request id. It goes back to 1 before 2^31: the game server
  // cannot read ids from there on.
  uint32_t reqId = 1;
  int timeoutMSec = 8000;

  // ---- Inside the client (the protocol calls these).
  void NetWorkChanged(NetWorkState state);
  void processMessage(Message msg);                     // socket thread: queue a decoded message
  void processHandshakeData(platform::JsonData reply);  // socket thread: the pending handshake slot
  void processHeartBeatData(std::string text);          // socket thread: the pending heartbeat slot
  // The connection ended on the socket thread: dispose and, when this call
  // disposed it, report DISCONNECTED. The reason is logged.
  void onDisconnect(const std::string& why);
  [[nodiscard]] std::optional<platform::JsonData> heartBeatBody();
  void setServerTime(const std::string& text);

 protected:
  PomeloClient(bool isAsynCallBack, ScriptBridge bridge);
  virtual void Dispose(bool disposing);

 private:
  using Item = std::variant<Message, NetWorkState, Action>;
  void Enqueue(Item item);
  void eventCallBack(const Message& msg);
  void Deliver(Item& item);
  void NotifyListeners(NetWorkState state);
  void sendHeartBeat();
  void CloseSocket();
  bool DisposeNow();  // true when this call did the disposal
  bool OnSocketThread() const { return std::this_thread::get_id() == ioThread_.get_id(); }

  std::map<int, StateListener> listeners_;
  int nextListener_ = 1;
  std::atomic<NetWorkState> netWorkState_{NetWorkState::CLOSED};
  std::unique_ptr<EventManager> eventManager_;

  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::thread ioThread_;
  std::shared_ptr<asio::ip::tcp::socket> socket_;
  std::shared_ptr<Protocol> protocol_;  // under guard_

  std::atomic<bool> disposed_{false};
  const platform::JsonData emptyMsg_ = platform::JsonData::object();
  const bool isAsynCallBack_;
  ScriptBridge bridge_;

  std::mutex timeoutMutex_;
  std::condition_variable timeoutEvent_;
  bool connectSignalled_ = false;
  bool connectReported_ = false;  // under timeoutMutex_

  std::recursive_mutex guard_;
  std::deque<Item> msgQueue_;
  std::optional<platform::JsonData> handshakeArg_;
  std::optional<std::string> heartBeatArg_;
};

}  // namespace Quellnet
