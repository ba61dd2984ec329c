#pragma once
#include <QObject>
#include <QString>

// What the site tools did that windows of other rooms follow; the main window
// connects them.
class SiteEvents : public QObject {
    Q_OBJECT
public:
    static SiteEvents &instance();

Q_SIGNALS:
    // Documents were opened from a project or a download. activePath is the
    // caption of the document active afterwards, empty when none is.
    void documentsOpened(const QString &activePath);
};
