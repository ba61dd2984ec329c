// The RTF conversion filter: "zebrunt temp.rtf" writes temp.htm (and, when
// the document has headings, the table of contents temp(.htm) beside the
// RTF file, and temp.txt with what was wrong when the file was damaged).

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "documents/RtfHtml.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("Användning: zebrunt fil.rtf\n", stderr);
        return 2;
    }
    QString why;
    const int code = RtfHtml::convertFile(args.at(1), &why);
    if (code != 0)
        std::fprintf(stderr, "%s\n", qPrintable(why));
    return code;
}
