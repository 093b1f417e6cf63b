// Running build/qirel-inspect from a test and reading what it printed.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>

#include "core/fileio.h"

namespace qirel::testing {

struct ToolRun {
    bool exited = false;  // ended by itself (no crash, no time-out)
    int code = -1;
    QByteArray out;
    std::string err;
    QJsonObject json;  // standard output read as a JSON object (empty when it is not one)
    bool jsonOk = false;
};

inline std::string ToolPath() { return std::string(QIREL_BUILD_DIR) + "/qirel-inspect"; }

inline ToolRun RunTool(const QStringList& args) {
    QProcess p;
    p.start(QString::fromStdString(ToolPath()), args);
    ToolRun r;
    if (!p.waitForStarted(10000)) return r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exited = p.exitStatus() == QProcess::NormalExit;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError().toStdString();
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &e);
    r.jsonOk = e.error == QJsonParseError::NoError && doc.isObject();
    if (r.jsonOk) r.json = doc.object();
    return r;
}

inline QString Arg(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A file's bytes; none when it cannot be read.
inline Bytes FileBytes(const std::filesystem::path& p) { return ReadWholeFile(p).value_or(Bytes{}); }

}  // namespace qirel::testing
