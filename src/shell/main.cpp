// ZOV: the program's entry point. Everything else lives in the library.
#include "shell/program.h"

int main() {
    return zov::shell::Run_Main();
}
