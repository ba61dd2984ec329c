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
        // Only the biggest arrays (the largest glibc allows) get pages of
        // their own. A layout of a long line takes some megabytes and is
        // made anew on every key typed in it: from pages of its own, the
        // kernel cleared every one of them on every key (half the time of a
        // key in a line of 200,000 characters); from the heap the same
        // memory serves again. The heap lies in huge pages too, so the
        // copies when an array grows stay cheap.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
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
