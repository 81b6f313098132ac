#pragma once

#include "Event.h"
#include "Path.h"

namespace zk {

// The end of a path search, sent by the path manager to the searching object ("zk-path").
class EventPath : public Event {
  public:
    // Type "zk-path", status PATH_NOT_FOUND, empty path.
    EventPath();

    // PATH_FOUND or PATH_NOT_FOUND.
    int getStatus() const;
    void setStatus(int new_status);
    // The route found; empty unless the status is PATH_FOUND.
    Path getPath() const;
    void setPath(Path new_path);

  private:
    int status;
    Path path;
};

}  // namespace zk
