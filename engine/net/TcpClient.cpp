// Each blocking call starts one asynchronous operation and a deadline on the client's own
// io_context, then runs that context on the calling thread until both have ended. Shutdown() only
// posts to the context, which is thread-safe, so the socket is touched by the worker alone.
#include "engine/net/TcpClient.h"

#include <asio.hpp>

#include <atomic>
#include <chrono>

namespace engine {

// `io` comes first because the socket, resolver and timer are built on it and must be destroyed
// before it. `shutDown` is the one field another thread writes directly, hence atomic; nothing
// sets it back, so a client once shut down cannot connect again.
struct TcpClient::State {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    asio::ip::tcp::resolver resolver{io};
    asio::steady_timer deadline{io};
    std::atomic<bool> shutDown{false};
    bool connected = false;

    // Runs as a handler inside io.run(), so on the worker's thread. Cancelled operations still
    // complete, with an error, and that is what lets run() return.
    void CancelEverything() {
        std::error_code ignored;
        socket.cancel(ignored);
        resolver.cancel();
        deadline.cancel();
    }

    // Runs the context until the operation started before the call has completed. `timeout` > 0
    // arms the deadline, which cancels the operation when it fires first.
    void RunOperation(double timeoutSeconds, bool& timedOut) {
        timedOut = false;
        if (timeoutSeconds > 0) {
            deadline.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(timeoutSeconds)));
            // Capturing `timedOut` by reference works because run() does not return before this
            // handler has been called.
            deadline.async_wait([this, &timedOut](const std::error_code& ec) {
                if (ec) return;  // cancelled: the operation ended first
                timedOut = true;
                std::error_code ignored;
                socket.cancel(ignored);
                resolver.cancel();
            });
        }
        // A finished run() leaves the context stopped, and the next one would return at once
        // without this. Handlers already queued survive it, so a cancellation posted just before
        // still reaches the new operation.
        io.restart();
        // Returns when neither the operation nor the timer wait is left, which is why the
        // completion handlers cancel the deadline: with a limit of 10 s, a call done after 1 s
        // would otherwise block for 9 more.
        io.run();
    }
};

TcpClient::TcpClient() : _state(std::make_unique<State>()) {}

TcpClient::~TcpClient() {
    Close();
}

bool TcpClient::Connect(const std::string& host, int port, double timeoutSeconds, std::string* error) {
    State& s = *_state;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        Close();
        return false;
    };
    Close();
    if (s.shutDown.load()) return fail("the connection was shut down");
    if (port < 1 || port > 65535)
        return fail("the port " + std::to_string(port) + " is not between 1 and 65535");
    if (host.empty()) return fail("no host name");

    // Starts as an error, so the attempt counts as failed until a handler has stored its outcome.
    std::error_code result = asio::error::would_block;
    bool timedOut = false;
    std::error_code parseError;
    // A host that parses as an address goes straight to the socket. Otherwise the lookup and the
    // connection form one chain, and a successful lookup leaves the timer running for the second
    // half.
    asio::ip::address_v4 literal = asio::ip::make_address_v4(host, parseError);
    auto onConnected = [&](const std::error_code& ec) {
        result = ec;
        s.deadline.cancel();
    };
    if (!parseError) {
        s.socket.async_connect(asio::ip::tcp::endpoint(literal, static_cast<unsigned short>(port)),
                               onConnected);
    } else {
        s.resolver.async_resolve(asio::ip::tcp::v4(), host, std::to_string(port),
                                 [&](const std::error_code& ec, asio::ip::tcp::resolver::results_type found) {
                                     if (ec) {
                                         result = ec;
                                         s.deadline.cancel();
                                         return;
                                     }
                                     asio::async_connect(
                                         s.socket, found,
                                         [&](const std::error_code& connectError,
                                             const asio::ip::tcp::endpoint&) { onConnected(connectError); });
                                 });
    }
    s.RunOperation(timeoutSeconds, timedOut);
    // Shutdown and time-out both reach `result` as a mere cancellation, so their flags are tested
    // first to give the caller the real reason.
    if (s.shutDown.load()) return fail("the connection was shut down");
    if (timedOut) return fail("not connected within " + std::to_string(timeoutSeconds) + " s");
    if (result) return fail(result.message());
    s.connected = true;
    if (error) error->clear();
    return true;
}

// Tells what this side last did, without probing the peer: after Receive() answers 0 it stays true
// until Close().
bool TcpClient::Connected() const {
    return _state->connected && _state->socket.is_open();
}

long long TcpClient::Send(std::string_view bytes, double timeoutSeconds) {
    State& s = *_state;
    if (!Connected() || s.shutDown.load()) return -1;
    std::error_code result = asio::error::would_block;
    std::size_t sent = 0;
    bool timedOut = false;
    asio::async_write(s.socket, asio::buffer(bytes.data(), bytes.size()),
                      [&](const std::error_code& ec, std::size_t count) {
                          result = ec;
                          sent = count;
                          s.deadline.cancel();
                      });
    s.RunOperation(timeoutSeconds, timedOut);
    // Part of the bytes may have gone out before a failure; -1 does not tell how many.
    if (result || timedOut || s.shutDown.load()) return -1;
    return static_cast<long long>(sent);
}

long long TcpClient::Receive(std::span<std::uint8_t> into, double timeoutSeconds) {
    State& s = *_state;
    // An empty buffer is refused because a count of 0 would read as the peer having closed.
    if (!Connected() || s.shutDown.load() || into.empty()) return -1;
    std::error_code result = asio::error::would_block;
    std::size_t received = 0;
    bool timedOut = false;
    s.socket.async_read_some(asio::buffer(into.data(), into.size()),
                             [&](const std::error_code& ec, std::size_t count) {
                                 result = ec;
                                 received = count;
                                 s.deadline.cancel();
                             });
    s.RunOperation(timeoutSeconds, timedOut);
    if (s.shutDown.load() || timedOut) return -1;
    if (result == asio::error::eof) return 0;
    if (result) return -1;
    return static_cast<long long>(received);
}

void TcpClient::Close() {
    State& s = *_state;
    s.connected = false;
    if (!s.socket.is_open()) return;
    std::error_code ignored;
    // Errors are ignored here: the peer may be gone already, or a failed connect may have left the
    // socket open but unconnected.
    s.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    s.socket.close(ignored);
}

void TcpClient::Shutdown() {
    State* s = _state.get();
    // Set before the cancellation is posted, so that a worker woken by it finds the flag already
    // true.
    s->shutDown.store(true);
    asio::post(s->io, [s] { s->CancelEverything(); });
}

bool TcpClient::IsShutDown() const {
    return _state->shutDown.load();
}

}  // namespace engine
