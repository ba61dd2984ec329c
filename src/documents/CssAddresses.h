#pragma once
#include <QString>
#include <functional>

// Every address a style sheet's text loads, as a browser reads it, with
// where the whole of what names it stands, from start up to end: each
// url(...) from its "u" to after its ")", each @import's string with its
// quotes. CSS escapes are read ("\28" and "\(" are both "("), comments
// and strings outside url() and @import name nothing. The text is a style
// sheet, a <style> block or a style attribute's value.
void forEachCssAddress(const QString &css,
                       const std::function<void(const QString &address, qsizetype start, qsizetype end)> &f);
