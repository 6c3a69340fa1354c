#pragma once

// TfrmAbout, "About Orvane": the picture band, the version and legal notice of the program, the
// attribution of the place data, a link that opens the program's web site through the command
// the main window passes in, and "&Close".

#include "atlas/core/program/program_info.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace orvane::atlas {

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // `openWebSite` runs when the link is clicked (the main window's web-site command); it may be
    // empty, and then the link is not shown.
    TfrmAbout(QWidget* parent, std::function<void()> openWebSite, const TProgramInfo& info = ProgramInfo());

    // "Version " + FileVersion + " (" + BuildDateText + ")".
    QString VersionText() const;
    QString LegalText() const;
    QString AttributionText() const;
    QLabel* WebSiteLink() const { return link_; }
    QPushButton* CloseButton() const { return close_; }

private:
    QLabel* version_;
    QLabel* legal_;
    QLabel* attribution_;
    QLabel* link_;
    QPushButton* close_;
};

}  // namespace orvane::atlas
