// The framing keeps what a block leaves unfinished for the next block of the same connection only:
// the offset is cleared on every new connection and after a dropped (oversized) message.
#include "game/rating/GameNet.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/net/TcpClient.h"

namespace game {

namespace {
constexpr const char* kTag = "GameNet";
}

GameNet::GameNet() = default;
GameNet::~GameNet() = default;

// Hands out a shared copy taken under the lock, so callers can block on the connection without
// holding the mutex. Shutdown() can then take it at once, and the client stays alive even if
// Connect() replaces the member meanwhile.
std::shared_ptr<engine::TcpClient> GameNet::CurrentClient() const {
    std::lock_guard lock(_clientMutex);
    return _client;
}

bool GameNet::Connected() const {
    auto client = CurrentClient();
    return client && client->Connected() && !client->IsShutDown();
}

void GameNet::Connect() {
    std::shared_ptr<engine::TcpClient> client = std::make_shared<engine::TcpClient>();
    {
        std::lock_guard lock(_clientMutex);
        // The flag is tested and the client published under one lock. A Shutdown() that came first
        // is passed on to the new client here; one that comes later finds it in _client.
        if (_shutDown) client->Shutdown();
        _client = client;
    }
    // Otherwise half a message from the previous connection would be glued to the front of the
    // first reply.
    bufferOffset = 0;
    std::string error;
    // timeOut is in milliseconds and the client takes seconds: 3000 becomes 3.0.
    if (client->Connect(hostName, port, timeOut / 1000.0, &error)) {
        engine::Log::Info(kTag, "Connect Successful");
    } else {
        engine::Log::ErrorF(kTag, "connecting to {}:{}: {}", hostName, port, error);
        engine::Log::Info(kTag, "Connect Failed");
    }
}

void GameNet::DisConnect() {
    auto client = CurrentClient();
    if (!client || !client->Connected()) return;
    client->Close();
    engine::Log::Info(kTag, "Socket Closed");
}

int GameNet::SendAsync(const std::string& command, const std::string& content) {
    std::string message = command + content;
    message.push_back('\0');
    auto client = CurrentClient();
    long long sent = client && client->Connected() ? client->Send(message, timeOut / 1000.0) : -1;
    if (sent < 0) {
        engine::Log::Info(kTag, "Send Failed");
        return -1;
    }
    engine::Log::Info(kTag, "Send Successful");
    return static_cast<int>(sent);
}

int GameNet::Receive() {
    auto client = CurrentClient();
    if (!client || !client->Connected()) {
        engine::Log::Info(kTag, "Receive failed");
        return -1;
    }
    long long received = client->Receive(receiveBuffer);  // no time limit: Shutdown() ends it
    if (received < 0) {
        engine::Log::Info(kTag, "Receive failed");
        return -1;
    }
    engine::Log::Info(kTag, "Receive Successful");
    return static_cast<int>(received);
}

GameNet::RequestEnd GameNet::SendReceiveAsync(const std::string& command, const std::string& content,
                                              const ReplyCallback& callback,
                                              const engine::CancelToken& token) {
    if (SendAsync(command, content) < 0) return RequestEnd::NotSent;
    // Bounded by the connection: every pass either frames new bytes or ends.
    while (!token.IsCancellationRequested()) {
        int received = Receive();
        // Shutdown() can wake a receive and make it fail, so the token decides whether that counts
        // as a cancellation or an error.
        if (received < 0)
            return token.IsCancellationRequested() ? RequestEnd::Cancelled : RequestEnd::ReceiveFailed;
        if (received == 0) {
            engine::Log::Warning(kTag, "the server closed the connection before a whole reply");
            return RequestEnd::ServerClosed;
        }
        switch (Frame(receiveBuffer.data(), received, callback)) {
            case FrameEnd::MessageEnd:
                return RequestEnd::MessageEnd;
            case FrameEnd::Oversize:
                return RequestEnd::Oversize;
            case FrameEnd::Unfinished:
                // Leaves only the switch: the partial message stays in buffer and the loop
                // receives the next block.
                break;
        }
    }
    return RequestEnd::Cancelled;
}

// Appends each piece, up to and including its zero byte, to what earlier blocks left. With "ab"
// kept and a block of "c", zero, "de", the callback gets 4 bytes, then "de" stays with
// bufferOffset at 2 and the answer is Unfinished.
GameNet::FrameEnd GameNet::Frame(const std::uint8_t* bytes, int length, const ReplyCallback& callback) {
    int offset = 0;
    while (offset < length) {
        const void* found = std::memchr(bytes + offset, 0, static_cast<std::size_t>(length - offset));
        int end = found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - bytes) + 1 : length;
        int count = end - offset;
        // Tested before the copy, with the zero byte counted: 10240 bytes in all still fit, 10241
        // do not. The rest of the block is abandoned too.
        if (bufferOffset + count > maxBufferSize) {
            engine::Log::ErrorF(kTag, "a reply longer than {} bytes was dropped", maxBufferSize);
            bufferOffset = 0;
            return FrameEnd::Oversize;
        }
        std::memcpy(buffer.data() + bufferOffset, bytes + offset, static_cast<std::size_t>(count));
        bufferOffset += count;
        offset = end;
        if (!found) return FrameEnd::Unfinished;
        int messageLength = bufferOffset;
        // The next message starts at the front again, so the pointer given to the callback holds
        // this message only during the call.
        bufferOffset = 0;
        if (callback) callback(buffer.data(), messageLength);
    }
    return FrameEnd::MessageEnd;
}

void GameNet::Shutdown() {
    std::lock_guard lock(_clientMutex);
    _shutDown = true;
    if (_client) _client->Shutdown();
}

}  // namespace game
