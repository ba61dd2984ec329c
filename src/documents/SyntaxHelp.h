#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The syntax-help line under the editor, the automatic end tag and the
// tag-family tip, all started by the editor's key handling.

// Shows the help line for a tag typed so far ("<table "); trims the argument
// in place.
void ShowSyntaxHelp(QString &tag);
// Forgets the characters typed towards the help line: once the caret has
// left the place where they were typed, what is typed elsewhere does not
// complete them.
void ForgetTypedTag();
// The end tag's text without brackets ("/table") for a start tag ("<table",
// taken from the text before a typed ">"), or the empty text. The argument
// becomes the trimmed tag and ">".
QString AddEndTag(QString &tag);
// Offers the tip assistant's hint for a tag name (the text after "<").
void ShowTagFamilyHint(QString &name);
// Lays out the active document window: 1 without the help line, 2 with it.
void ArrangeSyntaxHelp(int mode);
// The command "HelpSeltext": help on the selected text.
void HelpOnSelText();

class Form1;
// Lays out one document window: mode 1 the editor fills it (covering the
// help line and its button), mode 2 a strip at the bottom holds them.
void LayOutDocWindow(Form1 *window, int mode);

namespace SyntaxHelp {

// The help line's text for a typed tag and its library line:
// "<TABLE BORDER|0|1 WIDTH " (every item followed by a blank).
QString helpLineText(const QString &tag, const QString &libraryLine);

// The end tag for a typed start tag from the lines of the end-tag file:
// the first line holding "<name>" (any case) gives the text after its "><",
// cut to the tag's length; upper case when the tag was typed that way.
// Typed end tags ("</b") get none. tag is the trimmed typed tag with ">".
QString endTagFromLines(const QString &tag, const QStringList &lines);

// The help topic of a tag family ("table" -> "Kolumner - tables"), or empty.
QString tagFamilyTopic(const QString &name);

// The window telling that a data file of the typing help ("sys/codelib2.dat",
// "sys/endtaggs.dat") is missing or unreadable; nullptr when none is up. It
// never takes the keyboard, and a file is told of once until it changes.
QWidget *dataFileNotice();
// Forgets which files were told of and closes the notice, as a new run would.
void forgetDataFileNotices();

} // namespace SyntaxHelp

// The command "HelpSeltext".
void registerSyntaxHelpCommands();
