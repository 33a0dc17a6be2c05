#pragma once

// Shared set-up of the launcher tests: one QApplication for the whole executable, a fresh
// working folder per test (the launcher's paths are relative to it), and a launcher whose
// process exit, screen and desktop are stand-ins.

#include "launcher/Launcher.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_launcher";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The Secret Service is not asked in tests: there is no session bus to ask, and without
        // an address libsecret must not try to start one.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        auto* created = new QApplication(argc, argv);
        QApplication::setStyle("Fusion");
        return created;
    }();
    return *app;
}

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Lets every change the worker has queued reach the widgets.
inline void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }

    void TearDown() override {
        launcher_.reset();
        std::filesystem::current_path(previous_);
    }

    // A launcher on a 1920 x 1080 screen unless told otherwise; its exit is recorded.
    Launcher& start(std::vector<std::string> args = {}, QSize screen = QSize(1920, 1080)) {
        launcher_.reset();
        Launcher::Environment environment;
        environment.exit = [this](int status) { exits_.push_back(status); };
        environment.screenSize = screen;
        environment.osName = osName_;
        environment.documentsFolder = documents_;
        environment.warning = [this](const std::string& text, const std::string& title) {
            warnings_.push_back(title + ": " + text);
        };
        environment.useSecretService = false;
        launcher_ = std::make_unique<Launcher>(args, environment);
        return *launcher_;
    }

    // Waits until the worker has left CHECK and its changes are shown.
    bool waitForState(int state, int milliseconds = 10000) {
        const bool reached =
            waitFor([&] { return launcher_->launchState() == state; }, milliseconds);
        settle();
        return reached;
    }

    template <typename T>
    T* widget(const char* name) {
        return launcher_->findChild<T*>(QString::fromUtf8(name));
    }

    TempDir dir_;
    std::filesystem::path previous_;
    std::unique_ptr<Launcher> launcher_;
    std::vector<int> exits_;
    std::vector<std::string> warnings_;
    std::string osName_ = "Linux";
    std::optional<std::string> documents_;
};

} // namespace quarn::test
