/*
 * Drives the editor's sound, film and embedded-sound dialogs and its picture and sound overview
 * windows through their widgets, checking the tags written into the active document, the prompts
 * raised and what reaches playback. A shared DocumentCase fixture starts the environment once, and
 * a recording FakePlayback is installed in place of the real player. A temporary folder is filled
 * with sound, film and picture files of known byte counts, which the expected sizes and listings
 * below depend on. Before each test, init gives a fresh document, prompts and settings; after it,
 * cleanup destroys every dialog singleton and fails if an expected prompt was never shown. Each
 * data-driven test pairs a _data function with columns fetched in the same order.
 */
#include <QtTest>

#include <QCheckBox>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "documents/Form1.h"
#include "media/EmbedBox.h"
#include "media/Ljudbox.h"
#include "media/MediaOverview.h"
#include "media/MediaPlayback.h"
#include "media/PictureCommands.h"
#include "media/MediaHooks.h"
#include "media/SoundCommands.h"
#include "media/SoundTags.h"
#include "media/ViewMedia.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"
#include "support/HandWrittenPage.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;
using MediaOverview::Kind;

namespace {

// The colour-mask checks in embedTags and ljudboxInsert expect inserted tags in this colour, and
// init writes it into the ColorText setting before each test.
constexpr int TextColor = MarkedText::TextColor;

// Records what would be played; a test makes the last one fail.
class FakePlayback : public MediaPlayback {
public:
    // One recorded call to play: the path it was given and whether it was to be shown as a film.
    struct Play {
        QString path;
        bool film;
    };
    QList<Play> played;
    // Failure callback of the most recent play call. Calling it acts as if playback had given up,
    // which should raise the failure prompt. init resets it to empty, so a test calls it only
    // after checking that a play was recorded.
    std::function<void()> failLast;
    // Records the call and keeps its failure callback, replacing any earlier one; nothing is
    // actually played.
    void play(const QString &path, bool film, std::function<void()> onFailure) override
    {
        played << Play{path, film};
        failLast = std::move(onFailure);
    }
    // Stops are neither played nor recorded.
    void stop() override {}
};

} // namespace

// The sound and film dialogs, the tags they write, and the overviews of the
// pictures and sounds a document uses.
class TstSoundMedia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // What is written.
    void ljudboxTags_data();
    void ljudboxTags();
    void embedTags_data();
    void embedTags();
    void fileNamesAsAddresses_data();
    void fileNamesAsAddresses();

    // The sound dialog.
    void soundTools_data();
    void soundTools();
    void filmThenSoundShowsTheOptionsAgain();
    void filmThenSoundWhileOpen();
    void ljudboxInsert_data();
    void ljudboxInsert();
    void ljudboxInsertWithoutFile();
    void ljudboxCopiesIntoTheWorkingFolder();
    void soundOverAnotherOfThatName_data();
    void soundOverAnotherOfThatName();
    void fileClickShowsKilobytes_data();
    void fileClickShowsKilobytes();
    void listen_data();
    void listen();

    // The embedded-sound dialog.
    void embedDefaults();
    void embedLooksOnlyPreset();
    void embedInsertWithoutFile();

    // The overviews.
    void references_data();
    void references();
    void overviewNodes();
    void overviewNames_data();
    void overviewNames();
    void overviewsShowFilesByTheirNames();
    void modemTime_data();
    void modemTime();
    void findTag_data();
    void findTag();
    void pictureOverview();
    void pictureOverviewCountsFromZeroEachTime();
    void pictureOverviewLabelsAreWhole();
    void pictureNodeClicks();
    void goTo_data();
    void goTo();
    void editPicture();
    void soundOverview();
    void soundOverviewOfAnUnsavedDocument();
    void overviewsOfAHandWrittenPage();
    void soundPlayback();

private:
    // The document given by the fixture in init; it is replaced before every test.
    Form1 *doc() const { return m_form; }
    RichEdit *ed() const { return m_form->Text1; }
    // The sounds folder without a trailing slash; callers append '/' where a folder with a slash
    // is expected, as for WorkDir and MediaOverview::nodes.
    QString sounds() const { return m_files.path(); }
    QString file(const QString &name) const { return m_files.filePath(name); }
    // The active document, saved as a page in the sounds folder with this text.
    void savedPage(const QString &text);
    // Runs a menu command and, if it opened the sound dialog, points its folder browser at the
    // sounds folder. Returns null when the command opened no Ljudbox, for example the
    // embedded-sound command, so callers verify the result.
    Ljudbox *openTool(const QString &tool);

    // Starts and stops the test environment and hands out the fresh prompts, documents and fakes
    // each test uses.
    DocumentCase m_doc;
    // Taken from freshState in each init; tests queue expected prompts on it with expect, and
    // cleanup checks with allUsed that every one was shown.
    FakePrompts *m_prompts = nullptr;
    // Non-owning: MediaPlayback owns the object after setInstance, and this pointer is valid until
    // cleanupTestCase replaces the instance with null.
    FakePlayback *m_player = nullptr;
    Form1 *m_form = nullptr;
    // Holds the media files written in initTestCase, shared by all tests; the folder listings in
    // soundTools depend on it holding only those files, so a test that adds files removes them
    // again.
    QTemporaryDir m_files;
    // A second folder, different from the sounds folder, used as the working folder where the copy
    // tests look for copied or clashing files.
    QTemporaryDir m_work;
};

void TstSoundMedia::initTestCase()
{
    // The default locale is Swedish, as are the texts compared throughout.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    m_doc.start();
    registerPictureCommands();
    registerSoundCommands();
    // Ownership passes to MediaPlayback; only the raw pointer is kept, for reading what was
    // played.
    auto player = std::make_unique<FakePlayback>();
    m_player = player.get();
    MediaPlayback::setInstance(std::move(player));
    QVERIFY(m_files.isValid() && m_work.isValid());
    // The sizes are chosen for the kilobyte captions: 3000 bytes rounds up to 3 Kb, 1024 bytes is
    // exactly 1 Kb, the empty file is 0 Kb, and 2049 bytes becomes 3 Kb because a started kilobyte
    // counts.
    QVERIFY(TestPictures::writeBytes(file(u"Regn.WAV"_s), QByteArray(3000, 'r')));
    QVERIFY(TestPictures::writeBytes(file(u"fagel.wav"_s), QByteArray(1024, 'f')));
    QVERIFY(TestPictures::writeBytes(file(u"tom.wav"_s), QByteArray()));
    // The name holds .avi but ends in .wav, so it must be treated as a sound, never as a film.
    QVERIFY(TestPictures::writeBytes(file(u"klipp.avi.wav"_s), QByteArray(10, 'k')));
    QVERIFY(TestPictures::writeBytes(file(u"vals.mid"_s), QByteArray(2049, 'm')));
    QVERIFY(TestPictures::writeBytes(file(u"ko.au"_s), QByteArray(100, 'a')));
    // Upper-case suffix, so film detection and the AVI listing must ignore case.
    QVERIFY(TestPictures::writeBytes(file(u"Film.AVI"_s), QByteArray(100, 'v')));
    // The pixel sizes 120 x 80 here and 200 x 100 for the JPEG are what the overview's size fields
    // are expected to show.
    QVERIFY(TestPictures::writeGif(file(u"sol.gif"_s), 120, 80));
    QVERIFY(TestPictures::writeJpeg(file(u"foto.jpg"_s), 200, 100));
    // Begins like a GIF but holds no picture, so the overview must report it as an unknown format,
    // like a missing file.
    QVERIFY(TestPictures::writeBytes(file(u"trasig.gif"_s), "GIF89a inte alls en bild"));
}

void TstSoundMedia::cleanupTestCase()
{
    // Drops the fake player before the environment stops; m_player dangles from here on.
    MediaPlayback::setInstance(nullptr);
    m_doc.stop();
}

