// Peak memory of the RTF reader against the file's size: the conversion
// filter (reader and HTML writer, as zebrunt runs them) and the editor's RTF
// view, for a file of headings, one of pictures, one of tables and one of
// empty paragraphs.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_rtf_memory [megabytes]
// Each measurement runs in a child process of its own, so one peak does not
// hide behind another; the peak is the child's largest resident set, the
// program's own libraries included (some tens of megabytes, which weigh in
// the ratio of a small file).
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "documents/RtfHtml.h"
#include "documents/RtfReader.h"
#include "documents/RtfView.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"

extern char **environ;

namespace {

const QByteArray Head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                        "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}}\n";

QByteArray headings(qint64 size)
{
    QByteArray out = Head;
    out.reserve(size + 256);
    for (int n = 0; out.size() < size; ++n)
        out += "\\pard\\s" + QByteArray::number(1 + n % 2) + " Rubrik " + QByteArray::number(n) + "\\par\n";
    return out + "}";
}

QByteArray pictures(qint64 size)
{
    QByteArray out = Head;
    out.reserve(size + 256);
    const QByteArray hex = QByteArray(64, 'a') + "\n";
    for (int n = 0; out.size() < size; ++n) {
        out += "\\pard Bild " + QByteArray::number(n) + " {\\pict\\pngblip\\picw10\\pich10\n";
        for (int k = 0; k < 16; ++k)
            out += hex;
        out += "}\\par\n";
    }
    return out + "}";
}

// The most paragraphs a file of its size can hold: the editor's cost per
// paragraph, not per byte, decides.
QByteArray paragraphs(qint64 size)
{
    QByteArray out = Head;
    out.reserve(size + 256);
    while (out.size() < size)
        out += "\\par\n";
    return out + "}";
}

QByteArray tables(qint64 size)
{
    QByteArray out = Head;
    out.reserve(size + 256);
    for (int n = 0; out.size() < size; ++n) {
        out += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl";
        for (int c = 0; c < 3; ++c)
            out += " {\\b R" + QByteArray::number(n) + "}K" + QByteArray::number(c) + "\\cell";
        out += "\\row\n";
    }
    return out + "}";
}

// The child's work: read the file as the filter or as the editor's view does.
int child(const char *what, const char *path)
{
    if (std::strcmp(what, "filter") == 0) {
        QString why;
        return RtfHtml::convertFile(QString::fromLocal8Bit(path), &why);
    }
    int argc = 1;
    char name[] = "bench_rtf_memory";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    RichEdit editor;
    // As the import command does: the bytes are read into the editor as they are parsed.
    const FileRead file = readRegularFile(QString::fromLocal8Bit(path), RtfHtml::kMaxRtfBytes);
    if (file.status != FileRead::Status::Ok)
        return 1;
    loadRtfView(&editor, file.bytes);
    return 0;
}

// The peak resident set of a child that runs one measurement, in bytes.
qint64 peakOf(const char *self, const char *what, const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    char *argv[] = {const_cast<char *>(self), const_cast<char *>("--child"), const_cast<char *>(what),
                    const_cast<char *>(file.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argv[2], argv[3]);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 8;
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    struct Kind {
        const char *name;
        QByteArray (*make)(qint64);
    };
    const Kind kinds[] = {{"rubriker", headings}, {"bilder", pictures}, {"tabeller", tables}, {"stycken", paragraphs}};
    std::printf("%-10s %10s %14s %8s %14s %8s\n", "fil", "storlek", "filter, topp", "gånger", "vy, topp", "gånger");
    for (const Kind &k : kinds) {
        const QString path = dir.filePath(QString::fromLatin1(k.name) + QStringLiteral(".rtf"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(k.make(size)) < 0)
                return 1;
        }
        const qint64 bytes = QFile(path).size();
        const qint64 filter = peakOf("/proc/self/exe", "filter", path);
        const qint64 view = peakOf("/proc/self/exe", "view", path);
        const auto mb = [](qint64 b) { return double(b) / (1024 * 1024); };
        std::printf("%-10s %7.1f MB %11.1f MB %7.1fx %11.1f MB %7.1fx\n", k.name, mb(bytes), mb(filter),
                    double(filter) / double(bytes), mb(view), double(view) / double(bytes));
    }
    return 0;
}
