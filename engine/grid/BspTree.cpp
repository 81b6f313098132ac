#include "BspTree.h"

namespace zk {

BspTree::BspTree(const GridRect &area) {
    Node root;
    root.area = area;
    nodes.push_back(root);
}

void BspTree::split(Random &random, int max_depth, int min_width, int min_height) {
    if (min_width < 1) min_width = 1;
    if (min_height < 1) min_height = 1;
    // Leaves are found again each time, so splitting an already split tree goes deeper.
    for (int leaf : getLeaves()) splitNode(leaf, random, max_depth, min_width, min_height);
}

void BspTree::splitNode(int index, Random &random, int max_depth, int min_width, int min_height) {
    const Node node = nodes[static_cast<size_t>(index)];
    if (node.depth >= max_depth) return;
    const GridRect &a = node.area;
    bool can_cut_width = a.width >= 2 * min_width;
    bool can_cut_height = a.height >= 2 * min_height;
    if (!can_cut_width && !can_cut_height) return;
    bool across_width;
    if (can_cut_width && can_cut_height) {
        // Long thin halves make poor rooms: cut the longer side when one side is much longer.
        if (a.width * 2 > a.height * 3)
            across_width = true;
        else if (a.height * 2 > a.width * 3)
            across_width = false;
        else
            across_width = random.getBool();
    } else {
        across_width = can_cut_width;
    }
    Node first, second;
    first.depth = second.depth = node.depth + 1;
    first.area = second.area = a;
    if (across_width) {
        int cut = random.getInt(min_width, a.width - min_width);
        first.area.width = cut;
        second.area.x = a.x + cut;
        second.area.width = a.width - cut;
    } else {
        int cut = random.getInt(min_height, a.height - min_height);
        first.area.height = cut;
        second.area.y = a.y + cut;
        second.area.height = a.height - cut;
    }
    int first_index = static_cast<int>(nodes.size());
    nodes.push_back(first);
    nodes.push_back(second);
    nodes[static_cast<size_t>(index)].first = first_index;
    nodes[static_cast<size_t>(index)].second = first_index + 1;
    splitNode(first_index, random, max_depth, min_width, min_height);
    splitNode(first_index + 1, random, max_depth, min_width, min_height);
}

std::vector<int> BspTree::getLeaves() const {
    std::vector<int> leaves;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        int index = stack.back();
        stack.pop_back();
        const Node &node = nodes[static_cast<size_t>(index)];
        if (node.isLeaf()) {
            leaves.push_back(index);
        } else {
            stack.push_back(node.second);
            stack.push_back(node.first);
        }
    }
    return leaves;
}

}  // namespace zk
