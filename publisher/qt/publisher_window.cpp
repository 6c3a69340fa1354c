/*
 * The Publisher's main window: menus and toolbars of actions over one document view that edits the
 * document the window owns. Commands act on the document; then UpdateActions and
 * UpdateFormatControls reread the selection to enable commands and show its fonts, colours, styles
 * and shadow. While those refreshes run, the updating_ flag makes Format ignore the control
 * handlers, so the refresh is not written back to the shapes. New shapes take their look from the
 * current controls, are placed by the view, and come back through InsertFinished. File, print and
 * export commands go through CurrentPublisherDialogs(), and ShowModal runs a local event loop
 * until closeEvent accepts a close.
 */
#include "publisher/qt/publisher_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/settings/form_settings.h"
#include "atlas/qt/util/wait_cursor.h"
#include "atlas/qt/windows/about_window.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/publish_page.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/page_output.h"
#include "publisher/qt/page_setup_dialog.h"
#include "publisher/qt/picture_import.h"
#include "publisher/qt/publisher_dialogs.h"
#include "publisher/qt/shape_clipboard.h"

namespace orvane::publisher {
namespace {

// ZoomTextEntered matches the last two entries by their text; it parses the others as percentages,
// with or without the sign.
constexpr const char* kZoomEntries[] = {"800%", "400%", "200%", "150%", "100%", "75%", "66%",
                                        "50%",  "33%",  "25%",  "10%",  "Whole Page", "Page Width"};
// Sizes offered in the size box. FontSizeEntered also accepts typed values outside this list.
constexpr int kTextSizes[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QString MapFolder()
{
    // Empty without preferences, which lets MakeFileDialog take the start folder from the preset
    // file or use its own default.
    return atlas::HasPreferences() ? QString::fromStdString(atlas::Preferences().DefaultMapFolder) : QString();
}

QString PictureFolder()
{
    return atlas::HasPreferences() ? QString::fromStdString(atlas::Preferences().DefaultPictureFolder) : QString();
}

template <class T>
std::vector<T*> SelectedOf(const TdtpDocument& document)
{
    // Keeps the selection's order and skips shapes that are not a T, so a mixed selection gives
    // only the matching ones; an empty selection gives an empty vector.
    std::vector<T*> shapes;
    for (TdtpShape* shape : document.Selection())
        if (auto* typed = dynamic_cast<T*>(shape))
            shapes.push_back(typed);
    return shapes;
}

TRulerUnit RulerUnitOfPreferences()
{
    // Inches without preferences; any unit other than centimetres or millimetres also falls back
    // to inches.
    if (!atlas::HasPreferences())
        return TRulerUnit::Inches;
    switch (atlas::Preferences().SizeUnits) {
    case atlas::SizeUnits::Centimetres:
        return TRulerUnit::Centimetres;
    case atlas::SizeUnits::Millimetres:
        return TRulerUnit::Millimetres;
    default:
        return TRulerUnit::Inches;
    }
}

}  // namespace

TfrmPublisher::TfrmPublisher(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmPublisher"));
    // Closing only hides the window. ShowPublisher owns it on the stack and destroys it when
    // ShowModal returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    view_ = new TdtpDocumentView(this);
    view_->setObjectName(QStringLiteral("Document"));
    // The view keeps a pointer to the member document; the destructor clears that pointer again.
    view_->SetDocument(&document_);
    view_->SetRulerUnit(RulerUnitOfPreferences());
    setCentralWidget(view_);

    // Order matters: CreateBars places the actions and boxes that the two calls before it create,
    // and UpdateActions later reaches every command through commands_.
    CreateActions();
    CreateFormatControls();
    CreateBars();
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    // Both zoom and scroll changes rewrite the zoom box with the view's current zoom.
    connect(view_, &TdtpDocumentView::ZoomChanged, this, [this](double) { ShowZoom(); });
    connect(view_, &TdtpDocumentView::ScrollChanged, this, [this] { ShowZoom(); });
    // Selection and document changes both refresh command states and the format controls.
    connect(view_, &TdtpDocumentView::SelectionChanged, this, [this] {
        UpdateActions();
        UpdateFormatControls();
    });
    connect(view_, &TdtpDocumentView::DocumentChanged, this, [this] {
        UpdateActions();
        UpdateFormatControls();
    });
    connect(view_, &TdtpDocumentView::InsertFinished, this, &TfrmPublisher::InsertFinished);

    // A default size first; LoadForm then applies saved geometry, with the same 900 by 700 as its
    // fallback.
    resize(900, 700);
    if (atlas::HasPreferences())
        atlas::LoadForm(atlas::Preferences(), *this, false, 900, 700);
    LoadRecentFiles();
    // Setting up the window changed nothing the user made, so it starts unmodified. The calls
    // after this bring every control in line with the empty page.
    document_.SetModified(false);
    UpdateCaption();
    UpdateActions();
    UpdateFormatControls();
    ShowZoom();
}

TfrmPublisher::~TfrmPublisher()
{
    // The view is a child and outlives the document member otherwise.
    view_->SetDocument(nullptr);
}

namespace {

// Each command's name after "act", in the order of TPublisherCommands.
const char* CommandName(QAction* TPublisherCommands::*member)
{
    // A linear search by member pointer. AddAction calls this for each command, so a command
    // missing from the table throws logic_error as soon as the window is built.
    static const std::pair<QAction* TPublisherCommands::*, const char*> kNames[] = {
        {&TPublisherCommands::New, "New"},
        {&TPublisherCommands::Open, "Open"},
        {&TPublisherCommands::SearchForFiles, "SearchForFiles"},
        {&TPublisherCommands::Save, "Save"},
        {&TPublisherCommands::SaveAs, "SaveAs"},
        {&TPublisherCommands::PageSetup, "PageSetup"},
        {&TPublisherCommands::Print, "Print"},
        {&TPublisherCommands::ExportGraphic, "ExportGraphic"},
        {&TPublisherCommands::ExportPdf, "ExportPdf"},
        {&TPublisherCommands::Close, "Close"},
        {&TPublisherCommands::Undo, "Undo"},
        {&TPublisherCommands::Redo, "Redo"},
        {&TPublisherCommands::Cut, "Cut"},
        {&TPublisherCommands::Copy, "Copy"},
        {&TPublisherCommands::Paste, "Paste"},
        {&TPublisherCommands::Delete, "Delete"},
        {&TPublisherCommands::SelectAll, "SelectAll"},
        {&TPublisherCommands::WholePage, "WholePage"},
        {&TPublisherCommands::PageWidth, "PageWidth"},
        {&TPublisherCommands::ZoomIn, "ZoomIn"},
        {&TPublisherCommands::ZoomOut, "ZoomOut"},
        {&TPublisherCommands::InsertText, "InsertText"},
        {&TPublisherCommands::InsertTextBox, "InsertTextBox"},
        {&TPublisherCommands::InsertImage, "InsertImage"},
        {&TPublisherCommands::InsertLine, "InsertLine"},
        {&TPublisherCommands::InsertEllipse, "InsertEllipse"},
        {&TPublisherCommands::InsertRectangle, "InsertRectangle"},
        {&TPublisherCommands::InsertRoundRect, "InsertRoundRect"},
        {&TPublisherCommands::InsertBubble, "InsertBubble"},
        {&TPublisherCommands::Bold, "Bold"},
        {&TPublisherCommands::Italic, "Italic"},
        {&TPublisherCommands::Underline, "Underline"},
        {&TPublisherCommands::Strikeout, "Strikeout"},
        {&TPublisherCommands::AlignTextLeft, "AlignTextLeft"},
        {&TPublisherCommands::AlignTextCenter, "AlignTextCenter"},
        {&TPublisherCommands::AlignTextRight, "AlignTextRight"},
        {&TPublisherCommands::Shadow, "Shadow"},
        {&TPublisherCommands::Group, "Group"},
        {&TPublisherCommands::Ungroup, "Ungroup"},
        {&TPublisherCommands::BringToFront, "BringToFront"},
        {&TPublisherCommands::SendToBack, "SendToBack"},
        {&TPublisherCommands::BringForward, "BringForward"},
        {&TPublisherCommands::SendBackward, "SendBackward"},
        {&TPublisherCommands::AlignLeft, "AlignLeft"},
        {&TPublisherCommands::AlignCenter, "AlignCenter"},
        {&TPublisherCommands::AlignRight, "AlignRight"},
        {&TPublisherCommands::AlignTop, "AlignTop"},
        {&TPublisherCommands::AlignMiddle, "AlignMiddle"},
        {&TPublisherCommands::AlignBottom, "AlignBottom"},
        {&TPublisherCommands::About, "About"}};
    for (const auto& [candidate, name] : kNames)
        if (candidate == member)
            return name;
    // Reached only for a member with no entry in kNames.
    throw std::logic_error("A Publisher command without a name");
}

}  // namespace

QAction* TfrmPublisher::Action(const char* name) const
{
    // The name is "act" plus the table name, as AddAction sets it (for example "actSaveAs"). Only
    // direct children are searched, and an unknown name throws instead of returning null.
    auto* action = findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (action == nullptr)
        throw std::invalid_argument(std::string("The Publisher has no command named ") + name);
    return action;
}

QString TfrmPublisher::StatusText() const
{
    return status_->text();
}

void TfrmPublisher::SetStatus(const QString& text)
{
    status_->setText(text);
}

QAction* TfrmPublisher::AddAction(QAction* TPublisherCommands::*member, QMenu* menu, const QString& caption,
                                  const QKeySequence& shortcut)
{
    // The window is the parent, which is why Action() finds the action among the direct children.
    // The member pointer stores it in commands_, so the rest of the code reaches it as
    // commands_.Save and so on.
    auto* action = new QAction(caption, this);
    action->setObjectName(QStringLiteral("act") + QString::fromLatin1(CommandName(member)));
    commands_.*member = action;
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // A null menu still creates and stores the action, for commands that have no menu entry.
    if (menu != nullptr)
        menu->addAction(action);
    return action;
}

void TfrmPublisher::CreateActions()
{
    // Connects triggered to a slot; most of these slots ignore the checked flag.
    const auto run = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    run(AddAction(&TPublisherCommands::New, file, QStringLiteral("New"), QKeySequence(QKeySequence::New)), [this] { FileNew(); });
    run(AddAction(&TPublisherCommands::Open, file, QStringLiteral("&Open..."), QKeySequence(QKeySequence::Open)),
        [this] { FileOpen(); });
    // Filled and enabled by UpdateRecentMenu, which runs again every time the recent list changes.
    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("mnuOpenRecent"));
    run(AddAction(&TPublisherCommands::SearchForFiles, file, QStringLiteral("S&earch for Files...")), [this] { SearchForFiles(); });
    file->addSeparator();
    run(AddAction(&TPublisherCommands::Save, file, QStringLiteral("&Save"), QKeySequence(QKeySequence::Save)), [this] { FileSave(); });
    run(AddAction(&TPublisherCommands::SaveAs, file, QStringLiteral("Save &As...")), [this] { FileSaveAs(); });
    file->addSeparator();
    run(AddAction(&TPublisherCommands::PageSetup, file, QStringLiteral("Page Set&up...")), [this] { PageSetup(); });
    run(AddAction(&TPublisherCommands::Print, file, QStringLiteral("Print..."), QKeySequence(QKeySequence::Print)),
        [this] { FilePrint(); });
    QMenu* exportMenu = file->addMenu(QStringLiteral("&Export"));
    run(AddAction(&TPublisherCommands::ExportGraphic, exportMenu, QStringLiteral("&Graphic...")), [this] { ExportGraphic(); });
    run(AddAction(&TPublisherCommands::ExportPdf, exportMenu, QStringLiteral("Acrobat &PDF...")), [this] { ExportPdf(); });
    file->addSeparator();
    // Goes through close(), so closeEvent's save question applies here too.
    run(AddAction(&TPublisherCommands::Close, file, QStringLiteral("&Close"), QKeySequence(QStringLiteral("Alt+X"))), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    run(AddAction(&TPublisherCommands::Undo, edit, QStringLiteral("&Undo"), QKeySequence(QKeySequence::Undo)), [this] {
        // The undo and redo counts change, so the commands are re-enabled to match.
        document_.Undo();
        UpdateActions();
    });
    run(AddAction(&TPublisherCommands::Redo, edit, QStringLiteral("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))), [this] {
        document_.Redo();
        UpdateActions();
    });
    edit->addSeparator();
    run(AddAction(&TPublisherCommands::Cut, edit, QStringLiteral("Cut"), QKeySequence(QKeySequence::Cut)), [this] {
        // The Cut, Copy and Paste handlers refresh the commands because the selection and the
        // clipboard's content change.
        CutSelectionToClipboard(document_);
        UpdateActions();
    });
    run(AddAction(&TPublisherCommands::Copy, edit, QStringLiteral("Copy"), QKeySequence(QKeySequence::Copy)), [this] {
        CopySelectionToClipboard(document_);
        UpdateActions();
    });
    run(AddAction(&TPublisherCommands::Paste, edit, QStringLiteral("Paste"), QKeySequence(QKeySequence::Paste)), [this] {
        PasteFromClipboard(document_);
        UpdateActions();
    });
    run(AddAction(&TPublisherCommands::Delete, edit, QStringLiteral("Delete"), QKeySequence(QKeySequence::Delete)),
        [this] { document_.DeleteSelection(); });
    edit->addSeparator();
    run(AddAction(&TPublisherCommands::SelectAll, edit, QStringLiteral("Select &All"), QKeySequence(QKeySequence::SelectAll)), [this] {
        document_.SelectAll();
        UpdateActions();
    });

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    run(AddAction(&TPublisherCommands::WholePage, viewMenu, QStringLiteral("&Whole Page"), QKeySequence(QStringLiteral("Alt+Home"))),
        [this] { view_->ZoomWholePage(); });
    run(AddAction(&TPublisherCommands::PageWidth, viewMenu, QStringLiteral("Page &Width")), [this] { view_->ZoomPageWidth(); });
    run(AddAction(&TPublisherCommands::ZoomIn, viewMenu, QStringLiteral("Zoom &In"), QKeySequence(QStringLiteral("Alt+Up"))),
        [this] { view_->ZoomIn(); });
    run(AddAction(&TPublisherCommands::ZoomOut, viewMenu, QStringLiteral("Zoom &Out"), QKeySequence(QStringLiteral("Alt+Down"))),
        [this] { view_->ZoomOut(); });
    viewMenu->addSeparator();

    QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
    run(AddAction(&TPublisherCommands::InsertText, insert, QStringLiteral("&Text")), [this] {
        // New text starts with the hint text and the toolbar's font settings, and is placed with
        // one click.
        auto shape = std::make_unique<TdtpTextShape>();
        shape->SetText(std::string(kEditHint));
        ApplyTextDefaults(*shape);
        StartInsert(std::move(shape), TInsertMode::Click);
    });
    run(AddAction(&TPublisherCommands::InsertTextBox, insert, QStringLiteral("Text &Box")), [this] {
        auto shape = std::make_unique<TdtpMemoShape>();
        shape->SetText(std::string(kEditHint));
        // A text box keeps a fixed size and wraps its lines, while Insert Text's shape keeps its
        // own defaults.
        shape->SetAutoSize(false);
        shape->SetWordWrap(true);
        ApplyTextDefaults(*shape);
        StartInsert(std::move(shape), TInsertMode::Click);
    });
    run(AddAction(&TPublisherCommands::InsertImage, insert, QStringLiteral("&Image...")), [this] { InsertImage(); });
    run(AddAction(&TPublisherCommands::InsertLine, insert, QStringLiteral("&Line")),
        [this] { StartInsert(std::make_unique<TdtpLineShape>(), TInsertMode::Drag); });
    // Shared by the four outline shapes: fill, outline and shadow come from the toolbar, and then
    // the user drags the rectangle.
    const auto polygon = [this](std::unique_ptr<TdtpPolygonShape> shape) {
        ApplyShapeDefaults(*shape);
        StartInsert(std::move(shape), TInsertMode::Drag);
    };
    run(AddAction(&TPublisherCommands::InsertEllipse, insert, QStringLiteral("&Ellipse")),
        [polygon] { polygon(std::make_unique<TdtpEllipseShape>()); });
    run(AddAction(&TPublisherCommands::InsertRectangle, insert, QStringLiteral("&Rectangle")),
        [polygon] { polygon(std::make_unique<TdtpRectangleShape>()); });
    run(AddAction(&TPublisherCommands::InsertRoundRect, insert, QStringLiteral("R&ounded Rectangle")),
        [polygon] { polygon(std::make_unique<TdtpRoundRectShape>()); });
    run(AddAction(&TPublisherCommands::InsertBubble, insert, QStringLiteral("Pointing &Bubble")),
        [polygon] { polygon(std::make_unique<TdtpSpeechBubble>()); });

    QMenu* format = menuBar()->addMenu(QStringLiteral("&Format"));
    const std::tuple<QAction* TPublisherCommands::*, const char*, QKeySequence> styles[] = {
        {&TPublisherCommands::Bold, "&Bold", QKeySequence(QKeySequence::Bold)},
        {&TPublisherCommands::Italic, "&Italic", QKeySequence(QKeySequence::Italic)},
        {&TPublisherCommands::Underline, "&Underline", QKeySequence(QKeySequence::Underline)},
        {&TPublisherCommands::Strikeout, "&Strikeout", QKeySequence()}};
    // Button i stands for bit 1<<i of the font style: Bold 1, Italic 2, Underline 4, Strikeout 8.
    // UpdateFormatControls and ApplyTextDefaults map TextStyles()[i] to the same bit i.
    for (int i = 0; i < 4; ++i) {
        const auto& [member, caption, key] = styles[i];
        QAction* action = AddAction(member, format, QString::fromLatin1(caption), key);
        action->setCheckable(true);
        action->setData(i + 1);
        const auto bit = static_cast<std::uint8_t>(1u << i);
        // Each checkable button passes its new state, so one toggle sets or clears that bit on the
        // selected text.
        connect(action, &QAction::triggered, this, [this, bit](bool on) { ApplyStyleBit(bit, on); });
    }
    format->addSeparator();
    // An action group is exclusive by default, so checking one alignment unchecks the other two.
    alignGroup_ = new QActionGroup(this);
    const std::tuple<QAction* TPublisherCommands::*, const char*, const char*, int> aligns[] = {
        {&TPublisherCommands::AlignTextLeft, "&Left Align", "Alt+L", taLeftJustify},
        {&TPublisherCommands::AlignTextCenter, "&Center", "Alt+C", taCenter},
        {&TPublisherCommands::AlignTextRight, "&Right Align", "Alt+R", taRightJustify}};
    int tag = 1;
    for (const auto& [member, caption, key, alignment] : aligns) {
        QAction* action = AddAction(member, format, QString::fromLatin1(caption), QKeySequence(QString::fromLatin1(key)));
        action->setCheckable(true);
        action->setData(tag++);
        alignGroup_->addAction(action);
        const int value = alignment;
        // The alignment value is copied into the lambda, because the loop's binding goes away
        // after each pass.
        connect(action, &QAction::triggered, this, [this, value] { ApplyAlignment(value); });
    }
    // Left starts checked, which ApplyTextDefaults reads as the fallback alignment.
    commands_.AlignTextLeft->setChecked(true);
    format->addSeparator();
    QAction* shadow = AddAction(&TPublisherCommands::Shadow, format, QStringLiteral("Shado&w"));
    shadow->setCheckable(true);
    // Toggles the shadow of every selected shape that accepts effects.
    connect(shadow, &QAction::triggered, this, [this](bool on) { ApplyShadow(on); });

    QMenu* arrange = menuBar()->addMenu(QStringLiteral("&Arrange"));
    run(AddAction(&TPublisherCommands::Group, arrange, QStringLiteral("Group"), QKeySequence(QStringLiteral("Ctrl+G"))), [this] {
        document_.GroupSelection();
        UpdateActions();
    });
    run(AddAction(&TPublisherCommands::Ungroup, arrange, QStringLiteral("Ungroup"), QKeySequence(QStringLiteral("Ctrl+Shift+G"))),
        [this] {
            document_.UngroupSelection();
            UpdateActions();
        });
    arrange->addSeparator();
    run(AddAction(&TPublisherCommands::BringToFront, arrange, QStringLiteral("Bring to Fron&t"), QKeySequence(QStringLiteral("Alt+F6"))),
        [this] { document_.BringToFront(); });
    run(AddAction(&TPublisherCommands::SendToBack, arrange, QStringLiteral("Send to Bac&k"), QKeySequence(QStringLiteral("Shift+Alt+F6"))),
        [this] { document_.SendToBack(); });
    run(AddAction(&TPublisherCommands::BringForward, arrange, QStringLiteral("Bring &Forward")), [this] { document_.BringForward(); });
    run(AddAction(&TPublisherCommands::SendBackward, arrange, QStringLiteral("Send &Backward")), [this] { document_.SendBackward(); });
    arrange->addSeparator();
    const std::tuple<QAction* TPublisherCommands::*, const char*, TdtpAlign> alignments[] = {
        {&TPublisherCommands::AlignLeft, "Align &Left", TdtpAlign::Lefts},
        {&TPublisherCommands::AlignCenter, "Align &Center", TdtpAlign::Centers},
        {&TPublisherCommands::AlignRight, "Align &Right", TdtpAlign::Rights},
        {&TPublisherCommands::AlignTop, "Align &Top", TdtpAlign::Tops},
        {&TPublisherCommands::AlignMiddle, "Align &Middle", TdtpAlign::Middles},
        {&TPublisherCommands::AlignBottom, "Align &Bottom", TdtpAlign::Bottoms}};
    // These align the selected shapes to each other; UpdateActions enables them only when more
    // than one shape is selected.
    for (const auto& [member, caption, align] : alignments) {
        const TdtpAlign value = align;
        run(AddAction(member, arrange, QString::fromLatin1(caption)), [this, value] { document_.AlignSelection(value); });
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    run(AddAction(&TPublisherCommands::About, help, QStringLiteral("&About...")), [this] {
        // A modal About box that lives on the stack for this call only.
        atlas::TfrmAbout about(this, {});
        about.exec();
    });
}

void TfrmPublisher::CreateFormatControls()
{
    zoomList_ = new QComboBox(this);
    zoomList_->setObjectName(QStringLiteral("cbxZoom"));
    // Editable with NoInsert: typed text is applied through returnPressed and never added to the
    // list.
    zoomList_->setEditable(true);
    zoomList_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* entry : kZoomEntries)
        zoomList_->addItem(QString::fromLatin1(entry));
    connect(zoomList_, &QComboBox::textActivated, this, &TfrmPublisher::ZoomTextEntered);
    connect(zoomList_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ZoomTextEntered(zoomList_->currentText()); });

    fontList_ = new QComboBox(this);
    fontList_->setObjectName(QStringLiteral("cbxTextFont"));
    fontList_->setToolTip(QStringLiteral("Text Font"));
    fontList_->setEditable(true);
    fontList_->setInsertPolicy(QComboBox::NoInsert);
    fontList_->addItems(QFontDatabase::families());
    fontList_->setMinimumContentsLength(14);
    // Arial and 12 are the same fallbacks that ApplyTextDefaults uses when these boxes are empty.
    fontList_->setEditText(QStringLiteral("Arial"));
    connect(fontList_, &QComboBox::textActivated, this, &TfrmPublisher::FontNameEntered);
    connect(fontList_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { FontNameEntered(fontList_->currentText()); });

    sizeList_ = new QComboBox(this);
    sizeList_->setObjectName(QStringLiteral("cbxTextSize"));
    sizeList_->setToolTip(QStringLiteral("Text Size"));
    sizeList_->setEditable(true);
    sizeList_->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kTextSizes)
        sizeList_->addItem(QString::number(size));
    sizeList_->setEditText(QStringLiteral("12"));
    connect(sizeList_, &QComboBox::textActivated, this, &TfrmPublisher::FontSizeEntered);
    connect(sizeList_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { FontSizeEntered(sizeList_->currentText()); });

