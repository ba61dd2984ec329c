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
        // Big arrays in pages of their own, which huge pages make cheap to
        // touch. A fixed threshold also stops glibc from raising it after a
        // big block is freed, which would put the next big array back on the
        // heap. Without huge pages, fresh pages cost more than the copies.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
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
