// The program's entry point; everything else lives in the app library so tests can drive it.
#include "app/cli.h"

int main(int argc, char** argv) { return app::runMain(argc, argv); }