// Resets shared state that earlier tests change, so each test starts the same way.
void TstSoundMedia::init()
{
    m_prompts = m_doc.freshState();
    // Settings are per test: inserted text gets TextColor and no picture editor is configured
    // unless editPicture sets one.
    Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
    Services::settings().set(u"Default"_s, u"PhotoEdit"_s, QString());
    // The working folder is the sounds folder itself, and automatic copying is off; tests that
    // check copying switch both.
    state().WorkDir = sounds() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    // Sound output is present unless a listen row turns it off.
    m_doc.env()->sound->device = true;
    m_doc.env()->launcher->calls.clear();
    m_player->played.clear();
    m_player->failLast = nullptr;
    // A new document each time, so no text or caption from an earlier test remains.
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

// Destroys each dialog and overview singleton so that existing() in the next test cannot return a
// window left over with old state.
void TstSoundMedia::cleanup()
{
    Ljudbox::destroyInstance();
    EmbedBox::destroyInstance();
    ViewPics::destroyInstance();
    ViewSounds::destroyInstance();
    GlobSetup::destroyInstance();
    m_doc.closeDocuments();
    // Fails the test when an expected prompt was never shown, listing the pending ones joined with
    // '|'.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// The caption in the sounds folder is what lets the overviews find the page's files: they resolve
// names against the document's folder, as overviewNodes shows.
void TstSoundMedia::savedPage(const QString &text)
{
    doc()->setCaption(file(u"sida.htm"_s));
    MarkedText::setUp(ed(), text);
}

Ljudbox *TstSoundMedia::openTool(const QString &tool)
{
    MarkedText::run(tool);
    Ljudbox *b = Ljudbox::existing();
    if (b)
        b->Dir1->setFolder(sounds());
    return b;
}

// ---------------------------------------------------------------------------
// What is written

void TstSoundMedia::ljudboxTags_data()
{
    // name is the chosen file, always selects Play::Always over Play::Once, and tag is the exact
    // text expected.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("tag");
    QTest::newRow("once") << u"fagel.wav"_s << false << uR"(<BGSOUND SRC="fagel.wav">)"_s;
    // Only Play::Always adds LOOP=INFINITE.
    QTest::newRow("all the time") << u"vals.mid"_s << true << uR"(<BGSOUND SRC="vals.mid" LOOP=INFINITE>)"_s;
    QTest::newRow("name keeps its case") << u"Regn.WAV"_s << false << uR"(<BGSOUND SRC="Regn.WAV">)"_s;
    // Only the suffix makes a film.
    QTest::newRow(".avi inside a sound's name") << u"klipp.avi.wav"_s << false << uR"(<BGSOUND SRC="klipp.avi.wav">)"_s;
    // A film is written as a picture tag carrying the film in DYNSRC, found by suffix regardless
    // of case; the play option is ignored for films, as the last row shows with always set.
    QTest::newRow("film") << u"Film.AVI"_s << false
                          << uR"(<IMG SRC="orbelune.gif" DYNSRC="Film.AVI" START=MOUSEOVER,FILEOPEN><BR>)"_s;
    QTest::newRow("film ignores the play option")
        << u"x.avi"_s << true << uR"(<IMG SRC="orbelune.gif" DYNSRC="x.avi" START=MOUSEOVER,FILEOPEN><BR>)"_s;
}

void TstSoundMedia::ljudboxTags()
{
    // Calls SoundTags directly, without opening any dialog.
    QFETCH(QString, name);
    QFETCH(bool, always);
    QFETCH(QString, tag);
    QCOMPARE(SoundTags::ljudboxTag(name, always ? SoundTags::Play::Always : SoundTags::Play::Once), tag);
}

void TstSoundMedia::embedTags_data()
{
    // look is the index of the look button clicked; values lists, space-separated and in order,
    // WIDTH, HEIGHT, AUTOSTART, LOOP, VOLUME, CONTROLS and HIDDEN.
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("autostart");
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("values");   // the quoted values after SRC, in order

    // CONTROLS follows the look index: 0 console, 1 smallconsole, 2 playbutton, 3 pausebutton, 4
    // stopbutton, 5 volumelever.
    QTest::newRow("defaults") << 0 << u"140"_s << u"nej"_s << u"nej"_s << u"50"_s << u"nej"_s
                              << u"140 60 false false 50 console false"_s;
    // AUTOSTART and HIDDEN become true only for exactly "ja"; the last row shows "JA" and "kanske"
    // both written as false.
    QTest::newRow("yes everywhere") << 1 << u"140"_s << u"ja"_s << u"ja"_s << u"100"_s << u"ja"_s
                                    << u"140 60 true true 100 smallconsole true"_s;
    // LOOP maps "ja" to true and "nej" to false and writes any other text as typed, such as "5" or
    // "ofta".
    QTest::newRow("repeat count") << 2 << u"37"_s << u"nej"_s << u"5"_s << u"0"_s << u"nej"_s
                                  << u"37 60 false 5 0 playbutton false"_s;
    QTest::newRow("typed repeat") << 3 << u"37"_s << u"nej"_s << u"ofta"_s << u"50"_s << u"nej"_s
                                  << u"37 60 false ofta 50 pausebutton false"_s;
    // The volume is written as the box shows it.
    QTest::newRow("volume typed ja") << 4 << u"37"_s << u"nej"_s << u"nej"_s << u"ja"_s << u"nej"_s
                                     << u"37 60 false false ja stopbutton false"_s;
    QTest::newRow("volume typed 75") << 5 << u"100"_s << u"nej"_s << u"nej"_s << u"75"_s << u"nej"_s
                                     << u"100 60 false false 75 volumelever false"_s;
    QTest::newRow("anything but ja is no") << 0 << u"140"_s << u"JA"_s << u"nej"_s << u"50"_s << u"kanske"_s
                                           << u"140 60 false false 50 console false"_s;
}

void TstSoundMedia::embedTags()
{
    // The look is clicked before the boxes are filled because clicking a look presets width and
    // height. With look 5 the preset is 74x20, and after typing 100 and 60 the tag carries 100 and
    // 60.
    QFETCH(int, look);
    QFETCH(QString, width);
    QFETCH(QString, autostart);
    QFETCH(QString, loop);
    QFETCH(QString, volume);
    QFETCH(QString, hidden);
    QFETCH(QString, values);

    // Through the dialog as the user works it: the look first, then the boxes.
    MarkedText::setUp(ed(), u"a|b"_s);
    MarkedText::run(u"LiveAudio-objekt"_s);
    EmbedBox *b = EmbedBox::existing();
    QVERIFY(b && b->isVisible());
    QVERIFY(b->Dir1->setFolder(sounds()));
    QVERIFY(b->Dir1->selectFile(u"Regn.WAV"_s));
    // Option is indexed by look, so look must stay within the six buttons.
    b->Option.at(look)->click();
    b->Text2->setText(width);
    b->Text3->setText(u"60"_s);
    b->Combo4->setCurrentText(autostart);
    b->Combo3->setCurrentText(loop);
    b->Combo5->setCurrentText(volume);
    b->Combo6->setCurrentText(hidden);
    // Command3D3 inserts the tag into the document and closes the dialog.
    b->Command3D3->click();

    // Splitting on single spaces works because no expected value contains a space.
    const QStringList v = values.split(u' ');
    // The EMBED tag is followed by a NOEMBED fallback that names the file.
    const QString tag = uR"(<EMBED SRC="Regn.WAV" WIDTH="%1" HEIGHT="%2" AUTOSTART="%3" LOOP="%4" VOLUME="%5" CONTROLS="%6" HIDDEN="%7">)"_s
                            .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6])
                        + u"<NOEMBED>Inbäddat objekt Regn.WAV stöds ej!</NOEMBED>"_s;
    // In MarkedText notation '|' is the cursor: the tag goes in at the cursor between "a" and "b",
    // and the cursor ends right after it.
    QCOMPARE(MarkedText::marked(ed()), u"a"_s + tag + u"|b"_s);
    // One '.' for each character not in TextColor and one 'T' for each character of the tag, so
    // exactly the inserted text is coloured.
    QCOMPARE(colourMask(ed(), TextColor), u"."_s + QString(tag.size(), u'T') + u"."_s);
    QVERIFY(!EmbedBox::isLoaded());
}

// A name with "#", "?", "%", "&" or a double quote is a file's name: the
// sound, the film and the embedded player load that file, and no value
// spills into attributes of its own.
void TstSoundMedia::fileNamesAsAddresses_data()
{
    // Each row supplies a name column holding file names with characters that need care in a tag.
    ChosenNames::addRows(ChosenNames::sounds);
}

// Each tag is parsed as a browser would read it, and the attribute count proves that no part of
// the name became an attribute of its own.
void TstSoundMedia::fileNamesAsAddresses()
{
    QFETCH(QString, name);
    using BrowserReading::readStartTags;
    using BrowserReading::resolvedFile;
    const QString file = u"/site/"_s + name;
    // The kind of tag is decided from the name alone, as the dialog would decide it.
    const bool film = SoundTags::isFilm(name);
    for (const SoundTags::Play play : {SoundTags::Play::Once, SoundTags::Play::Always}) {
        const QList<BrowserReading::StartTag> tags = readStartTags(SoundTags::ljudboxTag(name, play));
        QVERIFY(!tags.isEmpty());
        const BrowserReading::StartTag &tag = tags.first();
        // A film is an img tag with exactly the three attributes src, dynsrc and start, and the
        // film file in dynsrc.
        if (film) {
            QCOMPARE(tag.name, u"img"_s);
            QCOMPARE(tag.attributes.size(), 3);
            QCOMPARE(tag.value(u"src"_s), u"orbelune.gif"_s);
            QCOMPARE(resolvedFile(tag.value(u"dynsrc"_s)), file);
        } else {
            QCOMPARE(tag.name, u"bgsound"_s);
            // A sound tag has only src once, plus loop when played all the time.
            QCOMPARE(tag.attributes.size(), play == SoundTags::Play::Always ? 2 : 1);
            // resolvedFile turns the written value back into a path, which must be the name under
            // /site/.
            QCOMPARE(resolvedFile(tag.value(u"src"_s)), file);
        }
    }
    // Fields in tag order: file, width, height, autostart, loop, volume, controls, hidden. The
    // height holds a double quote, so the check below proves the quoting keeps it inside its own
    // attribute.
    SoundTags::Embed e{name, u"140"_s, u"6\"0"_s, u"nej"_s, u"5"_s, u"50"_s, u"console"_s, u"nej"_s};
    const BrowserReading::StartTag embed = readStartTags(SoundTags::embedTag(e)).value(0);
    QCOMPARE(embed.name, u"embed"_s);
    QCOMPARE(embed.attributes.size(), 8);
    QCOMPARE(resolvedFile(embed.value(u"src"_s)), file);
    QCOMPARE(embed.value(u"height"_s), u"6\"0"_s);
    QCOMPARE(embed.value(u"loop"_s), u"5"_s);
}

