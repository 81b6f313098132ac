// The network manager against plain sockets of the test, all on 127.0.0.1 with ports the system
// picks, so parallel runs never meet. Every wait is bounded.

#include "NetworkManager.h"

#include "Config.h"
#include "EventNetwork.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>  // TCP_INFO
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>  // std::remove
#include <cerrno>
#include <chrono>
#include <csignal>  // std::signal, kill, SIGTERM   // std::chrono::steady_clock
#include <climits>  // INT32_MAX
#include <cstdint>  // int32_t
#include <cstring>  // std::memcpy, std::strerror
#include <fstream>
#include <functional>
#include <string>
#include <thread>  // std::this_thread::sleep_for
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The most a polling loop waits. The loops leave as soon as their condition holds, so a passing
// run seldom spends much of it.
const std::chrono::milliseconds WAIT_LIMIT(3000);

// Records every "zk-network" event; an optional hook runs inside the handler.
class NetRecorder : public zk::Object {
  public:
    // The event's numbers are copied, so a test can look at them long after the event was handled.
    struct Seen {
        int label;
        int index;
        int bytes;
    };

    // The custom type is registered too, so a test can see an event that it sends through the
    // manager itself.
    NetRecorder() {
        setType("NetRecorder");
        registerInterest(zk::NETWORK_EVENT);
        registerInterest(zk::CUSTOM_NETWORK_EVENT);
    }

    // The event is recorded before the hook runs. A hook may call the manager and so cause further
    // events inside this call, and those then stand later in the list, in the order they began.
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::CUSTOM_NETWORK_EVENT) {
            custom_count++;
            return 1;
        }
        if (p_event->getType() != zk::NETWORK_EVENT) return 0;
        const auto *p_net = static_cast<const zk::EventNetwork *>(p_event);
        seen.push_back({p_net->getLabel(), p_net->getSocketIndex(), p_net->getBytes()});
        if (hook) hook(*p_net);
        return 1;
    }

    // Returns copies, which stay valid when more events arrive or the list is cleared.
    std::vector<Seen> ofLabel(int label) const {
        std::vector<Seen> found;
        for (const Seen &s : seen) {
            if (s.label == label) found.push_back(s);
        }
        return found;
    }

    std::vector<Seen> seen;
    int custom_count = 0;
    std::function<void(const zk::EventNetwork &)> hook;
};

// A framed message: the 4-byte length in the machine's order, then the body.
std::string frame(int32_t size, const std::string &body) {
    // The size is given apart from the body, so a test can announce a length that does not match
    // what follows.
    std::string bytes(sizeof(size), '\0');
    std::memcpy(&bytes[0], &size, sizeof(size));
    return bytes + body;
}

// The length counts its own four bytes: "abcdef" is announced as 10, and an empty body as 4, the
// smallest valid length.
std::string message(const std::string &body) { return frame(static_cast<int32_t>(4 + body.size()), body); }

// Tells which port the system picked for a socket bound to port 0, in the machine's byte order, or
// -1 when the socket has no address to give.
int localPort(int sock) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(sock, reinterpret_cast<sockaddr *>(&address), &length) != 0) return -1;
    return ntohs(address.sin_port);
}

