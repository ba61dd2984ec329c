#pragma once
#include <QString>
#include <optional>

// The preferences that several units read, each declared once: its section,
// its key, its value when the key is missing or its text cannot be read, and
// the rule that reads the text. Every reader goes through the declaration, so
// a stored value means the same thing wherever it is used.

// The section of the program's own preferences, spelt once.
inline constexpr char DefaultSectionName[] = "Default";
inline QString defaultSection()
{
    return QString::fromLatin1(DefaultSectionName);
}

// The stored text of a key; no value when the key is missing.
std::optional<QString> storedPreference(const char *section, const char *key);
void storePreference(const char *section, const char *key, const QString &text);

template<typename T>
struct Pref {
    const char *section;
    const char *key;
    T fallback;
    // No value when the text cannot be read as this preference.
    std::optional<T> (*parse)(const QString &text);

    QString sectionName() const { return QString::fromUtf8(section); }
    QString keyName() const { return QString::fromUtf8(key); }

    // The stored value by the rule; no value when the key is missing or its
    // text is unreadable.
    std::optional<T> stored() const
    {
        const std::optional<QString> text = storedPreference(section, key);
        return text ? parse(*text) : std::nullopt;
    }
    // The value in force.
    T get() const { return read(storedPreference(section, key)); }
    // The value in force for a stored text (no text: the key is missing).
    T read(const std::optional<QString> &text) const
    {
        if (!text)
            return fallback;
        return parse(*text).value_or(fallback);
    }
    // Writes the text as it is; the readers apply the rule.
    void set(const QString &text) const { storePreference(section, key, text); }
};

namespace PrefRules {
// A whole number of characters, 0 or more: digits only, blanks around allowed;
// a number too large for the program is the largest it can take.
std::optional<int> parseCount(const QString &text);
// A colour number 0..16777215 (red in the low byte), blanks around allowed.
std::optional<int> parseColorNumber(const QString &text);
// Yes only for the text "1" exactly; any other text, the empty one too, is no.
std::optional<bool> parseExactOne(const QString &text);
// Yes for the whole number 1 (" 1", "01"); any other text is no.
std::optional<bool> parseNumberOne(const QString &text);
// The text as it is stored.
std::optional<QString> parseText(const QString &text);
} // namespace PrefRules

// A folder preference whose default is a folder in the user's documents
// folder: it cannot be a constant, as that folder is known only at run time.
struct FolderPref {
    const char *section;
    const char *key;
    // The default: this folder in the user's documents folder, as the
    // desktop names it ("~/Dokument"; the home folder when there is none).
    const char *documentsFolder;

    QString sectionName() const { return QString::fromUtf8(section); }
    QString keyName() const { return QString::fromUtf8(key); }
    // The full path of the default folder.
    QString fallback() const;
    // The stored text; no value when the key is missing.
    std::optional<QString> stored() const { return storedPreference(section, key); }
    // The value in force: the stored text as it stands (the empty one too),
    // the default folder only when the key is missing.
    QString get() const { return stored().value_or(fallback()); }
    void set(const QString &text) const { storePreference(section, key, text); }
};

// Inside a namespace: several windows have controls of the same names.
namespace Prefs {

// Longest text, in characters, that the tag colour coding colours; the
// settings dialog shows the same value.
inline constexpr Pref<int> MaxKbColorText{DefaultSectionName, "MaxKbColorText", 50000, PrefRules::parseCount};
// Colour number of plain text in the editor.
inline constexpr Pref<int> ColorText{DefaultSectionName, "ColorText", 0, PrefRules::parseColorNumber};
// Background colour number of the editor, read when a document window is made.
inline constexpr Pref<int> EditorBackColor{DefaultSectionName, "EditorBackColor", 16777215, PrefRules::parseColorNumber};
// The tip of the day at start-up.
inline constexpr Pref<bool> ShowTip{DefaultSectionName, "ShowTip", true, PrefRules::parseNumberOne};
// End tags written with the start tags the typing assistance completes.
inline constexpr Pref<bool> AddStopTaggs{DefaultSectionName, "AddStopTaggs", false, PrefRules::parseExactOne};
// Checks run when a document is saved: links and the code.
inline constexpr Pref<bool> ChkBrokenLinks{DefaultSectionName, "ChkBrokenLinks", false, PrefRules::parseExactOne};
inline constexpr Pref<bool> ChkCodeYes{DefaultSectionName, "ChkCodeYes", false, PrefRules::parseExactOne};
// Tag colour coding of the documents, and the colours of its four kinds of tag.
inline constexpr Pref<bool> UseColorTaggs{DefaultSectionName, "UseColorTaggs", true, PrefRules::parseExactOne};
inline constexpr Pref<int> ColorTagg{DefaultSectionName, "ColorTagg", 32768, PrefRules::parseColorNumber};
inline constexpr Pref<int> ColorRem{DefaultSectionName, "ColorRem", 255, PrefRules::parseColorNumber};
inline constexpr Pref<int> ColorImg{DefaultSectionName, "ColorImg", 8388736, PrefRules::parseColorNumber};
inline constexpr Pref<int> ColorLink{DefaultSectionName, "ColorLink", 8388608, PrefRules::parseColorNumber};
// Files picked from elsewhere are copied into the working folder.
inline constexpr Pref<bool> AutoCopyYes{DefaultSectionName, "AutoCopyYes", true, PrefRules::parseExactOne};
// Typing: Enter writes a line break tag; Swedish letters are written as entities.
inline constexpr Pref<bool> BrYes{DefaultSectionName, "BrYes", false, PrefRules::parseExactOne};
inline constexpr Pref<bool> KonvSweCharYes{DefaultSectionName, "KonvSweCharYes", false, PrefRules::parseExactOne};
// The syntax-help line and the typing assistance of the document windows.
inline constexpr Pref<bool> SyntaxHelp{DefaultSectionName, "SyntaxHelp", true, PrefRules::parseExactOne};
inline constexpr Pref<bool> AssistanceHelp{DefaultSectionName, "AssistanceHelp", true, PrefRules::parseExactOne};
// Look for notes of the day at start-up.
inline constexpr Pref<bool> ShowReminder{DefaultSectionName, "ShowReminder", true, PrefRules::parseExactOne};
// The program of the browser chosen for previews; empty when none is.
inline const Pref<QString> PathNS{DefaultSectionName, "PathNS", {}, PrefRules::parseText};
// The working folder of documents never saved, where their save dialog
// starts: a folder the user sees, not one inside the hidden installation
// folder. The settings load puts the default folder in, and makes it, when
// the stored text is empty or missing.
inline constexpr FolderPref StandKat{DefaultSectionName, "StandKat", "Webbsidor"};

} // namespace Prefs
