#include "core/Startup.h"
#include "platform/HugePages.h"

int main(int argc, char **argv)
{
    restartWithHugePages(argv);
    return runOrbelune(argc, argv);
}
