#pragma once

// A big document is millions of small allocations; with the heap in huge
// pages the kernel takes far fewer page faults building it (a 10 MB file
// opens about a quarter faster). glibc reads that choice only from the
// environment at start, so the program starts itself once more with it set.
// Returns only when it did not (already set, not supported, or exec failed).
void restartWithHugePages(char **argv);
