#pragma once
#include <QList>
#include <QString>
#include <optional>

// The program's help: our own help files (HTML topics with an index of
// keywords and context numbers) under the installation's "hjälp" folder.
void ShowHelpKey(const QString &keyword);
void ShowHelpKey2(const QString &keyword);
void ShowTipsHelp();
void ShowHelpPopup(int contextNumber);
void ShowButtonHelp(const QString &key);

// The help files, built from the installation folder on every call.
QString HelpFilePath();         // "hjälp/orbelune.hlp"
QString AssistHelpFilePath();   // "hjälp/assist.hlp", the assistant's own help
// A help file opened at a keyword, or at its contents.
void ShowHelpFileKey(const QString &helpFile, const QString &keyword);
void ShowHelpContents(const QString &helpFile = HelpFilePath());
// How the help window itself is used.
void ShowHelpOnHelp();

// Where a key of the button help leads: a pop-up topic by context number, or
// the help file at a keyword.
struct HelpTarget {
    int context = 0;
    QString keyword;
    bool isContext() const { return keyword.isEmpty(); }
};
struct ButtonHelpEntry {
    QString key;
    HelpTarget target;
};
// The button-help table: tool captions and other key texts.
const QList<ButtonHelpEntry> &ButtonHelpTable();
// A caption as the button help compares it: "&" accelerators ("&&" stands
// for "&") and a trailing "..." left out. Letter case and blanks count.
QString ButtonHelpKeyText(const QString &caption);
// Where a key leads: the table entry with that text, else the one with the
// same text after ButtonHelpKeyText; else what the help index's "knapp" lines
// give the caption (the designed layout's captions that name a tool in other
// words). Nothing when none of them knows the key.
std::optional<HelpTarget> FindButtonHelp(const QString &key);
