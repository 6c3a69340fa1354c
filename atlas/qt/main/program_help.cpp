#include "atlas/qt/main/program_help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <system_error>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/windows/help_window.h"

namespace orvane::atlas {

namespace {

// F1 pressed in any window of the program: the help of the part that received the key. Key presses
// go to the focus widget of the window they were typed in, so this is the focused part even before
// the window manager has made that window the active one.
class THelpKey : public QObject {
public:
    explicit THelpKey(TProgramHelp& help) : help_(help) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        try {
            help_.ShowHelpOf(static_cast<QWidget*>(watched));
        } catch (const std::exception& error) {
            ShowErrorMessage(error.what());
        }
        return true;
    }

private:
    TProgramHelp& help_;
};

}  // namespace

TProgramHelp::TProgramHelp(std::filesystem::path folder, std::function<bool(const QUrl&)> openUrl)
    : folder_(std::move(folder)), openUrl_(std::move(openUrl))
{
    if (!openUrl_)
        openUrl_ = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

TProgramHelp::~TProgramHelp()
{
    // A help window that belongs to a dialog goes with the dialog; one of its own goes here.
    if (window_ != nullptr && window_->parentWidget() == nullptr)
        delete window_.data();
}

std::filesystem::path TProgramHelp::PageOf(int context) const
{
    return folder_ / (std::to_string(context) + ".html");
}

bool TProgramHelp::ShowContext(int context)
{
    return ShowPage(PageOf(context));
}

bool TProgramHelp::ShowContents()
{
    return ShowPage(ContentsPage());
}

void TProgramHelp::RouteHelpKey()
{
    if (helpKey_ != nullptr || QCoreApplication::instance() == nullptr)
        return;
    helpKey_ = std::make_unique<THelpKey>(*this);
    QCoreApplication::instance()->installEventFilter(helpKey_.get());
}

int TProgramHelp::ContextOf(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const QVariant value = widget->property("helpContext"); value.isValid() && value.toInt() != 0)
            return value.toInt();
    }
    return 0;
}

void TProgramHelp::ShowHelpOf(const QWidget* part)
{
    if (const int context = ContextOf(part); context != 0)
        ShowContext(context);
    else
        ShowContents();
}

bool TProgramHelp::ShowPage(const std::filesystem::path& page)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        ShowErrorMessage("The help page " + page.string() + " is missing.");
        return false;
    }
    if (!openUrl_(QUrl::fromLocalFile(QString::fromStdString(page.string()))))
        ShowInOwnWindow(page);
    return true;
}

void TProgramHelp::ShowInOwnWindow(const std::filesystem::path& page)
{
    // A modal dialog blocks every window but its own: the help window joins the dialog that asks,
    // so that its links and buttons can be used while the dialog stays open.
    QWidget* owner = QApplication::activeModalWidget();
    if (window_ == nullptr) {
        window_ = new TfrmHelp(folder_, owner);
        window_->setWindowFlag(Qt::Window);
    } else if (window_->parentWidget() != owner) {
        const QRect placed = window_->geometry();
        window_->setParent(owner, Qt::Window);
        window_->setGeometry(placed);
    }
    window_->ShowPage(page);
}

}  // namespace orvane::atlas
