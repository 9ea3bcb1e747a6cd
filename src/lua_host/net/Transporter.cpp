#include "lua_host/net/Transporter.h"

#include <algorithm>
#include <cstring>

namespace Quellnet {

Transporter::Transporter(std::shared_ptr<asio::ip::tcp::socket> socket, FrameHandler messageProcesser,
                         DisconnectHandler onDisconnect, size_t maxFrameBytes)
    : socket_(std::move(socket)),
      messageProcesser_(std::move(messageProcesser)),
      onDisconnect_(std::move(onDisconnect)),
      maxFrameBytes_(maxFrameBytes) {}

void Transporter::start() {
  asio::post(socket_->get_executor(), [this] { receive(); });
}

void Transporter::receive() {
  if (state() == TransportState::closed) return;
  socket_->async_read_some(asio::buffer(stateObject_.buffer), [this](const asio::error_code& ec, size_t n) {
    if (state() == TransportState::closed) return;
    if (ec || n == 0) {
      onDisconnect_(ec == asio::error::eof || (!ec && n == 0) ? std::string("the server closed the connection")
                                                              : "read failed: " + ec.message());
      return;
    }
    processBytes(stateObject_.buffer.data(), n);
    if (state() != TransportState::closed) receive();
  });
}

void Transporter::processBytes(const uint8_t* data, size_t n) {
  size_t i = 0;
  while (i < n && state() != TransportState::closed) {
    if (state() == TransportState::readHead) {
      const size_t take = std::min(HeadLength - headOffset_, n - i);
      std::memcpy(headBuffer_.data() + headOffset_, data + i, take);
      headOffset_ += take;
      i += take;
      if (headOffset_ < HeadLength) break;
      headOffset_ = 0;
      pkgLength_ =
          static_cast<size_t>(headBuffer_[1]) << 16 | static_cast<size_t>(headBuffer_[2]) << 8 | headBuffer_[3];
      if (pkgLength_ > maxFrameBytes_) {
        close();
        onDisconnect_("a frame of " + std::to_string(pkgLength_) + " bytes is past the limit of " +
                      std::to_string(maxFrameBytes_) + " (setting 'netMaxFrameBytes')");
        return;
      }
      buffer_.assign(HeadLength + pkgLength_, 0);
      std::memcpy(buffer_.data(), headBuffer_.data(), HeadLength);
      bufferOffset_ = HeadLength;
      transportState_.store(TransportState::readBody);
      if (pkgLength_ == 0) deliver();
    } else {
      const size_t take = std::min(buffer_.size() - bufferOffset_, n - i);
      std::memcpy(buffer_.data() + bufferOffset_, data + i, take);
      bufferOffset_ += take;
      i += take;
      if (bufferOffset_ == buffer_.size()) deliver();
    }
  }
}

void Transporter::deliver() {
  std::vector<uint8_t> frame = std::move(buffer_);
  buffer_ = {};
  bufferOffset_ = 0;
  pkgLength_ = 0;
  TransportState expected = TransportState::readBody;
  transportState_.compare_exchange_strong(expected, TransportState::readHead);
  messageProcesser_(std::move(frame));
}

void Transporter::send(std::vector<uint8_t> frame) {
  if (state() == TransportState::closed) return;
  std::lock_guard<std::mutex> lock(lock_);
  writes_.push_back(std::move(frame));
  if (onSending_) return;
  onSending_ = true;
  asio::post(socket_->get_executor(), [this] { writeNext(); });
}

void Transporter::writeNext() {
  std::lock_guard<std::mutex> lock(lock_);
  if (writes_.empty() || state() == TransportState::closed) {
    onSending_ = false;
    return;
  }
  asio::async_write(*socket_, asio::buffer(writes_.front()), [this](const asio::error_code& ec, size_t) {
    std::lock_guard<std::mutex> inner(lock_);
    writes_.pop_front();
    if (ec || state() == TransportState::closed) {
      // A failed write shows as a failed read too; the read side reports it.
      writes_.clear();
      onSending_ = false;
      return;
    }
    if (writes_.empty()) {
      onSending_ = false;
      return;
    }
    asio::post(socket_->get_executor(), [this] { writeNext(); });
  });
}

}  // namespace Quellnet
