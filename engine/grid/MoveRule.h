#pragma once

namespace zk {

// Which diagonal steps a walk over a grid takes, for DijkstraMap and findPath alike, so that a game
// can use one rule for both (with the same rule, a Dijkstra map's distances are findPath's costs).
enum class MoveRule {
    // libtcod's: a diagonal step is taken whatever its two side cells hold, also between two walls
    // (the default for Dijkstra maps, whose distances then equal libtcod's).
    ANY_DIAGONAL,
    // The engine's world rule: no diagonal step squeezes between two blocked side cells (the default
    // for findPath); a diagonal past one blocked side cell is still taken.
    NO_SQUEEZE,
};

}  // namespace zk
