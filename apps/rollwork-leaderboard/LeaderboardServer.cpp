// One connection at a time handles one message at a time: a reply is written before the next
// message is looked at, so a client that never reads cannot make the server queue without end.
#include "apps/rollwork-leaderboard/LeaderboardServer.h"

#include <array>
#include <chrono>
#include <cstring>

#include "apps/rollwork-leaderboard/Protocol.h"
#include "engine/core/Log.h"

namespace leaderboard {

namespace {
// Runs the accept loop and each connection's cycle of reading, answering and writing on the
// caller's io_context. Start opens the acceptor and begins the first accept; every socket taken on
// becomes a Connection, whose HandleBuffered answers a message already in its buffer or asks Read
// for more. The server's map holds weak pointers, so a Connection stays alive through the
// shared_ptr captured by its pending handlers and leaves the map when Close calls Forget. No lock
// guards this state or the store, so the handlers and Stop must not run at the same time.
constexpr const char* kTag = "Leaderboard";
}

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The timer takes its executor from _socket, which works because _socket is declared before
    // _deadline and so is initialized first.
    Connection(LeaderboardServer& server, asio::ip::tcp::socket socket, std::uint64_t id)
        : _server(server), _socket(std::move(socket)), _deadline(_socket.get_executor()), _id(id) {
        std::error_code ec;
        // Read while the socket is still open, since a closed one no longer tells its peer; a peer
        // that has already gone sets ec instead of throwing.
        auto peer = _socket.remote_endpoint(ec);
        _peer = ec ? std::string("an unknown peer")
                   : peer.address().to_string() + ":" + std::to_string(peer.port());
    }

    // Kept apart from the constructor because shared_from_this needs a shared_ptr that already
    // owns the object.
    void Begin() {
        ArmDeadline();
        HandleBuffered();
    }

    // May be called repeatedly and from within a handler: the first call sets _closed, and
    // handlers that the cancel and the socket close wake up later see it and return without
    // touching the connection further.
    void Close() {
        if (_closed) return;
        _closed = true;
        std::error_code ignored;
        _deadline.cancel();
        _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
        _server.Forget(_id);
    }

private:
    void Refuse(const std::string& why) {
        engine::Log::WarningF(kTag, "cut off {}: {}", _peer, why);
        Close();
    }

    // Setting a new expiry cancels the wait still pending, whose handler then gets an error code
    // and returns. A time-out with nothing buffered and no reply under way ends the connection
    // without a log line; half a message or an unfinished write is logged through Refuse.
    void ArmDeadline() {
        _deadline.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_server._options.messageTimeoutSeconds)));
        _deadline.async_wait([self = shared_from_this()](const std::error_code& ec) {
            if (ec || self->_closed) return;
            if (self->_filled == 0 && !self->_writing)
                self->Close();  // an idle connection is simply ended
            else
                self->Refuse("no whole message within the time-out");
        });
    }

    // Answers the first complete message in the buffer, or reads more when there is none.
    void HandleBuffered() {
        if (_closed) return;
        // Searches just the _filled bytes, as those beyond may be left over from earlier messages.
        auto* zero = static_cast<char*>(std::memchr(_buffer.data(), '\0', _filled));
        if (!zero) {
            // A full buffer must be refused before Read, which would otherwise ask for zero bytes
            // and make no progress.
            if (_filled == _buffer.size()) return Refuse("a message longer than 10240 bytes");
            return Read();
        }
        std::size_t length = static_cast<std::size_t>(zero - _buffer.data());
        std::string reply = Answer(std::string_view(_buffer.data(), length));
        // Moves what follows the zero byte to the front, after Answer has finished with its view
        // into the buffer. With 12 bytes filled and the zero at index 8, 12 - 8 - 1 = 3 bytes move
        // and _filled becomes 3.
        std::memmove(_buffer.data(), zero + 1, _filled - length - 1);
        _filled -= length + 1;
        // Answer closes the connection on an invalid request, and no new deadline or write may
        // start then.
        if (_closed) return;
        // The new deadline also covers the write below, so a peer that does not take its reply in
        // time is cut off.
        ArmDeadline();
        // A stored result gets no reply, so the next buffered message is handled at once.
        if (reply.empty()) return HandleBuffered();
        // Held in a member because asio::buffer only points at the text, which must stay unchanged
        // until the write completes.
        _reply = std::move(reply);
        _writing = true;
        asio::async_write(_socket, asio::buffer(_reply),
                          [self = shared_from_this()](const std::error_code& ec, std::size_t) {
                              self->_writing = false;
                              if (self->_closed) return;
                              if (ec) return self->Close();
                              self->HandleBuffered();
                          });
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_buffer.data() + _filled, _buffer.size() - _filled),
                                [self = shared_from_this()](const std::error_code& ec, std::size_t count) {
                                    if (self->_closed) return;
                                    if (ec) return self->Close();  // the peer closed or failed
                                    self->_filled += count;
                                    self->HandleBuffered();
                                });
    }

    // The reply to one message (empty when none is due); closes the connection on a bad one.
    std::string Answer(std::string_view text) {
        Request request = ParseRequest(text);
        switch (request.kind) {
            case Request::Kind::Best:
                return BuildBestReply(request.stageId, _server._store.Best(request.stageId, kBestCount));
            case Request::Kind::Store:
                _server._store.Store(request.stageId, request.row);
                return {};
            case Request::Kind::Invalid:
                Refuse("a request with " + request.problem);
                return {};
        }
        return {};
    }

    LeaderboardServer& _server;
    asio::ip::tcp::socket _socket;
    asio::steady_timer _deadline;
    std::uint64_t _id;
    std::string _peer;
    std::array<char, kMaxMessageBytes> _buffer{};
    // Bytes of _buffer in use, from 0 to its full size; the first of them begins a message.
    std::size_t _filled = 0;
    std::string _reply;
    bool _writing = false;
    bool _closed = false;
};

