/*
 * Wires the program together: it registers the classes found by name, installs the process-wide
 * services (settings hive, message service, help request, preferences), and builds the global data
 * module and the main window. TOrvaneProgram keeps what each Install call replaced. Its destructor
 * first destroys the window and the data module, then puts those services back. RunOrvane ties all
 * this to argv and the Qt event loop.
 */
#include "atlas/qt/main/program_startup.h"

#include <QApplication>
#include <QDesktopServices>

#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/program/main_window_texts.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/globals/crash_hook.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/main/program_hooks.h"
#include "atlas/qt/settings/ini_settings_hive.h"
#include "atlas/qt/ui/qt_message_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/help_requests.h"
#include "atlas/qt/windows/splash_window.h"
#include "engine/core/drawing/drawing_classes.h"
#include "engine/core/globe/globe_classes.h"
#include "engine/core/sources/engine_object_classes.h"
#include "engine/core/sources/sdb_object_source.h"
#include "engine/core/view/projection_model.h"
#include "genealogy/genealogy_readers.h"

namespace orvane::atlas {

void RegisterProgramClasses()
{
    engine::RegisterEngineObjectClasses();
    engine::RegisterDrawingClasses();
    engine::RegisterGlobeClasses();
    engine::RegisterProjectionClasses();
    engine::RegisterSDBObjectSourceClass();
    genealogy::RegisterGenealogyReaders();
    RegisterMarkerPresenterClasses();
}

bool IsRegistrationRequest(const QStringList& arguments)
{
    // One matching argument among any number is enough.
    for (const QString& argument : arguments) {
        if (IsRegistrationSwitch(ToUtf8(argument)))
            return true;
    }
    return false;
}

TOrvaneProgram::TOrvaneProgram(TProgramEnvironment environment) : environment_(std::move(environment)) {}

TOrvaneProgram::~TOrvaneProgram()
{
    // The window and the data module go first, while the services they may still use are
    // installed.
    window_.reset();
    globals_.reset();
    if (ownsHelpRequest_)
        InstallHelpRequest(std::move(previousHelpRequest_));
    if (ownsPreferences_)
        InstallPreferences(nullptr);
    // A service is put back only when its Install call returned a previous one. Both are set only
    // once Start has run.
    if (previousMessages_)
        InstallMessageService(previousMessages_);
    if (previousHive_)
        InstallProgramSettingsHive(previousHive_);
}

void TOrvaneProgram::InitializeProgram(const std::filesystem::path& programFolder)
{
    std::function<bool(const QUrl&)> openPage;
    if (environment_.OpenUrl)
        openPage = [open = environment_.OpenUrl](const QUrl& page) { return open(page.toString(QUrl::FullyEncoded)); };
    help_ = std::make_unique<TProgramHelp>(programFolder / "help", openPage);
    help_->RouteHelpKey();
    // InitializeProgram may run more than once. Only the first call keeps the request it replaced,
    // so the destructor restores what was there before this program, not this program's own
    // earlier one.
    THelpRequest previous = InstallHelpRequest([help = help_.get()](int context) { help->ShowContext(context); });
    if (!ownsHelpRequest_)
        previousHelpRequest_ = std::move(previous);
    ownsHelpRequest_ = true;
    // ownsPreferences_ tells the destructor to clear this installation.
    InstallPreferences(std::make_unique<TPreferences>());
    ownsPreferences_ = true;
}

bool TOrvaneProgram::Start(const QStringList& arguments)
{
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    // No display name: the desktop would add it to every window's caption ("Orvane - X.orvl — Orvane").
    previousHive_ = InstallProgramSettingsHive(environment_.Hive ? environment_.Hive : std::make_shared<IniSettingsHive>());
    previousMessages_ = InstallMessageService(environment_.Messages ? environment_.Messages
                                                                    : std::make_shared<QtMessageService>());
    const TGlobalDataFolders folders = environment_.Folders ? *environment_.Folders : DefaultGlobalDataFolders();
    InitializeProgram(folders.ProgramFolder);

    TfrmSplash* splash = nullptr;
    if (environment_.ShowSplash) {
        splash = new TfrmSplash;  // deletes itself when its fade has closed it
        splash->show();
        // processEvents lets the splash paint before building the data module holds the thread.
        QApplication::processEvents();
    }
    try {
        globals_ = std::make_unique<TmodGlobals>(folders);
    } catch (const EProgramStop& stop) {
        if (splash != nullptr)
            splash->close();
        ShowErrorMessage(stop.what());
        return false;
    }

    TMainWindowSetup setup;
    setup.Arguments = arguments;
    setup.Help = help_.get();
    setup.Hooks = environment_.Hooks;
    // An OpenUrl hook given by the caller wins. Otherwise the environment's opener is passed on,
    // and it may itself be empty.
    if (!setup.Hooks.OpenUrl)
        setup.Hooks.OpenUrl = environment_.OpenUrl;
    // The two commands below need the built window, so they come after TfrmMain is made from the
    // completed hooks.
    AddProgramHooks(setup.Hooks);
    window_ = std::make_unique<TfrmMain>(std::move(setup));
    AddPlaceToolCommands(*window_);
    AddAtlasOptionsCommand(*window_);
    window_->show();
    // The splash goes back above the newly shown window so its fade stays visible.
    if (splash != nullptr)
        splash->raise();
    return true;
}

int RunOrvane(int argc, char** argv, TProgramEnvironment environment)
{
    RegisterProgramClasses();
    QStringList arguments;
    // argv[0] is skipped, and each argument is decoded with the local 8-bit encoding.
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // This is checked before QApplication exists, so a registration request never starts the GUI.
    if (IsRegistrationRequest(arguments))
        return 0;

    TOrvaneApplication application(argc, argv);
    // The program is declared after the application, so it is destroyed before it.
    InstallTerminateHandler();
    TOrvaneProgram program(std::move(environment));
    // On failure the message has already been shown; the exit code is 1 and the loop never runs.
    if (!program.Start(arguments))
        return 1;
    return QApplication::exec();
}

}  // namespace orvane::atlas
