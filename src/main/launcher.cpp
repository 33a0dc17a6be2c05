#include "launcher/Launcher.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The toolkit's own cross-platform look instead of the desktop's; without it Qt keeps its
    // default, which is fine too.
    QApplication::setStyle("Fusion");
    std::vector<std::string> arguments(argv + 1, argv + argc);
    quarn::Launcher launcher(arguments);
    return QApplication::exec();
}