// ---------------------------------------------------------------------------
// The sound dialog

void TstSoundMedia::soundTools_data()
{
    // files is the expected listing in order, case ignored when sorting; options says whether the
    // play-once and play-always buttons show, which they do only for sounds.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("options");
    QTest::newRow("WAV") << u"WAV-fil"_s << u"Infoga ljudfil i WAV-format:"_s
                         << QStringList{u"fagel.wav"_s, u"klipp.avi.wav"_s, u"Regn.WAV"_s, u"tom.wav"_s} << true;
    QTest::newRow("MID") << u"MID-fil"_s << u"Infoga ljudfil i MID-format:"_s << QStringList{u"vals.mid"_s} << true;
    QTest::newRow("AU") << u"AU-fil"_s << u"Infoga ljudfil i AU-format:"_s << QStringList{u"ko.au"_s} << true;
    QTest::newRow("AVI") << u"AVI/Filmklipp"_s << u"Infoga filmklipp i AVI-format:"_s << QStringList{u"Film.AVI"_s}
                         << false;
}

// Each tool opens the same Ljudbox with its own caption and file filter.
void TstSoundMedia::soundTools()
{
    QFETCH(QString, tool);
    QFETCH(QString, caption);
    QFETCH(QStringList, files);
    QFETCH(bool, options);
    Ljudbox *b = openTool(tool);
    QVERIFY(b && b->isVisible());
    QCOMPARE(b->windowTitle(), caption);
    QCOMPARE(b->Dir1->files(), files);
    QCOMPARE(b->Option1->isVisible(), options);
    QCOMPARE(b->Option2->isVisible(), options);
    // Playing once is the preset choice.
    QVERIFY(b->Option1->isChecked());
}

void TstSoundMedia::filmThenSoundShowsTheOptionsAgain()
{
    // Command3D1 closes the dialog; the old instance is deleted later, hence the QTRY wait on a
    // QPointer. A new sound dialog must not keep the hidden options of the closed film dialog.
    Ljudbox *b = openTool(u"AVI/Filmklipp"_s);
    QVERIFY(b && !b->Option1->isVisible());
    QPointer<Ljudbox> old(b);
    b->Command3D1->click();
    QVERIFY(!Ljudbox::isLoaded());
    QTRY_VERIFY(!old);
    b = openTool(u"WAV-fil"_s);
    QVERIFY(b && b->Option1->isVisible() && b->Option2->isVisible());
}

// Switched from film to sound while open, the play options come back, and
// back to film they go again.
void TstSoundMedia::filmThenSoundWhileOpen()
{
    // While the dialog is open, running another tool reuses the same instance, so the caption and
    // the option buttons are switched in place.
    Ljudbox *b = openTool(u"AVI/Filmklipp"_s);
    QVERIFY(b && !b->Option1->isVisible() && !b->Option2->isVisible());
    QCOMPARE(openTool(u"WAV-fil"_s), b);
    QVERIFY(b->Option1->isVisible() && b->Option2->isVisible());
    QCOMPARE(b->windowTitle(), u"Infoga ljudfil i WAV-format:"_s);
    QCOMPARE(openTool(u"AVI/Filmklipp"_s), b);
    QVERIFY(!b->Option1->isVisible() && !b->Option2->isVisible());
}

void TstSoundMedia::ljudboxInsert_data()
{
    // notice marks the film row, where a notice titled "Viktigt" is expected before the tag goes
    // in.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("notice");
    QTest::newRow("once") << u"WAV-fil"_s << u"Regn.WAV"_s << false << uR"(<BGSOUND SRC="Regn.WAV">)"_s << false;
    QTest::newRow("all the time") << u"MID-fil"_s << u"vals.mid"_s << true
                                  << uR"(<BGSOUND SRC="vals.mid" LOOP=INFINITE>)"_s << false;
    QTest::newRow("film") << u"AVI/Filmklipp"_s << u"Film.AVI"_s << false
                          << uR"(<IMG SRC="orbelune.gif" DYNSRC="Film.AVI" START=MOUSEOVER,FILEOPEN><BR>)"_s << true;
}

void TstSoundMedia::ljudboxInsert()
{
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(bool, always);
    QFETCH(QString, tag);
    QFETCH(bool, notice);
    // The brackets mark the selection "[gammalt]", which the inserted tag replaces.
    MarkedText::setUp(ed(), u"<P>[gammalt]</P>"_s);
    Ljudbox *b = openTool(tool);
    QVERIFY(b);
    QVERIFY(b->Dir1->selectFile(name));
    if (always)
        b->Option2->setChecked(true);
    // The prompt is queued before the click because the fake prompts answer each prompt as it is
    // raised.
    if (notice)
        m_prompts->expect(u"Denna funktion fungerar endast i webläsaren Internet Explorer!"_s, Answer::OK,
                          u"Viktigt"_s);
    b->Command3D3->click();
    // The tag takes the selection's place.
    QCOMPARE(MarkedText::marked(ed()), u"<P>"_s + tag + u"|</P>"_s);
    // "<P>" gives three '.' and "</P>" gives four around the tag's 'T's.
    QCOMPARE(colourMask(ed(), TextColor), u"..."_s + QString(tag.size(), u'T') + u"...."_s);
    QVERIFY(!Ljudbox::isLoaded());
}

// Inserting with no file chosen raises a prompt, leaves the text as it was, and keeps the dialog
// open for another try.
void TstSoundMedia::ljudboxInsertWithoutFile()
{
    MarkedText::setUp(ed(), u"x|"_s);
    Ljudbox *b = openTool(u"WAV-fil"_s);
    QVERIFY(b);
    m_prompts->expect(u"Välj en fil från listan att infoga..."_s, Answer::OK, u"Fil saknas"_s);
    b->Command3D3->click();
    QCOMPARE(MarkedText::marked(ed()), u"x|"_s);
    QVERIFY(Ljudbox::isLoaded());
}

// The working folder and the copy setting change after opening, at the moment of insertion.
// fagel.wav arrives whole, 1024 bytes, and no prompt is raised because the working folder has no
// file of that name.
void TstSoundMedia::ljudboxCopiesIntoTheWorkingFolder()
{
    Ljudbox *b = openTool(u"WAV-fil"_s);
    QVERIFY(b);
    state().WorkDir = m_work.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    QVERIFY(b->Dir1->selectFile(u"fagel.wav"_s));
    b->Command3D3->click();
    QCOMPARE(QFileInfo(m_work.filePath(u"fagel.wav"_s)).size(), 1024);
    QVERIFY(ed()->text().contains(u"fagel.wav"_s));
}

void TstSoundMedia::soundOverAnotherOfThatName_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name");
    // The answer is stored as an int, since the column passes it through QTest data, and is given
    // straight to expect.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("copied");
    QTest::newRow("sound, Nej") << u"WAV-fil"_s << u"fagel.wav"_s << int(Answer::No) << false;
    QTest::newRow("sound, Ja") << u"WAV-fil"_s << u"fagel.wav"_s << int(Answer::Yes) << true;
    QTest::newRow("embedded player, Nej") << u"LiveAudio-objekt"_s << u"Regn.WAV"_s << int(Answer::No) << false;
}

// Another sound of that name in the working folder: the page plays the one
// chosen, copied after Ja, where it lies after Nej.
void TstSoundMedia::soundOverAnotherOfThatName()
{
    // readAll gives a marker no test file holds when a file cannot be opened, so an unreadable
    // file compares unequal to the chosen one.
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, copied);
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    const QByteArray chosen = readAll(QDir(sounds()).filePath(name));
    // A different file of the same name in the working folder makes the insert ask before
    // overwriting it.
    QVERIFY(TestPictures::writeBytes(m_work.filePath(name), "RIFF en annan"));
    state().WorkDir = m_work.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(tool);
    FolderBrowser *browser = nullptr;
    QPushButton *insert = nullptr;
    // The tool may open either the sound dialog or the embedded-sound dialog, and both have a
    // folder browser and an insert button.
    if (Ljudbox *b = Ljudbox::existing()) {
        browser = b->Dir1;
        insert = b->Command3D3;
    } else if (EmbedBox *e = EmbedBox::existing()) {
        browser = e->Dir1;
        insert = e->Command3D3;
    }
    QVERIFY(browser && insert);
    QVERIFY(browser->setFolder(sounds()));
    QVERIFY(browser->selectFile(name));
    m_prompts->expect(u"finns redan en annan fil med namnet "_s + name, answer, u"Kopiera fil till arbetskatalog"_s);
    insert->click();
    // Checked here as well as in cleanup, so a missed prompt fails this row.
    QVERIFY(m_prompts->allUsed());
    const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(ed()->text());
    QVERIFY(tag);
    const QString src = tag->value(u"src"_s);
    // The written src is the bare name only after Ja, when the chosen file was copied over the
    // other one; after Nej it points elsewhere.
    QCOMPARE(src == name, copied);
    // Resolved against the working folder, src must reach bytes equal to the chosen file in either
    // case, never the other file.
    QCOMPARE(readAll(BrowserReading::resolvedFile(src, m_work.path() + u'/')), chosen);
    // Removing the clashing file keeps the working folder empty, which
    // ljudboxCopiesIntoTheWorkingFolder relies on to see no prompt for fagel.wav.
    QFile::remove(m_work.filePath(name));
}

