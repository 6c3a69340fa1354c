/*
 * Keeps a coordinate as a latitude and longitude pair and treats those two doubles as the only
 * state; the type list only chooses how they are written. Redisplay rewrites every control from
 * the pair, and the two validators read the edits back into it. A value that cannot be read goes
 * through Refuse, which reports it and restores the last valid text. Grid types use one edit
 * holding a reference that is converted to and from latitude and longitude.
 */
#include "atlas/qt/placetools/coordinate_entry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "places/national_grid.h"
#include "places/place_db_results.h"

namespace orvane::atlas {
namespace {

// Digit count passed to both grid-reference formatters.
constexpr int kGridDigits = 6;

// Only DMS maps to the degrees-minutes-seconds format; every other type, grids included, gets
// Decimal.
places::CoordinateStringFormat StringFormatOf(TCoordinateType type)
{
    return type == ctLatLongDMS ? places::CoordinateStringFormat::DegreesMinutesSeconds
                                : places::CoordinateStringFormat::Decimal;
}

}  // namespace

TfrmCoordinateEntry::TfrmCoordinateEntry(const TPlaceSources& sources, QWidget* parent)
    : QWidget(parent),
      sources_(sources),
      cbxType_(new QComboBox(this)),
      lblValue1_(new QLabel(this)),
      lblValue2_(new QLabel(this)),
      txtValue1_(new QLineEdit(this)),
      txtValue2_(new QLineEdit(this)),
      btnLookup_(new QPushButton(QStringLiteral("&Lookup"), this))
{
    cbxType_->setObjectName(QStringLiteral("cbxType"));
    lblValue1_->setObjectName(QStringLiteral("lblValue1"));
    lblValue2_->setObjectName(QStringLiteral("lblValue2"));
    txtValue1_->setObjectName(QStringLiteral("txtValue1"));
    txtValue2_->setObjectName(QStringLiteral("txtValue2"));
    btnLookup_->setObjectName(QStringLiteral("btnLookup"));
    // Keeps Enter in the edits from pressing Lookup when the frame sits in a dialog.
    btnLookup_->setAutoDefault(false);
    // The item order must match the TCoordinateType values 0 to 3, because the index is cast to
    // the type and type_ is used as the index.
    cbxType_->addItems({QStringLiteral("Latitude / Longitude (Decimal)"),
                        QStringLiteral("Latitude / Longitude (Degrees, minutes, & seconds)"),
                        QStringLiteral("British National Grid"), QStringLiteral("Irish National Grid")});
    auto* typeLabel = new QLabel(QStringLiteral("Type :"), this);
    typeLabel->setBuddy(cbxType_);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(typeLabel, 0, 0);
    layout->addWidget(cbxType_, 0, 1, 1, 2);
    layout->addWidget(lblValue1_, 1, 0);
    layout->addWidget(txtValue1_, 1, 1);
    layout->addWidget(btnLookup_, 1, 2);
    layout->addWidget(lblValue2_, 2, 0);
    layout->addWidget(txtValue2_, 2, 1);
    layout->setColumnStretch(1, 1);

    type_ = PreferredStringFormat() == places::CoordinateStringFormat::Decimal ? ctLatLongDecimal : ctLatLongDMS;
    Redisplay();
    connect(cbxType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetCoordinateType(static_cast<TCoordinateType>(index)); });
    connect(txtValue1_, &QLineEdit::editingFinished, this, &TfrmCoordinateEntry::txtValue1Validate);
    connect(txtValue2_, &QLineEdit::editingFinished, this, &TfrmCoordinateEntry::txtValue2Validate);
    connect(btnLookup_, &QPushButton::clicked, this, &TfrmCoordinateEntry::btnLookupClick);
}

void TfrmCoordinateEntry::SetLatitude(double latitude)
{
    latitude_ = latitude;
    Redisplay();
}

void TfrmCoordinateEntry::SetLongitude(double longitude)
{
    longitude_ = longitude;
    Redisplay();
}

void TfrmCoordinateEntry::SetCoordinateType(TCoordinateType type)
{
    // Out-of-range values are ignored. For example, an index of -1 cast to this one-byte type
    // becomes 255 and is dropped.
    if (type > ctIrishGrid)
        return;
    type_ = type;
    Redisplay();
}

