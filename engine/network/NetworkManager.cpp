#include "NetworkManager.h"

#include "Config.h"
#include "EventNetwork.h"
#include "GameManager.h"
#include "LogManager.h"

#include <algorithm>  // std::find, std::max, std::min
#include <cctype>     // std::isdigit
#include <cerrno>
#include <chrono>   // std::chrono::steady_clock
#include <cstdint>  // int32_t
#include <cstdlib>  // std::strtol
#include <climits>  // INT_MAX
#include <cstring>  // std::memcpy, std::strerror

#include <arpa/inet.h>   // htons, htonl
#include <fcntl.h>       // fcntl
#include <netdb.h>       // getaddrinfo
#include <netinet/in.h>  // sockaddr_in
#include <poll.h>        // poll
#include <sys/ioctl.h>   // ioctl, FIONREAD
#include <sys/socket.h>
#include <unistd.h>  // close

namespace zk {

namespace {

// The second line of every socket error report: the system's code and its text.
void writeErrorDetail(int code, const char *text) {
    if (text && *text) LogManager::getInstance().writeLog("\t%d - %s", code, text);
}

void writeErrnoDetail(int code) { writeErrorDetail(code, std::strerror(code)); }

bool wouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK; }

// Connections the system keeps waiting for accept: as many as it allows (a larger number is cut to
// the system's largest), so that a crowd connecting at once is let in over the next steps rather
// than turned away while the server still has room.
const int LISTEN_BACKLOG = INT_MAX;

long long steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sends what the socket takes now of count bytes, never waiting; sent tells how many went. Returns 0,
// or the error code of a failed send. MSG_NOSIGNAL: a vanished peer is an error result, not SIGPIPE.
int sendSome(int sock, const char *p_bytes, size_t count, size_t &sent) {
    sent = 0;
    while (sent < count) {
        ssize_t done = ::send(sock, p_bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done > 0) {
            sent += static_cast<size_t>(done);
            continue;
        }
        if (done == -1 && errno == EINTR) continue;
        if (done == -1 && !wouldBlock(errno)) return errno;
        break;
    }
    return 0;
}

void warnIfNetworkingOff(const char *caller) {
    if (!Config::getInstance().getNetworking()) {
        LogManager::getInstance().writeLog(1, "%s: Warning! Networking is not enabled in zk-config.txt.",
                                           caller);
    }
}

// The leading decimal number of text, as atoi reads it, but without overflow: out-of-range
// numbers come back as -1 so the caller can refuse them.
#ifdef __EMSCRIPTEN__
// A page has no sockets: the first call says so once, and every call fails as a connection the peer
// refused does.
void tellNoNetwork() {
    static bool told = false;
    if (told) return;
    LogManager::getInstance().writeLog("NetworkManager: Networking is not available in the browser.");
    told = true;
}

int refusedInBrowser(const char *caller) {
    LogManager &log = LogManager::getInstance();
    tellNoNetwork();
    log.writeLog("%s: Error! connect() returned:", caller);
    writeErrnoDetail(ECONNREFUSED);
    return -1;
}
#endif

long leadingNumber(const std::string &text) {
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return -1;
    return value;
}

// Child processes of the game must not keep its connections open.
void setCloseOnExec(int sock) {
    int flags = fcntl(sock, F_GETFD);
    if (flags != -1) fcntl(sock, F_SETFD, flags | FD_CLOEXEC);
}

int setNonBlocking(int sock) {
    int flags = fcntl(sock, F_GETFL);
    if (flags == -1) return -1;
    return fcntl(sock, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

// Logging, freeing objects or exiting inside a handler can deadlock or corrupt the heap when the
// signal lands in malloc or in the log's own write: only the game loop may act on it.
void cleanUp(int sig) { doShutDown(sig); }

NetworkManager::NetworkManager()
    : m_unconnected_sock(-1),
      m_max_connections(1),
      max_message_size(DEFAULT_MAX_MESSAGE_SIZE),
      max_unsent(DEFAULT_MAX_UNSENT),
      connect_timeout(DEFAULT_CONNECT_TIMEOUT),
      message_timeout(DEFAULT_MESSAGE_TIMEOUT),
      silence_timeout(0),
      closing_depth(0) {
    setType("NetworkManager");
}

NetworkManager::~NetworkManager() {
    // At program exit the log may already be gone: close quietly.
    for (int sock : m_connected_sock) {
        if (sock >= 0) ::close(sock);
    }
    if (m_unconnected_sock != -1) ::close(m_unconnected_sock);
}

NetworkManager &NetworkManager::getInstance() {
    static NetworkManager network_manager;
    return network_manager;
}

int NetworkManager::startUp() {
#ifdef __EMSCRIPTEN__
    tellNoNetwork();
#endif
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "NetworkManager::startUp(): successfully started.");
    return 0;
}

void NetworkManager::shutDown() {
    closeAll();
    // A listening socket left open would keep the port taken and make the next setServer a no-op.
    if (m_unconnected_sock != -1) {
        ::close(m_unconnected_sock);
        m_unconnected_sock = -1;
    }
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "NetworkManager::shutDown(): successfully stopped.");
}

bool NetworkManager::isValid(std::string event_type) const {
    if (event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
        event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT) {
        return true;
    }
    LogManager::getInstance().writeLog("NetworkManager::isValid(): Error! NetworkManager does not handle %s.",
                                       event_type.c_str());
    return false;
}

int NetworkManager::setServer(bool server, std::string port) {
    LogManager &log = LogManager::getInstance();
    warnIfNetworkingOff("NetworkManager::setServer()");
    if (server && m_unconnected_sock != -1) return 0;
    if (!server) {
        if (m_unconnected_sock != -1) ::close(m_unconnected_sock);
        m_unconnected_sock = -1;
        return 0;
    }

    // Truncating a larger number to 16 bits would silently listen on some other port.
    long port_number = leadingNumber(port);
    if (port_number < 0 || port_number > 65535) {
        log.writeLog("NetworkManager::setServer(): Error! Port '%s' out of range (0-65535).", port.c_str());
        return -1;
    }

#ifdef __EMSCRIPTEN__
    return refusedInBrowser("NetworkManager::setServer()");
#endif
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock == -1) {
        int err = errno;
        log.writeLog("NetworkManager::setServer(): Error! socket() returned:");
        writeErrnoDetail(err);
        return -1;
    }
    setCloseOnExec(sock);
    // A restarted server can take its port back while old connections linger in TIME_WAIT.
    int reuse = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port_number));
    const char *failed_call = nullptr;
    if (::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == -1) {
        failed_call = "bind()";
    } else if (::listen(sock, LISTEN_BACKLOG) == -1) {
        failed_call = "listen()";
    } else if (setNonBlocking(sock) == -1) {
        // A blocking listener would stall the game loop in accept.
        failed_call = "fcntl()";
    }
    if (failed_call) {
        int err = errno;
        log.writeLog("NetworkManager::setServer(): Error! %s returned:", failed_call);
        writeErrnoDetail(err);
        ::close(sock);
        m_unconnected_sock = -1;
        return -1;
    }

    m_unconnected_sock = sock;
    log.writeLog(1, "NetworkManager::setServer(): Ready for connections on port %s.", port.c_str());
    return 0;
}

