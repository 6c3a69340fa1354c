#include "atlas/qt/windows/about_window.h"

#include "atlas/qt/windows/program_banner.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::atlas {

TfrmAbout::TfrmAbout(QWidget* parent, std::function<void()> openWebSite, const TProgramInfo& info)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      version_(new QLabel(this)),
      legal_(new QLabel(this)),
      attribution_(new QLabel(this)),
      link_(new QLabel(this)),
      close_(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Orvane"));
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramBanner(QSize(400, 120)));

    version_->setText(QStringLiteral("Version %1 (%2)")
                          .arg(QString::fromStdString(info.FileVersion), QString::fromStdString(info.BuildDateText)));
    legal_->setText(QString::fromStdString(info.LegalCopyright));
    attribution_->setText(QStringLiteral("Place names and positions from GeoNames (www.geonames.org), "
                                         "licensed under Creative Commons Attribution 4.0."));
    attribution_->setWordWrap(true);
    link_->setText(QStringLiteral("<a href=\"site\">Visit the Orvane web site</a>"));
    link_->setCursor(Qt::PointingHandCursor);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // An empty std::function tests false, so the link is hidden when no command was passed.
    link_->setVisible(static_cast<bool>(openWebSite));
    // The command is moved into the lambda, which keeps it for the dialog's life; the link's href
    // is ignored, so any link in the label runs it.
    connect(link_, &QLabel::linkActivated, this, [command = std::move(openWebSite)] {
        if (command)
            command();
    });

    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);  // also what Escape does

    auto* text = new QVBoxLayout;
    text->setContentsMargins(12, 8, 12, 8);
    text->addWidget(version_);
    text->addWidget(legal_);
    text->addWidget(attribution_);
    text->addWidget(link_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    text->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addLayout(text);
    // Matches the banner's width so the picture fills the dialog; the attribution wraps and grows
    // taller instead of widening it.
    setFixedWidth(400);
}

QString TfrmAbout::VersionText() const
{
    return version_->text();
}

QString TfrmAbout::LegalText() const
{
    return legal_->text();
}

QString TfrmAbout::AttributionText() const
{
    return attribution_->text();
}

}  // namespace orvane::atlas
