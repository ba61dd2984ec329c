#pragma once
#include <QString>
#include <QStringList>

#include "TestEnv.h"
#include "documents/Documents.h"

class CommandBand;
class CommandBar;
class CommandTool;
class Form1;
class MDIForm1;

// The one main window of a test: made when the fixture is, gone with it (its
// documents closed without questions, the document slots reset). The bar is
// either only the bands the documents address (the document band and the
// status band with the tools asked for) or the whole designed layout, set up
// as at start.
class MainWindowFixture {
public:
    enum class Bar { DocumentBands, Designed };
    struct Options {
        Bar bar = Bar::DocumentBands;
        bool show = true;
        // Document windows run their activation as in the program.
        bool activate = true;
        // Tools of the status band, made when the bar has no such tool.
        QStringList statusTools{QStringLiteral("DocRed"), QStringLiteral("RowCount")};
    };

    // The designed bar set up as at start, the window not shown, nothing else added.
    static Options designedBar() { return {.bar = Bar::Designed, .show = false, .activate = false, .statusTools = {}}; }

    MainWindowFixture();
    explicit MainWindowFixture(const Options &options);
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    MDIForm1 *main = nullptr;

    CommandBar *bar() const;
    CommandBand *docBand() const;
    CommandBand *statusBand() const;
    CommandTool *statusTool(const QString &name) const;
    // The captions of the document band's tools, and the tips of those pressed.
    QStringList docCaptions() const;
    QStringList pressedTips() const;

    // Closes a document window the way the user does; true when it closed.
    static bool closeDoc(Form1 *f, UnsavedChanges changes = UnsavedChanges::Ask);
    // Makes the window the active one.
    static void activate(Form1 *f);
    // Puts text at the end of the document as typing does.
    static void type(Form1 *f, const QString &text);
};

// A main window as above together with a fresh test world made before it.
struct TestEnvHolder {
    TestEnv env;
};
struct MainWindowWithEnv : TestEnvHolder, MainWindowFixture {
    MainWindowWithEnv() = default;
    explicit MainWindowWithEnv(const Options &options) : MainWindowFixture(options) {}
};
