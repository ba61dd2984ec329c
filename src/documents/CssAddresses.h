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

// An address written into a style sheet as a browser is to read it back:
// url() with the address bare, every character that would end it, quote it
// or mean something to the page around it (a style attribute or a <style>
// block: "&", "<", ">") written as a CSS escape ("a b.gif" becomes
// "url(a\20 b.gif)").
QString cssUrl(const QString &address);