void TstSoundMedia::fileClickShowsKilobytes_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Selecting a file sets the window title to its size in kilobytes, rounded up: 0 bytes gives
    // 0, 1024 gives 1, 2049 gives 3 and 3000 gives 3.
    QTest::newRow("empty file") << u"WAV-fil"_s << u"tom.wav"_s << u"0 Kb"_s;
    QTest::newRow("exactly one kilobyte") << u"WAV-fil"_s << u"fagel.wav"_s << u"1 Kb"_s;
    QTest::newRow("a started kilobyte counts") << u"MID-fil"_s << u"vals.mid"_s << u"3 Kb"_s;
    QTest::newRow("embedded player") << u"LiveAudio-objekt"_s << u"Regn.WAV"_s << u"3 Kb"_s;
}

void TstSoundMedia::fileClickShowsKilobytes()
{
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The menu is run directly rather than through openTool, because openTool handles only the
    // sound dialog and this test also covers the embedded one.
    MarkedText::run(tool);
    FolderBrowser *browser = nullptr;
    QDialog *dialog = nullptr;
    if (Ljudbox *b = Ljudbox::existing()) {
        browser = b->Dir1;
        dialog = b;
    } else if (EmbedBox *e = EmbedBox::existing()) {
        browser = e->Dir1;
        dialog = e;
    }
    QVERIFY(browser);
    QVERIFY(browser->setFolder(sounds()));
    QVERIFY(browser->selectFile(name));
    QCOMPARE(dialog->windowTitle(), caption);
}

void TstSoundMedia::listen_data()
{
    QTest::addColumn<QString>("tool");
    // An empty name leaves nothing selected, and an empty message means no prompt is expected.
    QTest::addColumn<QString>("name");   // empty: nothing selected
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("film");
    QTest::newRow("nothing selected") << u"WAV-fil"_s << QString() << true << false
                                      << u"Välj en ljudfil från listan att lyssna på..."_s << false;
    QTest::newRow("no sound output") << u"WAV-fil"_s << u"Regn.WAV"_s << false << false
                                     << u"Du kan inte lyssna på denna ljudfil tyvärr!"_s << false;
    QTest::newRow("plays") << u"MID-fil"_s << u"vals.mid"_s << true << false << QString() << false;
    QTest::newRow("film in its window") << u"AVI/Filmklipp"_s << u"Film.AVI"_s << true << false << QString() << true;
    // fails makes the player give up after the play is recorded; the failure prompt naming the
    // file is expected then, not at the click.
    QTest::newRow("cannot be played") << u"AU-fil"_s << u"ko.au"_s << true << true
                                      << u"Filen ko.au kan inte spelas upp!"_s << false;
    QTest::newRow("embedded player") << u"LiveAudio-objekt"_s << u"fagel.wav"_s << true << false << QString()
                                     << false;
}

void TstSoundMedia::listen()
{
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(bool, device);
    QFETCH(bool, fails);
    QFETCH(QString, message);
    QFETCH(bool, film);
    // Turning the output device off must keep the speaker button from playing.
    m_doc.env()->sound->device = device;
    MarkedText::run(tool);
    FolderBrowser *browser = nullptr;
    QAbstractButton *speaker = nullptr;
    if (Ljudbox *b = Ljudbox::existing()) {
        browser = b->Dir1;
        speaker = b->SSCommand1;
    } else if (EmbedBox *e = EmbedBox::existing()) {
        browser = e->Dir1;
        speaker = e->SSCommand1;
    }
    QVERIFY(browser && speaker);
    QVERIFY(browser->setFolder(sounds()));
    if (!name.isEmpty())
        QVERIFY(browser->selectFile(name));
    // Queued before the click even for a failing row; the prompt is counted as used when failLast
    // raises it.
    if (!message.isEmpty())
        m_prompts->expect(message, Answer::OK);
    speaker->click();
    // Something is played only when a file is selected and a device exists; the path passed is the
    // full path in the sounds folder.
    const bool plays = !name.isEmpty() && device;
    QCOMPARE(m_player->played.size(), plays ? 1 : 0);
    if (plays) {
        QCOMPARE(m_player->played.first().path, file(name));
        QCOMPARE(m_player->played.first().film, film);
    }
    // The failure callback is called only in rows where a play was recorded, so it is never empty
    // here.
    if (fails)
        m_player->failLast();
    QVERIFY(m_prompts->allUsed());
}

// ---------------------------------------------------------------------------
// The embedded-sound dialog

void TstSoundMedia::embedDefaults()
{
    // The embedded-sound dialog starts with the first look, 140 by 60, a sounds-only file filter
    // and "nej" in its yes/no boxes.
    MarkedText::run(u"LiveAudio-objekt"_s);
    EmbedBox *b = EmbedBox::existing();
    QVERIFY(b);
    QCOMPARE(b->windowTitle(), u"Inbädda ljudfiler som objekt - LiveAudio i Netscape"_s);
    QCOMPARE(b->Dir1->pattern(), u"*.wav;*.mid;*.au"_s);
    QCOMPARE(b->Text2->text(), u"140"_s);
    QCOMPARE(b->Text3->text(), u"60"_s);
    QCOMPARE(b->Combo4->count(), 2);
    QCOMPARE(b->Combo4->currentText(), u"nej"_s);
    QCOMPARE(b->Combo6->currentText(), u"nej"_s);
    // The volume box holds the 101 values 0 to 100 with 50 preset.
    QCOMPARE(b->Combo5->count(), 101);
    QCOMPARE(b->Combo5->itemText(100), u"100"_s);
    QCOMPARE(b->Combo5->currentText(), u"50"_s);
    // The repeat box holds twelve entries with "0" at index 2 and "nej" preset.
    QCOMPARE(b->Combo3->count(), 12);
    QCOMPARE(b->Combo3->itemText(2), u"0"_s);
    QCOMPARE(b->Combo3->currentText(), u"nej"_s);
    QVERIFY(b->Option.first()->isChecked());
}

void TstSoundMedia::embedLooksOnlyPreset()
{
    // Each look click sets both size boxes; looks 2 to 4 share 37x22. Going from the last look
    // down makes the first click move away from the 140x60 of the preset look.
    MarkedText::run(u"LiveAudio-objekt"_s);
    EmbedBox *b = EmbedBox::existing();
    QVERIFY(b);
    const QStringList sizes{u"140x60"_s, u"140x15"_s, u"37x22"_s, u"37x22"_s, u"37x22"_s, u"74x20"_s};
    for (int i = 5; i >= 0; --i) {
        b->Option.at(i)->click();
        QCOMPARE(b->Text2->text() + u'x' + b->Text3->text(), sizes.at(i));
    }
}

void TstSoundMedia::embedInsertWithoutFile()
{
    // The prompt text differs from the sound dialog's, and here too nothing is inserted and the
    // dialog stays open.
    MarkedText::setUp(ed(), u"x|"_s);
    MarkedText::run(u"LiveAudio-objekt"_s);
    EmbedBox *b = EmbedBox::existing();
    QVERIFY(b);
    m_prompts->expect(u"Välj en ljudfil från listan att infoga..."_s, Answer::OK, u"Fil saknas"_s);
    b->Command3D3->click();
    QCOMPARE(MarkedText::marked(ed()), u"x|"_s);
    QVERIFY(EmbedBox::isLoaded());
}

// ---------------------------------------------------------------------------
// The overviews

