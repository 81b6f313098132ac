#pragma once

#include <string>

namespace zk {

// The engine's event type names. Games may use any other string for events of their own.
inline const std::string UNDEFINED_EVENT = "zk-undefined";
inline const std::string STEP_EVENT = "zk-step";
inline const std::string COLLISION_EVENT = "zk-collision";
inline const std::string OUT_EVENT = "zk-out";
inline const std::string KEYBOARD_EVENT = "zk-keyboard";
inline const std::string MOUSE_EVENT = "zk-mouse";
inline const std::string TEXT_EVENT = "zk-text";
inline const std::string RESIZE_EVENT = "zk-resize";
inline const std::string VIEW_EVENT = "zk-view";
inline const std::string PATH_EVENT = "zk-path";
inline const std::string NETWORK_EVENT = "zk-network";
inline const std::string CUSTOM_NETWORK_EVENT = "zk-custom-network";
inline const std::string KEYBOARD_NETWORK_EVENT = "zk-keyboard-network";
inline const std::string MOUSE_NETWORK_EVENT = "zk-mouse-network";

// Base of every event: a type name. Events are made on the stack by their sender and passed by
// const pointer; receivers never keep them.
class Event {
  public:
    // An event of type "zk-undefined".
    Event();
    virtual ~Event();

    void setType(std::string new_type);
    std::string getType() const;

  private:
    std::string event_type;
};

}  // namespace zk
