#include "SettingsStore.h"
#include "Prompts.h"
#include "SafeRead.h"
#include "SafeWrite.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <utility>

namespace {

// The file's escape forms. Reading trims blanks at both ends of keys and
// values, splits lines at CR and LF, and takes UTF-8, or Windows-1252 when the
// bytes are not UTF-8 (a file written by hand or by an older program); writing
// is always UTF-8. Everything else is
// written as it is, so a file from before the later forms reads the same.
//   \\        a backslash
//   \n  \r    line feed, carriage return
//   \e        "=" in a key
//   \b  \s    "[" or ";" at the start of a key
//   \_        a blank at either end
//   \xHH      any other control character (U+0000-U+001F, U+007F)
//   \uHHHH    a UTF-16 unit UTF-8 cannot carry (a lone surrogate), or a
//             white-space character other than the blank at either end
// A backslash before anything else is taken as it stands.
QString hexUnit(char form, uint code, int digits)
{
    const QString hex = QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    return QStringLiteral("\\") + QLatin1Char(form) + hex;
}

bool loneSurrogate(const QString &s, int i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

QString escape(const QString &s, bool isKey)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool atEnd = i == 0 || i == s.size() - 1;
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += hexUnit('x', c.unicode(), 2);
        else if (isKey && c == QLatin1Char('='))
            out += QStringLiteral("\\e");
        else if (isKey && i == 0 && (c == QLatin1Char('[') || c == QLatin1Char(';')))
            out += (c == QLatin1Char('[')) ? QStringLiteral("\\b") : QStringLiteral("\\s");
        else if (atEnd && c == QLatin1Char(' '))
            out += QStringLiteral("\\_");   // end blanks survive the trim on reading
        else if ((atEnd && c.isSpace()) || loneSurrogate(s, i))
            out += hexUnit('u', c.unicode(), 4);
        else
            out += c;
    }
    return out;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The value of `digits` hex digits at s[from], or -1 when they are not all there.
int hexAt(const QString &s, int from, int digits)
{
    if (from + digits > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < digits; ++k) {
        const int d = hexDigit(s.at(from + k));
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

QString unescape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar n = s.at(i + 1);
        const int digits = n == QLatin1Char('x') ? 2 : n == QLatin1Char('u') ? 4 : 0;
        if (digits) {
            const int v = hexAt(s, i + 2, digits);
            if (v >= 0) {
                out += QChar(char16_t(v));
                i += 1 + digits;
            } else {
                out += c;   // not one of ours: the backslash stands as written
            }
            continue;
        }
        ++i;
        switch (n.unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'e': out += QLatin1Char('='); break;
        case 'b': out += QLatin1Char('['); break;
        case 's': out += QLatin1Char(';'); break;
        case '_': out += QLatin1Char(' '); break;
        default: out += QLatin1Char('\\'); out += n; break;
        }
    }
    return out;
}

// Finds the first "=" that is not escaped.
int separator(const QString &line)
{
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\\'))
            ++i;
        else if (line.at(i) == QLatin1Char('='))
            return i;
    }
    return -1;
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_path(filePath)
{
    reload();
}

void SettingsStore::reload()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_problem = LoadProblem::None;
    if (m_path.isEmpty())
        return;
    // A FIFO or device in the file's place would hang the start in open().
    const FileRead read = readRegularFile(m_path, kMaxFileBytes);
    if (read.status == FileRead::Status::Missing)
        return;
    if (read.status == FileRead::Status::TooBig) {
        // Kept whole as the backup before the first write, as a damaged file is.
        m_problem = LoadProblem::TooLarge;
        return;
    }
    if (read.status != FileRead::Status::Ok) {
        m_problem = LoadProblem::Unreadable;
        return;
    }
    parse(read.bytes);
}