    const auto picker = [this](const char* name, const char* tip) {
        // The window is the parent, so the window's lifetime owns each colour picker.
        auto* edit = new atlas::TvkColorEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(QString::fromLatin1(tip));
        return edit;
    };
    textColor_ = picker("colorTextColor", "Text Color");
    textColor_->SetColor(engine::clBlack);
    connect(textColor_, &atlas::TvkColorEdit::ColorChosen, this, &TfrmPublisher::ApplyTextColor);
    fillColor_ = picker("colorFillColor", "Fill Color");
    // Only the fill picker offers No Fill. ApplyTextColor and ApplyOutlineColor ignore clNone.
    fillColor_->SetDefaultEntry(QStringLiteral("No Fill"), engine::clNone);
    fillColor_->SetColor(engine::clWhite);
    connect(fillColor_, &atlas::TvkColorEdit::ColorChosen, this, &TfrmPublisher::ApplyFillColor);
    outlineColor_ = picker("colorOutlineColor", "Outline Color");
    outlineColor_->SetColor(engine::clBlack);
    connect(outlineColor_, &atlas::TvkColorEdit::ColorChosen, this, &TfrmPublisher::ApplyOutlineColor);
}

void TfrmPublisher::CreateBars()
{
    const auto bar = [this](const char* name) {
        QToolBar* toolbar = addToolBar(QString::fromLatin1(name));
        toolbar->setObjectName(QString::fromLatin1(name));
        return toolbar;
    };
    QToolBar* main = bar("Toolbar");
    const TPublisherCommands& c = commands_;
    // A null entry is a separator.
    const auto fill = [](QToolBar* toolbar, std::initializer_list<QAction*> actions) {
        for (QAction* action : actions) {
            if (action == nullptr)
                toolbar->addSeparator();
            else
                toolbar->addAction(action);
        }
    };
    // The trailing separator divides the commands from the zoom box added next.
    fill(main, {c.New, c.Open, c.Save, c.Print, nullptr, c.Cut, c.Copy, c.Paste, nullptr, c.Undo, c.Redo, nullptr});
    main->addWidget(zoomList_);

    QToolBar* drawing = bar("Drawing");
    fill(drawing, {c.InsertText, c.InsertTextBox, c.InsertImage, c.InsertLine, c.InsertEllipse, c.InsertRectangle,
                   c.InsertRoundRect, c.InsertBubble});

    // The break puts the Text and Formatting bars on a second row.
    addToolBarBreak();
    QToolBar* text = bar("Text");
    text->addWidget(fontList_);
    text->addWidget(sizeList_);
    fill(text, {c.Bold, c.Italic, c.Underline, nullptr, c.AlignTextLeft, c.AlignTextCenter, c.AlignTextRight, nullptr});
    text->addWidget(textColor_);

    QToolBar* formatting = bar("Formatting");
    formatting->addWidget(fillColor_);
    formatting->addWidget(outlineColor_);
    fill(formatting, {c.Shadow, nullptr, c.Group, c.Ungroup, c.BringToFront, c.SendToBack});
}

// --- States ---

void TfrmPublisher::UpdateActions()
{
    // k is the number of selected shapes out of n on the page. For example, 2 of 5 enables Group,
    // the align commands and the order commands; selecting all 5 turns the order commands off.
    const int k = static_cast<int>(document_.Selection().size());
    const int n = document_.CurrentPage().Shapes().Count();
    const TPublisherCommands& c = commands_;
    c.Undo->setEnabled(document_.UndoCount() > 0);
    c.Redo->setEnabled(document_.RedoCount() > 0);
    c.Group->setEnabled(k > 1);
    for (QAction* action : {c.AlignLeft, c.AlignCenter, c.AlignRight, c.AlignTop, c.AlignMiddle, c.AlignBottom})
        action->setEnabled(k > 1);
    // The k == 1 test comes first, so front() is never called on an empty selection.
    c.Ungroup->setEnabled(k == 1 && dynamic_cast<TdtpGroupShape*>(document_.Selection().front()) != nullptr);
    for (QAction* action : {c.BringToFront, c.SendToBack, c.BringForward, c.SendBackward})
        action->setEnabled(k > 0 && k < n);
    for (QAction* action : {c.Cut, c.Copy, c.Delete})
        action->setEnabled(k >= 1);
    // Reflects the clipboard at the time of this refresh only.
    c.Paste->setEnabled(ClipboardHasShapes());
    c.Save->setEnabled(document_.Modified());
}

void TfrmPublisher::UpdateFormatControls()
{
    // Stays set while the controls change, so any handler reached meanwhile returns early through
    // Format and leaves the shapes as they are.
    updating_ = true;
    const auto texts = SelectedOf<TdtpTextShape>(document_);
    const auto polygons = SelectedOf<TdtpPolygonShape>(document_);

    if (!texts.empty()) {
        std::string name;
        double size = 0;
        TColor color = engine::clNone;
        int alignment = -1;
        bool nameMixed = false;
        bool sizeMixed = false;
        bool colorMixed = false;
        bool alignmentMixed = false;
        std::uint8_t style = 0;
        // The first non-empty value is the reference, and a later, different non-empty value marks
        // the property mixed. Empty names, zero sizes and clNone do not count as different: sizes
        // 0, 12, 12 show 12, while 12 and 14 show an empty box.
        for (const TdtpTextShape* text : texts) {
            if (name.empty())
                name = text->FontName();
            else if (!text->FontName().empty() && text->FontName() != name)
                nameMixed = true;
            if (size == 0)
                size = text->FontSize();
            else if (text->FontSize() != 0 && text->FontSize() != size)
                sizeMixed = true;
            if (color == engine::clNone)
                color = text->FontColor();
            else if (text->FontColor() != engine::clNone && text->FontColor() != color)
                colorMixed = true;
            // Alignment has no empty value, so any difference marks it mixed.
            if (alignment < 0)
                alignment = text->Alignment();
            else if (text->Alignment() != alignment)
                alignmentMixed = true;
            // Styles are ORed, so a button shows checked when any selected text has that style.
            style |= text->FontStyle();
        }
        fontList_->setEditText(nameMixed ? QString() : QString::fromStdString(name));
        // The size is rounded for display, so 10.6 shows as "11".
        sizeList_->setEditText(sizeMixed || size == 0 ? QString()
                                                      : QString::number(static_cast<int>(std::nearbyint(size))));
        // Mixed text colours show black.
        textColor_->SetColor(colorMixed ? engine::clBlack : color);
        const auto styles = commands_.TextStyles();
        for (std::size_t i = 0; i < styles.size(); ++i)
            styles[i]->setChecked((style & (1u << i)) != 0);
        // Mixed alignments show Left. An unknown value leaves the group as it is.
        if (alignmentMixed || alignment == taLeftJustify)
            commands_.AlignTextLeft->setChecked(true);
        else if (alignment == taCenter)
            commands_.AlignTextCenter->setChecked(true);
        else if (alignment == taRightJustify)
            commands_.AlignTextRight->setChecked(true);
    }
    if (!polygons.empty()) {
        // Fill and outline are compared with the first polygon; mixed values show white and black.
        TColor fill = polygons.front()->FillColor();
        TColor outline = polygons.front()->OutlineColor();
        bool fillMixed = false;
        bool outlineMixed = false;
        for (const TdtpPolygonShape* polygon : polygons) {
            fillMixed = fillMixed || polygon->FillColor() != fill;
            outlineMixed = outlineMixed || polygon->OutlineColor() != outline;
        }
        // A shape without fill shows "No Fill".
        if (!fillMixed && !polygons.front()->FillUsed())
            fill = engine::clNone;
        fillColor_->SetColor(fillMixed ? engine::clWhite : fill);
        outlineColor_->SetColor(outlineMixed ? engine::clBlack : outline);
    }
    // Only shapes that accept effects count. The button shows checked if any of them has a shadow,
    // and stays unchanged when none accept effects.
    bool anyEffects = false;
    bool anyShadow = false;
    for (const TdtpShape* shape : document_.Selection()) {
        if (!shape->AcceptsEffects())
            continue;
        anyEffects = true;
        anyShadow = anyShadow || shape->Shadow() != nullptr;
    }
    if (anyEffects)
        commands_.Shadow->setChecked(anyShadow);
    updating_ = false;
}

void TfrmPublisher::ShowZoom()
{
    // Skipped during ZoomTextEntered's own SetZoom; it calls this once the zoom is set.
    if (updating_)
        return;
    // The view's zoom is rounded to a whole percent, so 66.7 shows as "67%".
    zoomList_->setEditText(QString::number(static_cast<int>(std::nearbyint(view_->Zoom()))) + QLatin1Char('%'));
}

void TfrmPublisher::UpdateCaption()
{
    // The caption, plus the file name without its folder once the page has a file.
    setWindowTitle(fileName_.isEmpty() ? QString::fromLatin1(kPublisherCaption)
                                       : QString::fromLatin1(kPublisherCaption) + QStringLiteral(" - ") +
                                             QFileInfo(fileName_).fileName());
}

// --- Defaults of new shapes ---

void TfrmPublisher::ApplyTextDefaults(TdtpTextShape& shape)
{
    // An empty font name gives Arial. A size that is not a whole number, or is zero, gives 12:
    // "10.5" fails toInt and becomes 12. A clNone colour gives black.
    const QString name = fontList_->currentText();
    shape.SetFontName(name.isEmpty() ? std::string("Arial") : name.toStdString());
    const int size = sizeList_->currentText().trimmed().toInt();
    shape.SetFontSize(size != 0 ? size : 12);
    shape.SetFontColor(textColor_->Color() == engine::clNone ? engine::clBlack : textColor_->Color());
    std::uint8_t style = 0;
    const auto styles = commands_.TextStyles();
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (styles[i]->isChecked())
            style |= static_cast<std::uint8_t>(1u << i);
    shape.SetFontStyle(style);
    // Right, then Center, then Left as the fallback, in case no alignment is checked.
    if (commands_.AlignTextRight->isChecked())
        shape.SetAlignment(taRightJustify);
    else if (commands_.AlignTextCenter->isChecked())
        shape.SetAlignment(taCenter);
    else
        shape.SetAlignment(taLeftJustify);
    shape.SetShowHint(true);
    shape.SetCharSpacing(0.1);
    shape.SetShadow(commands_.Shadow->isChecked());
}

void TfrmPublisher::ApplyShapeDefaults(TdtpPolygonShape& shape)
{
    const TColor fill = fillColor_->Color();
    // No Fill turns the fill off but still stores clNone as the colour.
    shape.SetFillUsed(fill != engine::clNone);
    shape.SetFillColor(fill);
    shape.SetOutlineColor(outlineColor_->Color());
    shape.SetShadow(commands_.Shadow->isChecked());
}

TdtpTextShape& TfrmPublisher::AddTextShape(std::string text, const TPublishFont& font)
{
    return publisher::AddTextShape(document_, std::move(text), font);
}

TdtpBitmapShape* TfrmPublisher::AddBitmapShape(const QImage& picture)
{
    // Null when the image gives no shape; otherwise the document takes ownership and the caller
    // gets a pointer that does not own the shape.
    auto shape = BitmapShapeFromImage(picture, true);
    if (shape == nullptr)
        return nullptr;
    return static_cast<TdtpBitmapShape*>(&document_.AddShape(std::move(shape)));
}

// --- Formatting ---

template <class Apply>
void TfrmPublisher::Format(Apply apply)
{
    // Each formatting change becomes one undo step inside one update batch; UpdateActions then
    // enables Undo. While updating_ is set this does nothing.
    if (updating_)
        return;
    document_.BeginUpdate();
    document_.BeginUndoGroup();
    apply();
    document_.EndUndoGroup();
    document_.EndUpdate();
    UpdateActions();
}

void TfrmPublisher::ApplyStyleBit(std::uint8_t bit, bool on)
{
    // Sets or clears one bit and keeps the rest: style 5 (bold and underline) with Italic on
    // becomes 7, and with Bold off becomes 4.
    Format([&] {
        for (TdtpTextShape* text : SelectedOf<TdtpTextShape>(document_))
            text->SetFontStyle(on ? static_cast<std::uint8_t>(text->FontStyle() | bit)
                                  : static_cast<std::uint8_t>(text->FontStyle() & ~bit));
    });
}

void TfrmPublisher::ApplyAlignment(int alignment)
{
    Format([&] {
        for (TdtpTextShape* text : SelectedOf<TdtpTextShape>(document_))
            text->SetAlignment(alignment);
    });
}

void TfrmPublisher::ApplyShadow(bool on)
{
    Format([&] {
        for (TdtpShape* shape : document_.Selection())
            if (shape->AcceptsEffects())
                shape->SetShadow(on);
    });
}

void TfrmPublisher::FontNameEntered(const QString& name)
{
    // An empty name is ignored, so clearing the box leaves the shapes' fonts as they are.
    if (name.isEmpty())
        return;
    Format([&] {
        for (TdtpTextShape* text : SelectedOf<TdtpTextShape>(document_))
            text->SetFontName(name.toStdString());
    });
}

void TfrmPublisher::FontSizeEntered(const QString& text)
{
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    // Only finite sizes above zero and up to kMaxFontSize pass; "abc", "0" and "-3" are ignored.
    // Unlike new text, a size such as 10.5 is kept as typed.
    if (!ok || size == 0 || !std::isfinite(size) || size < 0 || size > kMaxFontSize)
        return;
    Format([&] {
        for (TdtpTextShape* shape : SelectedOf<TdtpTextShape>(document_))
            shape->SetFontSize(size);
    });
}

void TfrmPublisher::ApplyTextColor(engine::TColor color)
{
    // Text needs a colour, so choosing none does nothing.
    if (color == engine::clNone)
        return;
    Format([&] {
        for (TdtpTextShape* text : SelectedOf<TdtpTextShape>(document_))
            text->SetFontColor(color);
    });
}

void TfrmPublisher::ApplyFillColor(engine::TColor color)
{
    Format([&] {
        for (TdtpPolygonShape* polygon : SelectedOf<TdtpPolygonShape>(document_)) {
            // clNone is allowed here and turns the fill off, matching ApplyShapeDefaults.
            polygon->SetFillUsed(color != engine::clNone);
            polygon->SetFillColor(color);
        }
    });
}

void TfrmPublisher::ApplyOutlineColor(engine::TColor color)
{
    // An outline needs a colour, so choosing none does nothing.
    if (color == engine::clNone)
        return;
    Format([&] {
        for (TdtpPolygonShape* polygon : SelectedOf<TdtpPolygonShape>(document_))
            polygon->SetOutlineColor(color);
    });
}

void TfrmPublisher::ZoomTextEntered(const QString& text)
{
    if (text == QLatin1String("Whole Page")) {
        view_->ZoomWholePage();
        return;
    }
    if (text == QLatin1String("Page Width")) {
        view_->ZoomPageWidth();
        return;
    }
    // " 150% " and "150" both give 150. Text that does not parse, or a value of zero or below,
    // puts back the current zoom.
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok);
    if (!ok || percent <= 0) {
        ShowZoom();
        return;
    }
    // Set around SetZoom so ShowZoom does nothing until the zoom is in place; the call after this
    // then shows the new value.
    updating_ = true;
    view_->SetZoom(percent);
    updating_ = false;
    ShowZoom();
}

