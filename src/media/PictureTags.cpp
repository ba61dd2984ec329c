#include "media/PictureTags.h"

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"

namespace PictureTags {

namespace {

// The picture's address leads to the file; its text is the file's own
// name, whatever way to it the address takes.
QString imgStart(const QString &ref)
{
    return QStringLiteral("<IMG SRC=") + quotedValue(fileAddress(ref)) + QStringLiteral(" ALT=")
           + quotedValue(fileNamePart(ref));
}

} // namespace

QString reference(const QString &folder, const QString &name, bool withPath)
{
    if (!withPath)
        return name;
    // An absolute path already starts with its own "/".
    return QStringLiteral("//") + joinPath(folder, name);
}

QString alignText(Align align)
{
    switch (align) {
    case Align::Left:
        return QStringLiteral(" ALIGN=LEFT");
    case Align::Right:
        return QStringLiteral(" ALIGN=RIGHT");
    case Align::None:
        break;
    }
    return QString();
}

Kind kindOf(bool changeSize, bool pictureButton)
{
    if (changeSize)
        return Kind::Sized;
    if (pictureButton)
        return Kind::Button;
    return Kind::Plain;
}

QString fotolistaTag(Kind kind, const Choice &c, bool intoTableCell)
{
    QString tag;
    switch (kind) {
    case Kind::Sized:
        tag = imgStart(c.ref) + alignText(c.align) + c.sizeText + QStringLiteral(">");
        break;
    case Kind::Button:
        tag = QStringLiteral("<A HREF=") + quotedValue(c.url) + (intoTableCell ? QString() : c.extras)
              + QStringLiteral(">") + imgStart(c.ref) + QStringLiteral(" BORDER=") + quotedValue(QStringLiteral("0"))
              + QStringLiteral("></A>");
        break;
    case Kind::Plain:
        tag = imgStart(c.ref) + alignText(c.align) + QStringLiteral(" BORDER=") + quotedValue(QStringLiteral("0"))
              + QStringLiteral(">");
        break;
    }
    if (c.centred)
        tag = QStringLiteral("<CENTER>") + tag + QStringLiteral("</CENTER>");
    return tag;
}

QString backgroundAttr(const QString &name, bool fixed)
{
    return (fixed ? QStringLiteral(" BGPROPERTIES=FIXED") : QString()) + QStringLiteral(" BACKGROUND=")
           + quotedValue(fileAddress(name));
}

QString newBodyTag(const QString &name, bool fixed)
{
    return QStringLiteral("<BODY") + backgroundAttr(name, fixed) + QStringLiteral(" >");
}

namespace {

// Whether a browser takes an attribute written at position at of the tag t
// for an attribute of its own: not when the tag there still waits for a
// value ("<body bgcolor=>"), which the attribute would then become.
bool attributeBeginsAt(const QString &text, const HtmlToken &t, int at)
{
    static const QString probe = QStringLiteral("orbelunenytt");
    QString tag = text.mid(t.start, t.end - t.start);
    tag.insert(at - t.start, QLatin1Char(' ') + probe);
    HtmlToken probed = t;
    probed.start = 0;
    probed.end = int(tag.size());
    probed.nameStart = t.nameStart - t.start;
    probed.nameEnd = t.nameEnd - t.start;
    return tagHasAttribute(tag, probed, probe);
}

} // namespace

BackgroundPlan planBackground(const QString &text)
{
    BackgroundPlan plan;
    // Only a BODY tag a browser reads as one: "<body>" written by a script,
    // in a comment or in a TITLE is text to it, and gets nothing.
    for (const HtmlToken &t : tokenizeHtml(text)) {
        if (t.kind != HtmlTokenKind::StartTag || !t.closed || !sameNameIgnoringCase(tokenName(text, t), u"body"))
            continue;
        if (tagHasAttribute(text, t, u"background"))
            ++plan.withBackground;
        // Last in the tag; where the tag ends waiting for a value, right
        // after its name, where an attribute always begins.
        plan.positions.append(attributeBeginsAt(text, t, t.end - 1) ? t.end - 1 : t.nameEnd);
    }
    return plan;
}

MultiType multiTypeOf(const QString &t)
{
    if (t.contains(QLatin1String(".gif")) || t.contains(QLatin1String(".jpg")))
        return MultiType::Picture;
    for (const char *s : {".htm", ".html", ".exe", ".zip", ".*"})
        if (t.contains(QLatin1String(s)))
            return MultiType::Link;
    return MultiType::Neither;
}

DocPieces multiInsertPieces(MultiType type, const QList<MultiFile> &files, bool separateLines, bool centre)
{
    DocPieces out;
    if (centre)
        out.append({PieceRole::Tag, QStringLiteral("<CENTER>\n")});
    for (const MultiFile &f : files) {
        if (type == MultiType::Picture)
            out.append({PieceRole::Picture,
                        QStringLiteral("<IMG SRC=") + quotedValue(fileAddress(f.name)) + QStringLiteral(" ALT=")
                            + quotedValue(QStringLiteral("Bild: ") + fileNamePart(f.name)) + QStringLiteral(" BORDER=")
                            + quotedValue(QStringLiteral("0")) + f.sizeText + QStringLiteral(">")});
        else if (type == MultiType::Link)
            out.append({PieceRole::Link, QStringLiteral("<A HREF=") + quotedValue(fileAddress(f.name))
                                             + QStringLiteral(">") + pageText(fileNamePart(f.name)) + QStringLiteral("</A>")});
        if (separateLines)
            out.append({PieceRole::Tag, QStringLiteral("<BR>\n")});
    }
    if (centre)
        out.append({PieceRole::Tag, QStringLiteral("</CENTER>\n")});
    return out;
}

DocPieces albumPieces(const QString &name, const QString &sizeText)
{
    return {
        {PieceRole::Text, QStringLiteral("<")},
        {PieceRole::Picture, QStringLiteral("IMG SRC=") + quotedValue(fileAddress(name)) + QStringLiteral(" ALT=")
                                 + quotedValue(QStringLiteral("Bild: ") + fileNamePart(name)) + QStringLiteral(" BORDER=")
                                 + quotedValue(QStringLiteral("0")) + sizeText},
        {PieceRole::Text, QStringLiteral(">")},
    };
}

} // namespace PictureTags