int NetworkManager::accept() {
    LogManager &log = LogManager::getInstance();
    if (m_unconnected_sock == -1) {
        log.writeLog("NetworkManager::accept(): Error! Not setup as server.");
        return -2;
    }
    int sock = ::accept(m_unconnected_sock, nullptr, nullptr);
    if (sock == -1) {
        int err = errno;
        if (wouldBlock(err)) {
            log.writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
            return -1;
        }
        log.writeLog("NetworkManager::accept(): Error! accept() returned:");
        writeErrnoDetail(err);
        return -2;
    }
    setCloseOnExec(sock);

    if (getNumConnections() >= m_max_connections) {
        log.writeLog(1, "NetworkManager::accept(): Warning! accept() connection, but at limit (%d).",
                     m_max_connections);
        log.writeLog(1, "\tUse NM.setMaxSockets() to change.");
        ::close(sock);
        return -1;
    }

    // Like the listener it came from, an accepted connection never blocks the game loop on receive.
    if (setNonBlocking(sock) == -1) {
        int err = errno;
        log.writeLog("NetworkManager::accept(): Error! fcntl() returned:");
        writeErrnoDetail(err);
        ::close(sock);
        return -2;
    }

    log.writeLog(1, "NetworkManager::accept(): New connection.");
    return addConnection(sock, ACCEPT);
}

