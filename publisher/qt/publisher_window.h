#pragma once

// TfrmPublisher ("frmPublisher"): the page-layout editor of one publisher document. The page, its
// shapes, selection, undo, zoom and rulers belong to the document and its view; the window adds
// the commands and their enabling, the formatting controls, the defaults of new shapes, the files
// (new, open, recent, search, save, save as), printing, page setup, image and PDF export, and
// the question whether to save changes.
//
// Commands are the QActions of Commands(), each also named "act" + its member's name ("actSaveAs",
// "actBringToFront"); the controls are "cbxZoom", "cbxTextFont", "cbxTextSize", "colorFillColor",
// "colorOutlineColor" and "colorTextColor". Every file dialog goes through
// CurrentPublisherDialogs(), every message box through the atlas message service.

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/publish_options.h"
#include "publisher/qt/document_view.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;

namespace orvane::atlas {
class TvkColorEdit;
}

namespace orvane::publisher {

class TdtpPolygonShape;

inline constexpr const char* kPublisherCaption = "Orvane Publisher";
inline constexpr const char* kPublisherRecentKey = "PublisherMRU";
inline constexpr int kMaxRecentFiles = 10;

// The window's commands, made with the window and owned by it.
struct TPublisherCommands {
    // File
    QAction* New = nullptr;
    QAction* Open = nullptr;
    QAction* SearchForFiles = nullptr;
    QAction* Save = nullptr;
    QAction* SaveAs = nullptr;
    QAction* PageSetup = nullptr;
    QAction* Print = nullptr;
    QAction* ExportGraphic = nullptr;
    QAction* ExportPdf = nullptr;
    QAction* Close = nullptr;
    // Edit
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* Cut = nullptr;
    QAction* Copy = nullptr;
    QAction* Paste = nullptr;
    QAction* Delete = nullptr;
    QAction* SelectAll = nullptr;
    // View
    QAction* WholePage = nullptr;
    QAction* PageWidth = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    // Insert
    QAction* InsertText = nullptr;
    QAction* InsertTextBox = nullptr;
    QAction* InsertImage = nullptr;
    QAction* InsertLine = nullptr;
    QAction* InsertEllipse = nullptr;
    QAction* InsertRectangle = nullptr;
    QAction* InsertRoundRect = nullptr;
    QAction* InsertBubble = nullptr;
    // Format
    QAction* Bold = nullptr;
    QAction* Italic = nullptr;
    QAction* Underline = nullptr;
    QAction* Strikeout = nullptr;
    QAction* AlignTextLeft = nullptr;
    QAction* AlignTextCenter = nullptr;
    QAction* AlignTextRight = nullptr;
    QAction* Shadow = nullptr;
    // Arrange
    QAction* Group = nullptr;
    QAction* Ungroup = nullptr;
    QAction* BringToFront = nullptr;
    QAction* SendToBack = nullptr;
    QAction* BringForward = nullptr;
    QAction* SendBackward = nullptr;
    // Arrange: alignment of the selected shapes
    QAction* AlignLeft = nullptr;
    QAction* AlignCenter = nullptr;
    QAction* AlignRight = nullptr;
    QAction* AlignTop = nullptr;
    QAction* AlignMiddle = nullptr;
    QAction* AlignBottom = nullptr;
    // Help
    QAction* About = nullptr;

    // The text style commands in the order of the style bits (bold, italic, underline, strikeout).
    std::array<QAction*, 4> TextStyles() const { return {Bold, Italic, Underline, Strikeout}; }
};

class TfrmPublisher : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmPublisher(QWidget* owner = nullptr);
    ~TfrmPublisher() override;

