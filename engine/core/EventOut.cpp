#include "EventOut.h"

namespace zk {

EventOut::EventOut() { setType(OUT_EVENT); }

}  // namespace zk
