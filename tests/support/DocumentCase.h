#pragma once
#include <QString>
#include <memory>

#include "TestEnv.h"

class Form1;
class RichEdit;

// For test programs that work in document windows: one installation and one
// shown main window serve all cases (making them is slow), while every case
// starts from fresh shared variables, fresh prompts and a new document.
//
//   initTestCase: start()      cleanupTestCase: stop()
//   init:         freshState(), the case's own settings, freshDocument()
//   cleanup:      the case's own dialogs unloaded, then closeDocuments()
//
// A program that needs more of the main window (bands, status tools) makes
// it itself and uses only the per-case half.
class DocumentCase {
public:
    DocumentCase();
    ~DocumentCase();
    DocumentCase(const DocumentCase &) = delete;
    DocumentCase &operator=(const DocumentCase &) = delete;

    // The installation and the shown main window.
    void start();
    // Closes the main window and removes the installation.
    void stop();
    TestEnv *env() const { return m_env.get(); }

    // The shared variables at their start values and a new FakePrompts, so
    // that no script or answer carries over from the previous case.
    FakePrompts *freshState();
    FakePrompts *prompts() const { return m_prompts; }

    // A new document window. Records a failure and returns nullptr unless it
    // was made and is the active one.
    Form1 *freshDocument();

    // Closes every document window without questions and frees the document
    // slots, so the next case starts with none.
    void closeDocuments();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePrompts *m_prompts = nullptr;
};

// The colour of every character, one letter each: T tag, L link, I picture,
// R comment, . the given text colour, ? anything else.
QString colourMask(RichEdit *ed, int textColour);
