// The desktop game: a window with the GPU, the player's input and the sound card, running the
// game's scenes on real time (or, with --headless, the headless runner). See app/GameProgram.h for
// the options; `verdant --help` lists them.
//
// SIGTERM and SIGINT quit cleanly, like closing the window: the quit calls run and everything is written.
#include "app/GameProgram.h"

// On phones SDL owns the process entry and calls the game's main through this header's renaming.
#include <SDL2/SDL_main.h>

int main(int argc, char* argv[]) { return verdant::RunGameProgram(argc, argv, verdant::AppKind::Desktop); }
