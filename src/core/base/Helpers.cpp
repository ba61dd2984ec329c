#include "core/base/Helpers.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>

#include "core/base/AppState.h"
#include "platform/IniFile.h"
#include "platform/Services.h"

namespace {

// One tokenizer for all three: the part before the first delimiter, exactly
// one delimiter character consumed. The flag is only ever turned off here.
QString takeNextPart(QString &text, const QString &delimiter, bool &moreFlag)
{
    const int p = (text.isEmpty() || delimiter.isEmpty()) ? -1 : text.indexOf(delimiter, 0, Qt::CaseSensitive);
    if (p < 0) {
        const QString whole = text;
        text.clear();
        moreFlag = false;
        return whole;
    }
    const QString part = text.left(p);
    text.remove(0, p + 1);
    return part;
}

// The folder part of a path ("/home/anna/" of "/home/anna/a.htm"), found by
// peeling parts off a copy the way every caller of the path helpers expects.
QString folderOf(const QString &copy, QString &lastPart)
{
    QString rest = copy;
    bool more = true;
    lastPart.clear();
    while (more)
        lastPart = GetNextPathPart(rest, QStringLiteral("/"), more);
    return copy.left(copy.size() - lastPart.size());
}

} // namespace

// Joins a folder and a name with exactly one "/" between them.
QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    QString n = name;
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (f == QLatin1String("/"))
        return f + n;
    return f + QLatin1Char('/') + n;
}

bool isPlainFileName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString GetNextPart(QString &text, const QString &delimiter, bool &more)
{
    return takeNextPart(text, delimiter, more);
}

QString GetNextPart2(QString &text, const QString &delimiter, bool &more)
{
    return takeNextPart(text, delimiter, more);
}

QString GetNextPathPart(QString &text, const QString &delimiter, bool &more)
{
    return takeNextPart(text, delimiter, more);
}

QString folderPart(const QString &path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetPathPart(QString &path, int mode)
{
    const QString copy = path;
    path.clear();
    QString last;
    const QString folder = folderOf(copy, last);
    if (mode == 2)
        return folder;
    if (mode == 3)
        return last;
    return QString();
}

QString GetFolderPart(QString &path)
{
    const QString copy = path;
    path.clear();
    QString last;
    state().WorkDir = folderOf(copy, last);
    return state().WorkDir;
}

int HexColorToLong(const QString &colorText)
{
    // Read like a hex number literal: blanks, tabs and line feeds are skipped,
    // digits up to the first character that is not one.
    quint32 v = 0;
    for (const QChar c : colorText) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        const char ch = c.toLatin1();
        int d = -1;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        if (d < 0)
            break;
        v = v * 16u + quint32(d);
    }
    const quint32 red = (v >> 16) & 0xFFu;
    const quint32 green = (v >> 8) & 0xFFu;
    const quint32 blue = v & 0xFFu;
    return int(red + green * 256u + blue * 65536u);
}

QString LongToHexColor(int color)
{
    const quint32 c = quint32(color);
    const quint32 red = c & 0xFFu;
    const quint32 green = (c >> 8) & 0xFFu;
    const quint32 blue = (c >> 16) & 0xFFu;
    const quint32 x = 16777216u + red * 65536u + green * 256u + blue;
    return QString::number(x, 16).toUpper().mid(1);
}

std::optional<int> readHtmlColor(QStringView value)
{
    // Only the blanks a browser drops: ASCII white space.
    auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    };
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && isBlank(value.at(from)))
        ++from;
    while (to > from && isBlank(value.at(to - 1)))
        --to;
    const QStringView v = value.mid(from, to - from);
    if (v.isEmpty())
        return std::nullopt;
    auto hexDigit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    auto fromRgb = [](int r, int g, int b) { return r + g * 256 + b * 65536; };
    const bool hash = v.at(0) == u'#';
    const QStringView digits = hash ? v.mid(1) : v;
    bool allHex = !digits.isEmpty();
    for (const QChar c : digits)
        allHex = allHex && hexDigit(c) >= 0;
    if (allHex && digits.size() == 6) {
        auto pair = [&](int i) { return hexDigit(digits.at(i)) * 16 + hexDigit(digits.at(i + 1)); };
        return fromRgb(pair(0), pair(2), pair(4));
    }
    if (allHex && hash && digits.size() == 3)
        return fromRgb(hexDigit(digits.at(0)) * 17, hexDigit(digits.at(1)) * 17, hexDigit(digits.at(2)) * 17);
    if (hash)
        return std::nullopt;
    // A name: ASCII letters only (Qt's table would also take "alice blue").
    for (const QChar c : v) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return std::nullopt;
    }
    const QString name = v.toString().toLower();
    // Named, but no colour to a browser's attribute reader.
    if (name == QLatin1String("transparent"))
        return std::nullopt;
    // Newer than Qt's table of names.
    if (name == QLatin1String("rebeccapurple"))
        return fromRgb(0x66, 0x33, 0x99);
    if (!QColor::isValidColorName(name))
        return std::nullopt;
    const QColor c = QColor::fromString(name);
    return fromRgb(c.red(), c.green(), c.blue());
}