void SettingsStore::parse(const QByteArray &data)
{
    // Read as documents are: UTF-8 when the bytes are, else Windows-1252, so
    // that the letters of an older file survive its first rewrite. UTF-8 with
    // a few broken bytes stays UTF-8: read as Windows-1252, every other
    // letter of it would change.
    TextCodec::Decoded decoded = TextCodec::decodeText(data);
    QString text;
    if (decoded.brokenUtf8) {
        QStringDecoder dec(QStringDecoder::Utf8);
        text = dec.decode(data);
        m_problem = LoadProblem::Damaged;
    } else {
        text = std::move(decoded.text);
    }
    if (data.contains('\0'))
        m_problem = LoadProblem::Damaged;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &sectionFor(unescape(line.mid(1, line.size() - 2)));
            continue;
        }
        const int eq = separator(line);
        if (eq < 0 || !current) {
            m_problem = LoadProblem::Damaged;
            continue;
        }
        // The last line of a repeated key wins, as it was the last written.
        current->put(unescape(line.left(eq).trimmed()), unescape(line.mid(eq + 1).trimmed()));
    }
}

bool SettingsStore::Section::put(const QString &key, const QString &value)
{
    const QString folded = key.toCaseFolded();
    const auto it = index.constFind(folded);
    if (it == index.constEnd()) {
        index.insert(folded, entries.size());
        entries.append({key, value});
        return true;
    }
    QString &stored = entries[*it].second;
    if (stored == value)
        return false;
    stored = value;
    return true;
}

void SettingsStore::Section::reindex()
{
    index.clear();
    index.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        index.insert(entries.at(i).first.toCaseFolded(), i);
}

int SettingsStore::findSection(const QString &name) const
{
    return m_sectionIndex.value(name.toCaseFolded(), -1);
}

SettingsStore::Section &SettingsStore::sectionFor(const QString &name)
{
    int s = findSection(name);
    if (s < 0) {
        s = m_sections.size();
        m_sections.append({name, {}, {}});
        m_sectionIndex.insert(name.toCaseFolded(), s);
    }
    return m_sections[s];
}

QString SettingsStore::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<QString> v = value(section, key);
    return v ? *v : defaultValue;
}

std::optional<QString> SettingsStore::value(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const Section &sec = m_sections.at(s);
    const int k = sec.find(key);
    if (k < 0)
        return std::nullopt;
    return sec.entries.at(k).second;
}

bool SettingsStore::set(const QString &section, const QString &key, const QString &value)
{
    // What the change would undo, should the file refuse it.
    const int s = findSection(section);
    const int k = s < 0 ? -1 : m_sections.at(s).find(key);
    const std::optional<QString> before = k < 0 ? std::nullopt : std::optional<QString>(m_sections.at(s).entries.at(k).second);
    Section &sec = sectionFor(section);
    if (!sec.put(key, value))
        return true;
    switch (save()) {
    case SaveProblem::None:
        return true;
    case SaveProblem::WriteFailed:
        tellWriteFailure();
        return false;
    case SaveProblem::TooLarge:
        break;
    }
    if (s < 0) {
        m_sectionIndex.remove(m_sections.constLast().name.toCaseFolded());
        m_sections.removeLast();
    } else if (!before) {
        sec.index.remove(sec.entries.constLast().first.toCaseFolded());
        sec.entries.removeLast();
    } else {
        sec.put(key, *before);
    }
    // Told every time: each change refused is one the user made.
    msgBox(QStringLiteral("Inställningar kan inte sparas"),
           QStringLiteral("Ändringen kunde inte sparas i ") + m_path + QStringLiteral(" (") + m_lastError +
               QStringLiteral(") och gjordes inte. Inställningarna är som förut."),
           MsgIcon::Exclamation);
    return false;
}

bool SettingsStore::setMany(const QString &section, const QList<QPair<QString, QString>> &entries)
{
    if (entries.isEmpty())
        return true;
    // Shared copies until the section is changed: cheap to keep for going back.
    const QList<Section> sectionsBefore = m_sections;
    const QHash<QString, int> indexBefore = m_sectionIndex;
    Section &sec = sectionFor(section);
    sec.index.reserve(sec.entries.size() + entries.size());
    bool changed = false;
    for (const auto &[key, value] : entries)
        changed = sec.put(key, value) || changed;
    if (!changed)
        return true;
    if (save() == SaveProblem::None)
        return true;
    // All or nothing, whatever kept it from the file: the caller tells it.
    m_sections = sectionsBefore;
    m_sectionIndex = indexBefore;
    return false;
}