// Address and port are stored in network byte order. Port 0 asks the system to pick a free one
// when the address is bound.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Blocking calls on test sockets give up after two seconds instead of hanging the run.
void boundBlocking(int sock) {
    timeval limit{2, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a closed connection an error result; without it SIGPIPE would end the test program. False
// also covers the timeout set by boundBlocking.
bool sendAll(int sock, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::send(sock, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (count <= 0) return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// Whether the engine's end of the connection was closed: the peer reads end of stream (or a reset).
bool seesClose(int sock) {
    // Waits two seconds at most. A byte that is waiting counts as still open and is used up by the
    // read, so this suits connections on which the engine has sent nothing unread.
    pollfd entry{sock, POLLIN, 0};
    if (poll(&entry, 1, 2000) <= 0) return false;
    char byte;
    ssize_t count = ::recv(sock, &byte, 1, 0);
    return count == 0 || (count == -1 && errno == ECONNRESET);
}

// The log line that follows the first line equal to text, or "" when there is none.
std::string lineAfter(const std::vector<std::string> &lines, const std::string &text) {
    // Written as i + 1 < size so that an empty log does no harm: size() - 1 would wrap round to a
    // huge number. The last line has nothing after it and is not looked at.
    for (size_t i = 0; i + 1 < lines.size(); i++) {
        if (lines[i] == text) return lines[i + 1];
    }
    return "";
}

// The form in which the manager logs a system error on the line after its message: a tab, the
// number, a dash and the system's text.
std::string errorDetail(int code) { return "\t" + std::to_string(code) + " - " + std::strerror(code); }

// Starts the engine for each test and shuts it down afterwards. The manager under test is a single
// instance that outlives a test, so SetUp puts its main limits back. The tests play the other side
// with plain sockets, which are tracked here and closed at the end.
class NetworkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before startUp, since the test expects the network manager to be running
        // right after it.
        zktest::useConfig("headless:true,\nnetworking:true,\n");
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::LogManager::getInstance().setFlush(true);
        zk::LogManager::getInstance().setLogLevel(0);
        ASSERT_TRUE(nm.isStarted());
        // A test may have changed these, and the next one must not depend on the order in which
        // the tests run.
        nm.setMaxConnections(1);
        nm.setMaxMessageSize(zk::DEFAULT_MAX_MESSAGE_SIZE);
        nm.setMaxUnsent(zk::DEFAULT_MAX_UNSENT);
        nm.setConnectTimeout(zk::DEFAULT_CONNECT_TIMEOUT);
        p_rec = new NetRecorder;  // owned by the world, deleted at shut-down
    }

    void TearDown() override {
        // The engine goes first, while the test's sockets are still open, and takes the recorder
        // with it: p_rec must not be used after this.
        zk::GameManager::getInstance().shutDown();
        for (int sock : test_socks) ::close(sock);
        zk::LogManager::getInstance().setLogLevel(0);
    }

    std::vector<std::string> log() const { return zktest::logMessages("zelkor.log"); }

    // Gives the socket back, so a call that makes one can be wrapped in it. A failed call's -1 is
    // passed on but not kept for closing.
    int track(int sock) {
        if (sock >= 0) test_socks.push_back(sock);
        return sock;
    }
    // Forgets a test socket closed by the test itself, so that its number is not closed twice.
    void untrack(int sock) {
        // The system soon hands a closed number out again, so a second close could hit a socket
        // that belongs to someone else.
        test_socks.erase(std::remove(test_socks.begin(), test_socks.end(), sock), test_socks.end());
    }

    // Listens on a port the system picks; returns it.
    int startServer() {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(0, nm.setServer(true, "0"));
        // Index -1 stands for the listening socket. It is kept so that acceptClient can wait on
        // it.
        listen_sock = nm.getSocket(-1);
        return localPort(listen_sock);
    }

    // The system finishes the connection as soon as it is in the listener's queue, so this returns
    // before the engine accepts and one thread can play both sides.
    int connectClient(int port) {
        int sock = track(::socket(AF_INET, SOCK_STREAM, 0));
        boundBlocking(sock);
        sockaddr_in address = loopback(port);
        if (::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) return -1;
        return sock;
    }

    // Waits (bounded) for the connection to reach the listener, then lets the manager accept it.
    int acceptClient() {
        // The result of the wait is not looked at: when nobody came, accept itself reports it with
        // -1.
        pollfd entry{listen_sock, POLLIN, 0};
        poll(&entry, 1, 2000);
        return nm.accept();
    }

    // A plain client already accepted by the engine as the next index.
    int acceptedClient(int port) {
        // Returns the test's socket and not the index. Indices are given in the order of
        // accepting, so the first client of an empty server is 0 and the next is 1.
        int sock = connectClient(port);
        EXPECT_GE(sock, 0);
        EXPECT_GE(acceptClient(), 0);
        return sock;
    }

    // Bytes sent over loopback may take a moment to arrive, so tests wait here before they ask for
    // events. isData gives -1 for an index without a connection, which never reaches the count, so
    // the wait then ends in false.
    bool waitForBytes(int sock_index, int count) {
        auto end = Clock::now() + WAIT_LIMIT;
        while (Clock::now() < end) {
            if (nm.isData(sock_index) >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    zk::NetworkManager &nm = zk::NetworkManager::getInstance();
    NetRecorder *p_rec = nullptr;
    int listen_sock = -1;
    std::vector<int> test_socks;
};

TEST(EventNetwork, LabelsOutsideTheTableBecomeUndefined) {
    zk::EventNetwork plain(zk::ACCEPT);
    EXPECT_EQ(zk::NETWORK_EVENT, plain.getType());
    EXPECT_EQ(zk::ACCEPT, plain.getLabel());
    EXPECT_EQ(-1, plain.getSocketIndex());
    EXPECT_EQ(0, plain.getBytes());

    struct Case {
        int value;
        int stored;
    };
    // 3 is the last label kept and 4 the first refused; -1 is the undefined label itself and -2
    // lies below it.
    const Case cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {7, -1}, {-2, -1}};
    for (const Case &c : cases) {
        zk::EventNetwork event(static_cast<zk::NetworkEventLabel>(c.value));
        EXPECT_EQ(c.stored, event.getLabel()) << "label " << c.value;
    }
}

TEST_F(NetworkManagerTest, UndefinedLabelIsLogged) {
    zk::EventNetwork event(static_cast<zk::NetworkEventLabel>(7));
    EXPECT_EQ(zk::UNDEFINED_LABEL, event.getLabel());
    EXPECT_TRUE(zktest::contains(log(), "EventNetwork::setLabel(): Undefined type (7)."));
}

TEST_F(NetworkManagerTest, AcceptsOnlyTheFourNetworkTypes) {
    // The refused type is tried afterwards, because isValid logs an error for it.
    for (const std::string &type :
         {zk::NETWORK_EVENT, zk::KEYBOARD_NETWORK_EVENT, zk::MOUSE_NETWORK_EVENT, zk::CUSTOM_NETWORK_EVENT}) {
        EXPECT_TRUE(nm.isValid(type)) << type;
    }
    EXPECT_FALSE(nm.isValid(zk::STEP_EVENT));
    EXPECT_TRUE(
        zktest::contains(log(), "NetworkManager::isValid(): Error! NetworkManager does not handle zk-step."));

    // Games dispatch the other three types themselves through the manager.
    zk::Event custom;
    custom.setType(zk::CUSTOM_NETWORK_EVENT);
    EXPECT_EQ(1, nm.onEvent(&custom));
    EXPECT_EQ(1, p_rec->custom_count);
}

TEST_F(NetworkManagerTest, ServerAcceptsUpToTheLimit) {
    // -2 says that the manager is not a server, which a caller can tell from -1, a server that let
    // nobody in.
    EXPECT_EQ(-2, nm.accept());
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::accept(): Error! Not setup as server."));

    int port = startServer();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(nm.isServer());
    EXPECT_EQ(-1, nm.accept());  // nobody waiting: no block, no connection

    int first = connectClient(port);
    ASSERT_GE(first, 0);
    EXPECT_EQ(0, acceptClient());
    ASSERT_EQ(1u, p_rec->seen.size());
    EXPECT_EQ(zk::ACCEPT, p_rec->seen[0].label);
    EXPECT_EQ(0, p_rec->seen[0].index);
    EXPECT_EQ(0, p_rec->seen[0].bytes);
    EXPECT_TRUE(nm.isConnected(0));

    // Over the default limit of one: let in, then closed straight away.
    zk::LogManager::getInstance().setLogLevel(1);
    // The client's connect succeeds even over the limit, since the system completes it before the
    // engine has a say. The refusal shows in accept's -1 and in the close that the client sees.
    int second = connectClient(port);
    ASSERT_GE(second, 0);
    EXPECT_EQ(-1, acceptClient());
    EXPECT_TRUE(seesClose(second));
    EXPECT_EQ(1, nm.getNumConnections());
    auto lines = log();
    EXPECT_EQ("\tUse NM.setMaxSockets() to change.",
              lineAfter(lines, "NetworkManager::accept(): Warning! accept() connection, but at limit (1)."));

    // A higher limit counts at once, with the same listener: the next client gets index 1.
    EXPECT_EQ(0, nm.setMaxConnections(2));
    EXPECT_EQ(2, nm.getMaxConnections());
    ASSERT_GE(connectClient(port), 0);
    EXPECT_EQ(1, acceptClient());
    EXPECT_EQ(2, nm.getNumConnections());
    EXPECT_EQ(2u, p_rec->ofLabel(zk::ACCEPT).size());
}

TEST_F(NetworkManagerTest, SetServerTwiceListensOnce) {
    int port = startServer();
    std::string port_text = std::to_string(port);
    // The first call asked for port "0" and this one names the port it got. The listener must stay
    // the same socket, or clients already waiting in its queue would be lost.
    EXPECT_EQ(0, nm.setServer(true, port_text));
    EXPECT_EQ(listen_sock, nm.getSocket(-1));

    EXPECT_EQ(0, nm.setServer(false, port_text));
    EXPECT_FALSE(nm.isServer());
    EXPECT_EQ(-1, nm.getSocket(-1));
    EXPECT_EQ(0, nm.setServer(false, port_text));  // not listening: still fine
}

TEST_F(NetworkManagerTest, SetServerFailuresLeaveNoListener) {
    // A port taken by the test's own listener makes bind fail, with the system's reason on the next line.
    int taken = track(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = loopback(0);
    ASSERT_EQ(0, ::bind(taken, reinterpret_cast<sockaddr *>(&address), sizeof(address)));
    ASSERT_EQ(0, ::listen(taken, 1));
    // Asks for the port that the test's socket is listening on.
    EXPECT_EQ(-1, nm.setServer(true, std::to_string(localPort(taken))));
    EXPECT_FALSE(nm.isServer());
    EXPECT_EQ(errorDetail(EADDRINUSE),
              lineAfter(log(), "NetworkManager::setServer(): Error! bind() returned:"));

    // One past the largest port, one below the smallest, and a number too large even for 64 bits,
    // which must not wrap round into the range.
    for (const char *bad : {"65536", "-1", "99999999999999999999"}) {
        EXPECT_EQ(-1, nm.setServer(true, bad)) << bad;
        EXPECT_FALSE(nm.isServer()) << bad;
    }
    EXPECT_TRUE(
        zktest::contains(log(), "NetworkManager::setServer(): Error! Port '65536' out of range (0-65535)."));
}

TEST_F(NetworkManagerTest, NetworkingOffOnlyWarns) {
    // The engine was started with networking on and only the setting changes now, so the calls
    // below still work and add a warning.
    zk::Config::getInstance().setNetworking(false);
    zk::LogManager::getInstance().setLogLevel(1);
    EXPECT_EQ(0, nm.setMaxConnections(2));
    EXPECT_EQ(0, nm.setServer(true, "0"));
    EXPECT_TRUE(nm.isServer());
    auto lines = log();
    EXPECT_TRUE(zktest::contains(
        lines, "NetworkManager::setMaxConnections(): Warning! Networking is not enabled in zk-config.txt."));
    EXPECT_TRUE(zktest::contains(
        lines, "NetworkManager::setServer(): Warning! Networking is not enabled in zk-config.txt."));
    zk::Config::getInstance().setNetworking(true);  // so the game manager stops the network manager
}

TEST_F(NetworkManagerTest, DataEventOnlyForWholeMessage) {
    int client = acceptedClient(startServer());
    zk::LogManager::getInstance().setLogLevel(15);

    // Three bytes: not even a length yet.
    ASSERT_TRUE(sendAll(client, std::string("\x0a\x00\x00", 3)));
    // The string was made with an explicit size of 3, because a zero byte would end it otherwise.
    // The bytes are the start of the length 10, lowest byte first.
    ASSERT_TRUE(waitForBytes(0, 3));
    EXPECT_EQ(0, nm.genDataEvents(0));

    // Nine of ten bytes: still nothing; the tenth completes it.
    ASSERT_TRUE(sendAll(client, std::string("\x00", 1) + "abcde"));
    // 3 + 1 + 5 = 9: the length can now be read as 10, and one byte of the body is still to come.
    ASSERT_TRUE(waitForBytes(0, 9));
    EXPECT_EQ(0, nm.genDataEvents(0));
    EXPECT_TRUE(p_rec->ofLabel(zk::DATA).empty());
    ASSERT_TRUE(sendAll(client, "f"));
    ASSERT_TRUE(waitForBytes(0, 10));
    EXPECT_EQ(1, nm.genDataEvents(0));
    auto data = p_rec->ofLabel(zk::DATA);
    ASSERT_EQ(1u, data.size());
    EXPECT_EQ(0, data[0].index);
    EXPECT_EQ(10, data[0].bytes);
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::genDataEvents(): have full message (10 bytes)."));

    // Nobody took it: the same message is reported again, and a peek leaves it waiting.
    EXPECT_EQ(1, nm.genDataEvents(0));
    EXPECT_EQ(2u, p_rec->ofLabel(zk::DATA).size());
    char peeked[10] = {};
    EXPECT_EQ(10, nm.receive(peeked, 10, true, 0));
    // The peek returned the ten bytes and left them, so the count has not gone down.
    EXPECT_EQ(10, nm.isData(0));
    char taken[10] = {};
    EXPECT_EQ(10, nm.receive(taken, 10, false, 0));
    EXPECT_EQ(0, std::memcmp(peeked, taken, 10));
    EXPECT_EQ(message("abcdef"), std::string(taken, 10));
    EXPECT_EQ(0, nm.isData(0));
    EXPECT_EQ(0, nm.genDataEvents(0));

    // Accepted connections never block: nothing waiting is a quiet -1.
    EXPECT_EQ(-1, nm.receive(taken, 10, false, 0));
    EXPECT_FALSE(zktest::contains(log(), "NetworkManager::receive(): Error! recv() returned:"));
}

TEST_F(NetworkManagerTest, HandlerTakingGetBytesSeesEachMessageOnce) {
    int client = acceptedClient(startServer());
    std::vector<std::string> got;
    p_rec->hook = [&](const zk::EventNetwork &event) {
        if (event.getLabel() != zk::DATA) return;
        std::string buffer(static_cast<size_t>(event.getBytes()), '\0');
        // Taking exactly the announced number of bytes leaves the stream at the next length. One
        // more or one less would make the manager read the following message from the wrong place.
        if (nm.receive(&buffer[0], event.getBytes(), false, event.getSocketIndex()) == event.getBytes())
            got.push_back(buffer.substr(4));
    };
    // The empty body is a whole message of four bytes and must be reported like the others.
    const std::vector<std::string> sent = {"", "one", std::string(300, 'x'), "three"};
    std::string stream;
    for (const std::string &body : sent) stream += message(body);
    ASSERT_TRUE(sendAll(client, stream));
    // The four messages arrive together as 4 + 7 + 304 + 9 = 324 bytes, so only their lengths tell
    // them apart.
    ASSERT_TRUE(waitForBytes(0, static_cast<int>(stream.size())));
    // Each call reports at most one message. The limit of 10 passes, well above the four needed,
    // ends the loop even if the manager kept returning 1.
    for (int pass = 0; pass < 10 && nm.genDataEvents(0) == 1; pass++) {
    }
    EXPECT_EQ(sent, got);
}

TEST_F(NetworkManagerTest, FramingErrorClosesOnlyThatConnection) {
    nm.setMaxConnections(2);
    ASSERT_EQ(0, nm.setMaxMessageSize(100));
    struct Case {
        int32_t prefix;
        bool valid;
    };
    // Either side of both limits: 3 and 101 are refused, 4 and 100 are accepted. 0, -1 and the
    // largest int are lengths that arithmetic on the size could easily get wrong.
    const Case cases[] = {{0, false},         {3, false}, {-1, false}, {101, false},
                          {INT32_MAX, false}, {4, true},  {100, true}};
    int port = startServer();
    for (const Case &c : cases) {
        SCOPED_TRACE("prefix " + std::to_string(c.prefix));
        // Accepted first, so the bad connection has index 0 and the good one index 1. Both cases
        // below end with closeAll, so each round starts from no connections.
        int bad = acceptedClient(port);
        int good = acceptedClient(port);
        ASSERT_EQ(2, nm.getNumConnections());
        p_rec->seen.clear();
        // A valid length gets a body that fits it: none for 4, 96 bytes for 100. An invalid one
        // gets six bytes of filler, since no body could match it.
        std::string body(c.prefix >= 4 && c.prefix <= 100 ? c.prefix - 4 : 6, 'b');
        ASSERT_TRUE(sendAll(bad, frame(c.prefix, body)));
        ASSERT_TRUE(sendAll(good, message("fine")));
        // Both messages are waited for before events are asked for, so what follows does not
        // depend on timing.
        ASSERT_TRUE(waitForBytes(0, static_cast<int>(4 + body.size())));
        ASSERT_TRUE(waitForBytes(1, 8));

        if (c.valid) {
            EXPECT_EQ(1, nm.genDataEvents(0));
            ASSERT_EQ(1u, p_rec->ofLabel(zk::DATA).size());
            EXPECT_EQ(c.prefix, p_rec->ofLabel(zk::DATA)[0].bytes);
            nm.closeAll();
            continue;
        }
        // -1 says the connection was closed, where 1 means a message was reported and 0 that none
        // was whole.
        EXPECT_EQ(-1, nm.genDataEvents(0));
        std::string expected = "NetworkManager::genDataEvents(): Error! Message size " +
                               std::to_string(c.prefix) +
                               " on sock index 0 outside 4-100. Closing connection.";
        EXPECT_TRUE(zktest::contains(log(), expected));
        auto closes = p_rec->ofLabel(zk::CLOSE);
        ASSERT_EQ(1u, closes.size());
        EXPECT_EQ(0, closes[0].index);
        EXPECT_TRUE(p_rec->ofLabel(zk::DATA).empty());
        EXPECT_TRUE(seesClose(bad));

        // The other connection moved down to index 0 and still delivers.
        ASSERT_EQ(1, nm.getNumConnections());
        EXPECT_EQ(1, nm.genDataEvents(0));
        ASSERT_EQ(1u, p_rec->ofLabel(zk::DATA).size());
        EXPECT_EQ(8, p_rec->ofLabel(zk::DATA)[0].bytes);
        (void)good;
        nm.closeAll();
    }
}

TEST_F(NetworkManagerTest, MaxMessageSizeSetterGuardsAndLargeMessagesArrive) {
    EXPECT_EQ(zk::DEFAULT_MAX_MESSAGE_SIZE, nm.getMaxMessageSize());
    // A message cannot be shorter than its own four-byte length, so 3 is refused and the old limit
    // stays.
    EXPECT_EQ(-1, nm.setMaxMessageSize(3));
    EXPECT_EQ(zk::DEFAULT_MAX_MESSAGE_SIZE, nm.getMaxMessageSize());

    // The largest allowed message under each limit arrives, however little the system buffers.
    nm.setMaxConnections(2);
    int port = startServer();
    for (int limit : {zk::DEFAULT_MAX_MESSAGE_SIZE, 1 << 20}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        ASSERT_EQ(0, nm.setMaxMessageSize(limit));
        int client = acceptedClient(port);
        p_rec->seen.clear();
        // Sent from a thread of its own, because a large send waits until the engine reads. In one
        // thread it would stall until the two-second timeout. The body is four bytes short of the
        // limit, so the whole message just meets it.
        std::thread sender(sendAll, client, message(std::string(static_cast<size_t>(limit - 4), 'm')));
        auto end = Clock::now() + WAIT_LIMIT;
        // Nothing takes the message, so it would be reported again at each call. Leaving at the
        // first event is what makes the count below exactly one.
        while (p_rec->ofLabel(zk::DATA).empty() && Clock::now() < end) {
            if (nm.genDataEvents(0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sender.join();
        ASSERT_EQ(1u, p_rec->ofLabel(zk::DATA).size());
        EXPECT_EQ(limit, p_rec->ofLabel(zk::DATA)[0].bytes);
        nm.closeAll();
    }
}

// A burst sent back to back fills the system's buffers faster than the game takes messages; each
// still arrives whole, once and in order.
TEST_F(NetworkManagerTest, BurstsArriveWholeAndInOrder) {
    struct Case {
        int count;
        int size;
    };
    // The counts and sizes differ, but each burst is between about 0.8 and 2 MB: 2000 * 1024 is
    // 2048000 bytes, 50 * 16384 is 819200.
    const Case cases[] = {{2000, 1024}, {400, 4096}, {50, 16 * 1024}, {20, 64 * 1024}};
    nm.setMaxConnections(4);
    int port = startServer();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.size));
        p_rec->seen.clear();
        int client = acceptedClient(port);
        std::string burst;
        for (int i = 0; i < c.count; i++) {
            // The letter and the number at the front make neighbours differ, so a lost, doubled or
            // swapped message shows. Message 27 starts with "27" and goes on with 'b', as 27 % 26
            // is 1.
            std::string body(static_cast<size_t>(c.size - 4), static_cast<char>('a' + i % 26));
            std::string number = std::to_string(i);
            body.replace(0, number.size(), number);
            burst += message(body);
        }
        int taken = 0;
        bool in_order = true;
        p_rec->hook = [&](const zk::EventNetwork &event) {
            if (event.getLabel() != zk::DATA) return;
            std::string bytes(static_cast<size_t>(event.getBytes()), '\0');
            // Messages in a burst have one size, so the one expected next starts at taken * size.
            // That compares both content and order.
            if (nm.receive(&bytes[0], event.getBytes(), false, event.getSocketIndex()) != event.getBytes() ||
                bytes != burst.substr(static_cast<size_t>(taken) * c.size, c.size)) {
                in_order = false;
            }
            // Counted even when the check failed; in_order then ends the loop below.
            taken++;
        };
        std::thread sender(sendAll, client, burst);
        // As the game loop does: messages each step until none is whole, then the next step.
        auto end = Clock::now() + std::chrono::seconds(20);
        while (taken < c.count && in_order && Clock::now() < end) {
            while (nm.genDataEvents(0) == 1) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Joins after a failure too: the socket's send timeout makes the sender give up when
        // nobody reads any more.
        sender.join();
        EXPECT_TRUE(in_order);
        EXPECT_EQ(c.count, taken);
        EXPECT_TRUE(p_rec->ofLabel(zk::CLOSE).empty());
        // The hook refers to this round's variables, so it is dropped before they go out of scope.
        p_rec->hook = nullptr;
        nm.closeAll();
    }
}

TEST_F(NetworkManagerTest, MessageIncompleteTooLongClosesAndFreesTheSlot) {
    EXPECT_EQ(zk::DEFAULT_MESSAGE_TIMEOUT, nm.getMessageTimeout());
    EXPECT_EQ(30000, zk::DEFAULT_MESSAGE_TIMEOUT);
    EXPECT_EQ(-1, nm.setMessageTimeout(-1));
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::setMessageTimeout(): Error! Timeout -1 below 0."));
    EXPECT_EQ(zk::DEFAULT_MESSAGE_TIMEOUT, nm.getMessageTimeout());
    ASSERT_EQ(0, nm.setMessageTimeout(100));

    // Three bytes of a length prefix, and then a whole prefix with part of its message: each holds
    // the only slot until the limit.
    int port = startServer();
    // The second part is 7 bytes of a message of 10: the whole length and three bytes of the body.
    for (const std::string &part : {std::string("\x0a\x00\x00", 3), message("abcdef").substr(0, 7)}) {
        SCOPED_TRACE(std::to_string(part.size()) + " bytes");
        p_rec->seen.clear();
        int client = acceptedClient(port);
        ASSERT_TRUE(sendAll(client, part));
        auto end = Clock::now() + WAIT_LIMIT;
        while (p_rec->ofLabel(zk::CLOSE).empty() && Clock::now() < end) {
            // The manager has no clock of its own running here: the limit is noticed when events
            // are asked for, so the test keeps asking.
            nm.genDataEvents(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
        EXPECT_TRUE(zktest::contains(log(), "NetworkManager::genDataEvents(): Error! Message on sock index 0 "
                                            "incomplete for 100 ms. Closing connection."));
        EXPECT_TRUE(seesClose(client));
        // The limit of one connection still holds, so a slot not given back would refuse the
        // client of the next round.
        EXPECT_EQ(0, nm.getNumConnections());
    }
    // The slot is free for the next player.
    acceptedClient(port);
    EXPECT_EQ(1, nm.getNumConnections());
    // 0 is the lowest timeout allowed; -1 was refused above and left the setting as it was.
    ASSERT_EQ(0, nm.setMessageTimeout(0));
    EXPECT_EQ(0, nm.getMessageTimeout());
}

TEST_F(NetworkManagerTest, AcceptAllTakesEveryWaitingConnection) {
    // Gives -1 when there is no server, where accept gives -2.
    EXPECT_EQ(-1, nm.acceptAll());
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::acceptAll(): Error! Not setup as server."));
    nm.setMaxConnections(3);
    int port = startServer();
    EXPECT_EQ(0, nm.acceptAll());
    // Four clients for three places: the fourth is let in and closed, as accept does.
    int clients[4];
    // They connect one after another, so clients[3] is last in the queue and is the one that finds
    // no place.
    for (int &client : clients) ASSERT_GE(client = connectClient(port), 0);
    auto end = Clock::now() + WAIT_LIMIT;
    int accepted = 0;
    while (accepted == 0 && Clock::now() < end) accepted = nm.acceptAll();
    // The loop stopped at the first call that let anyone in, so that single call must have taken
    // the three.
    EXPECT_EQ(3, accepted);
    EXPECT_EQ(3, nm.getNumConnections());
    EXPECT_EQ(3u, p_rec->ofLabel(zk::ACCEPT).size());
    EXPECT_TRUE(seesClose(clients[3]));
}

// A crowd connecting at once waits in the system's queue, however long the queue must be, and is
// let in over the next steps while the server has room.
TEST_F(NetworkManagerTest, ACrowdConnectingAtOnceIsAllLetIn) {
    nm.setMaxConnections(1000);
    int port = startServer();
    // The listener's queue is as long as the system allows (Linux reports it for a listener).
    int system_largest = 0;
    // Stays 0 where the file cannot be read, and the comparison below is then left out.
    std::ifstream("/proc/sys/net/core/somaxconn") >> system_largest;
    tcp_info info{};
    socklen_t length = sizeof info;
    ASSERT_EQ(0, getsockopt(listen_sock, IPPROTO_TCP, TCP_INFO, &info, &length));
    // For a listening socket Linux puts the longest allowed queue in this field, which otherwise
    // counts acknowledged segments.
    if (system_largest > 0) EXPECT_EQ(static_cast<unsigned>(system_largest), info.tcpi_sacked);
    const int CROWD = 300;
    for (int i = 0; i < CROWD; i++) {
        int sock = track(::socket(AF_INET, SOCK_STREAM, 0));
        ASSERT_GE(sock, 0);
        // Non-blocking, so the whole crowd can start connecting before the engine accepts anyone.
        // EINPROGRESS is the normal answer then and not a failure.
        fcntl(sock, F_SETFL, O_NONBLOCK);
        sockaddr_in address = loopback(port);
        int result = ::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ASSERT_TRUE(result == 0 || errno == EINPROGRESS) << std::strerror(errno);
    }
    auto end = Clock::now() + WAIT_LIMIT;
    // Who is still on the way when one call ends is picked up by a later one, so the number has to
    // reach the full crowd only in the end.
    while (nm.getNumConnections() < CROWD && Clock::now() < end) {
        nm.acceptAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(CROWD, nm.getNumConnections());
}

// A connection that says nothing at all holds no slot for good once the game sets a silence timeout
// (none by default).
TEST_F(NetworkManagerTest, SilenceTooLongClosesAndFreesTheSlot) {
    EXPECT_EQ(0, nm.getSilenceTimeout());
    EXPECT_EQ(-1, nm.setSilenceTimeout(-5));
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::setSilenceTimeout(): Error! Timeout -5 below 0."));
    ASSERT_EQ(0, nm.setSilenceTimeout(100));
    int port = startServer();
    int silent = acceptedClient(port);
    auto end = Clock::now() + WAIT_LIMIT;
    while (p_rec->ofLabel(zk::CLOSE).empty() && Clock::now() < end) {
        // Silence, too, is noticed only when events are asked for.
        nm.genDataEvents(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
    EXPECT_TRUE(zktest::contains(
        log(), "NetworkManager::genDataEvents(): Error! Nothing heard on sock index 0 for 100 ms. Closing connection."));
    EXPECT_TRUE(seesClose(silent));
    EXPECT_EQ(0, nm.getNumConnections());
    // The slot is free for the next player, whose messages keep it.
    int talking = acceptedClient(port);
    ASSERT_TRUE(sendAll(talking, message("hello")));
    // Four bytes of length and five of "hello".
    ASSERT_TRUE(waitForBytes(0, 9));
    EXPECT_EQ(1, nm.genDataEvents(0));
    EXPECT_EQ(1, nm.getNumConnections());
    // SetUp does not set this one back, so the test does; a limit of 100 ms left behind could
    // close quiet connections in other tests.
    ASSERT_EQ(0, nm.setSilenceTimeout(0));
}

TEST_F(NetworkManagerTest, CloseShiftsLaterIndicesDown) {
    nm.setMaxConnections(3);
    int port = startServer();
    int clients[3];
    for (int i = 0; i < 3; i++) {
        // Each client sends one letter of its own, 'A', 'B' or 'C', by which its connection can be
        // known after the indices have moved.
        clients[i] = acceptedClient(port);
        ASSERT_TRUE(sendAll(clients[i], message(std::string(1, static_cast<char>('A' + i)))));
        ASSERT_TRUE(waitForBytes(i, 5));
    }
    // Out of range, either side.
    EXPECT_EQ(-1, nm.close(5));
    EXPECT_EQ(-1, nm.close(-1));
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::close(): sock_index (5) out of range."));

    // The CLOSE handler still sees the connection at its old index.
    int count_during_close = -1;
    // Asks for the number of connections from inside the event, to see whether the closing one is
    // still counted then.
    p_rec->hook = [&](const zk::EventNetwork &event) {
        if (event.getLabel() == zk::CLOSE) count_during_close = nm.getNumConnections();
    };
    EXPECT_EQ(0, nm.close(0));
    // Three while the event is handled, two afterwards: the connection is removed, and the others
    // move down, only once the handlers are done.
    EXPECT_EQ(3, count_during_close);
    ASSERT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
    EXPECT_EQ(0, p_rec->ofLabel(zk::CLOSE)[0].index);
    EXPECT_TRUE(seesClose(clients[0]));
    ASSERT_EQ(2, nm.getNumConnections());
    for (int i = 0; i < 2; i++) {
        char bytes[5] = {};
        EXPECT_EQ(5, nm.receive(bytes, 5, false, i));
        // Byte 4 is the first after the length. Index 0 must now hold 'B' and index 1 'C'.
        EXPECT_EQ('B' + i, bytes[4]) << "former index " << i + 1 << " is now " << i;
    }
    EXPECT_FALSE(nm.isConnected(2));
    EXPECT_EQ(-1, nm.getSocket(2));
}

TEST_F(NetworkManagerTest, CloseAllClosesEveryConnection) {
    nm.setMaxConnections(3);
    int port = startServer();
    int clients[3];
    for (int &client : clients) client = acceptedClient(port);
    ASSERT_EQ(3, nm.getNumConnections());

    EXPECT_EQ(0, nm.closeAll());
    EXPECT_EQ(0, nm.getNumConnections());
    auto closes = p_rec->ofLabel(zk::CLOSE);
    ASSERT_EQ(3u, closes.size());
    // Last first, so each event names a connection by the index it always had.
    EXPECT_EQ(2, closes[0].index);
    EXPECT_EQ(1, closes[1].index);
    EXPECT_EQ(0, closes[2].index);
    for (int client : clients) EXPECT_TRUE(seesClose(client));
    // The listener is not one of the connections, so new clients can still come in.
    EXPECT_TRUE(nm.isServer());
}

TEST_F(NetworkManagerTest, CloseHandlerMayCloseTheOthers) {
    nm.setMaxConnections(3);
    int port = startServer();
    for (int i = 0; i < 3; i++) acceptedClient(port);
    bool closing_rest = false;
    // closeAll sends a CLOSE event for each of the others, which runs this hook again inside
    // itself. The flag makes those inner calls return at once.
    p_rec->hook = [&](const zk::EventNetwork &event) {
        if (event.getLabel() != zk::CLOSE || closing_rest) return;
        closing_rest = true;
        EXPECT_EQ(-1, nm.close(event.getSocketIndex()));  // already on its way out
        nm.closeAll();
    };
    EXPECT_EQ(0, nm.close(0));
    EXPECT_EQ(0, nm.getNumConnections());
    // One event for each connection: the one whose close was asked for twice is not reported
    // twice.
    EXPECT_EQ(3u, p_rec->ofLabel(zk::CLOSE).size());
}

TEST_F(NetworkManagerTest, UnconnectedIndicesFail) {
    char buffer[100] = {};
    EXPECT_EQ(-1, nm.send(buffer, 100, 0));
    EXPECT_EQ(-1, nm.receive(buffer, 100, true, 0));
    EXPECT_EQ(-1, nm.isData(3));
    // Asking for events on an index without a connection is no error and gives 0, unlike the calls
    // around it.
    EXPECT_EQ(0, nm.genDataEvents(0));
    EXPECT_EQ(-1, nm.findDataSocket());
    EXPECT_FALSE(nm.isConnected(-1));
    EXPECT_EQ(-1, nm.getSocket(0));
    auto lines = log();
    EXPECT_TRUE(
        zktest::contains(lines, "NetworkManager::send(): Error! Socket 0 not connected. Unable to send."));
    EXPECT_TRUE(zktest::contains(
        lines, "NetworkManager::receive(): Error! Socket 0 not connected. Unable to receive."));
    EXPECT_TRUE(zktest::contains(lines, "NetworkManager::isData(): Error! Sock index 3 not connected."));
    EXPECT_TRUE(zktest::contains(lines, "NetworkManager::getSocket(): sock_index is 0"));
}

TEST_F(NetworkManagerTest, BadBufferArgumentsFail) {
    acceptedClient(startServer());
    char buffer[8] = {};
    EXPECT_EQ(-1, nm.send(nullptr, 8, 0));
    EXPECT_EQ(-1, nm.send(buffer, -1, 0));
    EXPECT_EQ(-1, nm.receive(nullptr, 8, false, 0));
    EXPECT_EQ(-1, nm.receive(buffer, -5, false, 0));
    // Sending nothing is allowed, while a null buffer or a negative count is refused.
    EXPECT_EQ(0, nm.send(buffer, 0, 0));
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::receive(): Error! Bad buffer or byte count (-5)."));
}

TEST_F(NetworkManagerTest, FindDataSocketNamesFirstConnectionWithData) {
    nm.setMaxConnections(2);
    int port = startServer();
    acceptedClient(port);
    int second = acceptedClient(port);
    EXPECT_EQ(-1, nm.findDataSocket());
    // A single byte is enough here. Unlike genDataEvents, this does not wait for a whole message.
    ASSERT_TRUE(sendAll(second, "x"));
    ASSERT_TRUE(waitForBytes(1, 1));
    EXPECT_EQ(1, nm.findDataSocket());
}

TEST_F(NetworkManagerTest, EngineAsClientTalksBothWays) {
    int server = track(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = loopback(0);
    ASSERT_EQ(0, ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)));
    ASSERT_EQ(0, ::listen(server, 1));
    std::string port = std::to_string(localPort(server));

    // Succeeds before the test has accepted anything, because the connection completes in the
    // listener's queue.
    EXPECT_EQ(0, nm.connect("127.0.0.1", port));
    ASSERT_EQ(1u, p_rec->seen.size());
    EXPECT_EQ(zk::CONNECT, p_rec->seen[0].label);
    EXPECT_EQ(0, p_rec->seen[0].index);
    EXPECT_EQ(0, p_rec->seen[0].bytes);
    pollfd entry{server, POLLIN, 0};
    // Makes sure that the accept below finds a connection waiting and cannot block.
    ASSERT_EQ(1, poll(&entry, 1, 2000));
    int peer = track(::accept(server, nullptr, nullptr));
    ASSERT_GE(peer, 0);
    boundBlocking(peer);

    std::string out = message("from the engine");
    EXPECT_EQ(0, nm.send(out.data(), static_cast<int>(out.size()), 0));
    std::string in(out.size(), '\0');
    // The bytes may come in pieces. MSG_WAITALL collects them until the buffer is full, and the
    // socket's timeout keeps that from waiting for good.
    ASSERT_EQ(static_cast<ssize_t>(out.size()), ::recv(peer, &in[0], in.size(), MSG_WAITALL));
    EXPECT_EQ(out, in);

    std::string reply = message("from the test");
    ASSERT_TRUE(sendAll(peer, reply));
    ASSERT_TRUE(waitForBytes(0, static_cast<int>(reply.size())));
    EXPECT_EQ(1, nm.genDataEvents(0));
    std::string got(reply.size(), '\0');
    EXPECT_EQ(static_cast<int>(reply.size()), nm.receive(&got[0], static_cast<int>(got.size()), false, 0));
    EXPECT_EQ(reply, got);
}

TEST_F(NetworkManagerTest, ConnectFailuresAreReported) {
    // A port that was just free: nobody listens there, so the connection is refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ASSERT_EQ(0, ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)));
    // Read before the socket is closed, since afterwards there is nothing left to ask.
    std::string port = std::to_string(localPort(probe));
    ::close(probe);

    EXPECT_EQ(-1, nm.connect("127.0.0.1", port));
    EXPECT_EQ(errorDetail(ECONNREFUSED),
              lineAfter(log(), "NetworkManager::connect(): Error! connect() returned:"));
    EXPECT_EQ(-1, nm.connect("127.0.0.1", "not-a-port"));
    std::string detail = lineAfter(log(), "NetworkManager::connect(): Error! getaddrinfo() returned:");
    // Only the tab that opens the line is checked, as the words after it come from the system's
    // library. The test for empty gives a plain failure when no line was found.
    EXPECT_EQ('\t', detail.empty() ? ' ' : detail[0]);
    EXPECT_EQ(0, nm.getNumConnections());
    EXPECT_TRUE(p_rec->seen.empty());
}

// How a test peer leaves a connection.
enum class Departure { CLOSE, HALF_CLOSE, RESET };

// HALF_CLOSE leaves the descriptor open, so it must stay tracked. After the other two it is
// closed, and the caller has to see that it is not closed again.
void depart(int sock, Departure how) {
    if (how == Departure::HALF_CLOSE) {
        // Ends only the sending side: the engine reads end of stream, as after a full close,
        // although this peer could still receive.
        shutdown(sock, SHUT_WR);
        return;
    }
    if (how == Departure::RESET) {
        linger abort_now{1, 0};  // closing with a zero linger sends a reset
        setsockopt(sock, SOL_SOCKET, SO_LINGER, &abort_now, sizeof(abort_now));
    }
    ::close(sock);
}

TEST_F(NetworkManagerTest, PeerThatLeavesIsClosedAndItsSlotServesTheNext) {
    struct Case {
        Departure how;
        const char *name;
        bool message_arrives;  // a reset throws away what was waiting
    };
    const std::vector<Case> cases = {{Departure::CLOSE, "close", true},
                                     {Departure::HALF_CLOSE, "half-close", true},
                                     {Departure::RESET, "reset", false}};
    int port = startServer();  // the default limit: one connection
    std::vector<std::string> taken;
    // Takes each message as it is reported, so that the end of the stream behind it can be
    // reached.
    p_rec->hook = [&](const zk::EventNetwork &event) {
        if (event.getLabel() != zk::DATA) return;
        std::string bytes(static_cast<size_t>(event.getBytes()), '\0');
        nm.receive(&bytes[0], event.getBytes(), false, event.getSocketIndex());
        taken.push_back(bytes.substr(4));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p_rec->seen.clear();
        taken.clear();
        int client = acceptedClient(port);
        ASSERT_EQ(1, nm.getNumConnections());
        std::string hello = message(std::string("bye by ") + c.name);
        ASSERT_TRUE(sendAll(client, hello));
        // Waits until the message is in before the peer leaves. After a reset it may be gone, so
        // nothing is claimed about it in that case.
        if (c.message_arrives) {
            ASSERT_TRUE(waitForBytes(0, static_cast<int>(hello.size())));
        }
        depart(client, c.how);
        if (c.how != Departure::HALF_CLOSE) untrack(client);

        // What the game loop does every step, until the departure is noticed.
        auto end = Clock::now() + WAIT_LIMIT;
        // A message that came before the departure has to be delivered first and the CLOSE event
        // sent after it.
        while (p_rec->ofLabel(zk::CLOSE).empty() && Clock::now() < end) {
            nm.genDataEvents(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
        EXPECT_EQ(0, p_rec->ofLabel(zk::CLOSE)[0].index);
        EXPECT_EQ(0, nm.getNumConnections());
        EXPECT_FALSE(nm.isConnected(0));
        if (c.message_arrives) {
            EXPECT_EQ(std::vector<std::string>{std::string("bye by ") + c.name}, taken);
        }

        // The freed slot lets the next client in and its messages through.
        int next = connectClient(port);
        // With a limit of one, index 0 can be given only if the departed connection has really
        // left its slot.
        ASSERT_EQ(0, acceptClient());
        std::string ping = message("next");
        ASSERT_TRUE(sendAll(next, ping));
        ASSERT_TRUE(waitForBytes(0, static_cast<int>(ping.size())));
        EXPECT_EQ(1, nm.genDataEvents(0));
        EXPECT_EQ("next", taken.back());
        // Frees the slot for the next round. The event this causes is cleared together with the
        // others at the start of that round.
        ASSERT_EQ(0, nm.close(0));
    }
}

TEST_F(NetworkManagerTest, ServerThatLeavesClosesTheEngineClient) {
    for (Departure how : {Departure::CLOSE, Departure::RESET}) {
        p_rec->seen.clear();
        int server = track(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address = loopback(0);
        ASSERT_EQ(0, ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)));
        ASSERT_EQ(0, ::listen(server, 1));
        ASSERT_EQ(0, nm.connect("127.0.0.1", std::to_string(localPort(server))));
        pollfd entry{server, POLLIN, 0};
        ASSERT_EQ(1, poll(&entry, 1, 2000));
        // Not tracked, because both departures tried here close the descriptor themselves.
        int peer = ::accept(server, nullptr, nullptr);
        ASSERT_GE(peer, 0);
        depart(peer, how);

        auto end = Clock::now() + WAIT_LIMIT;
        // A connection made by the engine is watched in the same way as an accepted one: the loss
        // is found while asking for events.
        while (nm.isConnected(0) && Clock::now() < end) {
            nm.genDataEvents(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(nm.isConnected(0));
        EXPECT_EQ(0, nm.getNumConnections());
        EXPECT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
    }
}

TEST_F(NetworkManagerTest, ConnectRefusesPortsOutsideTheRange) {
    // "0" is refused here although setServer takes it: a server may let the system pick, but a
    // client must name a port. "80x" shows that a number followed by something else is not cut
    // down to 80.
    for (const char *port : {"99999", "65536", "0", "-1", "80x"}) {
        EXPECT_EQ(-1, nm.connect("127.0.0.1", port)) << port;
        EXPECT_TRUE(zktest::contains(log(), std::string("NetworkManager::connect(): Error! Port '") + port +
                                                "' out of range (1-65535)."))
            << port;
    }
    EXPECT_EQ(0, nm.getNumConnections());
    EXPECT_TRUE(p_rec->seen.empty());
}

// A listener that never accepts: once its queue is full the system drops further connection
// requests, so a connect to it waits until it gives up.
class FullListener {
  public:
    FullListener() {
        sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(sock, 0);
        // Read back after the bind, since the address asked for port 0.
        port = localPort(sock);
        // Fill the queue: a connect that does not complete at once means it is full.
        for (int i = 0; i < 8; i++) {
            int filler = ::socket(AF_INET, SOCK_STREAM, 0);
            fcntl(filler, F_SETFL, O_NONBLOCK);
            fillers.push_back(filler);
            sockaddr_in to = loopback(port);
            // Completed at once, so the queue had room and the next filler is tried.
            if (::connect(filler, reinterpret_cast<sockaddr *>(&to), sizeof(to)) == 0) continue;
            pollfd entry{filler, POLLOUT, 0};
            // A filler still pending becomes writable when its connect finishes. Nothing within
            // half a second means the queue is full, and later connects will hang as well.
            if (poll(&entry, 1, 500) == 0) break;
        }
    }
    ~FullListener() {
        for (int filler : fillers) ::close(filler);
        ::close(sock);
    }
    int port = -1;

  private:
    int sock = -1;
    std::vector<int> fillers;
};

TEST_F(NetworkManagerTest, ConnectGivesUpAfterItsTimeout) {
    FullListener listener;
    EXPECT_EQ(-1, nm.setConnectTimeout(0));
    // Short enough to keep the test quick; the 0 refused just before would have left no time at
    // all to connect.
    ASSERT_EQ(0, nm.setConnectTimeout(300));
    EXPECT_EQ(300, nm.getConnectTimeout());
    EXPECT_EQ(-1, nm.connect("127.0.0.1", std::to_string(listener.port)));
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::connect(): Error! No connection within 300 ms."));
    EXPECT_EQ(0, nm.getNumConnections());
    EXPECT_TRUE(p_rec->seen.empty());
}

TEST_F(NetworkManagerTest, StopSignalEndsAPendingConnect) {
    // Makes the connect below hang, so the signal arrives in the middle of it and not after it.
    FullListener listener;
    zk::LogManager::getInstance().setLogLevel(1);
    // The handler that was set before is kept, so it can be put back at the end.
    auto previous = std::signal(SIGTERM, zk::doShutDown);
    std::thread signaller([] {
        // Once the connect has begun (its first line is in the log), a real signal comes in.
        auto end = Clock::now() + std::chrono::seconds(10);
        // Watching the log ties the signal to the connect without guessing a delay. When the time
        // runs out the signal is sent anyway.
        while (Clock::now() < end) {
            std::vector<std::string> lines = zktest::logMessages("zelkor.log");
            bool begun = false;
            for (const std::string &line : lines)
                begun = begun || line.rfind("NetworkManager::connect(): Connecting", 0) == 0;
            if (begun) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(getpid(), SIGTERM);
    });
    int result = nm.connect("127.0.0.1", std::to_string(listener.port));  // default timeout: 5 s
    // The thread is waited for before the old handler returns; a SIGTERM arriving after that might
    // end the test program.
    signaller.join();
    std::signal(SIGTERM, previous);
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(zktest::contains(log(), "NetworkManager::connect(): Error! Stopped by a signal."));
    // The loop still ends on it.
    zk::GameManager::getInstance().run();
    // Stopping the connect must not use the signal up: run still finds it and names it as the
    // reason for ending.
    EXPECT_EQ(SIGTERM, zk::GameManager::getInstance().getStopSignal());
}

TEST_F(NetworkManagerTest, DescriptorZeroIsAValidConnection) {
    int port = startServer();
    int client = connectClient(port);
    ASSERT_GE(client, 0);
    // With the standard input closed, the next socket the system hands out is descriptor 0.
    int saved_stdin = dup(0);
    if (saved_stdin < 0) GTEST_SKIP() << "no standard input to stand in for";
    ::close(0);
    // The system gives out the lowest free number, so the accepted socket becomes descriptor 0,
    // which code that tests for "greater than 0" would take for a failure.
    int index = acceptClient();
    // Results are kept in variables and judged after the standard input is back, because an ASSERT
    // that failed here would leave it closed for the tests that follow.
    bool got_zero = nm.getSocket(index) == 0;
    bool connected = nm.isConnected(index);
    std::string out = message("zero");
    int sent = nm.send(out.data(), static_cast<int>(out.size()), index);
    // Must come before the dup2, which would otherwise take descriptor 0 away from the engine
    // while it still counts it as a connection.
    nm.close(index);
    dup2(saved_stdin, 0);
    ::close(saved_stdin);
    ASSERT_TRUE(got_zero);
    EXPECT_TRUE(connected);
    EXPECT_EQ(0, sent);
    std::string in(out.size(), '\0');
    // The engine has closed its end by now, but bytes sent before a close still reach the client,
    // ahead of the end of the stream.
    EXPECT_EQ(static_cast<ssize_t>(out.size()), ::recv(client, &in[0], in.size(), MSG_WAITALL));
    EXPECT_EQ(out, in);
}

TEST_F(NetworkManagerTest, SendToVanishedPeerFailsWithoutSignal) {
    int client = acceptedClient(startServer());
    ::close(client);
    // The one tracked socket was closed just above, so TearDown must not close its number again.
    test_socks.clear();
    std::string bytes = message("anyone there?");
    int result = 0;
    // The first sends may still be taken by the system; the peer's reset makes a later one fail.
    for (int attempt = 0; attempt < 100 && result == 0; attempt++) {
        // Tries up to 100 times, 5 ms apart, to give the reset time to arrive. That the program is
        // still running afterwards shows that no SIGPIPE was raised.
        result = nm.send(bytes.data(), static_cast<int>(bytes.size()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(-1, result);
    std::string detail = lineAfter(log(), "NetworkManager::send(): Error! send() returned:");
    // Which of the two errors comes depends on whether the reset is met by this send or was
    // noticed before it.
    EXPECT_TRUE(detail == errorDetail(EPIPE) || detail == errorDetail(ECONNRESET)) << detail;
}

TEST_F(NetworkManagerTest, PeerThatReadsNothingGetsAQueueThenIsClosed) {
    int client = acceptedClient(startServer());
    EXPECT_EQ(-1, nm.setMaxUnsent(-1));
    // 1 << 20 is 1048576, the limit that the log line below must name.
    ASSERT_EQ(0, nm.setMaxUnsent(1 << 20));
    EXPECT_EQ(1 << 20, nm.getMaxUnsent());

    // Every send is taken at once, whatever the peer reads, until the queue would pass the limit.
    std::string chunk(64 * 1024, 'q');
    int result = 0;
    int accepted = 0;
    // The second condition ends the loop after 2000 chunks, 125 MiB, if the limit never took hold.
    while (result == 0 && accepted < 2000) {
        result = nm.send(chunk.data(), static_cast<int>(chunk.size()), 0);
        if (result == 0) accepted++;
    }
    EXPECT_EQ(-1, result);
    // 16 chunks of 65536 bytes make exactly 1 MiB. What the socket buffers took on top varies from
    // system to system, so there is no upper figure.
    EXPECT_GE(accepted, 16);  // at least the queue's 1 MiB went in
    ASSERT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
    EXPECT_EQ(0, p_rec->ofLabel(zk::CLOSE)[0].index);
    EXPECT_EQ(0, nm.getNumConnections());
    bool logged = false;
    for (const std::string &line : log()) {
        // The number in the middle of the line depends on those buffers, so only the start and the
        // end are compared.
        if (line.rfind("NetworkManager::send(): Error! Peer of sock index 0 is not reading: ", 0) == 0 &&
            line.find(", limit 1048576. Closing connection.") != std::string::npos)
            logged = true;
    }
    EXPECT_TRUE(logged);

    // The peer can read what was sent, then finds the end of the stream.
    boundBlocking(client);
    char buffer[65536];
    ssize_t count;
    while ((count = ::recv(client, buffer, sizeof(buffer), 0)) > 0) {
    }
    // 0 is an orderly end after the data; -1 would mean a reset or a wait that timed out.
    EXPECT_EQ(0, count);
}

TEST_F(NetworkManagerTest, QueuedBytesGoOutInOrderOnceThePeerReads) {
    int client = acceptedClient(startServer());
    // Numbered messages until the socket buffers are full and some wait in the queue, then more.
    ASSERT_EQ(0, nm.setMaxUnsent(64 << 20));
    std::string expected;
    int queued_from = -1;
    // Goes on for 100 messages after the first one that had to wait, so the queue holds many. Even
    // 8000 messages of at most 4008 bytes are about 32 MB, well under the limit set above.
    for (int i = 0; i < 8000 && (queued_from < 0 || i < queued_from + 100); i++) {
        // The number at the end makes each message different, so bytes in the wrong order cannot
        // pass for the right ones.
        std::string out = message(std::string(4000, static_cast<char>('a' + i % 26)) + std::to_string(i));
        ASSERT_EQ(0, nm.send(out.data(), static_cast<int>(out.size()), 0)) << i;
        expected += out;
        if (queued_from < 0 && nm.getUnsent(0) > 0) queued_from = i;
    }
    ASSERT_GE(queued_from, 0);
    EXPECT_GT(nm.getUnsent(0), 0);
    EXPECT_EQ(-1, nm.getUnsent(3));

    // The test reads while the queue is pushed out step by step.
    boundBlocking(client);
    std::string got;
    char buffer[65536];
    auto end = Clock::now() + WAIT_LIMIT;
    while (got.size() < expected.size() && Clock::now() < end) {
        // Each call hands over what the socket has room for, and the read below makes new room.
        // Either one alone would come to a stop.
        nm.sendUnsent();
        pollfd entry{client, POLLIN, 0};
        // Nothing to read within 10 ms is no failure: the loop goes round and pushes the queue
        // again.
        if (poll(&entry, 1, 10) <= 0) continue;
        ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0) break;
        got.append(buffer, static_cast<size_t>(count));
    }
    EXPECT_EQ(0, nm.getUnsent(0));
    ASSERT_EQ(expected.size(), got.size());
    // Compared inside EXPECT_TRUE, so a difference does not print both texts, which may run to
    // megabytes.
    EXPECT_TRUE(expected == got);
    EXPECT_TRUE(p_rec->ofLabel(zk::CLOSE).empty());
}

TEST_F(NetworkManagerTest, ShutDownClosesConnectionsAndListener) {
    int client = acceptedClient(startServer());
    nm.shutDown();
    EXPECT_FALSE(nm.isStarted());
    EXPECT_EQ(0, nm.getNumConnections());
    EXPECT_FALSE(nm.isServer());
    EXPECT_TRUE(seesClose(client));
    EXPECT_EQ(1u, p_rec->ofLabel(zk::CLOSE).size());
    // Shows that a manager that was shut down can be started again, and leaves it running for
    // TearDown's own shut-down.
    EXPECT_EQ(0, nm.startUp());
}

TEST_F(NetworkManagerTest, CleanUpOnlyRecordsTheSignalForTheLoop) {
    acceptedClient(startServer());
    // Called directly with a number, as the system would call it for a signal.
    zk::cleanUp(7);
    // Nothing was shut down inside the "handler": the loop acts on it at its next check.
    EXPECT_TRUE(zk::stopPending());
    EXPECT_TRUE(nm.isStarted());
    EXPECT_EQ(1, nm.getNumConnections());
    zk::GameManager &gm = zk::GameManager::getInstance();
    // Returns without taking a step, because the recorded signal is looked at first; it also
    // clears the mark, so a later run is not ended by it.
    gm.run();
    EXPECT_EQ(7, gm.getStopSignal());
    EXPECT_EQ(0, gm.getStepCount());
    EXPECT_FALSE(zk::stopPending());
}

}  // namespace
