/*
 * Writes marker sets as KML and runs the Google Earth export command. Execute opens a Qt save
 * dialog with a TfrmGoogleEarth panel attached, and stores the state of the panel's box. It writes
 * the file through WriteGoogleEarthKml and, only after the write succeeds, opens the file through
 * a TProgramLauncher. The launcher is three replaceable functions, so the choice between the named
 * program and the desktop's URL handler depends only on what those functions return.
 */
#include "atlas/qt/export/google_earth.h"

#include "atlas/core/export/kml_writer.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/wait_cursor.h"
#include "engine/core/base/file_replacement.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QProcess>
#include <QStandardPaths>

#include <ostream>
#include <system_error>

namespace orvane::atlas {

bool WriteGoogleEarthKml(const TOVMapItemList& markerSets, const QString& fileName)
{
    std::string error;
    try {
        // The wait cursor lives only inside the try block, so it is gone before any error box
        // appears.
        const TWaitCursor wait;
        engine::ReplaceFileWithStream(QFile::encodeName(fileName).toStdString(),
                                      [&markerSets](std::ostream& kml) { WriteKml(markerSets, kml); });
    } catch (const std::system_error& failure) {
        error = "Cannot write " + ToUtf8(fileName) + ": " + failure.code().message();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (error.empty())
        return true;
    ShowErrorMessage(error);
    return false;
}

TfrmGoogleEarth::TfrmGoogleEarth(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGoogleEarth"));
    setFixedSize(448, 37);
    chkOpen_ = new QCheckBox(QStringLiteral("Open the file in Google Earth"), this);
    chkOpen_->setObjectName(QStringLiteral("chkOpen"));
    chkOpen_->setChecked(true);
    chkOpen_->adjustSize();
    // This centres the box vertically in the panel: its y is (37 minus the box's height) halved.
    chkOpen_->move(104, (height() - chkOpen_->height()) / 2);
}

void TfrmGoogleEarth::AttachTo(QFileDialog& dialog)
{
    // The height is read before the panel joins the dialog's layout, which may resize it.
    const int height = this->height();
    // The new row spans every column of the grid. Without a grid layout, the panel is only
    // parented to the dialog.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(this, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    else
        setParent(&dialog);
    show();
    dialog.resize(dialog.width(), dialog.height() + height);
}

TProgramLauncher TProgramLauncher::System()
{
    return {[](const QString& name) { return QStandardPaths::findExecutable(name); },
            [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); },
            [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

bool OpenInGoogleEarthProgram(const QString& fileName, const TProgramLauncher& launcher)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Without a FindExecutable function the program name stays empty, and the file goes to OpenUrl
    // instead.
    const QString program = launcher.FindExecutable ? launcher.FindExecutable(QString::fromLatin1(kGoogleEarthProgram)) : QString();
    if (!program.isEmpty() && launcher.StartDetached)
        return launcher.StartDetached(program, {path});
    // Without an OpenUrl function the result is false.
    return launcher.OpenUrl && launcher.OpenUrl(QUrl::fromLocalFile(path));
}

TGoogleEarthExport::TGoogleEarthExport(TProgramLauncher launcher) : launcher_(std::move(launcher)) {}

bool TGoogleEarthExport::Execute(QWidget* owner, const TOVMapItemList& markerSets)
{
    QFileDialog dialog(owner, QStringLiteral("Export to Google Earth"));
    dialog.setObjectName(QStringLiteral("dlgExportGoogleEarth"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("kml"));
    dialog.setNameFilters({QStringLiteral("Google Earth Files (*.kml)")});
    // The panel has no parent yet. AttachTo makes the dialog its parent, so it lives until the
    // dialog on the stack is destroyed.
    auto* panel = new TfrmGoogleEarth;
    panel->OpenBox()->setChecked(OpenInGoogleEarth);
    panel->AttachTo(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Read before the accepted test, so a cancelled dialog still keeps the box's new state.
    OpenInGoogleEarth = panel->OpenBox()->isChecked();
    if (!accepted)
        return false;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (!WriteGoogleEarthKml(markerSets, fileName))
        return false;
    if (OpenInGoogleEarth)
        OpenInGoogleEarthProgram(fileName, launcher_);
    return true;
}

}  // namespace orvane::atlas