// --- Insertion ---

void TfrmPublisher::StartInsert(std::unique_ptr<TdtpShape> shape, TInsertMode mode)
{
    // The prompt matches the mode: one click places a shape, a drag gives its rectangle.
    // InsertFinished replaces it.
    SetStatus(mode == TInsertMode::Click ? QStringLiteral("Click where the new shape goes")
                                         : QStringLiteral("Drag the new shape's rectangle"));
    // Focus goes to the view so the insert's mouse and key input goes there.
    view_->setFocus();
    view_->BeginInsert(std::move(shape), mode);
}

void TfrmPublisher::InsertImage()
{
    const auto file = CurrentPublisherDialogs().ChooseFile(InsertImageDialogSpec(PictureFolder()), this);
    if (!file)
        return;
    TPictureImport picture = ImportPictureFile(*file);
    // A file of a type that is not recognised is dropped without a message.
    if (!picture.Recognised)
        return;
    // A recognised file that gives an error or no shape shows the error, and no insert starts.
    if (!picture.Error.isEmpty() || picture.Shape == nullptr) {
        atlas::ShowErrorMessage(picture.Error.toStdString());
        return;
    }
    StartInsert(std::move(picture.Shape), TInsertMode::Drag);
}

void TfrmPublisher::InsertFinished(TdtpShape* shape)
{
    // A null shape means the insert was cancelled; a placed shape clears the prompt and becomes
    // the focused shape.
    SetStatus(shape == nullptr ? QStringLiteral("Insert Cancelled") : QString());
    document_.SetFocusedShape(shape);
    UpdateActions();
    UpdateFormatControls();
    // New text opens straight into editing.
    if (auto* text = dynamic_cast<TdtpTextShape*>(shape))
        view_->EditText(text);
}

