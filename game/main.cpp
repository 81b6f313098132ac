// Zelkor: the maze game's entry point. Arguments are ignored.

#include "Game.h"

#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/Pause.h>

#include <csignal>
#include <cstdio>  // std::fprintf

int main(int, char **) {
    // Ctrl-C or a kill end the loop; the normal shut-down below then closes the log properly. Installed
    // first, so that a signal during start-up (opening the window takes a while) does the same.
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    // A closed terminal or SSH connection: also a normal shut-down, which gives the terminal back.
    std::signal(SIGHUP, zk::doShutDown);

    zk::GameManager &game_manager = zk::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        // The reasons were written to the log and the terminal as they happened.
        zk::LogManager &log = zk::LogManager::getInstance();
        log.setEcho(stderr);
        log.writeLog("Error starting game manager!");
        log.setEcho(nullptr);
        std::fprintf(stderr, "zelkor: the game could not start: %s. The log (%s) says more.\n",
                     game_manager.getStartProblem().c_str(), log.getMainFileName().c_str());
        game_manager.shutDown();
        return 1;
    }
    // Lines are written out once a step by the loop, not one by one.
    zk::LogManager::getInstance().setFlush(false);
    loadGameResources();
    createStartScreen();
    // The world owns the pause object.
    new zk::Pause(zk::Keyboard::F10);

    game_manager.run();
    game_manager.shutDown();
    return game_manager.getExitStatus();
}
