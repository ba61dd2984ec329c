/*
 * Builds the application, shows one titled main window and runs the event loop until it quits.
 */
#include "Startup.h"

#include <QApplication>
#include <QMainWindow>

int runOrbelune(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Orbelune"));
    w.show();
    return app.exec();
}
