// TcpClient: one TCP connection over IPv4 for a worker thread, with time-outs on connecting,
// sending and receiving, reads into the caller's bounded buffer, and a Shutdown() that any thread
// may call to end what the worker is waiting on. The worker owns the socket: only its calls touch
// it; Shutdown() hands the cancellation to the worker's own event loop and wakes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class TcpClient {
public:
    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // The calls below block the calling (worker) thread; one thread at a time. A time-out of zero
    // or less waits without a limit (until the peer, an error or Shutdown() ends the wait).

    // Opens a new connection to host (a dotted IPv4 address or a name resolved to IPv4) and port,
    // replacing any earlier one. Answers whether it is connected; on failure `error` (when given)
    // says why. The time-out covers name resolution and connecting together.
    bool Connect(const std::string& host, int port, double timeoutSeconds, std::string* error = nullptr);
    bool Connected() const;

    // Sends every byte; answers the count sent, or -1 (not connected, error, time-out, shut down).
    long long Send(std::string_view bytes, double timeoutSeconds = 0);

    // Receives once into `into` (at most its size): answers the count (> 0), 0 when the peer
    // closed the connection, or -1 (not connected, error, time-out, shut down).
    long long Receive(std::span<std::uint8_t> into, double timeoutSeconds = 0);

    // Closes the connection (worker thread). Safe when not connected.
    void Close();

    // Thread-safe, any thread, any time: the operation under way and every later one fail at once.
    void Shutdown();
    bool IsShutDown() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
