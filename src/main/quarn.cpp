/*
 * Passes the process arguments to the client and returns its result as the exit status.
 */
#include "application/Client.h"

int main(int argc, char** argv) {
    return quarn::Client::main(argc, argv);
}
