/*
 * Defines the shared static values and what they hold at launch.
 */
#include "frontend/GameConstants.h"

int GameConstants::enviormentNo = 1;
bool GameConstants::animalPicked = false;
