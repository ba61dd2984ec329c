// The frame "Mallar" of the table dialog: saving, loading and deleting
// table templates.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include "core/base/AppState.h"
#include "dialogs/TableTemplates.h"
#include "dialogs/Tablebox.h"
#include "documents/FileKinds.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// The filter is written as "label|pattern", and filterIndex 1 in askTemplateFile selects this
// single entry.
const QString TemplateFilter = QStringLiteral("Kolumner (*.kol)|*.kol");

// A list takes a value only when it is one of its entries.
void chooseEntry(QComboBox *list, const QString &text)
{
    // The match is exact and case-sensitive. A saved value that is not among the entries leaves
    // the list's current choice unchanged, so a template can only select values the list already
    // offers.
    const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        list->setCurrentIndex(i);
}

// Returns nullopt both when the dialog is cancelled and when it yields an empty path, so each
// caller tests a single condition.
std::optional<QString> askTemplateFile(const QString &title)
{
    FileDialogRequest r;
    r.title = title;
    // Where "Spara" puts them: a dialog opened elsewhere would not show the templates.
    r.startDir = AppPaths::appPath();
    r.filter = TemplateFilter;
    r.filterIndex = 1;
    std::optional<QString> chosen = Services::fileDialogs().openFile(r);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

void Tablebox::Command1_Click()
{
    // The input box and message boxes run while the dialog can still be closed. The QPointer turns
    // null if the dialog is destroyed, so it is checked after each such call before any member is
    // touched.
    QPointer<Tablebox> self(this);
    const QString typed = inputBox(QStringLiteral("Ange namn på denna mallfil för kolumn (max 8 tecken):"),
                                   QStringLiteral("Spara kolumn"), QString());
    if (!self || typed.isEmpty())
        return;
    const QString name = TableTemplates::fileName(typed);
    // The name becomes part of a path: nothing may lead it out of the folder.
    if (!TableTemplates::isUsableName(name)) {
        msgBox(QStringLiteral("Spara kolumn"),
               QStringLiteral("Namnet ") + name
                   + QStringLiteral(" kan inte användas som filnamn. Det får inte innehålla två punkter i rad, "
                                    "styrtecken eller något av tecknen \\ / : * ? \" < > |, välj ett annat namn!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The file goes into the same folder that askTemplateFile opens in, so "Hämta" and "Radera"
    // start where saved templates are.
    const QString folder = AppPaths::appPath();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".kol");
    const QString shown = path;
    // The default answer is No, so confirming the box without choosing keeps the existing file.
    if (QFileInfo::exists(path)) {
        const int answer = msgBox(QStringLiteral("Spara kolumn"),
                                  QStringLiteral("Filen ") + shown + QStringLiteral(" finns redan! Vill du skriva över den?"),
                                  MsgIcon::Information, MsgButtons::YesNo, Answer::No);
        if (!self || answer != Answer::Yes)
            return;
    }

    // The order here is eight list values, then the four text boxes, then the grid row by row.
    // Command2_Click reads settings back by position in this same order, so the two loops must
    // change together.
    TableTemplates::Template t;
    for (QComboBox *list : {Rowsar, Colsar, AlignType, ColAlign, BordWidth, RViddProc, CellSpac, CellPadd})
        t.settings << list->currentText();
    for (QLineEdit *box : {ColorLight, ColorDark, BgColor, BgPic})
        t.settings << box->text();
    // Each grid row becomes one list of cell texts. For example, a 2 by 3 grid gives two rows of
    // three texts each.
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Grid1->columnCount(); ++c)
            row << cellText(r, c);
        t.cells << row;
    }
    // On a failed write the function returns before Mallfil is updated, so the label keeps naming
    // the last template that was saved or loaded.
    if (!TextCodec::writeDataLines(path, TableTemplates::lines(t))) {
        msgBox(QStringLiteral("Spara kolumn"), QStringLiteral("Mallfilen ") + path + QStringLiteral(" kunde inte sparas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    Mallfil->setText(shown);
}

void Tablebox::Command2_Click()
{
    QPointer<Tablebox> self(this);
    const std::optional<QString> path = askTemplateFile(QStringLiteral("Hämta mallfil för kolumn:"));
    if (!self || !path)
        return;
    // A file that cannot be read has no version mark either.
    const std::optional<QStringList> fileLines = QFileInfo(*path).isFile() ? TextCodec::readDataLines(*path) : std::nullopt;
    const std::optional<TableTemplates::Loaded> loaded = TableTemplates::read(fileLines.value_or(QStringList()));
    if (!loaded) {
        msgBox(QStringLiteral("Fel version av mallfil tyvärr"),
               QStringLiteral("Mallfilen ") + *path
                   + QStringLiteral(" är skapad av en tidigare version av Orbelune och kan ej läsas in, v.v och "
                                    "återskapa den manuellt och spara den som en ny mall..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }

    const QList<QComboBox *> lists{Rowsar, Colsar, AlignType, ColAlign, BordWidth, RViddProc, CellSpac, CellPadd};
    const QList<QLineEdit *> boxes{ColorLight, ColorDark, BgColor, BgPic};
    // Settings missing from a short file are skipped, and those lists keep their current values.
    for (int i = 0; i < lists.size(); ++i)
        if (i < loaded->settings.size())
            chooseEntry(lists.at(i), loaded->settings.at(i));
    // A file that ends early leaves the remaining boxes empty.
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(loaded->settings.value(lists.size() + i));

    // The grid takes its size from the lists as just set. qMax keeps at least one row and one
    // column when the text is not a number and toInt gives 0.
    Grid1->setRowCount(qMax(1, Rowsar->currentText().toInt()));
    Grid1->setColumnCount(qMax(1, Colsar->currentText().toInt()));
    // Cells are placed by the grid's own row length, and lines beyond its
    // last cell are left out: a damaged file loads what it can.
    const int columns = Grid1->columnCount();
    const qsizetype capacity = qsizetype(Grid1->rowCount()) * columns;
    for (qsizetype i = 0; i < loaded->cellLines.size() && i < capacity; ++i) {
        const int r = int(i / columns);
        const int c = int(i % columns);
        Grid1->setCurrentCell(r, c);
        // Only rows that receive a cell line get the filled height; the other rows keep theirs.
        Grid1->setRowHeight(r, FilledRowHeight);
        setCellText(r, c, loaded->cellLines.at(i));
    }
    SetColBredd();
    Mallfil->setText(*path);
}

void Tablebox::Command3_Click()
{
    QPointer<Tablebox> self(this);
    const std::optional<QString> path = askTemplateFile(QStringLiteral("Radera mallfil för kolumn:"));
    if (!self || !path)
        return;
    // The desktop's trash asks nothing itself: the question is ours.
    const int answer = msgBox(QStringLiteral("Radera mallfil för kolumn"),
                              QStringLiteral("Vill du flytta mallfilen ") + *path + QStringLiteral(" till papperskorgen?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::No);
    // The default answer is No, so nothing is moved unless the user chooses Yes.
    if (answer != Answer::Yes)
        return;
    // A nonzero result means the move failed. It is also stored in the shared DialogAnswer state
    // before the error is shown.
    const int failed = FileKinds::DeleteToRecycleBin({*path});
    state().DialogAnswer = failed;
    if (failed)
        msgBox(QStringLiteral("Radera mallfil för kolumn"),
               QStringLiteral("Mallfilen ") + *path + QStringLiteral(" kunde inte flyttas till papperskorgen. ")
                   + FileKinds::trashFailureReason(*path),
               MsgIcon::Exclamation, MsgButtons::OK);
}
