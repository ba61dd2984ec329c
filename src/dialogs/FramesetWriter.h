#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;

// The frameset page of the frames dialog: the head with its title, a
// FRAMESET for 2, 3 or 4 frames named "Ram1" to "Ram4", and a no-frames
// section for browsers without frames. Pure text work; every line break is
// CR LF.
namespace FramesetWriter {

// The choices of the selected tab, as the dialog's boxes and lists show them.
struct Frameset {
    int frames = 2;                                 // 2, 3 or 4
    QString width = QStringLiteral("20%");          // left column
    QString height1 = QStringLiteral("20%");        // frame 1 (3 and 4 frames)
    QString height3 = QStringLiteral("80%");        // frame 3 (4 frames)
    QStringList documents;                          // frame 1 first, as the boxes hold them
    QString marginWidth = QStringLiteral("0");
    QString marginHeight = QStringLiteral("0");
    QString scrolling = QStringLiteral("AUTO");     // "AUTO", "Ja", "Nej" or whatever was typed
    QString resizable = QStringLiteral("Nej");      // "Ja" lets the user resize the frames
    bool invisibleBorders = false;
};

// The web address the no-frames text points to, for a browser with frames.
inline const QString BrowserMakerAddress = QStringLiteral("http://home.netscape.com/");

// "0" gives the empty value, anything else itself.
QString marginValue(const QString &listText);
// "Ja" YES, "Nej" NO, "AUTO" AUTO, anything else empty; invisible borders AUTO.
QString scrollingValue(const QString &listText, bool invisibleBorders);
// "Ja" nothing, anything else "NORESIZE".
QString resizeText(const QString &listText);
// The attributes that hide the borders (each with a leading blank), or nothing.
QString borderAttributes(bool invisibleBorders);
// One FRAME line, frame numbered 1 to 4, with its line break.
QString frameLine(const Frameset &f, int frame);

// From "<HTML>" to the empty line after "</HEAD>": tags in the tag colour,
// the title in the text colour.
DocPieces headPieces(const QString &title);
// The nested FRAMESET tags and their FRAME lines, in the tag colour.
DocPieces framesetPieces(const Frameset &f);
// The no-frames section and the page's "</HTML>", in the comment colour.
DocPieces noFramesPieces();
// The whole page after its DOCTYPE and stamp lines.
DocPieces pagePieces(const QString &title, const Frameset &f);

} // namespace FramesetWriter