int NetworkManager::acceptAll() {
    if (m_unconnected_sock == -1) {
        LogManager::getInstance().writeLog("NetworkManager::acceptAll(): Error! Not setup as server.");
        return -1;
    }
    // Bounded by the backlog the listener keeps, so that a flood of connects cannot hold the step.
    int accepted = 0;
    for (int round = 0; round < LISTEN_BACKLOG; round++) {
        pollfd entry{};
        entry.fd = m_unconnected_sock;
        entry.events = POLLIN;
        if (poll(&entry, 1, 0) <= 0) break;
        int index = accept();
        if (index == -2) break;
        if (index >= 0) accepted++;
    }
    return accepted;
}

int NetworkManager::connect(std::string host, std::string port) {
    LogManager &log = LogManager::getInstance();
    warnIfNetworkingOff("NetworkManager::connect()");
    log.writeLog(1, "NetworkManager::connect(): Connecting to %s, port %s.", host.c_str(), port.c_str());

    // The resolver would take 99999 as 34463 (the low 16 bits): numbers are checked here, service
    // names are left to it.
    if (!port.empty() &&
        (std::isdigit(static_cast<unsigned char>(port[0])) || port[0] == '-' || port[0] == '+')) {
        long port_number = leadingNumber(port);
        if (port.find_first_not_of("0123456789") != std::string::npos || port_number < 1 ||
            port_number > 65535) {
            log.writeLog("NetworkManager::connect(): Error! Port '%s' out of range (1-65535).", port.c_str());
            return -1;
        }
    }

#ifdef __EMSCRIPTEN__
    return refusedInBrowser("NetworkManager::connect()");
#endif
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *p_found = nullptr;
    int code = getaddrinfo(host.c_str(), port.c_str(), &hints, &p_found);
    if (code != 0) {
        int err = errno;
        log.writeLog("NetworkManager::connect(): Error! getaddrinfo() returned:");
        if (code == EAI_SYSTEM) {
            writeErrnoDetail(err);
        } else {
            writeErrorDetail(code, gai_strerror(code));
        }
        return -1;
    }

    int sock = ::socket(p_found->ai_family, p_found->ai_socktype, p_found->ai_protocol);
    if (sock == -1) {
        int err = errno;
        freeaddrinfo(p_found);
        log.writeLog("NetworkManager::connect(): Error! socket() returned:");
        writeErrnoDetail(err);
        return -1;
    }
    setCloseOnExec(sock);
    // Non-blocking from the start: the wait below is bounded, and later sends and receives never stall
    // the game loop.
    int err = setNonBlocking(sock) == -1 ? errno : 0;
    if (err == 0 && ::connect(sock, p_found->ai_addr, p_found->ai_addrlen) == -1) {
        err = errno;
        if (err == EINPROGRESS || err == EINTR) err = waitConnected(sock);
    }
    freeaddrinfo(p_found);
    if (err == ETIMEDOUT) {
        log.writeLog("NetworkManager::connect(): Error! No connection within %d ms.", connect_timeout);
    } else if (err == EINTR) {
        log.writeLog("NetworkManager::connect(): Error! Stopped by a signal.");
    } else if (err != 0) {
        log.writeLog("NetworkManager::connect(): Error! connect() returned:");
        writeErrnoDetail(err);
    }
    if (err != 0) {
        ::close(sock);
        return -1;
    }

    log.writeLog(1, "NetworkManager::connect(): Connection established.");
    return addConnection(sock, CONNECT);
}

