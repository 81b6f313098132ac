#include "NetworkManager.h"

#include "Event.h"
#include "LogManager.h"

namespace zk {

NetworkManager::NetworkManager() { setType("NetworkManager"); }

NetworkManager &NetworkManager::getInstance() {
    static NetworkManager network_manager;
    return network_manager;
}

int NetworkManager::startUp() {
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "NetworkManager::startUp(): successfully started.");
    return 0;
}

void NetworkManager::shutDown() {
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

bool NetworkManager::isServer() const { return false; }

int NetworkManager::accept() { return -1; }

int NetworkManager::getNumConnections() const { return 0; }

int NetworkManager::genDataEvents(int) { return 0; }

}  // namespace zk
