#pragma once
#include <QString>

// The RTF commands: the active document saved as an RTF file, an RTF file
// shown in a new document window for viewing, and an RTF file converted to
// HTML by the conversion filter program into new documents.

// Saves the active document's text, colours and underline marks as RTF.
// The save dialog is titled with the verb followed by " som Rtf-fil:" and
// proposes proposedName; an existing file is only replaced when the user agrees.
void SaveAsRtf(const QString &verb, const QString &proposedName);
// Converts a chosen RTF file to HTML in a new, unsaved document, and offers
// a second one with the table of contents when the document has headings.
void ConvertRtfToHtml();
// Shows a chosen RTF file with its formatting in a new, unsaved document window.
void ImportRtfView();

// The conversion filter program: "program/zebrunt" in the installation
// folder, else the one beside the running program (a build not installed);
// empty when there is none.
QString rtfFilterProgram();

// The commands "Rtf-dokument för Word", "Exportera", "ImportRtf" and "StartKonvert".
void registerRtfCommands();

// The conversion's steps that need no window.
namespace RtfConversion {

// The chosen file's name up to its first "."; "temp" when that leaves nothing.
QString baseName(const QString &fileName);
// The text after the first "</head><body>" (any case), else from the 13th character on.
QString body(const QString &html);
// Replaces the text of every picture link by "Plats för bild enligt
// originaldokumentet" and returns how many there were.
int markPicturePlaces(QString &body);
// Points the table of contents' links at the converted document.
QString retargetContents(QString contents, const QString &baseName);
// "Rapport" for "RAPPORT" or "rapport".
QString capitalized(const QString &baseName);

} // namespace RtfConversion
