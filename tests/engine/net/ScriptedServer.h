// A scripted TCP peer on 127.0.0.1 for the network tests: it accepts connections on a free port and
// runs the test's script on each, one at a time, on its own thread. Plain POSIX sockets, so the
// tests do not share code with what they test. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace rollwork::testing {

// One accepted connection, as the script sees it.
class ScriptedPeer {
public:
    explicit ScriptedPeer(int fd, const std::atomic<bool>& stopping) : _fd(fd), _stopping(stopping) {}
    // Reads up to and including the next zero byte; answers the text without it, or "" after the
    // time-out or a close. Bytes after the zero byte are kept for the next call.
    std::string ReadMessage(double seconds = 5) {
        auto end = Deadline(seconds);
        while (true) {
            auto zero = _pending.find('\0');
            if (zero != std::string::npos) {
                std::string message = _pending.substr(0, zero);
                _pending.erase(0, zero + 1);
                return message;
            }
            if (!WaitReadable(end)) return "";
            char chunk[4096];
            ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
            if (n <= 0) return "";
            _pending.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void Send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // Holds the connection open without answering until the client closes it, the server stops
    // or `seconds` pass; answers whether the client closed it.
    bool WaitForClientClose(double seconds) {
        auto end = Deadline(seconds);
        while (WaitReadable(end)) {
            char chunk[256];
            if (recv(_fd, chunk, sizeof chunk, 0) <= 0) return true;
        }
        return false;
    }

private:
    static std::chrono::steady_clock::time_point Deadline(double seconds) {
        return std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
    }
    bool WaitReadable(std::chrono::steady_clock::time_point end) {
        while (!_stopping.load() && std::chrono::steady_clock::now() < end) {
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    int _fd;
    const std::atomic<bool>& _stopping;
    std::string _pending;
};

class ScriptedServer {
public:
    using Script = std::function<void(ScriptedPeer&)>;
    // backlog: how many unaccepted connections the kernel queues (accept = false never accepts).
    explicit ScriptedServer(Script script, bool accept = true, int backlog = 16)
        : _script(std::move(script)) {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_listener, backlog);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        if (accept) _thread = std::thread([this] { AcceptLoop(); });
    }
    ~ScriptedServer() {
        _stopping.store(true);
        if (_thread.joinable()) _thread.join();
        close(_listener);
    }
    int Port() const { return _port; }
    int Accepted() const { return _accepted.load(); }

private:
    void AcceptLoop() {
        while (!_stopping.load()) {
            pollfd p{_listener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listener, nullptr, nullptr);
            if (fd < 0) continue;
            _accepted.fetch_add(1);
            ScriptedPeer peer(fd, _stopping);
            _script(peer);
            close(fd);
        }
    }
    Script _script;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _accepted{0};
    std::thread _thread;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
inline int ClosedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace rollwork::testing
