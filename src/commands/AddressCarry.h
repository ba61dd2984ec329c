#pragma once
#include <QList>
#include <QSet>
#include <QString>

#include "core/info/CopyToWorkDir.h"
#include "platform/RichEdit.h"

class Form1;

// A page saved into another folder than the one its addresses were written
// for (saved under a new name elsewhere, or a new page saved for the first
// time away from the standard folder its pictures were copied into) would
// lead its readers to other files, or to none: "bild.gif" written for the
// standard folder names the site's own, different bild.gif. Before such a
// save each of its addresses that leads to a file is carried over to the
// new folder: named by the shortest way from there when it still reaches
// the file (never up and down again through a folder the two share, which
// holds on this disk but not on a server whose top is the site), else taken
// in the way a chosen file is (CopyToFolder): copied into the new folder and
// named bare, or named by the shortest way to it where it lies (copying off,
// "Nej" to replacing another file of that name, a page or a style sheet).
namespace AddressCarry {

// How the files a page names are taken into the folder it goes to.
struct CarryRules {
    // Copying as the setting says, or never (WorkDirCopy::Never: named where
    // they lie, or bare where the new folder holds the same bytes).
    WorkDirCopy copying = WorkDirCopy::AsSet;
    // Every file named where it lies, the shortest way: nothing copied, and
    // no copy of the same bytes named instead (a template names the files
    // where the user keeps them).
    bool whereTheyLie = false;
    // The program's own copies in the old folder (chosenFileOfCopy) stand
    // for the files the user chose: a page never saved only waits in the
    // standard folder, and the copies made there for it are no files of
    // any site.
    bool ownCopiesAsChosen = false;
    // Files, by canonical path, taken in as chosen files even where the
    // page's addresses still reach them from the new folder, and also when
    // the page stays in its folder: what a page made from a template names.
    QSet<QString> takeIn;
};

// The changes that carry the addresses of text, written for the folder
// from, over to the folder to. Every address the browser loads or follows
// counts (forEachPageAddress: an address attribute, each SRCSET candidate,
// a META refresh's address, url() and @import in STYLE attributes and
// elements) when it is relative (no scheme, not from the top of a disk or
// server) and leads to an existing file or folder from `from`. A folder is
// written the shortest way from `to`, with its closing "/" or without, as
// it was written: never copied. A file that `to` reaches by its address is
// written the shortest way; one that the address leads to a copy of the
// same bytes from `to` stays; any other gets the name CopyToFolder gives
// for `to` (copying as the rules say). Each is written as fileAddress
// writes it, with its query and fragment kept, so that the browser reads it
// where it stands: a SRCSET candidate with its blanks and commas as "%20"
// and "%2C", an address in CSS as a url() (cssUrl). An attribute holding
// several addresses is written anew once, whole, with all its carried
// parts; an address already naming the file so, as the browser reads it,
// stays as written. Each file is taken in (and asked about) once, and a
// name in `to` that an address of the page now leads to bare is never
// taken by another file of that name: that one is named where it lies,
// without a question. With `from` and `to` one folder only the files of
// rules.takeIn are taken in. Nothing for a page whose BASE names its own
// base address. The changes come in text order, each at its position in
// the text as the ones before it leave it (RichEdit::replaceEach).
QList<RichEdit::TextChange> carriedAddresses(const QString &text, const QString &from, const QString &to,
                                             const CarryRules &rules = {});

// The text with those changes made.
QString carriedText(const QString &text, const QString &from, const QString &to, const CarryRules &rules = {});

// The files (canonical paths) the relative addresses of text lead to from
// the folder folder, read as carriedAddresses reads them.
QSet<QString> namedFiles(const QString &text, const QString &folder);

// Carries the addresses of document over from the folder from to the
// folder to, as one undo step; the caret and the selection stay where they
// were. A page never saved takes in the files its template named
// (Form1::templateFiles), also into the folder it waits in, and the files
// the program copied there for it count as the files the user chose. A
// page saved into the templates folder, or below it, names every file
// where it lies: the pages made from it take the files in at their own
// first save. Otherwise nothing when the two are the same folder. True when
// the text changed.
bool carryAddresses(Form1 *document, const QString &from, const QString &to);

} // namespace AddressCarry
