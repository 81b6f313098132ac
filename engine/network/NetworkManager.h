#pragma once

#include "EventNetwork.h"
#include "Manager.h"

#include <string>
#include <vector>

namespace zk {

// The port games usually pass to setServer and connect; the manager itself never uses it.
inline const std::string DEFAULT_PORT = "9876";

// Largest message, length prefix included, accepted on a connection unless changed with
// setMaxMessageSize. It also bounds what a connection reads ahead of the game.
const int DEFAULT_MAX_MESSAGE_SIZE = 64 * 1024;

// Most bytes a connection may hold waiting to be sent, unless changed with setMaxUnsent. A peer that
// lets more pile up is closed.
const int DEFAULT_MAX_UNSENT = 1024 * 1024;

// How long connect waits for a server, in milliseconds, unless changed with setConnectTimeout.
const int DEFAULT_CONNECT_TIMEOUT = 5000;

// How long a message may stay incomplete on a connection before it is closed, in milliseconds,
// unless changed with setMessageTimeout.
const int DEFAULT_MESSAGE_TIMEOUT = 30000;

// Termination-signal handler a game may install. Like doShutDown it only records the signal: the
// game loop then ends after its step and the game's normal shut-down closes the connections.
void cleanUp(int sig);

// TCP connections over IPv4. Each connection is known by its index in the list of connections;
// closing one moves every later connection down by one index. A message starts with its length as a
// 4-byte signed integer in the machine's byte order, counting those 4 bytes; once per step the game
// loop sends a DATA event for every complete message waiting, one per message and in order, and the
// object that handles it must take exactly getBytes() bytes with receive. Each connection reads what
// its peer sent into a buffer of its own (at most the largest message), so a burst never waits in the
// system's buffers for a message to fit there. No connection ever blocks: what a peer cannot take yet
// waits in the connection's queue and goes out in later steps, and a peer that hangs up, half-closes
// or resets is closed (with CLOSE) when the game loop next polls it.
class NetworkManager : public Manager {
  public:
    static NetworkManager &getInstance();
    // Closes whatever sockets are still open at program exit.
    ~NetworkManager() override;

    // Marks the manager started (POSIX sockets need no library start-up). Returns 0.
    int startUp() override;
    // Closes every connection and the listening socket, then stops.
    void shutDown() override;

    // True for "zk-network", "zk-keyboard-network", "zk-mouse-network" and "zk-custom-network".
    bool isValid(std::string event_type) const override;

    // With true, listens on every local address at port (a decimal number; "0" picks a free port);
    // with false, stops listening. Returns 0, or -1 when the port is bad or the socket fails.
    int setServer(bool server, std::string port = DEFAULT_PORT);
    // Takes one waiting connection without blocking and sends ACCEPT. Returns its index, -1 when none
    // was waiting or the connection limit was reached, -2 on an error or when not a server.
    int accept();
    // Takes every connection waiting now, as accept does one (the game loop calls it every step).
    // Returns how many were let in, or -1 when not a server.
    int acceptAll();
    // Connects to host at port (1-65535 or a service name), waiting at most the connect timeout, and
    // sends CONNECT. A stop signal (doShutDown) ends the wait. Returns the new connection's index, or
    // -1 on failure.
    int connect(std::string host, std::string port = DEFAULT_PORT);
    // Closes one connection, sends CLOSE with its index, then removes it. Returns 0, or -1 when the
    // index is out of range or the connection is already being closed.
    int close(int sock_index);
    // Closes every connection, last index first, one CLOSE event each. Returns the sum of the closes.
    int closeAll();

    // Takes exactly bytes bytes for sending without waiting: what the peer cannot take now is queued
    // behind earlier bytes and sent by sendUnsent. Returns 0 when every byte was taken; -1 when not
    // connected, on an error, or when the queue would pass the limit (the connection is then closed,
    // with CLOSE, since its message stream is broken).
    int send(const void *buffer, int bytes, int sock_index);
    // Sends as much of every connection's queue as its peer takes now, without waiting (the game loop
    // calls it every step). A connection whose send fails is closed, with CLOSE. Returns the bytes
    // still queued over all connections.
    int sendUnsent();
    // The bytes queued on a connection, or -1 when the index is not connected.
    int getUnsent(int sock_index) const;
    // Reads up to nbytes bytes, leaving them waiting when peek is true; bytes the connection already
    // read ahead come first. Returns the number read (0 when the peer closed the connection), or -1
    // when not connected, nothing is waiting on a non-blocking connection, or on an error.
    int receive(void *buffer, int nbytes, bool peek, int sock_index);
    // The number of bytes that can be read without blocking, or -1 when not connected or on an error.
    int isData(int sock_index);
    // Reads what the peer sent into the connection's buffer, then sends DATA when a whole message is
    // waiting. Returns 1 when an event was sent, 0 when not, -1 on an error. A length prefix below 4
    // or above the maximum message size is a framing error: it is logged, the connection is closed
    // (with CLOSE) and -1 is returned; so is a message left incomplete for longer than the message
    // timeout. When no whole message is waiting and the peer has hung up, half-closed or reset, the
    // connection is closed (with CLOSE) and 0 is returned.
    int genDataEvents(int sock_index);
    // The index of the first connection with data waiting, or -1.
    int findDataSocket();

