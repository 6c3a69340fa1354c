/*
 * Draws the three page styles and keeps each page's contents margins below what it draws, so a
 * layout set on a page starts under the headings. Setters that change texts call UpdateDecoration,
 * which works out ControlMargins again and places the controls the style owns; setters that change
 * buttons, caption or help context tell the wizard through PageButtonsChanged. paintEvent fills
 * BackgroundColor, then runs the style's DrawPage, then sends OnPaintPage. The enter, show and
 * exit hooks send their signals only while the page is enabled. The welcome page measures its
 * texts with the same routine that draws them.
 */
#include "atlas/qt/wizard/wizard_page.h"

#include "atlas/qt/wizard/wizard.h"

#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>

namespace orvane::atlas {

namespace {

constexpr int kInteriorTextLeft = 40;
constexpr int kInteriorInsetTop = 15;
constexpr int kLeastBandHeight = 55;
constexpr int kWelcomeInset = 15;

// The height `text` takes word-wrapped at `width`.
int WrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    // Returns 0 for no text or no room, so a page without instructions, or one narrower than its
    // insets, adds no text height to its margins.
    if (text.isEmpty() || width <= 0)
        return 0;
    // The rectangle is 1,048,576 pixels tall so that only the width limits the wrapping; the
    // height of the result is what the text needs.
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
}

// Draws an etched line across `width` at `y`: shadow, and highlight one pixel below.
void DrawEtchedLine(QPainter& painter, const QPalette& palette, int width, int y)
{
    // Takes two rows, y and y + 1, which is why InstructionRect starts two pixels below the band.
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(0, y, width, y);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(0, y + 1, width, y + 1);
}

}  // namespace

// ---- TvkWizardCustomPage ----

TvkWizardCustomPage::TvkWizardCustomPage(TvkWizard* wizard) : QWidget(wizard)
{
    // A new page starts hidden and never takes focus itself; AddPage puts it at the end of the
    // wizard's pages.
    hide();
    setFocusPolicy(Qt::NoFocus);
    if (wizard != nullptr)
        wizard->AddPage(this);
}

TvkWizardCustomPage::~TvkWizardCustomPage()
{
    // wizard_ may be null for a page made without a wizard; otherwise the page leaves the wizard's
    // list before the widget is gone.
    if (wizard_ != nullptr)
        wizard_->RemovePage(this);
}

void TvkWizardCustomPage::SetTitle(const QString& title)
{
    title_ = title;
    // The title changes the drawn texts, so the margins and the style's controls are worked out
    // again; the subtitle and the instructions do the same.
    UpdateDecoration();
}

void TvkWizardCustomPage::SetSubtitle(const QString& subtitle)
{
    subtitle_ = subtitle;
    UpdateDecoration();
}

void TvkWizardCustomPage::SetInstructions(const QStringList& lines)
{
    instructions_ = lines;
    UpdateDecoration();
}

void TvkWizardCustomPage::SetNextButtonCaption(const QString& caption)
{
    nextCaption_ = caption;
    // The wizard hears of every change to the caption, the button sets and the help context, so it
    // can redo its button bar.
    if (wizard_ != nullptr)
        wizard_->PageButtonsChanged(this);
}

void TvkWizardCustomPage::SetEnabledButtons(TvkWizardButtonSet buttons)
{
    enabledButtons_ = buttons;
    if (wizard_ != nullptr)
        wizard_->PageButtonsChanged(this);
}

void TvkWizardCustomPage::SetVisibleButtons(TvkWizardButtonSet buttons)
{
    visibleButtons_ = buttons;
    if (wizard_ != nullptr)
        wizard_->PageButtonsChanged(this);
}

void TvkWizardCustomPage::EnableButton(TvkWizardButtonKind kind, bool enabled)
{
    // With and Without give new sets, so the change goes through SetEnabledButtons and reaches the
    // wizard the same way.
    SetEnabledButtons(enabled ? enabledButtons_.With(kind) : enabledButtons_.Without(kind));
}

void TvkWizardCustomPage::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TvkWizardCustomPage::SetPageEnabled(bool enabled)
{
    // Setting the same value sends nothing, so the wizard is told only of a real switch.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (wizard_ != nullptr)
        wizard_->PageEnabledChanged(this);
}

void TvkWizardCustomPage::SetHelpContext(int context)
{
    helpContext_ = context;
    if (wizard_ != nullptr)
        wizard_->PageButtonsChanged(this);
}

TWizardPageButtons TvkWizardCustomPage::Buttons() const
{
    // The caption goes out as a std::string, converted by toStdString to UTF-8.
    return {enabledButtons_, visibleButtons_, nextCaption_.toStdString()};
}

QMargins TvkWizardCustomPage::ControlMargins() const
{
    // The base page draws nothing, so its controls may use the whole page.
    return {};
}