bool SettingsStore::removeKey(const QString &section, const QString &key)
{
    const int s = findSection(section);
    if (s < 0)
        return true;
    Section &sec = m_sections[s];
    const int k = sec.find(key);
    if (k < 0)
        return true;
    sec.entries.removeAt(k);
    sec.reindex();
    if (save() == SaveProblem::None)
        return true;
    tellWriteFailure();
    return false;
}

bool SettingsStore::removeSection(const QString &section)
{
    const int s = findSection(section);
    if (s < 0)
        return true;
    m_sections.removeAt(s);
    m_sectionIndex.clear();
    for (int i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(m_sections.at(i).name.toCaseFolded(), i);
    if (save() == SaveProblem::None)
        return true;
    tellWriteFailure();
    return false;
}

QList<QPair<QString, QString>> SettingsStore::list(const QString &section) const
{
    const int s = findSection(section);
    return s < 0 ? QList<QPair<QString, QString>>() : m_sections.at(s).entries;
}

QStringList SettingsStore::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QByteArray SettingsStore::serialize(const SettingsStore &store)
{
    QString out;
    for (const Section &s : store.m_sections) {
        out += QLatin1Char('[') + escape(s.name, true) + QStringLiteral("]\n");
        for (const auto &e : s.entries)
            out += escape(e.first, true) + QLatin1Char('=') + escape(e.second, false) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

QString SettingsStore::backupPath() const
{
    return m_path.isEmpty() ? QString() : unusedBackupPath(m_path);
}

SettingsStore::SaveProblem SettingsStore::save()
{
    m_lastProblem = SaveProblem::None;
    m_lastError.clear();
    if (m_path.isEmpty()) {
        ++m_writeCount;
        return SaveProblem::None;
    }
    // A file we could not read is never overwritten: what it holds would be lost.
    if (m_problem == LoadProblem::Unreadable) {
        m_writeFailed = true;
        m_lastProblem = SaveProblem::WriteFailed;
        m_lastError = QStringLiteral("filen kunde inte läsas när programmet startade");
        return m_lastProblem;
    }
    QString error;
    bool ok = true;
    const QByteArray bytes = serialize(*this);
    if (bytes.size() > kMaxFileBytes) {
        // Never written: the next start would not read it.
        m_lastProblem = SaveProblem::TooLarge;
        m_lastError = QStringLiteral("filen skulle bli större än %1 MB").arg(kMaxFileBytes / (1024 * 1024));
        return m_lastProblem;
    }
    ++m_writeCount;
    if ((m_problem == LoadProblem::Damaged || m_problem == LoadProblem::TooLarge) && !m_backupDone) {
        // Keep the damaged original beside the new file before the first
        // write, under a name no earlier backup holds; without that copy the
        // file is not rewritten, or what could not be read would be gone.
        const QString backup = backupPath();
        if (!QFileInfo::exists(m_path) || QFile::copy(m_path, backup)) {
            m_backupDone = true;
        } else {
            ok = false;
            error = QStringLiteral("kopian ") + backup + QStringLiteral(" av den skadade filen kunde inte göras");
        }
    }
    if (ok) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        ok = writeFileAtomically(m_path, bytes, &error);
    }
    if (ok) {
        // A failure after this one is told again.
        m_reportedWriteFailure = false;
        return SaveProblem::None;
    }
    m_writeFailed = true;
    m_lastProblem = SaveProblem::WriteFailed;
    m_lastError = error;
    return m_lastProblem;
}

void SettingsStore::tellWriteFailure()
{
    // The change stays in force for this run; a file that could not be read was told of at start.
    if (m_problem == LoadProblem::Unreadable || std::exchange(m_reportedWriteFailure, true))
        return;
    msgBox(QStringLiteral("Inställningar kan inte sparas"),
           QStringLiteral("Inställningarna kunde inte skrivas till ") + m_path + QStringLiteral(" (") + m_lastError +
               QStringLiteral("). Ändringar gäller bara tills programmet avslutas."),
           MsgIcon::Exclamation);
}
