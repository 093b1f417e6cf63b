// Entry point of the window tests: one QApplication for the whole program,
// offscreen unless the caller chose a platform. The user's runtime folder
// (where the program keeps its last-stop record) is a scratch folder of the
// test program's own, shared with the children it starts.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::filesystem::path ownRuntime;
    if (qEnvironmentVariableIsEmpty("QIREL_TEST_RUNTIME_DIR")) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qirel-runtime-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) {
            ownRuntime = tmpl;
            qputenv("QIREL_TEST_RUNTIME_DIR", QByteArray::fromStdString(tmpl));
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(tmpl));
        }
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ec;
    if (!ownRuntime.empty()) std::filesystem::remove_all(ownRuntime, ec);
    return result;
}
