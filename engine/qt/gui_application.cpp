/*
 * Creates one process-wide GUI application, on the offscreen platform unless one is set; an
 * existing application is left alone.
 */
#include "engine/qt/gui_application.h"

#include <QGuiApplication>

namespace orvane::engine {

void EnsureGuiApplication(const char* programName)
{
    if (QCoreApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, since the application keeps argc and argv.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    static QGuiApplication application(argc, argv);
}

}  // namespace orvane::engine
