/*
 * Tests that the page scanner finds each address a browser would request, and that the refresh
 * parser finds the address in a meta refresh value. Table-driven rows give pageAddresses an HTML
 * string. describe flattens the result into one comparable string, so each row states every
 * address found, in document order. A separate test checks that each result's start and end
 * offsets cut the address token back out of its source. For attribute and srcset results that
 * source is the attribute value, and for a style element it is the whole page. refreshAddress is
 * checked on bare content values, where no result means no address.
 */
#include <QtTest>

#include "documents/PageAddresses.h"

using namespace Qt::StringLiterals;

namespace {

// Short fixed labels keep expected strings compact. A place outside the switch falls through to an
// empty label.
QString placeName(PageAddressPlace place)
{
    switch (place) {
    case PageAddressPlace::Attribute: return u"attr"_s;
    case PageAddressPlace::Srcset: return u"srcset"_s;
    case PageAddressPlace::Refresh: return u"refresh"_s;
    case PageAddressPlace::StyleAttribute: return u"style-attr"_s;
    case PageAddressPlace::StyleElement: return u"style-el"_s;
    }
    return QString();
}

// Each address as "place:tag:address", joined by "|".
QString describe(const QString &text)
{
    QStringList out;
    for (const PageAddress &a : pageAddresses(text))
        out << placeName(a.place) + u':' + a.tagName + u':' + a.address;
    return out.join(u'|');
}

} // namespace

class TstPageAddresses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressesAsABrowserRequestsThem_data();
    void addressesAsABrowserRequestsThem();
    void spansLeadBackToTheText();
    void refreshContent_data();
    void refreshContent();
};

// An empty expected string means pageAddresses found nothing. Joining an empty list yields an
// empty string, which compares equal to QString().
void TstPageAddresses::addressesAsABrowserRequestsThem_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");

    QTest::newRow("any order and quoting")
        << u"<IMG alt='Ikon' src=ikon.gif><img class=foto alt=Borta src=borta.jpg><a class=x target=_top href='sida.htm'>"_s
        << u"attr:img:ikon.gif|attr:img:borta.jpg|attr:a:sida.htm"_s;
    QTest::newRow("references decoded") << u"<a href=\"b&aring;t.htm?a=1&amp;b=2\">"_s
                                        << u"attr:a:båt.htm?a=1&b=2"_s;
    // Attribute names match without regard to case, and only the first occurrence counts.
    QTest::newRow("first of a repeated attribute") << u"<img src=a.gif SRC=b.gif>"_s << u"attr:img:a.gif"_s;
    QTest::newRow("form action and poster") << u"<form action=skicka.php><video poster=p.jpg src=f.mp4>"_s
                                            << u"attr:form:skicka.php|attr:video:p.jpg|attr:video:f.mp4"_s;
    // Candidates split only at the commas between them, so the comma inside "b,c.jpg" stays in the
    // address. "d.jpg" has no descriptor and still counts.
    QTest::newRow("srcset candidates") << u"<img srcset=\"a.jpg 1x, b,c.jpg 2x,d.jpg\">"_s
                                       << u"srcset:img:a.jpg|srcset:img:b,c.jpg|srcset:img:d.jpg"_s;
    QTest::newRow("style attribute") << u"<div style=\"background: url('bg.gif')\">"_s
                                     << u"style-attr:div:bg.gif"_s;
    // CSS hex escapes are decoded: \28 and \29 become the parentheses of "p(1).gif".
    QTest::newRow("style element")
        << u"<style>@import \"bas.css\"; p { background: url(p\\28 1\\29.gif) }</style>"_s
        << u"style-el:style:bas.css|style-el:style:p(1).gif"_s;
    QTest::newRow("meta refresh, either order")
        << u"<meta content=\"5; URL='ny.htm'\" http-equiv=Refresh><meta http-equiv=\"refresh\" content=\"0;url=b.htm\">"_s
        << u"refresh:meta:ny.htm|refresh:meta:b.htm"_s;
    // Only a meta with http-equiv refresh has its content read as a refresh.
    QTest::newRow("content of another meta") << u"<meta name=x content=\"5; url=no.htm\">"_s << QString();
    // None of the three images count: one is inside a comment, one is script text, and the tag
    // with no closing '>' is never completed.
    QTest::newRow("comment, script and an unclosed tag")
        << u"<!-- <img src=c.gif> --><script>x='<img src=s.gif>'</script><img src=u.gif"_s << QString();
    // Only a STYLE element's text is a style sheet: a script building CSS
    // in a template string, or text shown as it stands, names no file.
    QTest::newRow("script text is no style sheet")
        << u"<script>el.style.background = `url(${b})`; s = \"@import 'x.css'\";</script><img src=efter.gif>"_s
        << u"attr:img:efter.gif"_s;
    QTest::newRow("text shown as it stands is no style sheet")
        << u"<xmp>p { background: url(x.gif) }</xmp><style>p { background: url(s.gif) }</style>"_s
        << u"style-el:style:s.gif"_s;
    // Values of attributes that carry no address are ignored, even when they look like file names.
    QTest::newRow("a value that names no file") << u"<img title=\"bild.gif\" alt=x.gif>"_s << QString();
    QTest::newRow("markup for readers without scripts")
        << u"<noscript><img src=n.gif></noscript>"_s << u"attr:img:n.gif"_s;
}