// --- Files ---

bool TfrmPublisher::QuerySave()
{
    // True means the caller may drop the document. Without a file name, the trim makes the message
    // start "The map has changed.", with no double space.
    if (!document_.Modified())
        return true;
    const std::string text = (QStringLiteral("The map ") + fileName_).trimmed().toStdString() +
                             " has changed.\n\nDo you want to save the changes?";
    switch (atlas::MessageDlg(text, atlas::MessageKind::Warning,
                              atlas::MessageButton::Yes | atlas::MessageButton::No | atlas::MessageButton::Cancel)) {
    case atlas::MessageButton::Yes:
        // Going on after a save that did not happen would lose the page.
        return FileSave();
    case atlas::MessageButton::No:
        return true;
    default:
        // Cancel, and any other answer, keeps the document and stops the caller.
        return false;
    }
}

void TfrmPublisher::OpenDocument(const QString& name)
{
    // Any text edit in progress is ended before the page is cleared.
    if (view_->EditingText())
        view_->FinishTextEditing();
    document_.Clear();
    // An empty name gives a new, unnamed page.
    fileName_ = name;
    if (!name.isEmpty()) {
        // A name that is not an existing file shows a message and leaves an empty, unnamed page.
        if (!QFileInfo(name).isFile()) {
            atlas::ShowErrorMessage(("Cannot find " + name).toStdString());
            // An empty page must not keep the name: Save would overwrite the file with it.
            fileName_.clear();
        } else {
            // The file enters the recent list before loading, so a file that fails to load still
            // stays in the list.
            AddToMRU(name);
            atlas::TWaitCursor hourGlass;
            const TdtpReadResult result = LoadDocumentFile(document_, name);
            // A failed load empties the page and drops the name. Warnings are shown one per line,
            // and the loaded page is kept.
            if (!result.Ok()) {
                atlas::ShowErrorMessage(result.Error);
                document_.Clear();
                fileName_.clear();
            } else if (!result.Warnings.empty()) {
                std::string text;
                for (const std::string& warning : result.Warnings)
                    text += (text.empty() ? "" : "\n") + warning;
                atlas::ShowErrorMessage(text);
            }
        }
    }
    // The loaded page counts as unmodified and is shown whole.
    document_.SetModified(false);
    UpdateCaption();
    view_->ZoomWholePage();
    UpdateActions();
    UpdateFormatControls();
}