int NetworkManager::waitConnected(int sock) const {
    using std::chrono::steady_clock;
    steady_clock::time_point end = steady_clock::now() + std::chrono::milliseconds(connect_timeout);
    for (;;) {
        if (stopPending()) return EINTR;
        long left = std::chrono::duration_cast<std::chrono::milliseconds>(end - steady_clock::now()).count();
        if (left <= 0) return ETIMEDOUT;
        // Short slices: a signal that lands just before poll starts still ends the wait soon.
        pollfd entry{};
        entry.fd = sock;
        entry.events = POLLOUT;
        int ready = poll(&entry, 1, static_cast<int>(std::min(left, 50L)));
        if (ready == -1 && errno != EINTR) return errno;
        if (ready <= 0) continue;
        int code = 0;
        socklen_t length = sizeof(code);
        if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &code, &length) == -1) return errno;
        return code;
    }
}

int NetworkManager::addConnection(int sock, NetworkEventLabel label) {
    m_connected_sock.push_back(sock);
    unsent.emplace_back();
    received.emplace_back();
    incomplete_since.push_back(-1);
    last_heard.push_back(steadyMs());
    int index = getNumConnections() - 1;
    EventNetwork event(label);
    event.setSocketIndex(index);
    event.setBytes(0);
    onEvent(&event);
    return index;
}

int NetworkManager::close(int sock_index) {
    LogManager &log = LogManager::getInstance();
    if (sock_index < 0 || sock_index >= getNumConnections()) {
        log.writeLog("NetworkManager::close(): sock_index (%d) out of range.", sock_index);
        return -1;
    }
    int sock = m_connected_sock[sock_index];
    if (sock < 0) {
        // A CLOSE handler asked to close the connection whose CLOSE it is handling.
        log.writeLog("NetworkManager::close(): Error! sock_index (%d) is already being closed.", sock_index);
        return -1;
    }
    // A last message queued just before the close should still go out if the peer takes it.
    if (!unsent[sock_index].empty()) pushUnsent(sock_index);
    if (!unsent[sock_index].empty()) {
        log.writeLog(1, "NetworkManager::close(): Warning! %d unsent bytes dropped.",
                     static_cast<int>(unsent[sock_index].size()));
        unsent[sock_index].clear();
    }
    received[sock_index].clear();
    if (::close(sock) == -1) {
        int err = errno;
        log.writeLog("NetworkManager::close(): Error! close() returned:");
        writeErrnoDetail(err);
    }

    // While its CLOSE is handled the connection keeps its index but holds a mark instead of the
    // socket, whose number the system may already hand out again. A handler may close other
    // connections and so move this one: the mark, unique per nesting depth, finds it afterwards.
    int mark = -2 - closing_depth;
    m_connected_sock[sock_index] = mark;
    closing_depth++;
    EventNetwork event(CLOSE);
    event.setSocketIndex(sock_index);
    event.setBytes(0);
    onEvent(&event);
    closing_depth--;

    auto p_mark = std::find(m_connected_sock.begin(), m_connected_sock.end(), mark);
    if (p_mark != m_connected_sock.end()) {
        auto position = p_mark - m_connected_sock.begin();
        unsent.erase(unsent.begin() + position);
        received.erase(received.begin() + position);
        incomplete_since.erase(incomplete_since.begin() + position);
        last_heard.erase(last_heard.begin() + position);
        m_connected_sock.erase(p_mark);
    }
    return 0;
}

int NetworkManager::closeAll() {
    int result = 0;
    // Bounded by the count at the start, so a CLOSE handler that reconnects cannot keep this going.
    int rounds = getNumConnections();
    for (int round = 0; round < rounds; round++) {
        int last = getNumConnections() - 1;
        while (last >= 0 && m_connected_sock[last] < 0) last--;
        if (last < 0) break;
        result += close(last);
    }
    return result;
}

