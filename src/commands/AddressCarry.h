#pragma once
#include <QList>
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

// The changes that carry the addresses of text, written for the folder
// from, over to the folder to. Every address the browser loads or follows
// counts (forEachPageAddress: an address attribute, each SRCSET candidate,
// a META refresh's address, url() and @import in STYLE attributes and
// elements) when it is relative (no scheme, not from the top of a disk or
// server) and leads to an existing file from `from`. One that leads from
// `to` to the very file is written the shortest way; one that leads from
// `to` to a copy of the same bytes stays; any other gets the name
// CopyToFolder gives for `to` (copying as the setting says, or, with
// WorkDirCopy::Never, named where it lies). Each is written as fileAddress
// writes it, with its query and fragment kept, so that the browser reads it
// where it stands: a SRCSET candidate with its blanks and commas as "%20"
// and "%2C", an address in CSS as a url() (cssUrl). An attribute holding
// several addresses is written anew once, whole, with all its carried
// parts; an address already naming the file so, as the browser reads it,
// stays as written. Each file is taken in (and asked about) once, and a
// name in `to` that an address of the page now leads to bare is never
// taken by another file of that name: that one is named where it lies,
// without a question. Nothing for a page whose BASE names its own base
// address. The changes come in text order, each at its position in the
// text as the ones before it leave it (RichEdit::replaceEach).
QList<RichEdit::TextChange> carriedAddresses(const QString &text, const QString &from, const QString &to,
                                             WorkDirCopy copying = WorkDirCopy::AsSet);

// The text with those changes made.
QString carriedText(const QString &text, const QString &from, const QString &to,
                    WorkDirCopy copying = WorkDirCopy::AsSet);

// Carries the addresses of document over from the folder from to the
// folder to, as one undo step; the caret and the selection stay where they
// were. Nothing when the two are the same folder. A page saved as a
// template is carried as any other: the pages made from it read its
// addresses from the template's folder. True when the text changed.
bool carryAddresses(Form1 *document, const QString &from, const QString &to);

} // namespace AddressCarry
