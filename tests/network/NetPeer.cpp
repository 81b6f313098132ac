// A headless engine that plays one side of the two-process network test.
//
//   zk_net_peer server PORT_FILE COUNT   listens on a free port, writes it to PORT_FILE, and echoes
//                                        COUNT messages back in the DATA handler
//   zk_net_peer client PORT COUNT        connects to 127.0.0.1:PORT, sends COUNT messages a few per
//                                        step and checks every echo
//
// Each message is [int32 size][int32 sequence][body], the body a pattern drawn from the sequence
// number. Both sides check that every message arrives whole, once, and in order. The exit code is
// 0 on success, 1 when a message was wrong, 2 on a start-up failure, 3 when the run took too long.

#include "Config.h"
#include "EventNetwork.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "NetworkManager.h"
#include "Object.h"

#include <arpa/inet.h>   // ntohs
#include <netinet/in.h>  // sockaddr_in
#include <sys/socket.h>  // getsockname

#include <cstdint>
#include <cstdio>
#include <cstdlib>  // std::atoi, setenv
#include <cstring>  // std::memcpy
#include <fstream>
#include <string>
#include <vector>

namespace {

const int FRAME_TIME = 10;
// Ten seconds of steps, far more than a few hundred messages need.
const int STEP_LIMIT = 1000;
const int MESSAGES_PER_STEP = 7;

std::vector<char> makeMessage(int32_t seq) {
    int32_t size = 8 + (seq * 53) % 300;
    std::vector<char> bytes(static_cast<size_t>(size));
    std::memcpy(&bytes[0], &size, 4);
    std::memcpy(&bytes[4], &seq, 4);
    for (int32_t k = 8; k < size; k++) bytes[static_cast<size_t>(k)] = static_cast<char>(seq * 7 + k);
    return bytes;
}

class Peer : public zk::Object {
  public:
    Peer(bool is_server, int total) : is_server(is_server), total(total) {
        setType(is_server ? "EchoServer" : "EchoClient");
        registerInterest(zk::NETWORK_EVENT);
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::STEP_EVENT) {
            step(static_cast<const zk::EventStep *>(p_event)->getStepCount());
            return 1;
        }
        if (p_event->getType() != zk::NETWORK_EVENT) return 0;
        const auto *p_net = static_cast<const zk::EventNetwork *>(p_event);
        if (p_net->getLabel() == zk::DATA) take(p_net->getSocketIndex(), p_net->getBytes());
        if (p_net->getLabel() == zk::CLOSE && received < total) fail("connection closed early");
        return 1;
    }

    int result = 0;
    int received = 0;

  private:
    void step(int step_count) {
        if (step_count > STEP_LIMIT) {
            zk::LogManager::getInstance().writeLog("NetPeer: out of time after %d of %d messages", received,
                                                   total);
            result = 3;
            zk::GameManager::getInstance().setGameOver();
            return;
        }
        if (is_server) return;
        zk::NetworkManager &nm = zk::NetworkManager::getInstance();
        for (int i = 0; i < MESSAGES_PER_STEP && sent < total; i++, sent++) {
            std::vector<char> bytes = makeMessage(sent);
            if (nm.send(bytes.data(), static_cast<int>(bytes.size()), 0) != 0) fail("send failed");
        }
    }

    // Takes exactly the message the event announced, checks it, and (server) echoes it.
    void take(int sock_index, int bytes) {
        zk::NetworkManager &nm = zk::NetworkManager::getInstance();
        std::vector<char> buffer(static_cast<size_t>(bytes));
        if (nm.receive(buffer.data(), bytes, false, sock_index) != bytes) return fail("short receive");
        if (buffer != makeMessage(received)) return fail("message out of order or damaged");
        received++;
        if (is_server && nm.send(buffer.data(), bytes, sock_index) != 0) return fail("echo failed");
        if (received == total) zk::GameManager::getInstance().setGameOver();
    }

    void fail(const char *why) {
        zk::LogManager::getInstance().writeLog("NetPeer: %s at message %d", why, received);
        result = 1;
        zk::GameManager::getInstance().setGameOver();
    }

    bool is_server;
    int total;
    int sent = 0;
};

int usage() {
    std::fprintf(stderr, "usage: zk_net_peer server PORT_FILE COUNT | client PORT COUNT\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) return usage();
    std::string role = argv[1];
    if (role != "server" && role != "client") return usage();
    int total = std::atoi(argv[3]);
    bool is_server = role == "server";

    std::string config_file = role + "-config.txt";
    std::ofstream(config_file) << "headless:true,\nnetworking:true,\nframe_time:" << FRAME_TIME << ",\n";
    setenv("ZELKOR_CONFIG", config_file.c_str(), 1);
    setenv("ZELKOR_LOG", (role + ".log").c_str(), 1);

    zk::GameManager &gm = zk::GameManager::getInstance();
    if (gm.startUp() != 0) {
        gm.shutDown();
        return 2;
    }
    zk::NetworkManager &nm = zk::NetworkManager::getInstance();
    int status = 0;
    if (is_server) {
        if (nm.setServer(true, "0") != 0) status = 2;
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        if (status == 0 &&
            getsockname(nm.getSocket(-1), reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            // Written whole under another name first, so the test never reads half a number.
            std::string port_file = argv[2];
            std::ofstream(port_file + ".tmp") << ntohs(address.sin_port) << "\n";
            std::rename((port_file + ".tmp").c_str(), port_file.c_str());
        }
    } else if (nm.connect("127.0.0.1", argv[2]) != 0) {
        status = 2;
    }

    if (status == 0) {
        Peer *p_peer = new Peer(is_server, total);  // owned by the world
        gm.run();
        status = p_peer->result;
        if (status == 0 && p_peer->received != total) status = 1;
        std::printf("%s: %d of %d messages\n", role.c_str(), p_peer->received, total);
    }
    gm.shutDown();
    return status;
}