int NetworkManager::send(const void *buffer, int bytes, int sock_index) {
    LogManager &log = LogManager::getInstance();
    if (!isConnected(sock_index)) {
        log.writeLog("NetworkManager::send(): Error! Socket %d not connected. Unable to send.", sock_index);
        return -1;
    }
    if (!buffer || bytes < 0) {
        log.writeLog("NetworkManager::send(): Error! Bad buffer or byte count (%d).", bytes);
        return -1;
    }
    log.writeLog(15, "NetworkManager::send(): Calling send().");

    // Earlier bytes still queued go first, so the stream keeps its order; what the peer cannot take
    // now waits in the queue rather than holding up the game loop.
    std::string &queue = unsent[sock_index];
    const char *p_bytes = static_cast<const char *>(buffer);
    size_t taken = 0;
    int err = queue.empty() ? 0 : pushUnsent(sock_index);
    if (err == 0 && queue.empty()) err = sendSome(m_connected_sock[sock_index], p_bytes, bytes, taken);
    if (err != 0) {
        log.writeLog("NetworkManager::send(): Error! send() returned:");
        writeErrnoDetail(err);
        // What the peer can no longer take must not go out later as the start of another message.
        queue.clear();
        return -1;
    }
    size_t rest = static_cast<size_t>(bytes) - taken;
    if (queue.size() + rest > static_cast<size_t>(max_unsent)) {
        log.writeLog(
            "NetworkManager::send(): Error! Peer of sock index %d is not reading: %d bytes would wait, "
            "limit %d. Closing connection.",
            sock_index, static_cast<int>(queue.size() + rest), max_unsent);
        close(sock_index);
        return -1;
    }
    queue.append(p_bytes + taken, rest);
    return 0;
}

int NetworkManager::pushUnsent(int sock_index) {
    std::string &queue = unsent[sock_index];
    size_t sent = 0;
    int err = sendSome(m_connected_sock[sock_index], queue.data(), queue.size(), sent);
    queue.erase(0, sent);
    return err;
}

int NetworkManager::sendUnsent() {
    LogManager &log = LogManager::getInstance();
    int waiting = 0;
    for (int i = 0; i < getNumConnections();) {
        int count_before = getNumConnections();
        if (isConnected(i) && !unsent[i].empty()) {
            int err = pushUnsent(i);
            if (err != 0) {
                log.writeLog("NetworkManager::sendUnsent(): Error! send() returned:");
                writeErrnoDetail(err);
                close(i);
            }
        }
        // A close moves the later connections down onto this index.
        if (getNumConnections() < count_before) continue;
        waiting += static_cast<int>(unsent[i].size());
        i++;
    }
    return waiting;
}

int NetworkManager::getUnsent(int sock_index) const {
    if (!isConnected(sock_index)) return -1;
    return static_cast<int>(unsent[sock_index].size());
}

int NetworkManager::receive(void *buffer, int nbytes, bool peek, int sock_index) {
    LogManager &log = LogManager::getInstance();
    if (!isConnected(sock_index)) {
        log.writeLog("NetworkManager::receive(): Error! Socket %d not connected. Unable to receive.",
                     sock_index);
        return -1;
    }
    if (!buffer || nbytes < 0) {
        log.writeLog("NetworkManager::receive(): Error! Bad buffer or byte count (%d).", nbytes);
        return -1;
    }
    // What was read ahead comes first; the socket only adds what follows it, without waiting once
    // some bytes are there to return.
    std::string &ahead = received[sock_index];
    char *p_out = static_cast<char *>(buffer);
    size_t from_ahead = std::min(ahead.size(), static_cast<size_t>(nbytes));
    std::memcpy(p_out, ahead.data(), from_ahead);
    if (from_ahead == static_cast<size_t>(nbytes) && nbytes > 0) {
        if (!peek) ahead.erase(0, from_ahead);
        return nbytes;
    }
    int flags = (peek ? MSG_PEEK : 0) | (from_ahead > 0 ? MSG_DONTWAIT : 0);
    ssize_t count;
    do {
        count = ::recv(m_connected_sock[sock_index], p_out + from_ahead, nbytes - from_ahead, flags);
    } while (count == -1 && errno == EINTR);
    if (count == -1) {
        int err = errno;
        if (from_ahead > 0 && wouldBlock(err)) count = 0;
        if (count == -1) {
            if (!wouldBlock(err)) {
                log.writeLog("NetworkManager::receive(): Error! recv() returned:");
                writeErrnoDetail(err);
            }
            return -1;
        }
    }
    if (!peek) ahead.erase(0, from_ahead);
    return static_cast<int>(from_ahead + static_cast<size_t>(count));
}

