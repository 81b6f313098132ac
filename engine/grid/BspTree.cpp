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
    // A stack of nodes still to split rather than recursion: a long thin area cut near one end again
    // and again goes as deep as it is long.
    std::vector<int> pending{index};
    while (!pending.empty()) {
        int current = pending.back();
        pending.pop_back();
        const Node node = nodes[static_cast<size_t>(current)];
        if (node.depth >= max_depth) continue;
        const GridRect &a = node.area;
        // In wide integers: areas and sizes may be anything an int holds.
        const long long width = a.width, height = a.height;
        bool can_cut_width = width >= 2LL * min_width;
        bool can_cut_height = height >= 2LL * min_height;
        if (!can_cut_width && !can_cut_height) continue;
        bool across_width;
        if (can_cut_width && can_cut_height) {
            // Long thin halves make poor rooms: cut the longer side when one side is much longer.
            if (width * 2 > height * 3)
                across_width = true;
            else if (height * 2 > width * 3)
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
            second.area.x = static_cast<int>(static_cast<long long>(a.x) + cut);
            second.area.width = a.width - cut;
        } else {
            int cut = random.getInt(min_height, a.height - min_height);
            first.area.height = cut;
            second.area.y = static_cast<int>(static_cast<long long>(a.y) + cut);
            second.area.height = a.height - cut;
        }
        int first_index = static_cast<int>(nodes.size());
        nodes.push_back(first);
        nodes.push_back(second);
        nodes[static_cast<size_t>(current)].first = first_index;
        nodes[static_cast<size_t>(current)].second = first_index + 1;
        // The first half is split before the second, as it always was, so a seed keeps its tree.
        pending.push_back(first_index + 1);
        pending.push_back(first_index);
    }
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
