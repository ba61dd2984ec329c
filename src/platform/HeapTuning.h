#pragma once

// A big document is millions of small allocations and a few huge arrays
// that keep growing. Two heap settings make opening and colouring one
// faster and even: the heap lies in huge pages, so the kernel takes far
// fewer page faults building it, and only arrays of tens of megabytes get
// pages of their own, so the arrays made anew on every key (the layout of a
// long line) reuse heap memory instead of fresh pages the kernel must clear
// each time. glibc reads the first only from the environment at
// start, so the program starts itself once more with it set. Returns only
// when it did not (already set, not supported by the kernel, or exec failed).
void tuneHeapForBigDocuments(char **argv);