int NetworkManager::isData(int sock_index) {
    LogManager &log = LogManager::getInstance();
    if (!isConnected(sock_index)) {
        log.writeLog("NetworkManager::isData(): Error! Sock index %d not connected.", sock_index);
        return -1;
    }
    int waiting = 0;
    if (ioctl(m_connected_sock[sock_index], FIONREAD, &waiting) == -1) {
        int err = errno;
        log.writeLog("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
        writeErrnoDetail(err);
        return -1;
    }
    return waiting + static_cast<int>(received[sock_index].size());
}

void NetworkManager::readAhead(int sock_index) {
    std::string &ahead = received[sock_index];
    size_t limit = static_cast<size_t>(max_message_size);
    char chunk[16 * 1024];
    while (ahead.size() < limit) {
        ssize_t count;
        do {
            count = ::recv(m_connected_sock[sock_index], chunk, std::min(sizeof chunk, limit - ahead.size()),
                           MSG_DONTWAIT);
        } while (count == -1 && errno == EINTR);
        // An end of stream or a reset is left for peerGone, after the whole messages before it.
        if (count <= 0) break;
        ahead.append(chunk, static_cast<size_t>(count));
        last_heard[sock_index] = steadyMs();
    }
}

bool NetworkManager::closeIfStalled(int sock_index, bool incomplete) {
    long long &since = incomplete_since[sock_index];
    if (!incomplete) {
        since = -1;
        return false;
    }
    long long now = steadyMs();
    if (since < 0) since = now;
    if (message_timeout == 0 || now - since <= message_timeout) return false;
    LogManager::getInstance().writeLog(
        "NetworkManager::genDataEvents(): Error! Message on sock index %d incomplete for %d ms. Closing "
        "connection.",
        sock_index, message_timeout);
    close(sock_index);
    return true;
}

bool NetworkManager::closeIfSilent(int sock_index) {
    if (silence_timeout == 0 || steadyMs() - last_heard[sock_index] <= silence_timeout) return false;
    LogManager::getInstance().writeLog(
        "NetworkManager::genDataEvents(): Error! Nothing heard on sock index %d for %d ms. Closing connection.",
        sock_index, silence_timeout);
    close(sock_index);
    return true;
}

int NetworkManager::genDataEvents(int sock_index) {
    LogManager &log = LogManager::getInstance();
    if (!isConnected(sock_index)) return 0;
    readAhead(sock_index);
    // A peer that connects and says nothing would hold its slot for good: the game may set a time
    // after which such a connection goes.
    if (closeIfSilent(sock_index)) return -1;
    const std::string &ahead = received[sock_index];
    if (ahead.size() < 4) {
        if (peerGone(sock_index)) {
            log.writeLog(
                1, "NetworkManager::genDataEvents(): Peer of sock index %d hung up. Closing connection.",
                sock_index);
            close(sock_index);
            return 0;
        }
        return closeIfStalled(sock_index, !ahead.empty()) ? -1 : 0;
    }

    int32_t msg_size = 0;
    std::memcpy(&msg_size, ahead.data(), sizeof(msg_size));
    // A prefix below 4 would make the handler take nothing (or a negative count) and get the same
    // event forever; one above the limit would never fit in the connection's buffer. Either way the
    // stream is out of step for good, so drop the connection and let the others go on.
    if (msg_size < 4 || msg_size > max_message_size) {
        log.writeLog(
            "NetworkManager::genDataEvents(): Error! Message size %d on sock index %d outside 4-%d. "
            "Closing connection.",
            static_cast<int>(msg_size), sock_index, max_message_size);
        close(sock_index);
        return -1;
    }

    if (ahead.size() < static_cast<size_t>(msg_size)) {
        // The rest of the message will never come from a peer that has gone.
        if (peerGone(sock_index)) {
            log.writeLog(1,
                         "NetworkManager::genDataEvents(): Peer of sock index %d hung up inside a message. "
                         "Closing connection.",
                         sock_index);
            close(sock_index);
            return 0;
        }
        return closeIfStalled(sock_index, true) ? -1 : 0;
    }
    closeIfStalled(sock_index, false);
    log.writeLog(15, "NetworkManager::genDataEvents(): have full message (%d bytes).",
                 static_cast<int>(msg_size));
    EventNetwork event(DATA);
    event.setSocketIndex(sock_index);
    event.setBytes(msg_size);
    onEvent(&event);
    return 1;
}

bool NetworkManager::peerGone(int sock_index) const {
    pollfd entry{};
    entry.fd = m_connected_sock[sock_index];
    // POLLRDHUP: the peer shut its writing side (a close or a half-close); POLLHUP, POLLERR: a reset.
    entry.events = POLLIN | POLLRDHUP;
    int ready;
    do {
        ready = poll(&entry, 1, 0);
    } while (ready == -1 && errno == EINTR);
    return ready > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

int NetworkManager::findDataSocket() {
    for (int i = 0; i < getNumConnections(); i++) {
        if (isConnected(i) && isData(i) > 0) return i;
    }
    return -1;
}

bool NetworkManager::isConnected(int sock_index) const {
    // Descriptor 0 is a valid socket when the standard input was closed; marks of closing
    // connections are negative.
    return sock_index >= 0 && sock_index < getNumConnections() && m_connected_sock[sock_index] >= 0;
}

bool NetworkManager::isServer() const { return m_unconnected_sock != -1; }

int NetworkManager::getSocket(int sock_index) const {
    LogManager &log = LogManager::getInstance();
    log.writeLog("NetworkManager::getSocket(): sock_index is %d", sock_index);
    log.writeLog("\tm_unconnected_sock is %d", m_unconnected_sock);
    if (sock_index == -1) return m_unconnected_sock;
    if (sock_index < 0 || sock_index >= getNumConnections()) return -1;
    // A connection whose CLOSE is being handled has no socket any more.
    return std::max(m_connected_sock[sock_index], -1);
}

int NetworkManager::setMaxConnections(int n) {
    warnIfNetworkingOff("NetworkManager::setMaxConnections()");
    if (n < 0) {
        LogManager::getInstance().writeLog("NetworkManager::setMaxConnections(): Error! Limit %d below 0.",
                                           n);
        return -1;
    }
    m_max_connections = n;
    return 0;
}

int NetworkManager::getMaxConnections() const { return m_max_connections; }

int NetworkManager::getNumConnections() const { return static_cast<int>(m_connected_sock.size()); }

int NetworkManager::setMaxMessageSize(int n) {
    if (n < 4) {
        LogManager::getInstance().writeLog(
            "NetworkManager::setMaxMessageSize(): Error! Size %d below 4 (the length prefix).", n);
        return -1;
    }
    max_message_size = n;
    return 0;
}

int NetworkManager::getMaxMessageSize() const { return max_message_size; }

int NetworkManager::setMaxUnsent(int n) {
    if (n < 0) {
        LogManager::getInstance().writeLog("NetworkManager::setMaxUnsent(): Error! Limit %d below 0.", n);
        return -1;
    }
    max_unsent = n;
    return 0;
}

int NetworkManager::getMaxUnsent() const { return max_unsent; }

int NetworkManager::setConnectTimeout(int n) {
    if (n <= 0) {
        LogManager::getInstance().writeLog(
            "NetworkManager::setConnectTimeout(): Error! Timeout %d not above 0.", n);
        return -1;
    }
    connect_timeout = n;
    return 0;
}

int NetworkManager::getConnectTimeout() const { return connect_timeout; }

int NetworkManager::setMessageTimeout(int n) {
    if (n < 0) {
        LogManager::getInstance().writeLog("NetworkManager::setMessageTimeout(): Error! Timeout %d below 0.",
                                           n);
        return -1;
    }
    message_timeout = n;
    return 0;
}

int NetworkManager::getMessageTimeout() const { return message_timeout; }

int NetworkManager::setSilenceTimeout(int n) {
    if (n < 0) {
        LogManager::getInstance().writeLog("NetworkManager::setSilenceTimeout(): Error! Timeout %d below 0.", n);
        return -1;
    }
    silence_timeout = n;
    return 0;
}

int NetworkManager::getSilenceTimeout() const { return silence_timeout; }

}  // namespace zk
