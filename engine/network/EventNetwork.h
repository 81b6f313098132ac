#pragma once

#include "Event.h"

namespace zk {

// What a network event reports. The fixed int base keeps any cast integer a valid value, so
// setLabel can check it.
enum NetworkEventLabel : int {
    UNDEFINED_LABEL = -1,  // never sent; the value of an invalid label
    ACCEPT = 0,            // a client connection was accepted
    CONNECT = 1,           // a connection to a server was made
    CLOSE = 2,             // a connection was closed
    DATA = 3,              // a complete message is waiting on a connection
};

// Sent by the network manager to objects registered for "zk-network".
class EventNetwork : public Event {
  public:
    // A "zk-network" event with the given label (UNDEFINED_LABEL when invalid), socket index -1, 0 bytes.
    explicit EventNetwork(NetworkEventLabel new_label = UNDEFINED_LABEL);

    // Stores the label; a value outside UNDEFINED_LABEL..DATA is logged and stored as UNDEFINED_LABEL.
    void setLabel(NetworkEventLabel new_label);
    // What happened.
    NetworkEventLabel getLabel() const;

    // Index of the connection concerned (-1 when none).
    int getSocketIndex() const;
    void setSocketIndex(int new_socket_index);

    // For DATA: the length of the complete message waiting, length prefix included; 0 otherwise.
    int getBytes() const;
    void setBytes(int new_bytes);

  private:
    NetworkEventLabel label;
    int socket_index;
    int bytes;
};

}  // namespace zk
