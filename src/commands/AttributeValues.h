#pragma once
#include <QString>

// How a value goes into a tag the writers make. Most of them write their
// values bare, in upper-case tags; some always put them in double quotes.
// Either way the browser must read the value the user gave, whole.

// The value bare, as it stands, when a browser reads it whole; otherwise
// between double quotes, as quotedValue writes it. A browser ends a bare
// value at a blank or a ">", takes a quote at its start as the start of a
// quoted value, and reads the next attribute as the value of an empty one;
// older browsers also stop at "=" and "`".
QString attributeValue(const QString &value);

// The value between double quotes, each double quote of its own written as
// "&quot;" so that it does not end the attribute.
QString quotedValue(const QString &value);
