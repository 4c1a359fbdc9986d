// A blocking test client for the leaderboard server on 127.0.0.1: plain POSIX sockets, every wait
// bounded, so a test of a misbehaving server or peer cannot hang.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace rollwork::testing {

class LoopbackClient {
public:
    explicit LoopbackClient(int port) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(port));
        _connected = connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LoopbackClient() { close(_fd); }
    bool Connected() const { return _connected; }

    // Answers false once the server has cut the connection.
    bool Send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The next message with its zero byte, or "" after `seconds` or when the server closed.
    std::string ReadMessage(double seconds = 3) {
        auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (true) {
            auto zero = _pending.find('\0');
            if (zero != std::string::npos) {
                std::string message = _pending.substr(0, zero + 1);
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
    // Whether the server closes the connection within `seconds` (what it sends meanwhile is dropped).
    bool ClosedByServerWithin(double seconds) {
        auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (WaitReadable(end)) {
            char chunk[4096];
            if (recv(_fd, chunk, sizeof chunk, 0) <= 0) return true;
        }
        return false;
    }

private:
    bool WaitReadable(std::chrono::steady_clock::time_point end) {
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    int _fd = -1;
    bool _connected = false;
    std::string _pending;
};

}  // namespace rollwork::testing
