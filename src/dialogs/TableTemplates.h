#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Table templates (".kol" files in the installation folder): the table
// dialog's whole state, one value per line. Line 1 is the version mark,
// lines 2 to 13 the eight list choices and four text boxes, then one line
// per cell, row by row. Pure text work; the dialog does the files.
namespace TableTemplates {

inline const QString VersionMark = QStringLiteral("Rev 3");
// Names are cut to this many characters.
constexpr int MaxNameLength = 8;

// The twelve settings in file order: Rowsar, Colsar, AlignType, ColAlign,
// BordWidth, RViddProc, CellSpac, CellPadd, ColorLight, ColorDark, BgColor, BgPic.
constexpr int SettingCount = 12;

struct Template {
    QStringList settings;       // SettingCount texts
    QList<QStringList> cells;   // row by row
};

// The file's lines. A cell text holding line breaks is saved with a blank
// for each, so that every cell stays on its own line.
QStringList lines(const Template &t);

struct Loaded {
    // The settings read, in file order; a file that ends early gives fewer.
    QStringList settings;
    // The cell lines after the settings, in file order.
    QStringList cellLines;
};
// Nothing when the first line is not exactly the version mark.
std::optional<Loaded> read(const QStringList &fileLines);

// The typed name cut to its first eight characters, as typed.
QString fileName(const QString &typed);
// False for a name that could reach another folder or that a file system
// refuses: path separators, "..", control characters, and the characters
// Windows reserves (templates are passed between machines).
bool isUsableName(const QString &name);

} // namespace TableTemplates