void TvkWizardCustomPage::DrawPage(QPainter&, QRect&) {}

void TvkWizardCustomPage::EnterPage(TvkWizardCustomPage* from)
{
    if (enabled_)
        emit OnEnterPage(from);
}

void TvkWizardCustomPage::PageShown()
{
    if (!enabled_)
        return;
    // The wizard is repainted before OnPage, whose handler may do long work.
    if (wizard_ != nullptr)
        wizard_->update();
    emit OnPage();
}

void TvkWizardCustomPage::ExitPage(TvkWizardCustomPage* to)
{
    if (enabled_)
        emit OnExitPage(to);
}

QString TvkWizardCustomPage::InstructionText() const
{
    // Lines are joined with newlines and the ends are trimmed, so blank lines at the start or end
    // draw nothing: {"", "Pick a file", ""} gives "Pick a file".
    return instructions_.join(QLatin1Char('\n')).trimmed();
}

QColor TvkWizardCustomPage::BackgroundColor() const
{
    // A default-constructed, invalid colour means that no colour was set.
    return color_.isValid() ? color_ : palette().color(QPalette::Window);
}

void TvkWizardCustomPage::UpdateDecoration()
{
    // The margins are set first; PlaceStyleControls reads the same geometry.
    setContentsMargins(ControlMargins());
    PlaceStyleControls();
    update();
}

void TvkWizardCustomPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, BackgroundColor());
    // rect is passed by reference, so OnPaintPage sees any change DrawPage makes to it.
    DrawPage(painter, area);
    if (enabled_)
        emit OnPaintPage(painter, area);
}

void TvkWizardCustomPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Wrapping depends on the width and the welcome picture on the height, so the margins are
    // redone on every resize.
    UpdateDecoration();
}

// ---- TvkWizardWelcomePage ----

TvkWizardWelcomePage::TvkWizardWelcomePage(TvkWizard* wizard) : TvkWizardCustomPage(wizard) {}

QColor TvkWizardWelcomePage::BackgroundColor() const
{
    // Unlike the base page, the welcome page falls back to the Base colour rather than Window.
    return Color().isValid() ? Color() : palette().color(QPalette::Base);
}

int TvkWizardWelcomePage::PictureWidth() const
{
    const QPixmap picture = Wizard() != nullptr ? Wizard()->ImageBig() : QPixmap();
    if (picture.isNull() || picture.height() <= 0)
        return 0;
    // Keeps the picture's aspect at the page height plus one: a 164 x 314 picture on a 355-pixel
    // page gives 164 / 314 * 356 = 185.9, truncated to 185.
    return static_cast<int>(static_cast<double>(picture.width()) / picture.height() * (height() + 1));
}

int TvkWizardWelcomePage::DrawTexts(QPainter* painter) const
{
    // The text column keeps a 15-pixel gap on each side, between the picture and the page's right
    // edge.
    const int left = PictureWidth() + kWelcomeInset;
    const int width = this->width() - left - kWelcomeInset;
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 4);
    titleFont.setBold(true);
    // Each text adds one line of the page's normal font below it as a gap.
    const int lineHeight = fontMetrics().height();

    int y = kWelcomeInset;
    const auto put = [&](const QFont& textFont, const QString& text) {
        // An empty text takes no space, not even the gap.
        if (text.isEmpty())
            return;
        const int height = WrappedHeight(QFontMetrics(textFont), width, text);
        // Without a painter only the heights are added up, which is how ControlMargins measures.
        if (painter != nullptr) {
            painter->setFont(textFont);
            painter->drawText(QRect(left, y, width, height), Qt::TextWordWrap, text);
        }
        y += height + lineHeight;
    };
    put(titleFont, Title());
    put(font(), Subtitle());
    put(font(), InstructionText());
    // The total height: a 40-pixel title alone, with 16-pixel lines, gives 15 + 40 + 16 = 71,
    // which becomes the top margin.
    return y;
}

QMargins TvkWizardWelcomePage::ControlMargins() const
{
    // Controls go to the right of the picture and below the texts.
    return {PictureWidth() + kWelcomeInset, DrawTexts(nullptr), kWelcomeInset, kWelcomeInset};
}

void TvkWizardWelcomePage::DrawPage(QPainter& painter, QRect& rect)
{
    // The picture is stretched to the page's full height at the left.
    if (const int pictureWidth = PictureWidth(); pictureWidth > 0)
        painter.drawPixmap(QRect(0, 0, pictureWidth, rect.height()), Wizard()->ImageBig());
    painter.setPen(palette().color(QPalette::Text));
    DrawTexts(&painter);
}

// ---- TvkWizardInteriorPage ----

TvkWizardInteriorPage::TvkWizardInteriorPage(TvkWizard* wizard) : TvkWizardCustomPage(wizard) {}