LeaderboardServer::LeaderboardServer(asio::io_context& io, ScoreStore& store, ServerOptions options)
    : _io(io), _store(store), _options(std::move(options)), _acceptor(io) {}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

bool LeaderboardServer::Start(std::string* error) {
    std::error_code ec;
    asio::ip::address address = asio::ip::make_address(_options.listen, ec);
    if (ec) {
        *error = "the listen address \"" + _options.listen + "\" is not an IP address";
        return false;
    }
    // Checked before the cast to unsigned short, which would turn 65536 into 0 and silently pick a
    // free port.
    if (_options.port < 0 || _options.port > 65535) {
        *error = "the port " + std::to_string(_options.port) + " is not between 0 and 65535";
        return false;
    }
    asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(_options.port));
    // Each step leaves its error in ec; the first one that fails ends the start.
    _acceptor.open(endpoint.protocol(), ec);
    // Has to come between open and bind, as it affects how the bind treats an address that was
    // recently in use.
    if (!ec) _acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) _acceptor.bind(endpoint, ec);
    if (!ec) _acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error =
            "cannot listen on " + _options.listen + ":" + std::to_string(_options.port) + ": " + ec.message();
        return false;
    }
    // Asked of the socket rather than copied from the options, since port 0 lets the system
    // choose.
    _port = _acceptor.local_endpoint().port();
    Accept();
    return true;
}

void LeaderboardServer::Accept() {
    _acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
        if (_stopped) return;
        if (!ec) {
            // Closed connections have left the map through Forget, so its size counts the open
            // ones. At the limit just the new socket is closed, and accepting goes on.
            if (_connections.size() >= _options.maxConnections) {
                engine::Log::Warning(kTag, "refused a connection: too many open connections");
                std::error_code ignored;
                socket.close(ignored);
            } else {
                std::uint64_t id = _nextId++;
                auto connection = std::make_shared<Connection>(*this, std::move(socket), id);
                // Entered before Begin so that a Close finds its entry to erase. The local
                // shared_ptr ends with this block; the handlers begun by Begin keep the connection
                // alive.
                _connections.emplace(id, connection);
                connection->Begin();
            }
        } else if (ec == asio::error::operation_aborted) {
            return;
        } else {
            engine::Log::WarningF(kTag, "accepting a connection failed: {}", ec.message());
        }
        Accept();
    });
}

void LeaderboardServer::Stop() {
    if (_stopped) return;
    _stopped = true;
    std::error_code ignored;
    _acceptor.close(ignored);
    // Each Close calls Forget, which erases from _connections; walking a moved-out map keeps that
    // from invalidating the loop's iterator.
    auto connections = std::move(_connections);
    _connections.clear();
    for (auto& [id, weak] : connections)
        if (auto connection = weak.lock()) connection->Close();
}

}  // namespace leaderboard
