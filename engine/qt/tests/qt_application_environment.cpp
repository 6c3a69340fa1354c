// Fonts, palettes and painters on images need a GUI application and windows need a widget
// application; one widget application serves the whole test program (the offscreen platform, so
// no display is needed). The screen's scale factor comes from the environment, so the same tests
// can run again on a high-density screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() != nullptr)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "engine_qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

}  // namespace