void TfrmPublisher::AddToMRU(const QString& name)
{
    // Moves the name to the front without duplicates and trims the list to kMaxRecentFiles;
    // reopening the third entry makes it the first.
    recent_.removeAll(name);
    recent_.prepend(name);
    while (recent_.size() > kMaxRecentFiles)
        recent_.removeLast();
    UpdateRecentMenu();
}

void TfrmPublisher::LoadRecentFiles()
{
    recent_.clear();
    if (atlas::HasPreferences()) {
        std::vector<std::string> stored;
        atlas::Preferences().LoadStrings(kPublisherRecentKey, stored);
        for (const std::string& name : stored) {
            const QString file = QString::fromStdString(name);
            // Drops empty names, names that are no longer files, and duplicates.
            if (!file.isEmpty() && QFileInfo(file).isFile() && !recent_.contains(file))
                recent_.append(file);
        }
    }
    UpdateRecentMenu();
}

void TfrmPublisher::SaveRecentFiles()
{
    if (!atlas::HasPreferences())
        return;
    std::vector<std::string> stored;
    for (const QString& name : recent_)
        stored.push_back(name.toStdString());
    atlas::Preferences().SaveStrings(kPublisherRecentKey, stored);
}

void TfrmPublisher::UpdateRecentMenu()
{
    recentMenu_->clear();
    for (const QString& name : recent_) {
        QString caption = name;
        // A single '&' would become a menu mnemonic, so it is doubled for the caption; the data
        // and the lambda keep the real name.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = recentMenu_->addAction(caption);
        entry->setData(name);
        connect(entry, &QAction::triggered, this, [this, name] { OpenRecent(name); });
    }
    // The submenu is disabled when the list is empty.
    recentMenu_->setEnabled(!recent_.isEmpty());
}

