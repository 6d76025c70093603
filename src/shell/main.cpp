// ZOV: the program's entry point. Everything else lives in the library.
#include "platform/console.h"
#include "platform/files.h"
#include "shell/program.h"
#include "shell/stops.h"

int main() {
    int status = 0;
    try {
        zov::shell::Run_Program();
    } catch (const zov::shell::Program_Stop& stop) {
        status = stop.exit_status;
    }
    try {
        zov::platform::File_Close_All();
    } catch (const zov::shell::Program_Stop& stop) {
        status = stop.exit_status;
    }
    return status;
}
