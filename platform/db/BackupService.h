#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fbdb {

// What to back up and where to.
struct BackupSettings
{
    ConnectionSettings source;  // host, port, database path, credentials, client library
    QString backupFile;         // on the machine that runs the service
    bool verbose = true;        // the service reports its progress line by line
};

// A backup run by Firebird's service manager (in-process for a local
// database, on the server otherwise). readLine blocks until the service
// writes a line or ends: run it off the user-interface thread. A service
// error is raised as a DatabaseError by start or readLine.
//
// The in-process service manager runs the backup in a thread of its own that
// nobody joins, and that thread still runs engine code for a while after the
// service reports that it has stopped. Before detaching, the service waits
// (bounded) until the service has stopped and that thread has ended, so no
// engine thread is left behind when the program shuts the engine down.
class BackupService
{
public:
    BackupService() = default;
    ~BackupService(); // detaches, never throws
    BackupService(const BackupService &) = delete;
    BackupService &operator=(const BackupService &) = delete;

    void start(const BackupSettings &settings);
    // Next line of the service's output; false once the service has finished.
    bool readLine(QString &line);
    // Runs the backup to its end, collecting the output.
    QStringList runToEnd(const BackupSettings &settings);

private:
    void detach();
    void waitUntilStopped();
    void waitForServiceThreads();
    FbApi *m_api = nullptr;
    Firebird::IService *m_service = nullptr;
    bool m_finished = false;
    QList<qint64> m_threads; // this process's threads that the in-process service manager started
};

} // namespace fbdb
