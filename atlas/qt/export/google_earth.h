#pragma once

// Google Earth export: the main window's "Export to Google Earth" command, the KML file it
// writes (atlas/core/export/kml_writer.h) and the panel with "Open the file in Google Earth" that it adds below
// its save dialog.
//
// The command (TGoogleEarthExport::Execute): a save dialog (Qt's own, so that the panel can sit
// in it) titled "Export to Google Earth", suffix "kml", filter "Google Earth Files (*.kml)",
// asking before it replaces a file; the panel's box starts as the last choice and is remembered
// when the dialog closes, accepted or not. An accepted name is written; only when that
// succeeded and the box is checked does Google Earth start, with the file's absolute path as its
// one argument ("google-earth-pro" when it is on the path, else the desktop's handler of KML
// files).

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFileDialog;

namespace orvane::atlas {

class TOVMapItemList;

inline constexpr const char* kGoogleEarthProgram = "google-earth-pro";

// Writes the visible markers as KML through a temporary file that replaces `fileName` only when
// everything was written. On failure shows the reason in an error box and gives false; the old
// file is then untouched.
bool WriteGoogleEarthKml(const TOVMapItemList& markerSets, const QString& fileName);

// The panel below the save dialog: 448 x 37 pixels, the box 104 pixels in, checked at first.
class TfrmGoogleEarth : public QWidget {
    Q_OBJECT

public:
    explicit TfrmGoogleEarth(QWidget* parent = nullptr);
    QCheckBox* OpenBox() const { return chkOpen_; }

    // Puts the panel into the dialog, below everything else, and makes the dialog taller by its
    // height.
    void AttachTo(QFileDialog& dialog);

private:
    QCheckBox* chkOpen_;
};

// How programs are started; tests replace these.
struct TProgramLauncher {
    std::function<QString(const QString& name)> FindExecutable;
    std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;
    std::function<bool(const QUrl& url)> OpenUrl;

    // QStandardPaths, QProcess::startDetached and QDesktopServices::openUrl.
    static TProgramLauncher System();
};

// Starts Google Earth on the file (see above). False when nothing could be started.
bool OpenInGoogleEarthProgram(const QString& fileName, const TProgramLauncher& launcher);

class TGoogleEarthExport {
public:
    explicit TGoogleEarthExport(TProgramLauncher launcher = TProgramLauncher::System());

    // The last state of the box; false until the user checks it.
    bool OpenInGoogleEarth = false;

    // The command. True when a file was written.
    bool Execute(QWidget* owner, const TOVMapItemList& markerSets);

private:
    TProgramLauncher launcher_;
};

}  // namespace orvane::atlas
