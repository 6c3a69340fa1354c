// One widget application on the offscreen platform serves the whole test program, which
// registers the program's own shapes first, as the program does at start-up.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "publisher/core/dtp_shape_registry.h"

namespace {

class PublisherApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        orvane::publisher::RegisterPublisherShapes();
        if (QCoreApplication::instance() != nullptr)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "publisher_qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PublisherApplicationEnvironment);

}  // namespace