QString ReadIniString(const QString &section, const QString &key, const QString &defaultText, const QString &iniFile)
{
    // A bare file name is looked for in the system's configuration folder.
    QString file = iniFile;
    if (!file.isEmpty() && !file.contains(QLatin1Char('/')))
        file = GetWindowsDir() + file;
    const std::optional<QString> v = IniFile::read(file, section, key);
    return (v ? *v : defaultText).left(299);
}

QString GetIniValue(const QString &section, const QString &key, const QString &iniFile)
{
    return ReadIniString(section, key, QString(), iniFile);
}

float GetScreenColors()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int bits = screen ? screen->depth() : 24;
    return std::pow(2.0f, float(bits));
}

QString GetWindowsDir()
{
    return QStringLiteral("/etc/");
}

WinVersion GetWinVersion()
{
    WinVersion v;
    // "6.1.0-18-amd64": the first two numbers.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    auto leadingNumber = [](const QString &s) {
        int n = 0;
        for (const QChar c : s) {
            if (!c.isDigit())
                break;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    if (!parts.isEmpty())
        v.major = leadingNumber(parts.at(0));
    if (parts.size() > 1)
        v.minor = leadingNumber(parts.at(1));
    v.platformId = 0;
    return v;
}

void SetRegString(const QString &subKey, const QString &keyPath, const QString &value)
{
    Services::registry().writeString(RegRoot::ClassesRoot, keyPath + QLatin1Char('\\') + subKey, QString(), value);
}

bool GetRegString(quint32 root, const QString &keyPath, const QString &valueName, QString &result)
{
    const std::optional<QString> v = Services::registry().readString(RegRoot(root), keyPath, valueName);
    if (!v) {
        result.clear();
        return false;
    }
    result = *v;
    return true;
}

bool RunAndWait(const QString &program, const QStringList &arguments)
{
    return Services::launcher().runAndWait(program, arguments).has_value();
}

bool sameFileContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray chunk = fa.read(1 << 20);
        if (chunk.isEmpty() || fb.read(chunk.size()) != chunk)
            return false;
    }
    return fb.atEnd();
}

bool ConfirmOverwrite(const QString &path, const QString &attributeMask, const QString &title, int defaultAnswer)
{
    // Hidden and system entries are a matter of naming here, so every file
    // counts; bit 16 lets folders count too.
    const int mask = attributeMask.trimmed().toInt();
    const QFileInfo info(path);
    const bool exists = info.exists() && (info.isFile() || (info.isDir() && (mask & 16)));
    if (!exists)
        return true;
    const QString when = QLocale(QLocale::Swedish, QLocale::Sweden).toString(info.lastModified(), QLocale::ShortFormat);
    // The path as it is spelt: on a case-sensitive disk an upper-cased name
    // may be another file.
    QString text = QStringLiteral("En fil eller katalog med namn [") + path + QStringLiteral("] finns redan sparad ") +
                   when + QStringLiteral("!");
    // A symbolic link: what is replaced is where it leads, so Ja must know that place.
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        text += QStringLiteral("\n\nNamnet är en symbolisk länk som leder till [") +
                (real.isEmpty() ? info.symLinkTarget() : real) + QStringLiteral("], och det är där det skrivs.");
    }
    text += QStringLiteral("\n\nVill du ersätta den?");
    return msgBox(title, text, MsgIcon::Question, MsgButtons::YesNo, defaultAnswer) == Answer::Yes;
}

void PlaySoundFile(const QString &wavePath)
{
    Sound &sound = Services::sound();
    if (sound.hasOutputDevice())
        sound.play(wavePath);
}
