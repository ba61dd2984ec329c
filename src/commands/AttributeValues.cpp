#include "commands/AttributeValues.h"

#include <algorithm>

namespace {

bool endsABareValue(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\f':
    case u'"':
    case u'\'':
    case u'>':
    case u'=':
    case u'`':
        return true;
    default:
        return false;
    }
}

} // namespace

QString attributeValue(const QString &value)
{
    if (value.isEmpty() || std::any_of(value.cbegin(), value.cend(), endsABareValue))
        return quotedValue(value);
    return value;
}

QString quotedValue(const QString &value)
{
    QString inside = value;
    inside.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + inside + QLatin1Char('"');
}
