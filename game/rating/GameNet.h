// GameNet: the leaderboard's connection and framing. A message both ways is UTF-8 text ended by one
// zero byte; a request is the command word glued to its JSON content. Connect, SendAsync and
// SendReceiveAsync block the worker thread that runs a request; Shutdown() may be called from any
// thread and ends whatever that worker waits on. Replies are assembled in a buffer of
// maxBufferSize bytes that nothing writes past: a longer message is dropped and ends the request.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Tasks.h"

namespace engine {
class TcpClient;
}

namespace game {

class GameNet {
public:
    static constexpr int maxBufferSize = 10240;

    // How a request ended, for the caller and the log.
    enum class RequestEnd { Sent, NotSent, MessageEnd, ServerClosed, ReceiveFailed, Oversize, Cancelled };
    // What framing found in one received block.
    enum class FrameEnd { MessageEnd, Unfinished, Oversize };

    using ReplyCallback = std::function<void(const std::uint8_t* bytes, int length)>;

    std::string hostName = "127.0.0.1";
    int port = 6011;
    int timeOut = 3000;  // connect time-out, milliseconds

    GameNet();
    ~GameNet();

    bool Connected() const;
    void TimeOut(int milliseconds) { timeOut = milliseconds; }

    // Opens a new connection, replacing the current one; logs "Connect Successful" or "Connect
    // Failed" (and the reason as an error). Starts every connection with an empty buffer.
    void Connect();
    void DisConnect();
    // Sends command + content + a zero byte; the bytes sent, or -1 ("Send Failed").
    int SendAsync(const std::string& command, const std::string& content);
    // Sends, then receives and frames replies, each complete one given to `callback` (its length
    // counts the zero byte), until a received block ends exactly at a message end, the server
    // closes, a receive fails, a message overflows the buffer, or `token` is cancelled.
    RequestEnd SendReceiveAsync(const std::string& command, const std::string& content,
                                const ReplyCallback& callback, const engine::CancelToken& token);

    // Thread-safe: ends the current wait and every later call of this GameNet.
    void Shutdown();

    // Frames `length` received bytes, calling `callback` for each complete message.
    FrameEnd Frame(const std::uint8_t* bytes, int length, const ReplyCallback& callback);
    int BufferOffset() const { return bufferOffset; }

private:
    std::shared_ptr<engine::TcpClient> CurrentClient() const;
    // -1 when not connected, 0 when the server closed, else the bytes received into receiveBuffer.
    int Receive();

    mutable std::mutex _clientMutex;  // guards _client and _shutDown across threads
    std::shared_ptr<engine::TcpClient> _client;
    bool _shutDown = false;
    std::array<std::uint8_t, maxBufferSize> buffer{};
    std::array<std::uint8_t, maxBufferSize> receiveBuffer{};
    int bufferOffset = 0;
};

}  // namespace game
