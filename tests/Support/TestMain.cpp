/*
 * Hands the whole run to the registry, whose result becomes the exit code.
 */
#include "TestRegistry.h"

int main(int argc, char *argv[])
{
    return TestRegistry::run(argc, argv);
}
