#include "HeapTuning.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>
#include <unistd.h>

void tuneHeapForBigDocuments(char **argv)
{
    static const char kTunable[] = "glibc.malloc.hugetlb";
    const QByteArray current = qgetenv("GLIBC_TUNABLES");
    if (current.contains(kTunable)) {
        // Arrays of 8 MB and more get pages of their own, smaller ones come
        // from the heap. A layout of a line of 200,000 characters takes some
        // megabytes and is made anew on every key typed in it: from pages of
        // its own, the kernel cleared every one of them on every key (half
        // the time of such a key); from the heap the same memory serves
        // again. A big document's store of text pieces, on the other hand,
        // grows while its tags are coloured: with pages of its own it grows
        // in place, where from the heap each doubling was copied whole (a
        // pause of up to 60 ms for 10 MB). The heap lies in huge pages too.
        mallopt(M_MMAP_THRESHOLD, 8 << 20);
        // Freed memory at the top of the heap stays for the next use instead
        // of going back to the system at once, and the heap grows in big
        // steps: opening a big document grows and shrinks its arrays over
        // and over, and every page handed back came again freshly cleared by
        // the kernel (a tenth of the time of opening 10 MB). What is kept is
        // at most a quarter of a gigabyte.
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
        return;
    }
    if (!argv || !argv[0])
        return;
    // Only where the kernel gives huge pages to those who ask for them.
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!mode.open(QIODevice::ReadOnly) || !mode.readAll().contains("[madvise]"))
        return;
    QByteArray value = current;
    if (!value.isEmpty())
        value += ':';
    value += kTunable;
    value += "=1";
    if (!qputenv("GLIBC_TUNABLES", value))
        return;
    execv("/proc/self/exe", argv);
    // Still here: go on as we are.
}
