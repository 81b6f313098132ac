// Sends arbitrary bytes to a connection of the network manager, over loopback TCP, in writes of sizes
// the input picks, taking each message as a game's handler would after every write; then the peer
// hangs up. The messages handed out are exactly those a plain reading of the length-prefixed stream
// finds, in order; a prefix below 4 or above the largest message closes the connection there, and a
// message cut short by the hang-up is never handed out. The first byte picks the write sizes.

#include "FuzzSupport.h"
#include "NetworkManager.h"

#include <algorithm>    // std::min
#include <arpa/inet.h>  // htons, htonl
#include <csignal>      // std::signal, SIGPIPE
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>  // close
#include <vector>

namespace {

const int MAX_MESSAGE = 1024;
int port = 0;

// What a plain reading of the stream hands out, and whether it ends in a framing error.
std::vector<std::string> referenceMessages(const std::string &stream, bool &framing_error) {
    std::vector<std::string> messages;
    framing_error = false;
    size_t at = 0;
    while (stream.size() - at >= 4) {
        int32_t length;
        std::memcpy(&length, stream.data() + at, 4);
        if (length < 4 || length > MAX_MESSAGE) {
            framing_error = true;
            break;
        }
        if (stream.size() - at < static_cast<size_t>(length)) break;
        messages.push_back(stream.substr(at, static_cast<size_t>(length)));
        at += static_cast<size_t>(length);
    }
    return messages;
}

// Takes every whole message waiting, as a DATA handler does. Returns false once the connection is
// closed.
bool takeMessages(std::vector<std::string> &got) {
    zk::NetworkManager &nm = zk::NetworkManager::getInstance();
    while (nm.isConnected(0)) {
        if (nm.genDataEvents(0) != 1) break;
        char prefix[4];
        zkfuzz::check(nm.receive(prefix, 4, true, 0) == 4, "a whole message without its prefix");
        int32_t length;
        std::memcpy(&length, prefix, 4);
        std::string message(static_cast<size_t>(length), '\0');
        zkfuzz::check(nm.receive(&message[0], length, false, 0) == length, "a whole message not whole");
        got.push_back(message);
    }
    return nm.isConnected(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(0);
    std::signal(SIGPIPE, SIG_IGN);
    zk::NetworkManager &nm = zk::NetworkManager::getInstance();
    zkfuzz::check(nm.startUp() == 0, "network manager start-up");
    zkfuzz::check(nm.setServer(true, "0") == 0, "no server socket");
    nm.setMaxMessageSize(MAX_MESSAGE);
    nm.setMessageTimeout(0);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    zkfuzz::check(getsockname(nm.getSocket(-1), reinterpret_cast<sockaddr *>(&address), &length) == 0,
                  "no port");
    port = ntohs(address.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    unsigned seed = data[0];
    std::string stream(reinterpret_cast<const char *>(data) + 1, size - 1);
    zk::NetworkManager &nm = zk::NetworkManager::getInstance();

    int client = socket(AF_INET, SOCK_STREAM, 0);
    zkfuzz::check(client >= 0, "no client socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    zkfuzz::check(connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0,
                  "no connection");
    pollfd waiting = {nm.getSocket(-1), POLLIN, 0};
    poll(&waiting, 1, 5000);
    zkfuzz::check(nm.acceptAll() == 1 && nm.isConnected(0), "connection not let in");

    std::vector<std::string> got;
    size_t start = 0;
    while (start < stream.size()) {
        seed = seed * 1103515245u + 12345u;
        size_t length = std::min(stream.size() - start, static_cast<size_t>(1 + (seed >> 16) % 300));
        // Once the manager closed the connection, what is still sent goes nowhere.
        if (send(client, stream.data() + start, length, MSG_NOSIGNAL) < 0) break;
        start += length;
        pollfd readable = {nm.getSocket(0), POLLIN, 0};
        if (nm.isConnected(0)) poll(&readable, 1, 1000);
        takeMessages(got);
    }
    shutdown(client, SHUT_WR);
    // The hang-up closes the connection once no whole message is left.
    for (int tries = 0; tries < 1000 && takeMessages(got); tries++) {
        pollfd readable = {nm.getSocket(0), POLLIN | POLLRDHUP, 0};
        poll(&readable, 1, 10);
    }
    zkfuzz::check(!nm.isConnected(0), "the connection outlived its peer's hang-up");
    close(client);

    bool framing_error = false;
    std::vector<std::string> want = referenceMessages(stream, framing_error);
    zkfuzz::check(
        got == want, "messages differ",
        std::to_string(got.size()) + " handed out, " + std::to_string(want.size()) + " in the stream");
    return 0;
}
