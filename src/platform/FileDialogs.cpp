#include "FileDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>

QString convertFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Keep the description as the user reads it; Qt takes the patterns from the parentheses.
        if (desc.contains(QLatin1Char('(')))
            out << desc.left(desc.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

QString withFilterExtension(const QString &path, const QString &qtNameFilter)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || !info.suffix().isEmpty() || info.isDir())
        return path;
    const qsizetype open = qtNameFilter.lastIndexOf(QLatin1Char('('));
    const QString patterns = open < 0 ? qtNameFilter : qtNameFilter.mid(open + 1).chopped(qtNameFilter.endsWith(QLatin1Char(')')) ? 1 : 0);
    for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QStringLiteral("*.")))
            continue;
        const QString ext = pattern.mid(2);
        if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
            continue;
        QString name = path;
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        return name + QLatin1Char('.') + ext;
    }
    return path;
}

namespace {

// Qt's file list writes its sizes and dates as the machine's locale does,
// whatever the program's; they are written in the program's own (Swedish)
// locale instead. Sorting stays with the file list, which compares the sizes
// and times themselves.
class LocaleDates : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && (index.column() == DateColumn || index.column() == SizeColumn)) {
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (index.column() == SizeColumn)
                    return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
                const QDateTime when = files->lastModified(source);
                return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString();
            }
        }
        return QSortFilterProxyModel::data(index, role);
    }
    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }
};

} // namespace

static void prepare(QFileDialog &dlg, const FileDialogRequest &r)
{
    dlg.setWindowTitle(r.title);
    dlg.setOption(QFileDialog::DontUseNativeDialog, false);
    dlg.setProxyModel(new LocaleDates(&dlg));
    // Room for whole dates and type names in the detail view, and for the
    // names in the side list.
    dlg.resize(dlg.sizeHint().expandedTo(QSize(780, 480)));
    if (auto *view = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        view->header()->setSectionResizeMode(LocaleDates::DateColumn, QHeaderView::ResizeToContents);
        view->header()->setSectionResizeMode(LocaleDates::SizeColumn, QHeaderView::ResizeToContents);
        view->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    if (auto *split = dlg.findChild<QSplitter *>(QStringLiteral("splitter")))
        split->setSizes({170, 610});
    if (!r.startDir.isEmpty())
        dlg.setDirectory(r.startDir);
    const QStringList filters = convertFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int idx = qBound(1, r.filterIndex, int(filters.size())) - 1;
        dlg.selectNameFilter(filters.at(idx));
    }
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    dlg.setLabelText(QFileDialog::Accept, dlg.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("Spara")
                                                                                       : QStringLiteral("Öppna"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Leta i:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Filnamn:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Filtyp:"));
}

std::optional<QString> QtFileDialogs::openFile(const FileDialogRequest &r)
{
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    prepare(dlg, r);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::saveFile(const FileDialogRequest &r)
{
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked by the program itself (ConfirmOverwrite), with its own text.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    prepare(dlg, r);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return withFilterExtension(dlg.selectedFiles().first(), dlg.selectedNameFilter());
}

std::optional<QString> QtFileDialogs::folder(const QString &title, const QString &startDir)
{
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    FileDialogRequest r;
    r.title = title;
    r.startDir = startDir;
    prepare(dlg, r);
    // Qt's own folder picker names these fields "Directory" and "Choose".
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Välj"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Mapp:"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QColor> QtFileDialogs::color(const QColor &initial, const QString &title)
{
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtFileDialogs::font(const QFont &initial, const QString &title)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), title);
    if (!ok)
        return std::nullopt;
    return f;
}

void proposePrintFile(QPrintDialog &dialog, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // The box of Qt's own dialog; setting it leaves the chosen printer as it is.
    if (auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        box->setText(fileName);
}

void preparePrintDialog(QPrintDialog &dialog, const QString &title, const QString &fileName)
{
    dialog.setWindowTitle(title);
    // Only what the printing honours: the pages from and to, copies with or
    // without collation, the order (the dialog's own "Omvänd ordning"), the
    // paper and a print to a file. Neither a selection nor a current page is
    // offered; what else a print queue offers (page sets, several pages a
    // sheet) the queue does itself, and Qt's dialog turns it off for a file.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    proposePrintFile(dialog, fileName);
}

PrintPages printPagesAsked(const QPrintDialog &dialog)
{
    const QPrinter *printer = dialog.printer();
    if (!printer || printer->printRange() != QPrinter::PageRange)
        return {};
    PrintPages pages{printer->fromPage(), printer->toPage()};
    // The boxes of Qt's own dialog hold what was typed; the printer only the range Qt made of it.
    const auto *from = dialog.findChild<QSpinBox *>(QStringLiteral("from"));
    const auto *to = dialog.findChild<QSpinBox *>(QStringLiteral("to"));
    if (from && to && from->value() == pages.from)
        pages.to = to->value();
    return pages;
}

std::optional<PrintPages> QtFileDialogs::print(QPrinter &printer, const QString &title, const QString &fileName)
{
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    preparePrintDialog(dlg, title, fileName);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return printPagesAsked(dlg);
}
