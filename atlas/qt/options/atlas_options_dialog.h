#pragma once

// TfrmAtlasOptions ("Atlas Options"): the look of an atlas's map on four pages (features,
// colours, labels, scale legend) with a small preview globe that shows every change at once.
// The dialog edits a working copy (TAtlasOptionsEditing); OK and "&Apply" write it back to the
// bound options, and "&Apply" asks the map to show them (OptionsApplied) without closing. The
// "&Colors" page keeps named colour schemes in the colour-scheme folder; "&Set as Default" and
// "&Reset to Default" go to and from the defaults for new atlases.
//
// ShowAtlasOptions runs the dialog for a map frame: bound to the frame's options, the frame
// redrawn after "&Apply" and OK; it tells whether the options changed, so that the caller marks
// the atlas modified.

#include <QDialog>
#include <functional>
#include <memory>

#include "atlas/core/options/atlas_options_editing.h"
#include "atlas/core/options/color_schemes.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orvane::engine {
class TGGlobeDatabaseSync;
class TGGlobeWidget;
class TGSpatialDatabase;
}  // namespace orvane::engine

namespace orvane::atlas {

class TfrmMap;
class TMapVisibilityGroup;
class TvkColorEdit;

// Help contexts of the dialog and its four pages.
inline constexpr int kAtlasOptionsHelpContext = 1440;
inline constexpr int kAtlasOptionsPageHelpContexts[4] = {1450, 1460, 1470, 1480};

class TfrmAtlasOptions : public QDialog {
    Q_OBJECT

public:
    // What the dialog needs from the program: the base map of the preview (may be null), the
    // defaults for new atlases and how to save them (either may be null: the buttons then do
    // nothing), and the colour-scheme folder.
    struct Environment {
        engine::TGSpatialDatabase* Database = nullptr;
        TAtlasOptions* Defaults = nullptr;
        std::function<bool()> SaveDefaults;
        std::filesystem::path SchemeFolder;
    };
    // The program's own: the global module's base map and defaults, GetColorSchemeFolder().
    static Environment ProgramEnvironment();

    explicit TfrmAtlasOptions(Environment environment, QWidget* parent = nullptr);
    explicit TfrmAtlasOptions(QWidget* parent = nullptr);
    ~TfrmAtlasOptions() override;

    // Binds the dialog to `options` (not owned, null for none) and fills the controls, unless it
    // is bound to them already.
    void SetOptions(TAtlasOptions* options);
    TAtlasOptions& WorkingOptions() { return editing_.WorkingOptions(); }
    TAtlasOptions* SourceOptions() const { return editing_.SourceOptions(); }
    // Whether "&Apply" or OK changed the bound options in this run.
    bool SourceChanged() const { return editing_.SourceChanged(); }
    const std::filesystem::path& SchemeFolder() const { return environment_.SchemeFolder; }

    engine::TGGlobeWidget& Preview() { return *preview_; }
    // The help context of the page showing.
    int CurrentHelpContext() const;

    // The buttons' work, also for the tests.
    void btnApplyClick();
    void btnSetDefaultClick();
    void btnResetDefaultClick();
    void btnColorSchemeSaveClick();
    void btnColorSchemeDeleteClick();
    void cbxColorSchemeClick();

    void accept() override;

signals:
    // "&Apply" wrote the working options to the bound ones: the map shows them now.
    void OptionsApplied();

private:
    QWidget* BuildFeaturesPage();
    QWidget* BuildColorsPage();
    QWidget* BuildLabelsPage();
    QWidget* BuildScaleLegendPage();
    QWidget* BuildFontBox(const QString& title, bool label);
    TMapVisibilityGroup* AddVisibilityGroup(QWidget* page, const QString& title, TLayerVisibility TAtlasOptions::*field);
    QButtonGroup* AddRadioGroup(QWidget* page, const QString& title, const QStringList& items,
                                std::function<void(int)> chosen);
    void SetUpPreview();
    void FitPreview();
    // The controls from the working options (no handler runs), then the preview.
    void LoadControls();
    void LoadColorPickers();
    void UpdateLandPickers();
    void UpdateSchemeButtons();
    void FillSchemeList(int selected);
    // The working options on the preview globe, redrawn.
    void RedrawPreview();

    Environment environment_;
    TAtlasOptionsEditing editing_;
    TColorSchemeList schemes_;
    std::unique_ptr<engine::TGGlobeDatabaseSync> previewSync_;
    bool loading_ = false;

    QTabWidget* pages_;
    engine::TGGlobeWidget* preview_;
    QListWidget* lstShape_;
    std::vector<std::pair<TMapVisibilityGroup*, TLayerVisibility TAtlasOptions::*>> visibilityGroups_;
    QButtonGroup* boxGraticule_ = nullptr;
    QButtonGroup* boxScaleLegend_ = nullptr;
    std::array<TvkColorEdit*, TAtlasColors::kCount> colorPickers_{};
    QCheckBox* chkOneLandColor_ = nullptr;
    QComboBox* cbxColorScheme_ = nullptr;
    QPushButton* btnColorSchemeSave_ = nullptr;
    QPushButton* btnColorSchemeDelete_ = nullptr;
    // Label font controls first, then the scale font's.
    struct FontControls {
        QComboBox* Name = nullptr;
        QSpinBox* Size = nullptr;
        QCheckBox* Styles[3] = {};
        QCheckBox* Outline = nullptr;
    };
    FontControls labelFont_;
    FontControls scaleFont_;
};

// Runs the dialog for `map`'s options; after "&Apply" and OK the map applies them. True when
// the options changed (the atlas is then modified).
bool ShowAtlasOptions(TfrmMap& map, QWidget* parent = nullptr);

}  // namespace orvane::atlas
