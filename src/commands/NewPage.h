#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

#include "documents/DocWriter.h"

// A new page: the skeleton of a whole HTML page written into a new document
// window, and the user's logo block that goes above or below its writing
// area. What is written is made by the functions of PageText, so that it can
// be checked as text and colours without any window.
namespace PageText {

// The comment the user starts writing under.
inline const QString StartMarker = QStringLiteral("<!---Börja skriv här under--->");

// What the new-page settings hold, read once.
struct PageSettings {
    QString author;
    QString description;
    QString keywords;
    std::optional<QString> logoLocation;   // "SidFotLocation"; absent: no logo block
    QString addLogo;                       // "AddLogoYes"
};

// What the logo block is made of.
struct LogoSettings {
    QString logoPath;   // "SidfotLogo"
    QString url;        // "SidfotUrl"
    QString text;       // "SidFotText"
    QString mail;       // "MyMailLink"
};

enum class Layout { Plain, Header, Footer };
// Header ("0") or footer ("1") only when a location is stored and the logo
// is asked for ("1").
Layout layoutFor(const std::optional<QString> &logoLocation, const QString &addLogo);

// The five colours of a page's BODY start tag, as colour numbers (red in
// the low byte), in the order the tag names them.
struct PageColors {
    int background;
    int text;
    int link;
    int vlink;
    int alink;
    bool operator==(const PageColors &) const = default;
};
// A page's colours where it names none of its own: white background, black
// text, blue links, purple visited links and aqua active links.
inline constexpr PageColors DefaultColors{0xFFFFFF, 0x000000, 0xFF0000, 0x800080, 0xFFFF00};
// «<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080
// ALINK=#00FFFF>», without a line break.
QString bodyTag(const PageColors &colors);

// «<META NAME="name" CONTENT="value">», without a line break.
QString metaTag(const QString &name, const QString &value);

// The DOCTYPE line and the two stamp comments, each with its line break.
DocPieces docTypeHeader(const QString &owner, const QDateTime &now);
// From "<HTML>" to "</HEAD>" and its line break.
DocPieces head(const QString &title, const PageSettings &settings);
// The head of a page converted from another format, up to its BODY start
// tag with fixed colours and an empty line; fileName is the converted file's.
DocPieces convertedHead(const QString &owner, const QString &fileName);
// The plain BODY start tag with its line break.
DocPieces plainBody();
// The start marker and the four empty lines under it.
DocPieces writingArea();
DocPieces rule();
DocPieces pageEnd();
// The logo block around the picture's file name.
DocPieces logoBlock(const QString &logoFileName, const LogoSettings &logo);
// What stands in for the block when the picture is missing: a text link
// without a line break after it.
DocPieces logoTextLink(const LogoSettings &logo);
// The message about the missing picture.
QString missingLogoText(const QString &logoPath);

} // namespace PageText

// The tool "Nytt dokument": a new document window with a whole page in it
// (unless the settings ask for an empty one) and the caret in its writing
// area. The new window is the active one when it returns.
void CreateNewPage();
// The DOCTYPE line and the stamp comments at the caret of the active document.
void InsertDocTypeHeader();
// The head of a converted page at the caret of the active document; the
// title names the converted file (the file-name part of its path).
void InsertConvertedDocHead(const QString &convertedFile);
// The user's logo block at the caret of the active document. A missing
// picture gives a text link and a message.
void InsertSidfot();
