#pragma once
#include <QString>

class CommandTool;

// The three font combos of the band "Standard": font templates, font sizes
// and the installed font faces. Filled once, by the first EnableDocTools.
void LoadFontTemplates();
void LoadFontSizes();
void FillFontCombo();

// The entry that stands for an empty template slot.
inline const QString EmptyFontTemplate = QString(49, QLatin1Char('-'));
// A combo of the band "Standard" by name (any band when "Standard" lacks it).
CommandTool *FontComboTool(const QString &name);