    TdtpDocument& Document() { return document_; }
    TdtpDocumentView& View() { return *view_; }
    const QString& FileName() const { return fileName_; }
    bool Updating() const { return updating_; }
    const TPublisherCommands& Commands() const { return commands_; }
    // The command named `name` ("actSave"); throws std::invalid_argument when there is none.
    QAction* Action(const char* name) const;
    QComboBox& ZoomList() const { return *zoomList_; }
    QComboBox& FontList() const { return *fontList_; }
    QComboBox& SizeList() const { return *sizeList_; }
    atlas::TvkColorEdit& FillColor() const { return *fillColor_; }
    atlas::TvkColorEdit& OutlineColor() const { return *outlineColor_; }
    atlas::TvkColorEdit& TextColor() const { return *textColor_; }
    QString StatusText() const;
    QStringList RecentFiles() const { return recent_; }

    // Shows the window modally (the caller keeps it) and returns when it has closed.
    void ShowModal();

    // --- Routines ---
    void UpdateActions();
    void UpdateFormatControls();
    void ApplyTextDefaults(TdtpTextShape& shape);
    void ApplyShapeDefaults(TdtpPolygonShape& shape);
    // A text shape on top of the current page in the font, with the editing hint shown.
    TdtpTextShape& AddTextShape(std::string text, const TPublishFont& font);
    // The picture as an opaque PNG bitmap shape on top of the current page; null when the
    // picture is empty or too large.
    TdtpBitmapShape* AddBitmapShape(const QImage& picture);
    // True when the window may go on (nothing to save, saved, or not wanted); false for Cancel or
    // when saving did not happen.
    bool QuerySave();
    // Empties the document and loads `name` into it (an empty name leaves a new document).
    void OpenDocument(const QString& name);
    void AddToMRU(const QString& name);

    // --- File commands; the saves answer whether the document was saved ---
    void FileNew();
    void FileOpen();
    void OpenRecent(const QString& name);
    void SearchForFiles();
    bool FileSave();
    bool FileSaveAs();
    void FilePrint();
    void ExportGraphic();
    void ExportPdf();
    void PageSetup();

    // --- Texts typed or chosen in the lists ---
    void ZoomTextEntered(const QString& text);
    void FontNameEntered(const QString& name);
    void FontSizeEntered(const QString& text);

signals:
    // The window has closed (the user agreed to the save question).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the command `member` (named after it), adds it to `menu` (when given) and returns it.
    QAction* AddAction(QAction* TPublisherCommands::*member, QMenu* menu, const QString& caption,
                       const QKeySequence& shortcut = {});
    void CreateActions();
    void CreateBars();
    void CreateFormatControls();
    void UpdateCaption();
    void UpdateRecentMenu();
    void LoadRecentFiles();
    void SaveRecentFiles();
    void ShowZoom();
    void SetStatus(const QString& text);

    void StartInsert(std::unique_ptr<TdtpShape> shape, TInsertMode mode);
    void InsertImage();
    void InsertFinished(TdtpShape* shape);

    // Runs `apply` on the selection in one undo step with updates held; nothing while Updating.
    template <class Apply>
    void Format(Apply apply);
    void ApplyStyleBit(std::uint8_t bit, bool on);
    void ApplyAlignment(int alignment);
    void ApplyShadow(bool on);
    void ApplyTextColor(engine::TColor color);
    void ApplyFillColor(engine::TColor color);
    void ApplyOutlineColor(engine::TColor color);

    TdtpDocument document_;
    TdtpDocumentView* view_;
    QString fileName_;
    bool updating_ = false;
    QStringList recent_;
    QMenu* recentMenu_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QComboBox* fontList_ = nullptr;
    QComboBox* sizeList_ = nullptr;
    atlas::TvkColorEdit* fillColor_ = nullptr;
    atlas::TvkColorEdit* outlineColor_ = nullptr;
    atlas::TvkColorEdit* textColor_ = nullptr;
    QLabel* status_ = nullptr;
    QActionGroup* alignGroup_ = nullptr;
    TPublisherCommands commands_;
    bool closed_ = false;
};

}  // namespace orvane::publisher
