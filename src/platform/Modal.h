#pragma once

class QDialog;

// Shows a dialog modally and gives back its result (QDialog::Accepted or
// QDialog::Rejected). Every modal showing in the program goes through here,
// so tests answer each dialog instead of waiting on it.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // No dialog, or one that is gone when the showing ends, counts as rejected.
    virtual int exec(QDialog *dialog) = 0;
};

class QtModalRunner : public ModalRunner {
public:
    int exec(QDialog *dialog) override;
};