void TstSoundMedia::references_data()
{
    // kind is stored as an int and cast back to Kind in the test; names lists every reference
    // found, in document order, repeats kept.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    const int P = int(Kind::Pictures), S = int(Kind::Sounds);
    // References are read as a browser reads attributes: any case, any order, quoted,
    // single-quoted or bare, with any white space around the '='.
    QTest::newRow("upper case, blank after") << P << uR"(<IMG SRC="a.gif" ALT="a">)"_s << QStringList{u"a.gif"_s};
    QTest::newRow("lower case") << P << uR"(<img src="b.jpg" border=0>)"_s << QStringList{u"b.jpg"_s};
    QTest::newRow("SRC directly before >") << P << uR"(<IMG SRC="a.gif"><P><IMG SRC="b.gif" WIDTH=3>)"_s
                                           << QStringList{u"a.gif"_s, u"b.gif"_s};
    QTest::newRow("attributes after") << P << uR"(<IMG SRC="c.jpg" WIDTH=1 HEIGHT=2 ALT="bild">)"_s
                                      << QStringList{u"c.jpg"_s};
    QTest::newRow("repeats kept in order") << P << uR"(<IMG SRC="x.gif"><IMG SRC="y.gif"><IMG SRC="x.gif">)"_s
                                           << QStringList{u"x.gif"_s, u"y.gif"_s, u"x.gif"_s};
    // However the tag is written.
    QTest::newRow("other attribute before SRC") << P << uR"(<IMG ALT="a" SRC="a.gif">)"_s << QStringList{u"a.gif"_s};
    QTest::newRow("single quotes, any order") << P << uR"(<IMG alt='Ikon' src='ikon.gif'>)"_s
                                              << QStringList{u"ikon.gif"_s};
    QTest::newRow("unquoted") << P << uR"(<img class=foto alt=Borta src=borta.jpg>)"_s
                              << QStringList{u"borta.jpg"_s};
    QTest::newRow("two blanks and a line break") << P << u"<IMG  ALT=x\nSRC = \"a.gif\">"_s
                                                 << QStringList{u"a.gif"_s};
    // Values are returned as written, with entity references and %-escapes left undecoded.
    QTest::newRow("as written") << P << uR"(<img src="b&aring;t%20ett.gif">)"_s
                                << QStringList{u"b&aring;t%20ett.gif"_s};
    // Of a repeated attribute only the first counts, and srcset candidates follow src, each one's
    // address without its descriptor.
    QTest::newRow("first of a repeated attribute") << P << uR"(<img src=a.gif SRC=b.gif>)"_s
                                                   << QStringList{u"a.gif"_s};
    QTest::newRow("srcset candidates") << P << uR"(<img src=a.jpg srcset="a.jpg 1x, b.jpg 2x">)"_s
                                       << QStringList{u"a.jpg"_s, u"a.jpg"_s, u"b.jpg"_s};
    QTest::newRow("srcset of a picture element")
        << P << uR"(<picture><source srcset="s&aring;l.jpg" media=x><img src=a.jpg></picture>)"_s
        << QStringList{u"s&aring;l.jpg"_s, u"a.jpg"_s};
    // What a browser reads as no picture.
    QTest::newRow("in a comment or a script")
        << P << uR"(<!-- <img src="k.gif"> --><script>document.write('<img src="s.gif">')</script><img src=a.gif>)"_s
        << QStringList{u"a.gif"_s};
    QTest::newRow("another attribute's value") << P << uR"(<img alt="bild.gif" title='x.jpg'>)"_s << QStringList{};
    QTest::newRow("a link to a picture") << P << uR"(<a href="stor.jpg">Stor</a>)"_s << QStringList{};
    // For sounds only bgsound's src counts; embed tags and pictures are ignored.
    QTest::newRow("sound, any order") << S << uR"(<bgsound loop=infinite src='ljud.wav'>)"_s
                                      << QStringList{u"ljud.wav"_s};
    // A quote left open ends the scan, so only the tags before it are listed.
    QTest::newRow("unclosed quote ends the scan") << P << uR"(<IMG SRC="a.gif"><IMG SRC="trasig.gif>)"_s
                                                  << QStringList{u"a.gif"_s};
    QTest::newRow("sound directly before >") << S << uR"(<BGSOUND SRC="a.wav"><BGSOUND SRC="b.mid">)"_s
                                             << QStringList{u"a.wav"_s, u"b.mid"_s};
    QTest::newRow("sound with LOOP after") << S << uR"(<bgsound src="a.wav" LOOP=INFINITE><P>"x">)"_s
                                           << QStringList{u"a.wav"_s};
    QTest::newRow("sounds ignore pictures") << S << uR"(<IMG SRC="a.gif"><EMBED SRC="b.wav">)"_s << QStringList{};
    // Names differing only in case are separate references.
    QTest::newRow("names differing in case") << P << uR"(<IMG SRC="Sol.gif"><IMG SRC="sol.gif">)"_s
                                             << QStringList{u"Sol.gif"_s, u"sol.gif"_s};
}

void TstSoundMedia::references()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(MediaOverview::references(text, Kind(kind)), names);
}

void TstSoundMedia::overviewNodes()
{
    // Same text for both kinds: pictures are listed once per name, while every sound tag gets a
    // node.
    const QString text = uR"(<IMG SRC="sol.gif"><IMG SRC="saknas.gif"><IMG SRC="sol.gif"><IMG SRC="http://x.se/a.gif">)"_s
                         uR"(<BGSOUND SRC="Regn.WAV"><BGSOUND SRC="Regn.WAV"><BGSOUND SRC="borta.au">)"_s;
    const QString folder = sounds() + u'/';
    QStringList labels;
    for (const MediaOverview::Node &n : MediaOverview::nodes(text, Kind::Pictures, folder))
        labels << n.label + u':' + QString::number(n.picture) + u':' + QString::number(n.bytes);
    const QString solBytes = QString::number(QFileInfo(file(u"sol.gif"_s)).size());
    // A missing file and a web address both get the missing remark and zero bytes; sol.gif is
    // listed once, with its real size.
    QCOMPARE(labels, QStringList({u"sol.gif:2:"_s + solBytes, u"saknas.gif (fil saknas...):2:0"_s,
                                  u"http://x.se/a.gif (fil saknas...):2:0"_s}));
    labels.clear();
    for (const MediaOverview::Node &n : MediaOverview::nodes(text, Kind::Sounds, folder))
        labels << n.label + u':' + QString::number(n.picture);
    // A repeated sound is marked as already used rather than dropped; the missing borta.au gets no
    // remark in its label, only a different picture field.
    QCOMPARE(labels, QStringList({u"Regn.WAV:2"_s, u"Regn.WAV (används redan):2"_s, u"borta.au:4"_s}));
    // Names are looked for in the document's folder, not the current one.
    QVERIFY(MediaOverview::nodes(uR"(<IMG SRC="sol.gif">)"_s, Kind::Pictures, m_work.path() + u'/')
                .first()
                .label.endsWith(MediaOverview::MissingRemark));
}

void TstSoundMedia::overviewNames_data()
{
    // written is the name as it stands in the tag, shown the file name the overview displays.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    // %-escapes are decoded as UTF-8: %25 becomes '%', %23 '#', and %C3%A4 'ä'. Entity references
    // are decoded too, and a query after '?' is dropped.
    QTest::newRow("%25") << u"100%25 röd 100.gif"_s << u"100% röd 100.gif"_s;
    QTest::newRow("%23") << u"nr %237 11.gif"_s << u"nr #7 11.gif"_s;
    QTest::newRow("& and %23") << u"Sång & dans %232.wav"_s << u"Sång & dans #2.wav"_s;
    QTest::newRow("references") << u"S&aring;ng &amp; dans.wav"_s << u"Sång & dans.wav"_s;
    QTest::newRow("%20 and UTF-8") << u"bilder/h%C3%A4st%20ett.gif"_s << u"bilder/häst ett.gif"_s;
    QTest::newRow("query left out") << u"sol.gif?v=2"_s << u"sol.gif"_s;
    QTest::newRow("plain") << u"sol.gif"_s << u"sol.gif"_s;
    // A '%' not followed by two hex digits stays as is.
    QTest::newRow("% before no hex digits") << u"50%.gif"_s << u"50%.gif"_s;
    // Nothing to call a file by: as written.
    QTest::newRow("escape of no UTF-8 letter") << u"b%E5t.gif"_s << u"b%E5t.gif"_s;
    QTest::newRow("web address") << u"http://x.se/a%20b.gif"_s << u"http://x.se/a%20b.gif"_s;
}

void TstSoundMedia::overviewNames()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    // Each line of "once" holds both a picture tag and a sound tag, so each kind must ignore the
    // other's tag.
    QCOMPARE(MediaOverview::shownName(written), shown);
    // Named twice: a picture is listed once, a sound again, marked; every
    // node by the file's own name and standing for the tag as written.
    const QString once = u"<IMG SRC=\""_s + written + u"\"><BGSOUND SRC=\""_s + written + u"\">"_s;
    for (const Kind kind : {Kind::Pictures, Kind::Sounds}) {
        const QList<MediaOverview::Node> nodes = MediaOverview::nodes(once + once, kind, sounds() + u'/');
        QCOMPARE(nodes.size(), kind == Kind::Sounds ? 2 : 1);
        for (const MediaOverview::Node &n : nodes) {
            // The node keeps the written name for finding the tag, and nameOfLabel strips any
            // remark to give back the shown name.
            QCOMPARE(n.name, written);
            QCOMPARE(MediaOverview::nameOfLabel(n.label), shown);
        }
        if (kind == Kind::Sounds) {
            QCOMPARE(nodes.last().label, shown + MediaOverview::RepeatRemark);
            QVERIFY(nodes.last().repeat);
        }
    }
}

