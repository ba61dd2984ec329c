#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct DocPiece;

class CommandTool;

// The three font combos of the band "Standard": font templates, font sizes
// and the installed font faces. Filled once, by the first EnableDocTools
// (FillFontCombosOnce); the template list again when a template changes.
void LoadFontTemplates();
void LoadFontSizes();
void FillFontCombo();
// The first fill of the main window's bar, once; later calls leave the
// combos as they are.
void FillFontCombosOnce();
// Whether a change of a combo is the user's pick: the combos of the main
// window's bar have had their first fill and no fill is under way (the
// program's own filling is no pick).
bool FontCombosReady();
// Back to not filled yet (tests).
void ResetFontCombos();
// The face list's entries from the font database's families: family names
// only (a foundry in brackets dropped), each once, in Swedish order.
QStringList fontFaceNames(const QStringList &families);

// The entry that stands for an empty template slot.
inline const QString EmptyFontTemplate = QString(49, QLatin1Char('-'));
// A combo of the band "Standard" by name (any band when "Standard" lacks it).
CommandTool *FontComboTool(const QString &name);

// What a template file of the font-template dialog holds. Each value starts
// at a fixed column of its line: the face at 6 ("Font:"), the size at 14
// ("Size:Storlek "), the colour at 8 ("Color: ").
struct FontTemplate {
    QString face;
    QString size;
    // Six hex digits, red first; none when the colour is not a colour number.
    std::optional<QString> color;
    bool operator==(const FontTemplate &) const = default;
};
FontTemplate parseFontTemplate(const QStringList &lines);
QString fontTemplatePath(int slot);

// The pieces the three combos write. A template goes in at the caret; a face
// or a size goes around the selection when there is one.
QList<DocPiece> fontTemplatePieces(const FontTemplate &t);
QList<DocPiece> fontFacePieces(const QString &face, const QString &selected);
QList<DocPiece> fontSizePieces(const QString &value, const QString &selected);
// The size that goes into the tag: what follows the entry's first ":", the
// blank included ("Annan storlek: 3" gives " 3"); the whole entry without one.
QString fontSizeValue(const QString &entry);

// A pick in one of the combos.
void AddFontMall(int slot);
void AddFontFace(const QString &face);
void AddFontSize(const QString &entry);

// "Granska typsnitt": the companion font viewer, then its last font in the face combo.
void ViewFonts();
// "Editera typsnitt": the desktop's font manager, else the user's font folder.
void EditFonts();

void registerFontCommands();