void TfrmPublisher::FileNew()
{
    if (QuerySave())
        OpenDocument({});
}

void TfrmPublisher::FileOpen()
{
    // The save question comes before the file dialog; cancelling it leaves the current page open.
    if (!QuerySave())
        return;
    const auto file = CurrentPublisherDialogs().ChooseFile(OpenMapDialogSpec(MapFolder(), fileName_), this);
    if (file)
        OpenDocument(*file);
}

void TfrmPublisher::OpenRecent(const QString& name)
{
    if (QuerySave())
        OpenDocument(name);
}

void TfrmPublisher::SearchForFiles()
{
    const auto file = CurrentPublisherDialogs().SearchFile(SearchMapsSpec(), this);
    // Here the save question comes only after a file was chosen, so cancelling the search never
    // asks about saving.
    if (file && QuerySave())
        OpenDocument(*file);
}

bool TfrmPublisher::FileSave()
{
    // An unnamed page goes through Save As. The bool lets QuerySave and closeEvent stop when the
    // save does not happen.
    if (fileName_.isEmpty())
        return FileSaveAs();
    if (view_->EditingText())
        view_->FinishTextEditing();
    QString error;
    {
        atlas::TWaitCursor hourGlass;
        error = SaveDocumentFile(document_, fileName_);
    }
    // Runs even when the save fails, so the commands follow the document's modified state either
    // way.
    UpdateActions();
    if (!error.isEmpty()) {
        atlas::ShowErrorMessage(error.toStdString());
        return false;
    }
    return true;
}

