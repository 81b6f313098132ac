// Two engine processes, a server and a client, exchange messages through their real game loops on
// 127.0.0.1. The helper program checks every message; this test starts both and bounds their run.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>    // kill
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, execv

#include <chrono>
#include <cstdio>  // std::remove
#include <string>
#include <thread>  // std::this_thread::sleep_for

namespace {

using Clock = std::chrono::steady_clock;

pid_t startPeer(const std::string &role, const std::string &where, int count) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string count_text = std::to_string(count);
        const char *args[] = {ZK_NET_PEER, role.c_str(), where.c_str(), count_text.c_str(), nullptr};
        execv(ZK_NET_PEER, const_cast<char *const *>(args));
        _exit(127);
    }
    return pid;
}

// The exit code of pid, or -1 when it had to be killed at the deadline.
int waitPeer(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(TwoEngines, ServerAndClientExchangeMessagesInOrder) {
    const int count = 300;
    auto deadline = Clock::now() + std::chrono::seconds(60);
    // A port file left by an earlier run in this folder would name a server that is gone.
    std::remove("server.port");
    pid_t server = startPeer("server", "server.port", count);
    ASSERT_GT(server, 0);

    std::string port;
    auto port_deadline = Clock::now() + std::chrono::seconds(20);
    while (port.empty() && Clock::now() < port_deadline) {
        std::string text = zktest::readFile("server.port");
        if (!text.empty())
            port = text.substr(0, text.find('\n'));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (port.empty()) {
        waitPeer(server, Clock::now());
        FAIL() << "the server never reported its port";
    }

    pid_t client = startPeer("client", port, count);
    ASSERT_GT(client, 0);
    int client_status = waitPeer(client, deadline);
    int server_status = waitPeer(server, deadline);
    EXPECT_EQ(0, client_status) << zktest::readFile("client.log");
    EXPECT_EQ(0, server_status) << zktest::readFile("server.log");
}

}  // namespace
