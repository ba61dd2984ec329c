#pragma once

#include <QString>
#include <optional>

// Whether a copy into the working folder or the way to the file where it
// lies: AsSet follows the setting "AutoCopyYes", Never copies nothing (a
// window whose own box says not to copy).
enum class WorkDirCopy { AsSet, Never };

// A file whose own relative addresses are read from its folder, by its
// name's ending: a page (an HTML document) or a style sheet (".css", whose
// url() name pictures and fonts). A copy of it elsewhere is another file
// whose addresses lead elsewhere or nowhere (a style sheet copied alone
// loses its background), so it is never copied into the working folder: it
// is named where it lies.
bool isNamedWhereItLies(const QString &fileName);

// The way a page in folder names file: the shortest, climbing no higher
// than the folder the two share ("bilder/bild.gif", "../sidor/sida.htm"),
// as a path (not yet an address).
[[nodiscard]] QString shortestWay(const QString &folder, const QString &file);

// Copies sourceFolder + fileName into the working folder when automatic
// copying is on. Never removes the only copy (same file) and never builds a
// double separator. A different file under that name in the working folder
// is replaced only when the user says so ("Nej" is the default, and keeps
// both files as they are); a file already there with the same content, or
// the very file itself, asks nothing and copies nothing; a copy this
// program made there during this run from another file (and that is still
// as it was written) is neither asked about nor replaced: pages of that
// folder name it already, and the chosen file is named where it lies. The
// question is a modal message box: never call this while a drag is under
// way. A page or a style sheet is never copied (isNamedWhereItLies).
//
// Returns the name the page is to use for the file, as a path (not yet an
// address): the bare fileName when the working folder holds the chosen
// bytes under it (the copy made, the same file or a copy with the same
// bytes already there), or when there is no such file; otherwise (copying
// off, Nej, a closed question, a failed copy, the program's own copy of
// another file there, a page or style sheet that lies elsewhere) the
// shortest way from the working folder to the chosen
// file where it lies, such as "sidor/index.htm" or "../bilder/logo.gif",
// since the bare name would lead to another file or to none.
[[nodiscard]] QString CopyToWorkDir(const QString &sourceFolder, const QString &fileName);

// The same for the working folder workDir, the folder of the page that is
// to name the file (a document that is not the active one, or a page saved
// into another folder). An empty workDir copies nothing and gives fileName.
[[nodiscard]] QString CopyToFolder(const QString &workDir, const QString &sourceFolder, const QString &fileName,
                                   WorkDirCopy copy = WorkDirCopy::AsSet);

// The file the user chose that this program copied to path during this run,
// while the copy stands as the program wrote it and the chosen file is still
// there; nothing for any other file. A page that names such a copy in the
// folder it waits in names, for the user, the file chosen.
[[nodiscard]] std::optional<QString> chosenFileOfCopy(const QString &path);
