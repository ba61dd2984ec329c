#include "core/Startup.h"

int main(int argc, char **argv)
{
    return runOrbelune(argc, argv);
}
