/*
 * Tunes the heap before anything else runs, then returns the program's exit code.
 */
#include "shell/Startup.h"
#include "platform/HeapTuning.h"

int main(int argc, char **argv)
{
    tuneHeapForBigDocuments(argv);
    return runOrbelune(argc, argv);
}
