// Orvane: the whole program starts and ends in RunProgram (app/program/publisher_hooks.h).

#include "app/program/publisher_hooks.h"

int main(int argc, char** argv)
{
    return orvane::app::RunProgram(argc, argv);
}
