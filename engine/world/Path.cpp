/*
 * Walks a list of positions with a cursor that counts as done once it reaches the node count.
 * Replacing the nodes leaves the cursor alone, so a path reused for a new route needs setIndex(0)
 * to begin at its first node. Reads check the cursor against the list first and fall back on a
 * default Vector.
 */
#include "Path.h"

#include "DisplayManager.h"
#include "ToString.h"

namespace zk {

Path::Path() : index(0) {}

void Path::setNodes(std::vector<Vector> new_nodes) { nodes = new_nodes; }

std::vector<Vector> Path::getNodes() const { return nodes; }

bool Path::isDone() const { return index >= static_cast<int>(nodes.size()); }

Vector Path::getCurrent() const {
    if (isDone() || index < 0) return Vector();
    return nodes[index];
}

Vector Path::getPrevious() const {
    // setNodes may have left the cursor beyond a shorter list.
    if (index <= 0 || index > static_cast<int>(nodes.size())) return Vector();
    return nodes[index - 1];
}

Vector Path::getLast() const {
    if (nodes.empty()) return Vector();
    return nodes.back();
}

Path &Path::advance() {
    index++;
    // Also pulls back a cursor left beyond a shorter list: with 3 nodes, 5 becomes 6 and then 3.
    if (isDone()) index = static_cast<int>(nodes.size());
    return *this;
}

int Path::getIndex() const { return index; }

int Path::setIndex(int i) {
    if (i < 0 || i >= static_cast<int>(nodes.size())) return -1;
    index = i;
    return 0;
}

int Path::draw(Color c) const {
    int result = 0;
    DisplayManager &display = DisplayManager::getInstance();
    for (int i = index < 0 ? 0 : index; i < static_cast<int>(nodes.size()); i++) {
        result += display.drawCh(nodes[i], '.', c);
    }
    return result;
}

std::string toString(const Path &path) {
    // Walking a copy leaves the caller's cursor where it was.
    Path copy = path;
    std::string text;
    // Node 0 is refused only when the list is empty.
    if (copy.setIndex(0) != 0) return text;
    while (!copy.isDone()) {
        Vector node = copy.getCurrent();
        text += toString(node.getX()) + " " + toString(node.getY()) + "|";
        copy.advance();
    }
    return text;
}

}  // namespace zk
