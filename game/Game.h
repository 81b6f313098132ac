#pragma once

// Loads every sprite, sound and music track of the game under its label; failures are logged by
// the resource manager and loading goes on.
void loadGameResources();

// Creates the start screen (and nothing else).
void createStartScreen();