// The windows show each file by its own name, and the node still stands for
// the tag as written: its file is previewed, and "Gå till" finds the tag.
void TstSoundMedia::overviewsShowFilesByTheirNames()
{
    // The other tests list this folder: the two files go again afterwards.
    const QStringList added{file(u"100% röd 100.gif"_s), file(u"Sång & dans #2.wav"_s)};
    // The guard removes the two files even when a check fails and returns early, keeping the
    // shared folder's listings unchanged for other tests.
    const auto removeAdded = qScopeGuard([&added] {
        for (const QString &f : added)
            QFile::remove(f);
    });
    QVERIFY(TestPictures::writeGif(added.at(0), 10, 10));
    QVERIFY(TestPictures::writeBytes(added.at(1), QByteArray(77, 's')));
    const QString picture = uR"(<IMG SRC="100%25 röd 100.gif" ALT="x">)"_s;
    const QString sound = uR"(<BGSOUND SRC="Sång & dans %232.wav">)"_s;
    // The same picture name appears once, a missing picture written with %23 follows, and the
    // sound is written twice.
    savedPage(u"<P>"_s + picture + sound + uR"(<IMG SRC="nr %237 11.gif">)"_s + sound);

    MarkedText::run(u"Granska bilder"_s);
    ViewPics *pics = ViewPics::existing();
    QVERIFY(pics);
    QTreeWidgetItem *root = pics->lst->topLevelItem(0);
    // The picture named once is listed once, and the missing one by its decoded name with the
    // missing remark.
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), u"100% röd 100.gif"_s);
    QCOMPARE(root->child(1)->text(0), u"nr #7 11.gif (fil saknas...)"_s);
    pics->lst_NodeClick(root->child(0));
    // A click selects the name as written, while the preview reads the real file, 10 x 10 pixels.
    QCOMPARE(pics->SelectedName, u"100%25 röd 100.gif"_s);
    QCOMPARE(pics->SizePix->text(), u"10 x 10"_s);
    // "Gå till" selects the first matching tag, shown between brackets, in the document.
    pics->GoTill->click();
    QCOMPARE(MarkedText::marked(ed()),
             u"<P>["_s + picture + u"]"_s + sound + uR"(<IMG SRC="nr %237 11.gif">)"_s + sound);

    MarkedText::run(u"Granska ljud"_s);
    ViewSounds *snd = ViewSounds::existing();
    QVERIFY(snd);
    // The sound named twice: listed again by its own name, marked.
    QCOMPARE(snd->lst->topLevelItem(0)->childCount(), 2);
    QTreeWidgetItem *again = snd->lst->topLevelItem(0)->child(1);
    QCOMPARE(again->text(0), u"Sång & dans #2.wav (används redan)"_s);
    // The repeat node and the first node both resolve to the same written name and the same
    // 77-byte file.
    snd->lst_NodeClick(again);
    QCOMPARE(snd->SelectedName, u"Sång & dans %232.wav"_s);
    QCOMPARE(snd->SizeKb->text(), u"77 bytes"_s);
    QTreeWidgetItem *node = snd->lst->topLevelItem(0)->child(0);
    QCOMPARE(node->text(0), u"Sång & dans #2.wav"_s);
    snd->lst_NodeClick(node);
    QCOMPARE(snd->SelectedName, u"Sång & dans %232.wav"_s);
    QCOMPARE(snd->SizeKb->text(), u"77 bytes"_s);
    // A label the user edits counts as it then reads.
    node->setText(0, u"sol.gif"_s);
    snd->lst_NodeClick(node);
    QCOMPARE(snd->SelectedName, u"sol.gif"_s);
    // Closes the window; cleanup would destroy it otherwise.
    snd->Exit->click();
}

void TstSoundMedia::modemTime_data()
{
    // factor is 6 for the 14400 rows and 3 for the 28800 row. The rows agree with bytes times
    // factor divided by 10000, rounded to the nearest second: 50000 times 6 gives 30, and 9000
    // times 3 gives 2.7, which rounds to 3.
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QString>("text");
    QTest::newRow("14400, 50000 bytes") << qint64(50000) << 6 << u"30 sek"_s;
    QTest::newRow("28800, 50000 bytes") << qint64(50000) << 3 << u"15 sek"_s;
    // Zero seconds leaves the number out entirely, and 800 bytes at factor 6 gives 0.48, which
    // also rounds to nothing.
    QTest::newRow("nothing") << qint64(0) << 6 << u" sek"_s;
    QTest::newRow("rounds to nothing") << qint64(800) << 6 << u" sek"_s;
    QTest::newRow("rounds up") << qint64(9000) << 3 << u"3 sek"_s;
}

void TstSoundMedia::modemTime()
{
    QFETCH(qint64, bytes);
    QFETCH(int, factor);
    QFETCH(QString, text);
    QCOMPARE(MediaOverview::modemTime(bytes, factor), text);
}

void TstSoundMedia::findTag_data()
{
    // selected is the exact text the returned span must cover; an empty value means no span.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");   // empty: not found
    const int P = int(Kind::Pictures), S = int(Kind::Sounds);
    // The span covers the whole start tag, not just the name.
    QTest::newRow("picture") << P << uR"(<P><IMG SRC="a.gif" BORDER=0></P>)"_s << u"a.gif"_s
                             << uR"(<IMG SRC="a.gif" BORDER=0>)"_s;
    QTest::newRow("lower-case tag") << P << uR"(<img src="a.gif">)"_s << u"a.gif"_s << uR"(<img src="a.gif">)"_s;
    // Only the whole name matches, so "a.gif2" is passed over, and case must agree.
    QTest::newRow("whole name only") << P << uR"(<IMG SRC="a.gif2"><IMG SRC="a.gif">)"_s << u"a.gif"_s
                                     << uR"(<IMG SRC="a.gif">)"_s;
    QTest::newRow("case of the name counts") << P << uR"(<IMG SRC="Sol.gif"><IMG SRC="sol.gif">)"_s << u"sol.gif"_s
                                             << uR"(<IMG SRC="sol.gif">)"_s;
    QTest::newRow("missing") << P << uR"(<IMG SRC="a.gif">)"_s << u"b.gif"_s << QString();
    QTest::newRow("sound") << S << uR"(<BGSOUND SRC="r.wav" LOOP=INFINITE>)"_s << u"r.wav"_s
                           << uR"(<BGSOUND SRC="r.wav" LOOP=INFINITE>)"_s;
    // A path is not a name written in the text, so nothing is found.
    QTest::newRow("document path") << S << uR"(<BGSOUND SRC="r.wav">)"_s << u"/tmp/sida.htm"_s << QString();
    QTest::newRow("any order, unquoted") << P << uR"(<P><img class=foto alt=Borta src=borta.jpg></P>)"_s
                                         << u"borta.jpg"_s << uR"(<img class=foto alt=Borta src=borta.jpg>)"_s;
    // A name found among the srcset candidates selects the whole img tag, and a tag inside a
    // comment is skipped.
    QTest::newRow("a srcset candidate") << P << uR"(<img src=a.jpg srcset="a.jpg 1x, b.jpg 2x">)"_s << u"b.jpg"_s
                                        << uR"(<img src=a.jpg srcset="a.jpg 1x, b.jpg 2x">)"_s;
    QTest::newRow("not in a comment") << P << uR"(<!-- <img src=a.gif> --><IMG ALT=x SRC=a.gif>)"_s << u"a.gif"_s
                                      << uR"(<IMG ALT=x SRC=a.gif>)"_s;
    QTest::newRow("sound, any order") << S << uR"(<bgsound loop=infinite src='ljud.wav'>)"_s << u"ljud.wav"_s
                                      << uR"(<bgsound loop=infinite src='ljud.wav'>)"_s;
}

void TstSoundMedia::findTag()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, selected);
    // The span is indexes into text, start and length.
    const std::optional<MediaOverview::Span> span = MediaOverview::findTag(text, Kind(kind), name);
    QCOMPARE(span.has_value(), !selected.isEmpty());
    if (span)
        QCOMPARE(text.mid(span->start, span->length), selected);
}

void TstSoundMedia::pictureOverview()
{
    // The Temp setting and the working folder are set to known values so the window can be shown
    // to leave both unchanged.
    Services::settings().set(u"Default"_s, u"Temp"_s, u"orört"_s);
    const QString work = state().WorkDir = m_work.path() + u'/';
    savedPage(uR"(<IMG SRC="sol.gif"><img src="foto.jpg" ALT="x"><IMG SRC="sol.gif"><IMG SRC="saknas.gif">)"_s);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *v = ViewPics::existing();
    QVERIFY(v && v->isVisible());
    // The title counts distinct pictures, including the missing one: three.
    QCOMPARE(v->windowTitle(), u"3 olika bilder används i dokumentet"_s);
    QTreeWidgetItem *root = v->lst->topLevelItem(0);
    QVERIFY(root);
    // The root node is the document's path.
    QCOMPARE(root->text(0), file(u"sida.htm"_s));
    QStringList labels;
    for (int i = 0; i < root->childCount(); ++i)
        labels << root->child(i)->text(0);
    QCOMPARE(labels, QStringList({u"sol.gif"_s, u"foto.jpg"_s, u"saknas.gif (fil saknas...)"_s}));
    // A document, a GIF and a JPEG each have an icon of their own.
    auto look = [](const QTreeWidgetItem *item) { return item->icon(0).pixmap(16, 16).toImage(); };
    QVERIFY(!look(root).isNull() && !look(root->child(0)).isNull() && !look(root->child(1)).isNull());
    QVERIFY(look(root) != look(root->child(0)));
    QVERIFY(look(root) != look(root->child(1)));
    QVERIFY(look(root->child(0)) != look(root->child(1)));
    // Icons go by suffix, so the missing GIF looks like the GIF that exists.
    QCOMPARE(look(root->child(2)), look(root->child(0)));   // a GIF, though missing
    // The total counts each existing file once; sol.gif appears twice in the page and saknas.gif
    // adds nothing.
    const qint64 total = QFileInfo(file(u"sol.gif"_s)).size() + QFileInfo(file(u"foto.jpg"_s)).size();
    QCOMPARE(v->TotalBytes, total);
    // Kilobytes are rounded up by adding 1023 before the integer division.
    QCOMPARE(v->TotSize->text(), QString::number((total + 1023) / 1024) + u" Kb"_s);
    // The first transfer time uses factor 6.
    QCOMPARE(v->Mod14->text(), MediaOverview::modemTime(total, 6));
    // Neither the working folder nor the "Temp" setting is touched, also after closing.
    QCOMPARE(state().WorkDir, work);
    v->Exit->click();
    QCOMPARE(state().WorkDir, work);
    QCOMPARE(Services::settings().get(u"Default"_s, u"Temp"_s), u"orört"_s);
    QVERIFY(!ViewPics::isLoaded());
}

