#pragma once

// The program from its start to its end. app/main.cpp calls RunOrvane; tests drive the same
// steps through TOrvaneProgram without running the event loop themselves.
//
// The main block, in order:
//   1. every class and reader the program finds by name is registered (static libraries would
//      drop self-registering objects that nothing names);
//   2. "/REGSERVER" and "-UNREGSERVER" (any case) end the program at once with success: there is
//      nothing to register on Linux;
//   3. the application, titled "Orvane"; the settings hive (INI files), the message boxes;
//   4. InitializeProgram: the help pages (F1 in every window, the wizards' Help), then the
//      preferences;
//   5. the splash, which fades out over the running loop;
//   6. the global data module, which may stop the program with its message (no window then);
//   7. the main window, shown; the loop runs until it closes;
//   8. at the end the main window (with the atlas) goes, then the data module, and the
//      preferences last, so that nothing that goes before them finds them gone.
// A second copy of the program may run beside the first.

#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>

#include "atlas/core/globals/global_data.h"
#include "atlas/qt/main/main_window_ports.h"
#include "atlas/qt/windows/help_requests.h"

namespace orvane::atlas {

class MessageService;
class SettingsHive;
class TProgramHelp;
class TfrmMain;
class TmodGlobals;

// Registers the engine's classes, the genealogy readers and the marker presenters.
void RegisterProgramClasses();

// Whether the arguments ask only to register or unregister the program (step 2).
bool IsRegistrationRequest(const QStringList& arguments);

struct TProgramEnvironment {
    // The settings hive; the INI files of the user's configuration folder when null.
    std::shared_ptr<SettingsHive> Hive;
    // The message boxes; real ones when null.
    std::shared_ptr<MessageService> Messages;
    // Where the data module finds its files; the program's own folders when empty.
    std::optional<TGlobalDataFolders> Folders;
    bool ShowSplash = true;
    // Opens addresses and help pages (the desktop's browser when empty).
    std::function<bool(const QString& address)> OpenUrl;
    // The main window's hooks; those left empty get the program's own (program_hooks.h), and
    // the commands of parts this library cannot reach (the Publisher) stay disabled without.
    TMainWindowHooks Hooks;
};

class TOrvaneProgram {
public:
    explicit TOrvaneProgram(TProgramEnvironment environment = {});
    // The main window, then the data module, then the preferences.
    ~TOrvaneProgram();
    TOrvaneProgram(const TOrvaneProgram&) = delete;
    TOrvaneProgram& operator=(const TOrvaneProgram&) = delete;

    // Steps 3 to 7 without the loop (a QApplication must exist). False when the data module
    // stopped the program; its message has been shown and there is no window.
    bool Start(const QStringList& arguments);
    TfrmMain* MainWindow() const { return window_.get(); }
    TProgramHelp* Help() const { return help_.get(); }

    // The help, then the preferences.
    void InitializeProgram(const std::filesystem::path& programFolder);

private:
    TProgramEnvironment environment_;
    std::unique_ptr<TProgramHelp> help_;
    THelpRequest previousHelpRequest_;
    bool ownsHelpRequest_ = false;
    bool ownsPreferences_ = false;
    std::shared_ptr<SettingsHive> previousHive_;
    std::shared_ptr<MessageService> previousMessages_;
    std::unique_ptr<TmodGlobals> globals_;
    std::unique_ptr<TfrmMain> window_;
};

// The main block; gives the program's exit code.
int RunOrvane(int argc, char** argv, TProgramEnvironment environment = {});

}  // namespace orvane::atlas