bool TfrmPublisher::FileSaveAs()
{
    const auto file = CurrentPublisherDialogs().ChooseFile(SaveMapDialogSpec(MapFolder(), fileName_), this);
    // Cancelling returns false, which makes QuerySave stop too.
    if (!file)
        return false;
    if (view_->EditingText())
        view_->FinishTextEditing();
    QString error;
    {
        atlas::TWaitCursor hourGlass;
        error = SaveDocumentFile(document_, *file);
    }
    UpdateActions();
    if (!error.isEmpty()) {
        atlas::ShowErrorMessage(error.toStdString());
        return false;
    }
    // The name, the recent list and the caption change only after a successful write.
    fileName_ = *file;
    AddToMRU(*file);
    UpdateCaption();
    return true;
}

void TfrmPublisher::FilePrint()
{
    PublisherDialogs& dialogs = CurrentPublisherDialogs();
    if (!dialogs.HasPrinter()) {
        atlas::MessageDlg("There is no printer installed. Please install a printer first.", atlas::MessageKind::Warning,
                          static_cast<atlas::MessageButtons>(atlas::MessageButton::Ok));
        return;
    }
    // The page's setup is preset before the dialog, so the dialog opens with it and the user's
    // changes apply to this printer.
    QPrinter printer(QPrinter::HighResolution);
    PresetPrinter(document_.CurrentPage(), printer);
    if (!dialogs.ConfirmPrint(printer, this))
        return;
    QString error;
    {
        atlas::TWaitCursor hourGlass;
        // Only the current page is printed; errors come back as text.
        error = PrintPage(document_, document_.CurrentPage(), printer);
    }
    if (!error.isEmpty())
        atlas::ShowErrorMessage(error.toStdString());
}

