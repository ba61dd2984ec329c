#pragma once

// A big document is millions of small allocations and a few huge arrays
// that keep growing. Two heap settings make opening and colouring one
// faster and even: the heap lies in huge pages, so the kernel takes far
// fewer page faults building it, and then huge arrays always get pages of
// their own, so growing one never copies it (a copy of tens of megabytes
// stalls the program). glibc reads the first only from the environment at
// start, so the program starts itself once more with it set. Returns only
// when it did not (already set, not supported by the kernel, or exec failed).
void tuneHeapForBigDocuments(char **argv);
