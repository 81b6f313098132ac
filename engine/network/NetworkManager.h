#pragma once

#include "Manager.h"

#include <string>

namespace zk {

// TCP connections and network events. Started only when the configuration enables networking.
class NetworkManager : public Manager {
  public:
    static NetworkManager &getInstance();

    // Returns 0 (the socket library needs no start-up here).
    int startUp() override;
    // Closes every connection and stops.
    void shutDown() override;

    // Only the four network event types are delivered by the network manager.
    bool isValid(std::string event_type) const override;

    // Whether a listening socket is open.
    bool isServer() const;
    // Accepts at most one waiting connection. Returns 0, or -1 when none could be taken.
    int accept();
    // Number of open connections.
    int getNumConnections() const;
    // Sends one event per complete message waiting on connection sock_index; returns how many.
    int genDataEvents(int sock_index);

  private:
    NetworkManager();
    NetworkManager(const NetworkManager &) = delete;
    NetworkManager &operator=(const NetworkManager &) = delete;
};

}  // namespace zk