void TfrmPublisher::ExportGraphic()
{
    // Images start in the picture folder, while PDFs start in the map folder.
    const auto file = CurrentPublisherDialogs().ChooseFile(ExportImageDialogSpec(PictureFolder()), this);
    if (!file)
        return;
    QString error;
    {
        atlas::TWaitCursor hourGlass;
        error = ExportPageImage(document_, document_.CurrentPage(), *file);
    }
    if (!error.isEmpty())
        atlas::ShowErrorMessage(error.toStdString());
}

void TfrmPublisher::ExportPdf()
{
    const auto file = CurrentPublisherDialogs().ChooseFile(ExportPdfDialogSpec(MapFolder()), this);
    if (!file)
        return;
    QString error;
    {
        atlas::TWaitCursor hourGlass;
        error = ExportPagePdf(document_, document_.CurrentPage(), *file);
    }
    if (!error.isEmpty())
        atlas::ShowErrorMessage(error.toStdString());
}

void TfrmPublisher::PageSetup()
{
    // The view is repainted and the commands refreshed only when the setup was accepted.
    if (TfrmPublisherPageSetup::Execute(document_, this)) {
        view_->viewport()->update();
        UpdateActions();
    }
}

// --- Closing ---

void TfrmPublisher::closeEvent(QCloseEvent* event)
{
    if (view_->EditingText())
        view_->FinishTextEditing();
    // Refusing (Cancel, or a save that did not happen) keeps the window open.
    if (!QuerySave()) {
        event->ignore();
        return;
    }
    // Geometry and the recent list are stored only when the close goes ahead.
    if (atlas::HasPreferences())
        atlas::SaveForm(atlas::Preferences(), *this);
    SaveRecentFiles();
    // Set before Closed is emitted, so ShowModal sees the close even if it happens before its loop
    // starts.
    closed_ = true;
    event->accept();
    emit Closed();
}

void TfrmPublisher::ShowModal()
{
    // The window is shown application-modal, and a local loop runs until Closed quits it. The
    // closed_ test covers a close that happens before the loop runs, whose signal would find no
    // loop to quit.
    closed_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    view_->ZoomWholePage();
    QEventLoop loop;
    connect(this, &TfrmPublisher::Closed, &loop, &QEventLoop::quit);
    if (!closed_)
        loop.exec();
    setWindowModality(Qt::NonModal);
}

}  // namespace orvane::publisher
