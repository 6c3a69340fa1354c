// Orvane: the whole program starts and ends in RunOrvane (atlas/qt/main/program_startup.h).

#include "atlas/qt/main/program_startup.h"

int main(int argc, char** argv)
{
    return orvane::atlas::RunOrvane(argc, argv);
}