// The heading of the transfer times is whole: as high as its text needs,
// the dots over its "Ö" and the tail of its "g" inside it, whatever the font.
void TstSoundMedia::pictureOverviewLabelsAreWhole()
{
    // Clicking the JPEG fills the frame with its details; processEvents then lets the layout
    // settle before sizes are read.
    savedPage(uR"(<IMG SRC="sol.gif"><IMG SRC="foto.jpg">)"_s);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *v = ViewPics::existing();
    QVERIFY(v && v->isVisible());
    v->lst_NodeClick(v->lst->topLevelItem(0)->child(1));
    QVERIFY(!v->SizePix->text().isEmpty());
    QCoreApplication::processEvents();
    const QList<QLabel *> labels = v->Frame1->findChildren<QLabel *>();
    const auto found = std::find_if(labels.begin(), labels.end(), [](const QLabel *l) {
        return l->text() == u"Överföringstid för alla bilder"_s;
    });
    QVERIFY(found != labels.end());
    const QLabel *heading = *found;
    QVERIFY(heading->height() >= heading->sizeHint().height());
    const QFontMetrics fm(heading->font());
    // Above the baseline, the line needs the larger of the font's ascent and the top of the "Ö"
    // ink; below it, the larger of the descent and the bottom of the "g" ink. The +1 is there
    // because QRect's bottom is the last pixel row, not one past it.
    const int above = qMax(fm.ascent(), -fm.boundingRect(u"Ö"_s).top());
    const int below = qMax(fm.descent(), fm.boundingRect(u"g"_s).bottom() + 1);
    // One line, centred in what lies inside the label's margins.
    const QRect inside = heading->contentsRect();
    // Vertical centring of one font line within the label's contents rectangle.
    const int lineTop = inside.top() + (inside.height() - fm.height()) / 2;
    // The messages print the numbers used, so a failure on another font shows why.
    QVERIFY2(lineTop + fm.ascent() - above >= 0, qPrintable(u"%1 %2 %3"_s.arg(lineTop).arg(fm.ascent()).arg(above)));
    QVERIFY2(lineTop + fm.ascent() + below <= heading->height(),
             qPrintable(u"%1 %2 %3 %4"_s.arg(lineTop).arg(fm.ascent()).arg(below).arg(heading->height())));
}

void TstSoundMedia::pictureOverviewCountsFromZeroEachTime()
{
    // Running the overview twice reuses the window, and the counts must start over rather than add
    // up.
    savedPage(uR"(<IMG SRC="sol.gif">)"_s);
    MarkedText::run(u"Granska bilder"_s);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *v = ViewPics::existing();
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), u"1 olika bilder används i dokumentet"_s);
    QCOMPARE(v->lst->topLevelItem(0)->childCount(), 1);

    // With no pictures left, the title becomes "Inkluderade bilder" and the size and times fall to
    // zero.
    ed()->setText(u"<P>Inga bilder</P>"_s);
    MarkedText::run(u"Granska bilder"_s);
    QCOMPARE(v->windowTitle(), u"Inkluderade bilder"_s);
    QCOMPARE(v->TotSize->text(), u"0 Kb"_s);
    QCOMPARE(v->Mod14->text(), u" sek"_s);
    QCOMPARE(v->Mod28->text(), u" sek"_s);
}

void TstSoundMedia::pictureNodeClicks()
{
    // An existing GIF, an existing JPEG, a file that is no picture and a missing file.
    savedPage(uR"(<IMG SRC="sol.gif"><IMG SRC="foto.jpg"><IMG SRC="trasig.gif"><IMG SRC="saknas.gif">)"_s);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *v = ViewPics::existing();
    QVERIFY(v);
    QTreeWidgetItem *root = v->lst->topLevelItem(0);
    v->lst_NodeClick(root->child(0));
    QCOMPARE(v->SelectedName, u"sol.gif"_s);
    QCOMPARE(v->Bildtyp->text(), u"GIF"_s);
    QCOMPARE(v->SizePix->text(), u"120 x 80"_s);
    // The size field shows bytes, not kilobytes.
    QCOMPARE(v->SizeKb->text(), QString::number(QFileInfo(file(u"sol.gif"_s)).size()) + u" bytes"_s);
    QVERIFY(!v->LastChange->text().isEmpty());
    QCOMPARE(v->Picture1->pixmap().size(), QSize(120, 80));

    v->lst_NodeClick(root->child(1));
    QCOMPARE(v->Bildtyp->text(), u"JPG"_s);
    QCOMPARE(v->SizePix->text(), u"200 x 100"_s);

    // An unreadable picture and a missing one show the same text and clear both sizes.
    for (int i : {2, 3}) {
        v->lst_NodeClick(root->child(i));
        QCOMPARE(v->Bildtyp->text(), u"Okänt bildformat/fil saknas..."_s);
        QVERIFY(v->SizePix->text().isEmpty());
        QVERIFY(v->SizeKb->text().isEmpty());
    }
    // The selected name follows the last node clicked, even a missing one.
    QCOMPARE(v->SelectedName, u"saknas.gif"_s);

    // Clicking the root selects the document path and clears the type and the preview.
    v->lst_NodeClick(root);
    QCOMPARE(v->SelectedName, file(u"sida.htm"_s));
    QVERIFY(v->Bildtyp->text().isEmpty());
    QVERIFY(v->Picture1->pixmap().isNull());
}

void TstSoundMedia::goTo_data()
{
    QTest::addColumn<QString>("tool");
    // The root is reached with 0 and child n with n+1, so row value 1 is the first child.
    QTest::addColumn<int>("node");       // -1 none, 0 the root, else the child node
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("selected");
    const QString text = uR"(<P><IMG SRC="sol.gif"></P><BGSOUND SRC="Regn.WAV" LOOP=INFINITE><IMG SRC="x.gif">)"_s;
    QTest::newRow("picture") << u"Granska bilder"_s << 1 << QString() << uR"(<IMG SRC="sol.gif">)"_s;
    QTest::newRow("sound") << u"Granska ljud"_s << 1 << QString() << uR"(<BGSOUND SRC="Regn.WAV" LOOP=INFINITE>)"_s;
    QTest::newRow("no picture chosen") << u"Granska bilder"_s << -1 << u"Du måste markera en bild först..."_s
                                       << QString();
    QTest::newRow("no sound chosen") << u"Granska ljud"_s << -1 << u"Du måste markera en kod först..."_s << QString();
    // With the root chosen there is no tag to find, so the not-found prompt is expected.
    QTest::newRow("the document itself") << u"Granska bilder"_s << 0 << u"Hittade inte bilden: "_s << QString();
    QTest::newRow("the document itself, sounds") << u"Granska ljud"_s << 0 << u"Hittade inte koden: "_s << QString();
}

void TstSoundMedia::goTo()
{
    QFETCH(QString, tool);
    QFETCH(int, node);
    QFETCH(QString, message);
    QFETCH(QString, selected);
    // The '|' puts the cursor at the end, so the selection checked later comes only from "Gå
    // till".
    savedPage(uR"(<P><IMG SRC="sol.gif"></P><BGSOUND SRC="Regn.WAV" LOOP=INFINITE><IMG SRC="x.gif">|)"_s);
    MarkedText::run(tool);
    // ViewMedia is the common base, which gives either window the same list and button.
    ViewMedia *v = ViewPics::existing();
    if (!v)
        v = ViewSounds::existing();
    QVERIFY(v);
    QTreeWidgetItem *root = v->lst->topLevelItem(0);
    if (node == 0)
        v->lst_NodeClick(root);
    else if (node > 0)
        v->lst_NodeClick(root->child(node - 1));
    if (!message.isEmpty())
        m_prompts->expect(message, Answer::OK);
    v->GoTill->click();
    // When nothing is found the window stays open; when a tag is found it is selected and both
    // windows are closed.
    if (selected.isEmpty()) {
        QVERIFY(ViewPics::isLoaded() || ViewSounds::isLoaded());
        return;
    }
    QCOMPARE(ed()->selText(), selected);
    QVERIFY(!ViewPics::isLoaded() && !ViewSounds::isLoaded());
}