int TvkWizardInteriorPage::BandHeight() const
{
    // The band follows the small picture's height but never goes below 55, so a 50-pixel picture
    // still gives 55.
    const int picture = Wizard() != nullptr ? Wizard()->ImageSmall().height() : 0;
    return std::max(picture, kLeastBandHeight);
}

QRect TvkWizardInteriorPage::InstructionRect() const
{
    // The +2 skips the etched line's two rows; with a 55-pixel band the text starts at 72.
    const int top = BandHeight() + 2 + kInteriorInsetTop;
    const int width = this->width() - 2 * kInteriorTextLeft;
    // The rectangle's width is held at 0 or more, while a negative wrap width makes WrappedHeight
    // give 0.
    return {kInteriorTextLeft, top, std::max(width, 0), WrappedHeight(fontMetrics(), width, InstructionText())};
}

QMargins TvkWizardInteriorPage::ControlMargins() const
{
    const QRect text = InstructionRect();
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row under the text; with
    // no instructions and a 55-pixel band, controls start at 72 + 15 = 87.
    return {kInteriorTextLeft, text.bottom() + 1 + kInteriorInsetTop, kInteriorTextLeft, kInteriorInsetTop};
}

void TvkWizardInteriorPage::DrawPage(QPainter& painter, QRect& rect)
{
    const int band = BandHeight();
    // The band is always white and the header text black, whatever the palette.
    painter.fillRect(QRect(0, 0, rect.width(), band), Qt::white);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    painter.drawText(25, 10 + boldMetrics.ascent(), Title());
    painter.setFont(font());
    // The subtitle sits one bold line plus 2 pixels below the title, indented to 40.
    painter.drawText(40, 10 + boldMetrics.height() + 2 + fontMetrics().ascent(), Subtitle());
    if (Wizard() != nullptr && !Wizard()->ImageSmall().isNull())
        painter.drawPixmap(rect.width() - Wizard()->ImageSmall().width(), 0, Wizard()->ImageSmall());
    DrawEtchedLine(painter, palette(), rect.width(), band);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(InstructionRect(), Qt::TextWordWrap, InstructionText());
}

// ---- TvkWizardProcessPage ----

TvkWizardProcessPage::TvkWizardProcessPage(TvkWizard* wizard)
    : TvkWizardInteriorPage(wizard), bar_(new QProgressBar(this))
{
    using enum TvkWizardButtonKind;
    // The visible set is built from EnabledButtons() less the four navigation kinds, not from the
    // default visible set.
    SetVisibleButtons(EnabledButtons().Without(bkBack).Without(bkNext).Without(bkFinish).Without(bkCancel));
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    // bar_ exists by now, and in this constructor the calls reach the process page's overrides, so
    // the bar is placed and the margins leave room for it.
    UpdateDecoration();
}

void TvkWizardProcessPage::SetStatus(const QString& status)
{
    // The same text needs no repaint.
    if (status == status_)
        return;
    status_ = status;
    update();
}

int TvkWizardProcessPage::Position() const
{
    return bar_->value();
}

void TvkWizardProcessPage::SetPosition(int position)
{
    // Clamped to the bar's range: with 0..100, 150 becomes 100 and -5 becomes 0.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

int TvkWizardProcessPage::MaxValue() const
{
    return bar_->maximum();
}

void TvkWizardProcessPage::SetMaxValue(int maxValue)
{
    // A negative maximum becomes 0.
    bar_->setMaximum(std::max(maxValue, 0));
}

int TvkWizardProcessPage::BarTop() const
{
    // Below the instructions come the status line (one line of the font) and a 50-pixel gap.
    return InstructionRect().bottom() + 1 + fontMetrics().height() + 50;
}

QMargins TvkWizardProcessPage::ControlMargins() const
{
    // The page's own controls start 15 pixels below the bar.
    return {kInteriorTextLeft, BarTop() + bar_->sizeHint().height() + kInteriorInsetTop, kInteriorTextLeft,
            kInteriorInsetTop};
}

void TvkWizardProcessPage::DrawPage(QPainter& painter, QRect& rect)
{
    TvkWizardInteriorPage::DrawPage(painter, rect);
    const QRect text = InstructionRect();
    // The status is cut with an ellipsis at the right to fit the instruction width on its single
    // line.
    painter.drawText(QRect(text.left(), text.bottom() + 1, text.width(), fontMetrics().height()),
                     Qt::AlignLeft | Qt::TextSingleLine, fontMetrics().elidedText(status_, Qt::ElideRight, text.width()));
}

void TvkWizardProcessPage::PlaceStyleControls()
{
    const QRect text = InstructionRect();
    // The bar spans the instruction column at BarTop, at its preferred height.
    bar_->setGeometry(text.left(), BarTop(), text.width(), bar_->sizeHint().height());
}

}  // namespace orvane::atlas
