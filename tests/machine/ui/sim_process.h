// Runs the simulated indicator for one test: its pseudo-terminal path, its
// command log, and a clean stop at the end.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qirel::test {

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return done();
}

class SimProcess {
public:
    SimProcess(const std::filesystem::path& dir, const QStringList& extra) : dir_(dir) {
        const QString pathFile = QString::fromStdString((dir / "sim.pty").string());
        const QString log = QString::fromStdString((dir / "sim.log").string());
        QStringList args{"--path-file", pathFile, "--log", log, "--time-limit", "60"};
        args += extra;
        proc_.setProgram(QStringLiteral(QIREL_BUILD_DIR "/qirel-indicator-sim"));
        proc_.setArguments(args);
        proc_.start();
        WaitFor([&] { return QFile::exists(pathFile); }, 5000);
        QFile f(pathFile);
        if (f.open(QIODevice::ReadOnly)) path_ = QString::fromUtf8(f.readAll()).trimmed().toStdString();
    }
    ~SimProcess() { Stop(); }

    // SIGTERM, then wait for the end.
    void Stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
    }

    const std::string& Path() const { return path_; }

    // What the log's lines of one kind say after the kind.
    std::vector<std::string> Lines(const std::string& kind) const {
        std::vector<std::string> out;
        QFile f(QString::fromStdString((dir_ / "sim.log").string()));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 2 && parts[1] == kind.c_str())
                out.push_back(parts.size() >= 3 ? line.mid(parts[0].size() + parts[1].size() + 2).toStdString()
                                                : std::string());
        }
        return out;
    }
    QProcess& Process() { return proc_; }

private:
    std::filesystem::path dir_;
    QProcess proc_;
    std::string path_;
};

}  // namespace qirel::test
