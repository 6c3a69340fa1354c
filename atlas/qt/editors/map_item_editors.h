#pragma once

// The editors of one marker set. TfrmEditMapItem edits the title of any set; TfrmEditMarker adds
// the symbol, the label style and the legend flag of a set drawn with symbols, edited through
// working copies; TfrmEditGenealogyMarkers adds the people and event types a genealogy set plots,
// chosen on the SelectionTag flags of the atlas's genealogy. Every editor writes into the set only
// when it closes with OK (accept), so Cancel leaves the set as it was.

#include <QDialog>

#include "atlas/core/markers/label_settings.h"
#include "atlas/core/markers/symbol_artist.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TOVMapItem;
class TPreviewBox;
class TfrmSelectEvents;
class TfrmSelectPeople;

class TfrmEditMapItem : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditMapItem(QWidget* parent = nullptr);

    // Binds the editor to a set (not owned) and fills the controls; called once, before showing.
    virtual void LoadMapItem(TOVMapItem& item);
    // Writes the controls into the set.
    virtual void SaveMapItem();
    TOVMapItem* MapItem() const { return mapItem_; }
    // Whether the editor changed the set directly, which Cancel does not undo: the caller then
    // rebuilds the set and marks the atlas modified after Cancel as after OK.
    virtual bool ChangedDirectly() const { return false; }

    QLineEdit& Title() const { return *txtTitle_; }
    QGroupBox& MapItemBox() const { return *grpMapItem_; }

    // OK: when the close query lets it, SaveMapItem and close.
    void accept() override;

protected:
    // Whether OK may close the dialog; the base always lets it.
    virtual bool CloseQuery() { return true; }
    // The rows of the group box, and the area below it that kinds fill.
    QGridLayout& Rows() const { return *rows_; }
    QVBoxLayout& Body() const { return *body_; }

private:
    TOVMapItem* mapItem_ = nullptr;
    QGroupBox* grpMapItem_;
    QGridLayout* rows_;
    QLineEdit* txtTitle_;
    QVBoxLayout* body_;
};

class TfrmEditMarker : public TfrmEditMapItem {
    Q_OBJECT

public:
    // The working artist is new, so opening the editor moves the default style on by one.
    explicit TfrmEditMarker(QWidget* parent = nullptr);

    void LoadMapItem(TOVMapItem& item) override;
    void SaveMapItem() override;

    TOVSymbolArtist& SymbolArtist() { return symbolArtist_; }
    TOVLabelSettings& LabelSettings() { return labelSettings_; }
    QPushButton& EditSymbolButton() const { return *btnEditSymbol_; }
    QPushButton& EditLabelButton() const { return *btnEditLabel_; }
    QCheckBox& ShowInLegend() const { return *chkShowInLegend_; }
    TPreviewBox& SymbolPreview() const { return *symbolPreview_; }
    TPreviewBox& LabelPreview() const { return *labelPreview_; }

    // "&Edit" and "E&dit": the symbol and label dialogs over the working copies.
    void EditSymbol();
    void EditLabels();

private:
    TOVSymbolArtist symbolArtist_;
    TOVLabelSettings labelSettings_;
    TPreviewBox* symbolPreview_;
    QPushButton* btnEditSymbol_;
    TPreviewBox* labelPreview_;
    QPushButton* btnEditLabel_;
    QCheckBox* chkShowInLegend_;
};

class TfrmEditGenealogyMarkers : public TfrmEditMarker {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1230;
    // Above this many individuals the load shows a progress window.
    static constexpr std::size_t kProgressThreshold = 5000;

    // Over the atlas's genealogy (not owned), whose flags the pages tick.
    TfrmEditGenealogyMarkers(genealogy::TGenDatabase& database, QWidget* parent = nullptr);

    void LoadMapItem(TOVMapItem& item) override;
    void SaveMapItem() override;

    TfrmSelectPeople& People() const { return *frmPeople_; }
    TfrmSelectEvents& Events() const { return *frmEvents_; }
    QTabWidget& Pages() const { return *pages_; }
    // Whether the last load showed its progress window.
    bool ShowedProgress() const { return showedProgress_; }

protected:
    // With nobody or no event type chosen, asks whether to close anyway.
    bool CloseQuery() override;

private:
    genealogy::TGenDatabase& database_;
    QTabWidget* pages_;
    TfrmSelectPeople* frmPeople_;
    TfrmSelectEvents* frmEvents_;
    bool showedProgress_ = false;
};

}  // namespace orvane::atlas
