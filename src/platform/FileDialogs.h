#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrintDialog;
class QPrinter;

// Open, save, colour, font, folder and print dialogs. Filters are given in
// the "description|pattern|description|pattern" form used by the program's
// callers; Cancel gives no value.
struct FileDialogRequest {
    QString title;
    QString startDir;
    QString fileName;     // proposed name (save) or selected file (open)
    QString filter;       // "Webbsidor (*.htm)|*.htm;*.html|Alla filer (*.*)|*.*"
    int filterIndex = 1;  // 1-based, as callers store it
};

// The pages a print dialog was asked for, as the user typed them: "from"
// and "to", 0 and 0 for every page. Qt's dialog leaves a range typed
// backwards ("from 5 to 3") on the printer as its first page alone, so the
// printing learns the range from here and can tell the user.
struct PrintPages {
    int from = 0;
    int to = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> folder(const QString &title, const QString &startDir) = 0;
    virtual std::optional<QColor> color(const QColor &initial, const QString &title) = 0;
    virtual std::optional<QFont> font(const QFont &initial, const QString &title) = 0;
    // Shows the print dialog for the printer; nothing on Cancel, else the
    // pages asked for. fileName is what a print to a file proposes.
    virtual std::optional<PrintPages> print(QPrinter &printer, const QString &title, const QString &fileName) = 0;
};

// "desc|pattern|desc|pattern" to Qt's "desc (pattern);;desc (pattern)".
QString convertFilter(const QString &filter);
// A name typed without an extension in a save dialog gets the first concrete
// extension of the chosen filter ("Webbsidor (*.htm *.html)" gives ".htm"),
// as users of the classic save dialog expect; "*.*" adds nothing.
QString withFilterExtension(const QString &path, const QString &qtNameFilter);

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> folder(const QString &title, const QString &startDir) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    std::optional<PrintPages> print(QPrinter &printer, const QString &title, const QString &fileName) override;
};

// Puts fileName into the print dialog's output-file box, which Qt would
// otherwise fill from the working folder and the printer's document name.
void proposePrintFile(QPrintDialog &dialog, const QString &fileName);
// Sets up the print dialog the print seam shows: its title, the choices it
// offers, and fileName proposed for a print to a file.
void preparePrintDialog(QPrintDialog &dialog, const QString &title, const QString &fileName);
// The pages an accepted print dialog was asked for, read from its own boxes.
PrintPages printPagesAsked(const QPrintDialog &dialog);
