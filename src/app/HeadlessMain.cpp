// The headless runner: runs the game's scenes with a fixed frame step, without a window or sound.
// Used by the automated tests of whole-game behaviour and by CI; the same as `verdant --headless`.
//
//   verdant_headless [--profile DIR] [--frames N] [--script FILE] [--seed N] [--touch]
#include "app/GameProgram.h"

int main(int argc, char** argv) { return verdant::RunGameProgram(argc, argv, verdant::AppKind::Headless); }