    // Whether the index is in range and its socket is open.
    bool isConnected(int sock_index) const;
    // Whether a listening socket is open.
    bool isServer() const;
    // The socket of a connection, the listening socket for -1, or -1 for an index out of range.
    // Writes both indices to the log.
    int getSocket(int sock_index) const;

    // Limits how many connections accept lets in (default 1). Returns 0, or -1 when n is negative.
    int setMaxConnections(int n);
    // The most connections accept lets in.
    int getMaxConnections() const;
    // The number of open connections.
    int getNumConnections() const;

    // Largest message accepted, length prefix included (default DEFAULT_MAX_MESSAGE_SIZE). Returns 0,
    // or -1 when n is below 4 (nothing changes).
    int setMaxMessageSize(int n);
    // The largest message accepted, in bytes.
    int getMaxMessageSize() const;
    // Most bytes a connection may hold queued for sending (default DEFAULT_MAX_UNSENT). Returns 0, or
    // -1 when n is negative (nothing changes).
    int setMaxUnsent(int n);
    int getMaxUnsent() const;
    // How long connect waits for a server, in milliseconds (default DEFAULT_CONNECT_TIMEOUT). Returns
    // 0, or -1 when n is not above 0 (nothing changes).
    int setConnectTimeout(int n);
    int getConnectTimeout() const;
    // How long a message may stay incomplete before its connection is closed, in milliseconds
    // (default DEFAULT_MESSAGE_TIMEOUT; 0 waits for ever). Returns 0, or -1 when n is negative
    // (nothing changes).
    int setMessageTimeout(int n);
    int getMessageTimeout() const;
    // How long a connection may stay silent (nothing received since it opened or since its last
    // bytes) before it is closed, with a CLOSE event and a log line, in milliseconds (default 0: never).
    // Returns 0, or -1 when n is negative (nothing changes).
    int setSilenceTimeout(int n);
    int getSilenceTimeout() const;

  private:
    NetworkManager();
    NetworkManager(const NetworkManager &) = delete;
    NetworkManager &operator=(const NetworkManager &) = delete;

    // Takes in a new connection and announces it with an event of label. Returns its index.
    int addConnection(int sock, NetworkEventLabel label);
    // Waits for a connect in progress on sock. Returns 0 when connected, else the error code (or
    // ETIMEDOUT, or EINTR for a stop signal).
    int waitConnected(int sock) const;
    // Sends what the peer takes now of a connection's queue. Returns 0, or the send's error code.
    int pushUnsent(int sock_index);
    // Whether the peer of a connection has hung up, half-closed or reset.
    bool peerGone(int sock_index) const;
    // Reads what the peer sent into the connection's buffer, up to the largest message.
    void readAhead(int sock_index);
    // Closes a connection whose message has been incomplete for longer than the message timeout.
    // Returns true when it did.
    bool closeIfStalled(int sock_index, bool incomplete);
    // Closes a connection that has sent nothing for longer than the silence timeout. Returns true
    // when it did.
    bool closeIfSilent(int sock_index);

    int m_unconnected_sock;
    std::vector<int> m_connected_sock;
    // Bytes taken by send that the peer has not taken yet, one queue per connection, in step with
    // m_connected_sock.
    std::vector<std::string> unsent;
    // Bytes read from the peer that the game has not taken yet, in step with m_connected_sock.
    std::vector<std::string> received;
    // When the message at the front of received became incomplete (steady clock, milliseconds), or
    // -1 while it is whole or nothing waits.
    std::vector<long long> incomplete_since;
    // When each connection last received bytes, or opened (steady clock, milliseconds).
    std::vector<long long> last_heard;
    int m_max_connections;
    int max_message_size;
    int max_unsent;
    int connect_timeout;
    int message_timeout;
    int silence_timeout;
    // How many closes are handling their CLOSE event right now (a handler may close others).
    int closing_depth;
};

}  // namespace zk