void TstSoundMedia::editPicture()
{
    // A script in the environment stands as the picture editor that the launcher would start.
    const QString editor = m_doc.env()->writeFile(u"bin/ritprogram"_s, "#!/bin/sh\n");
    Services::settings().set(u"Default"_s, u"PhotoEdit"_s, editor);
    savedPage(uR"(<IMG SRC="sol.gif"><IMG SRC="saknas.gif">)"_s);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *v = ViewPics::existing();
    QVERIFY(v);
    // With nothing selected a prompt is raised and nothing is launched.
    m_prompts->expect(u"Markera en fil först..."_s, Answer::OK, u"Fil ej markerad"_s);
    v->EditPic->click();
    QVERIFY(m_doc.env()->launcher->calls.isEmpty());
    // A missing picture starts nothing.
    v->lst_NodeClick(v->lst->topLevelItem(0)->child(1));
    v->EditPic->click();
    QVERIFY(m_doc.env()->launcher->calls.isEmpty());
    v->lst_NodeClick(v->lst->topLevelItem(0)->child(0));
    v->EditPic->click();
    // The launch passes the full path of the picture and waits for the editor to finish.
    QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
    QCOMPARE(m_doc.env()->launcher->calls.first().program, editor);
    QCOMPARE(m_doc.env()->launcher->calls.first().arguments, QStringList{file(u"sol.gif"_s)});
    QVERIFY(m_doc.env()->launcher->calls.first().waited);
}

void TstSoundMedia::soundOverview()
{
    // Five sound tags, three of them naming the same file.
    savedPage(uR"(<BGSOUND SRC="Regn.WAV"><bgsound src="vals.mid" LOOP=INFINITE><BGSOUND SRC="Regn.WAV">)"_s
              uR"(<BGSOUND SRC="borta.au"><BGSOUND SRC="Regn.WAV">)"_s);
    MarkedText::run(u"Granska ljud"_s);
    ViewSounds *v = ViewSounds::existing();
    QVERIFY(v && v->isVisible());
    // Unlike the picture title, which counts distinct files, this title counts every sound tag:
    // five.
    QCOMPARE(v->windowTitle(), u"5 ljudfiler finns i dokumentet"_s);
    QTreeWidgetItem *root = v->lst->topLevelItem(0);
    QStringList labels;
    for (int i = 0; i < root->childCount(); ++i)
        labels << root->child(i)->text(0);
    QCOMPARE(labels, QStringList({u"Regn.WAV"_s, u"vals.mid"_s, u"Regn.WAV (används redan)"_s, u"borta.au"_s,
                                  u"Regn.WAV (används redan)"_s}));
    // A repeat node shows the same file as the first, 3000 bytes.
    v->lst_NodeClick(root->child(2));
    QCOMPARE(v->SelectedName, u"Regn.WAV"_s);
    QCOMPARE(v->Bildtyp->text(), u"WAV"_s);
    QCOMPARE(v->SizeKb->text(), u"3000 bytes"_s);
    v->lst_NodeClick(root->child(1));
    QCOMPARE(v->Bildtyp->text(), u"MID"_s);
    QCOMPARE(v->SizeKb->text(), u"2049 bytes"_s);
    // A missing file shows no size of the sound clicked before.
    v->lst_NodeClick(root->child(3));
    QCOMPARE(v->Bildtyp->text(), u"AU, kan ej spelas upp"_s);
    QVERIFY(v->SizeKb->text().isEmpty());
    QVERIFY(v->LastChange->text().isEmpty());
    // Clicking plays nothing while the Check1 box is off.
    QVERIFY(m_player->played.isEmpty());
}

void TstSoundMedia::soundOverviewOfAnUnsavedDocument()
{
    // No caption is set, so the document has no folder on disk.
    MarkedText::setUp(ed(), uR"(<BGSOUND SRC="Regn.WAV">)"_s);
    const QString work = state().WorkDir;
    MarkedText::run(u"Granska ljud"_s);
    ViewSounds *v = ViewSounds::existing();
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), u"1 ljudfiler finns i dokumentet"_s);
    QCOMPARE(v->lst->topLevelItem(0)->text(0), doc()->Caption());
    // No folder to look in: the file is not taken from the current folder.
    const QString current = QDir::currentPath();
    // The current folder is restored before the checks, so a failing check does not leave it
    // changed for later tests.
    QVERIFY(QDir::setCurrent(sounds()));
    v->lst_NodeClick(v->lst->topLevelItem(0)->child(0));
    QDir::setCurrent(current);
    QVERIFY(v->SizeKb->text().isEmpty());
    QCOMPARE(state().WorkDir, work);
}

// "Granska bilder" and "Granska ljud" over a hand-written page list the
// pictures and the sound the browser loads, each found where it is, and
// "Gå till" finds the tag however it is written.
void TstSoundMedia::overviewsOfAHandWrittenPage()
{
    QTemporaryDir root;
    const QString folder = HandWrittenPage::write(root.path());
    doc()->setCaption(folder + u"/index.htm"_s);
    MarkedText::setUp(ed(), HandWrittenPage::text() + u"|"_s);
    QStringList browser;
    qint64 bytes = 0;
    // Builds the expected list from the requests the page causes, one label for each shown name,
    // missing ones with the remark, and sums bytes only for files that are served.
    for (const HandWrittenPage::Request &r : HandWrittenPage::requests({u"img src"_s, u"img srcset"_s})) {
        const QString label = MediaOverview::shownName(r.address) + (r.served ? QString() : MediaOverview::MissingRemark);
        if (browser.contains(label))
            continue;
        browser << label;
        if (r.served)
            bytes += QFileInfo(folder + u'/' + r.address).size();
    }
    // Six distinct pictures result, after dropping repeated labels.
    QCOMPARE(browser.size(), 6);
    MarkedText::run(u"Granska bilder"_s);
    ViewPics *pics = ViewPics::existing();
    QVERIFY(pics);
    QCOMPARE(pics->windowTitle(), u"6 olika bilder används i dokumentet"_s);
    QTreeWidgetItem *top = pics->lst->topLevelItem(0);
    QStringList labels;
    for (int i = 0; i < top->childCount(); ++i)
        labels << top->child(i)->text(0);
    QCOMPARE(labels, browser);
    QCOMPARE(pics->TotalBytes, bytes);
    // "Gå till" on the second picture selects its tag as written, with its attributes in their own
    // order.
    pics->lst_NodeClick(top->child(1));
    pics->GoTill->click();
    QCOMPARE(ed()->selText(), u"<img class=foto alt=Borta src=borta.jpg>"_s);

    browser.clear();
    // Sounds are listed by address as requested, one node for each tag.
    for (const HandWrittenPage::Request &r : HandWrittenPage::requests({u"bgsound src"_s}))
        browser << r.address;
    MarkedText::run(u"Granska ljud"_s);
    ViewSounds *snd = ViewSounds::existing();
    QVERIFY(snd);
    labels.clear();
    top = snd->lst->topLevelItem(0);
    for (int i = 0; i < top->childCount(); ++i)
        labels << top->child(i)->text(0);
    QCOMPARE(labels, browser);
    snd->lst_NodeClick(top->child(0));
    QCOMPARE(snd->SizeKb->text(), QString::number(QFileInfo(folder + u"/ljud.wav"_s).size()) + u" bytes"_s);
    snd->GoTill->click();
    QCOMPARE(ed()->selText(), u"<bgsound loop=infinite src='ljud.wav'>"_s);
}

void TstSoundMedia::soundPlayback()
{
    savedPage(uR"(<BGSOUND SRC="Regn.WAV"><BGSOUND SRC="borta.wav"><BGSOUND SRC="ko.au">)"_s);
    MarkedText::run(u"Granska ljud"_s);
    ViewSounds *v = ViewSounds::existing();
    QVERIFY(v);
    // Check1 makes each click on a node play its sound.
    v->Check1->setChecked(true);
    QTreeWidgetItem *root = v->lst->topLevelItem(0);
    v->lst_NodeClick(root->child(0));
    QCOMPARE(m_player->played.size(), 1);
    QCOMPARE(m_player->played.first().path, file(u"Regn.WAV"_s));
    QVERIFY(!m_player->played.first().film);

    // Missing: said at once, under the path looked for.
    m_prompts->expect(u"Okänt ljudformat eller så saknas filen i aktuell katalog!"_s, Answer::OK,
                      file(u"borta.wav"_s));
    v->lst_NodeClick(root->child(1));
    QCOMPARE(m_player->played.size(), 1);
    QVERIFY(v->Bildtyp->text().isEmpty());

    // Not playable: said when the player gives up.
    v->lst_NodeClick(root->child(2));
    QCOMPARE(m_player->played.size(), 2);
    m_prompts->expect(u"Okänt ljudformat eller så saknas filen i aktuell katalog!"_s, Answer::OK, file(u"ko.au"_s));
    m_player->failLast();
    QVERIFY(v->Bildtyp->text().isEmpty());
    QVERIFY(v->SizeKb->text().isEmpty());
}

// Creates the application object the widgets need and runs every private slot as a test; the moc
// include is needed because Q_OBJECT is in this .cpp file.
QTEST_MAIN(TstSoundMedia)
#include "tst_SoundMedia.moc"