QString TfrmCoordinateEntry::Value1Text() const
{
    switch (type_) {
    case ctBritishGrid:
        return QString::fromStdString(places::LatLongToBritishGridRef(kGridDigits, latitude_, longitude_));
    case ctIrishGrid: return QString::fromStdString(places::LatLongToIrishGridRef(kGridDigits, latitude_, longitude_));
    default:
        // A point at exactly 0,0 shows as empty edits, but a grid type still prints a reference
        // for it.
        if (latitude_ == 0 && longitude_ == 0)
            return {};
        return LatitudeText(latitude_, StringFormatOf(type_));
    }
}

QString TfrmCoordinateEntry::Value2Text() const
{
    if (IsGrid() || (latitude_ == 0 && longitude_ == 0))
        return {};
    return LongitudeText(longitude_, StringFormatOf(type_));
}

void TfrmCoordinateEntry::Redisplay()
{
    {
        // Without the blocker, setting the index would call SetCoordinateType and then Redisplay
        // again.
        const QSignalBlocker blocker(cbxType_);
        cbxType_->setCurrentIndex(type_);
    }
    lblValue1_->setText(IsGrid() ? QStringLiteral("Grid Ref.") : QStringLiteral("Latitude"));
    lblValue2_->setText(QStringLiteral("Longitude"));
    lblValue2_->setVisible(!IsGrid());
    txtValue2_->setVisible(!IsGrid());
    txtValue1_->setText(Value1Text());
    txtValue2_->setText(Value2Text());
}

bool TfrmCoordinateEntry::Refuse(const char* message)
{
    // The flag makes any validation that starts while the message is up, such as the edit losing
    // focus, return at once. Redisplay then puts back the text of the last accepted values.
    validating_ = true;
    ShowErrorMessage(message);
    validating_ = false;
    Redisplay();
    return false;
}

// Short-circuits: if the first value is refused, the second is not checked.
bool TfrmCoordinateEntry::CommitEdits() { return txtValue1Validate() && txtValue2Validate(); }

bool TfrmCoordinateEntry::txtValue1Validate()
{
    // An unchanged text keeps the value itself, not its rounded text.
    if (validating_ || txtValue1_->text() == Value1Text())
        return true;
    // Only the grid parse gets trimmed text; the latitude reader gets the raw text.
    const std::string text = txtValue1_->text().trimmed().toStdString();
    switch (type_) {
    case ctBritishGrid:
    case ctIrishGrid: {
        const auto point = type_ == ctBritishGrid ? places::BritishGridRefToLatLong(text) : places::IrishGridRefToLatLong(text);
        if (!point)
            return Refuse(kInvalidGridReferenceMessage);
        // One grid reference sets both latitude and longitude.
        latitude_ = point->Latitude;
        longitude_ = point->Longitude;
        break;
    }
    default: {
        const std::optional<double> value = ReadLatitude(txtValue1_->text());
        if (!value)
            return Refuse("Please enter a valid latitude.");
        latitude_ = *value;
    }
    }
    // Rewrites the edit with the formatted value, so the next unchanged-text check matches it.
    Redisplay();
    return true;
}

bool TfrmCoordinateEntry::txtValue2Validate()
{
    // For a grid the second edit is hidden, so there is nothing to read.
    if (validating_ || IsGrid() || txtValue2_->text() == Value2Text())
        return true;
    const std::optional<double> value = ReadLongitude(txtValue2_->text());
    if (!value)
        return Refuse("Please enter a valid longitude.");
    longitude_ = *value;
    Redisplay();
    return true;
}

void TfrmCoordinateEntry::btnLookupClick()
{
    // Starts the lookup with an empty query. If it returns no place, nothing changes; otherwise
    // the place is shown in the current type.
    if (const std::optional<TLookedUpPlace> place = LookupAPlace(sources_, QString(), this)) {
        latitude_ = place->Result.Latitude;
        longitude_ = place->Result.Longitude;
        Redisplay();
    }
}

}  // namespace orvane::atlas
