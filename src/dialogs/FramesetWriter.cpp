/*
 * Builds the text of the frames dialog's page as document pieces. pagePieces joins three parts in
 * order: the head with its title, the FRAMESET block and the no-frames section. Small helpers turn
 * the texts of the dialog's lists ("0", "Ja", "Nej", "AUTO") into attribute values. frameLine
 * builds each FRAME from them. openSet starts each set with its split, and framesetPieces nests
 * the sets by frame count.
 */
#include "dialogs/FramesetWriter.h"

#include "commands/AttributeValues.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"

namespace FramesetWriter {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// "<FRAMESET COLS=" or a row set, with its percentage and ",*".
QString openSet(const QString &opening, const QString &percent, const Frameset &f)
{
    // The value is the percentage followed by ",*". For example "20%" gives "20%,*": the first
    // part takes 20% and the second takes the rest. Border attributes are added only when borders
    // are invisible.
    return opening + quotedValue(percent + QStringLiteral(",*")) + borderAttributes(f.invisibleBorders)
           + QLatin1Char('>') + CrLf;
}

} // namespace

QString marginValue(const QString &listText)
{
    return listText == QLatin1String("0") ? QString() : listText;
}

QString scrollingValue(const QString &listText, bool invisibleBorders)
{
    if (invisibleBorders || listText == QLatin1String("AUTO"))
        return QStringLiteral("AUTO");
    if (listText == QLatin1String("Ja"))
        return QStringLiteral("YES");
    if (listText == QLatin1String("Nej"))
        return QStringLiteral("NO");
    return QString();
}

QString resizeText(const QString &listText)
{
    // Any text but "Ja", including an empty one, gives NORESIZE, so frames are fixed unless
    // resizing was chosen.
    return listText == QLatin1String("Ja") ? QString() : QStringLiteral("NORESIZE");
}

QString borderAttributes(bool invisibleBorders)
{
    if (!invisibleBorders)
        return QString();
    return QStringLiteral(" FRAMEBORDER=") + quotedValue(QStringLiteral("NO")) + QStringLiteral(" BORDER=")
           + quotedValue(QStringLiteral("0")) + QStringLiteral(" FRAMESPACING=") + quotedValue(QStringLiteral("0"));
}

QString frameLine(const Frameset &f, int frame)
{
    // QList::value gives an empty string when fewer documents than frames were picked, so SRC is
    // then empty. Frame 3 is named "Ram3". When resizing is allowed, the blank before the empty
    // resize text still stays in the line.
    return QStringLiteral("       <FRAME SRC=") + quotedValue(f.documents.value(frame - 1))
           + QStringLiteral(" NAME=") + quotedValue(QStringLiteral("Ram") + QString::number(frame))
           + QStringLiteral(" MARGINWIDTH=") + quotedValue(marginValue(f.marginWidth))
           + QStringLiteral(" MARGINHEIGHT=") + quotedValue(marginValue(f.marginHeight))
           + QStringLiteral(" SCROLLING=") + quotedValue(scrollingValue(f.scrolling, f.invisibleBorders))
           + QLatin1Char(' ') + resizeText(f.resizable) + borderAttributes(f.invisibleBorders) + QLatin1Char('>')
           + CrLf;
}

DocPieces headPieces(const QString &title)
{
    return {{PieceRole::Tag, QStringLiteral("<HTML>") + CrLf + QStringLiteral("<HEAD>") + CrLf + QStringLiteral("<TITLE>")},
            {PieceRole::Text, title},
            {PieceRole::Tag, QStringLiteral("</TITLE>") + CrLf + QStringLiteral("</HEAD>") + CrLf + CrLf}};
}

DocPieces framesetPieces(const Frameset &f)
{
    const QString cols = QStringLiteral("<FRAMESET COLS=");
    const QString rows = QStringLiteral("<FRAMESET ROWS=");
    const QString close = QStringLiteral("</FRAMESET>") + CrLf;
    const QString indentedClose = QStringLiteral("   ") + close;
    // Every layout starts with a column set split at the left column's width. Its parts follow in
    // order: left, then right.
    QString s = openSet(cols, f.width, f);
    switch (f.frames) {
    // Three frames: the left column is a row set split at height1 holding frames 1 and 2. The
    // right column is a single 100% row holding frame 3. The two closes end that row set and the
    // column set.
    case 3:
        s += openSet(rows, f.height1, f) + frameLine(f, 1) + frameLine(f, 2) + close + CrLf;
        // The right column is one frame high.
        s += rows + quotedValue(QStringLiteral("100%")) + borderAttributes(f.invisibleBorders) + QStringLiteral(" >")
             + CrLf;
        s += frameLine(f, 3) + close + close + CrLf;
        break;
    case 4:
        // Four frames: each column is a row set. The left one is split at height1 with frames 1
        // and 2, the right one at height3 with frames 3 and 4. A final close ends the column set.
        s += openSet(QStringLiteral("   ") + rows, f.height1, f) + frameLine(f, 1) + frameLine(f, 2) + indentedClose
             + CrLf;
        s += openSet(rows, f.height3, f) + frameLine(f, 3) + frameLine(f, 4) + indentedClose + close + CrLf;
        break;
    // Any other count, 2 or otherwise, puts frames 1 and 2 straight into the column set.
    default:
        s += frameLine(f, 1) + frameLine(f, 2) + close + CrLf;
        break;
    }
    return {{PieceRole::Tag, s}};
}

DocPieces noFramesPieces()
{
    const QString a = QStringLiteral("<A HREF=") + quotedValue(BrowserMakerAddress);
    const QStringList lines{
        QStringLiteral("<!-- Om användaren ej har Netscape Navigator 2.x eller bättre -->"),
        QStringLiteral("<!-- för stöd av frames, visas en text för att varna dem! -->"),
        QStringLiteral("<NOFRAMES>"),
        QStringLiteral("<P ALIGN=CENTER><FONT SIZE=+1><BR><STRONG>Sorry:</STRONG> This homepage requires "),
        a + QStringLiteral(">Netscape Navigator 2.0</A> or more to be viewed! </FONT></P>"),
        QStringLiteral("<P ALIGN=CENTER><FONT SIZE=+1><BR><STRONG>Tyvärr:</STRONG> Denna hemsida kräver "),
        a + QStringLiteral(">Netscape Navigator 2.0</A> eller bättre för att kunna läsas! </FONT></P>"),
        QStringLiteral("</NOFRAMES>"),
        QStringLiteral("</HTML>"),
    };
    // The lines are joined with CR LF, plus one after the last, so "</HTML>" is coloured as a
    // comment too.
    return {{PieceRole::Comment, lines.join(CrLf) + CrLf}};
}

DocPieces pagePieces(const QString &title, const Frameset &f)
{
    // The no-frames part must come last because it closes the page with "</HTML>".
    return headPieces(title) + framesetPieces(f) + noFramesPieces();
}

} // namespace FramesetWriter
