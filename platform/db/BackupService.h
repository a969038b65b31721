#pragma once

#include "platform/db/Connection.h"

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
    FbApi *m_api = nullptr;
    Firebird::IService *m_service = nullptr;
    bool m_finished = false;
};

} // namespace fbdb