void TstPageAddresses::addressesAsABrowserRequestsThem()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(describe(page), expected);
}

// A rewriting tool needs the place: in the value for attributes, in the
// text for a style element.
void TstPageAddresses::spansLeadBackToTheText()
{
    // Four addresses are expected: two from srcset, one from the style attribute and one from the
    // style element.
    const QString page = u"<img srcset='a.jpg 1x, b.jpg 2x' style='x:url(c.gif)'><style>p{background:url(\"d.gif\")}</style>"_s;
    const QList<PageAddress> all = pageAddresses(page);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.at(0).attribute.value.mid(all.at(0).start, all.at(0).end - all.at(0).start), u"a.jpg"_s);
    QCOMPARE(all.at(1).attribute.value.mid(all.at(1).start, all.at(1).end - all.at(1).start), u"b.jpg"_s);
    // For style, the span covers the whole url(...) token, not just the file name inside it.
    QCOMPARE(all.at(2).attribute.value.mid(all.at(2).start, all.at(2).end - all.at(2).start), u"url(c.gif)"_s);
    // A style element result has no attribute value, so its offsets index the page text itself.
    QCOMPARE(page.mid(all.at(3).start, all.at(3).end - all.at(3).start), u"url(\"d.gif\")"_s);
}

void TstPageAddresses::refreshContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("address");

    QTest::newRow("plain") << u"5; url=sida.htm"_s << u"sida.htm"_s;
    QTest::newRow("capitals and blanks") << u"  10 ,  URL = sida.htm"_s << u"sida.htm"_s;
    QTest::newRow("quoted") << u"0;url='a b.htm' x"_s << u"a b.htm"_s;
    QTest::newRow("without url=") << u"3; sida.htm"_s << u"sida.htm"_s;
    // Without "=" after it, a leading "url" is just part of the address.
    QTest::newRow("a word starting with url") << u"3;urladress.htm"_s << u"urladress.htm"_s;
    QTest::newRow("fraction of a second") << u".5;url=x.htm"_s << u"x.htm"_s;
    // A delay with nothing after it, a value with no leading delay, and an empty address all give
    // no span.
    QTest::newRow("delay only") << u"30"_s << QString();
    QTest::newRow("no delay") << u"url=x.htm"_s << QString();
    QTest::newRow("empty address") << u"0; url="_s << QString();
}

void TstPageAddresses::refreshContent()
{
    QFETCH(QString, content);
    QFETCH(QString, address);
    // The result holds a start and an end offset into content, with end exclusive, so end minus
    // start is the length.
    const auto span = refreshAddress(content);
    QCOMPARE(span ? content.mid(span->first, span->second - span->first) : QString(), address);
}

QTEST_GUILESS_MAIN(TstPageAddresses)
#include "tst_PageAddresses.moc"
