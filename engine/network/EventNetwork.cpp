#include "EventNetwork.h"

#include "LogManager.h"

namespace zk {

EventNetwork::EventNetwork(NetworkEventLabel new_label) : label(UNDEFINED_LABEL), socket_index(-1), bytes(0) {
    setType(NETWORK_EVENT);
    setLabel(new_label);
}

void EventNetwork::setLabel(NetworkEventLabel new_label) {
    // The label may come from a cast integer, so check the range rather than trust the enum.
    int value = static_cast<int>(new_label);
    if (value < UNDEFINED_LABEL || value > DATA) {
        LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).", value);
        label = UNDEFINED_LABEL;
        return;
    }
    label = new_label;
}

NetworkEventLabel EventNetwork::getLabel() const { return label; }

int EventNetwork::getSocketIndex() const { return socket_index; }

void EventNetwork::setSocketIndex(int new_socket_index) { socket_index = new_socket_index; }

int EventNetwork::getBytes() const { return bytes; }

void EventNetwork::setBytes(int new_bytes) { bytes = new_bytes; }

}  // namespace zk
