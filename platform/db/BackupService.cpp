#include "platform/db/BackupService.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <thread>

namespace fbdb {

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;
// How long a service whose output has ended is given to stop, and its thread to end after that.
constexpr auto StopTimeout = std::chrono::seconds(30);
constexpr auto ThreadTimeout = std::chrono::seconds(10);

// The ids of this process's threads.
QList<qint64> processThreads()
{
    QList<qint64> ids;
    for (const QString &name : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids << name.toLongLong();
    return ids;
}

bool threadRuns(qint64 id)
{
    return QFileInfo::exists(QStringLiteral("/proc/self/task/") + QString::number(id));
}

} // namespace

BackupService::~BackupService()
{
    try {
        detach();
    } catch (...) {
    }
}

void BackupService::detach()
{
    if (!m_service)
        return;
    IService *svc = m_service;
    m_service = nullptr;
    m_api->call([&](ThrowStatusWrapper *st) { svc->detach(st); });
    // A service left before its end goes on until it notices; its thread ends after that.
    waitForServiceThreads();
}

void BackupService::waitUntilStopped()
{
    // Asks for a line (there is none left) and whether the service runs. The
    // line waits at most a second, and no longer than until the service stops.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    const unsigned char items[] = {isc_info_svc_line, isc_info_svc_running};
    const auto deadline = Clock::now() + StopTimeout;
    do {
        unsigned char buf[1024];
        m_api->call([&](ThrowStatusWrapper *st) {
            m_service->query(st, sizeof send, send, sizeof items, items, sizeof buf, buf);
        });
        bool running = false;
        for (const unsigned char *p = buf; p < buf + sizeof buf && *p != isc_info_end;) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                p += 2 + (unsigned(p[0]) | (unsigned(p[1]) << 8));
            } else if (item == isc_info_svc_running) {
                running = (unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24)) != 0;
                p += 4;
            } else if (item != isc_info_svc_timeout && item != isc_info_data_not_ready && item != isc_info_truncated) {
                break;
            }
        }
        if (!running)
            return;
    } while (Clock::now() < deadline);
}

void BackupService::waitForServiceThreads()
{
    // There is no handle to join them by: the engine keeps its threads to itself.
    const auto deadline = Clock::now() + ThreadTimeout;
    for (qint64 id : std::as_const(m_threads))
        while (threadRuns(id) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_threads.clear();
}

void BackupService::start(const BackupSettings &s)
{
    detach();
    m_finished = false;
    m_api = &FbApi::forLibrary(s.source.clientLibrary);
    FbApi &api = *m_api;
    QString manager = QStringLiteral("service_mgr");
    const bool inProcess = s.source.host.trimmed().isEmpty();
    if (!inProcess)
        manager = s.source.port.trimmed().isEmpty()
                      ? s.source.host + QStringLiteral(":service_mgr")
                      : s.source.host + u'/' + s.source.port.trimmed() + QStringLiteral(":service_mgr");
    const QByteArray managerName = manager.toUtf8();
    m_service = api.call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *spb = api.util()->getXpbBuilder(st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } d{spb};
        if (!s.source.user.isEmpty())
            spb->insertString(st, isc_spb_user_name, s.source.user.toUtf8().constData());
        if (!s.source.password.isEmpty())
            spb->insertString(st, isc_spb_password, s.source.password.toUtf8().constData());
        if (s.source.embedded && inProcess)
            spb->insertString(st, isc_spb_config, "Providers=Engine12");
        return api.provider()->attachServiceManager(st, managerName.constData(), spb->getBufferLength(st),
                                                    spb->getBuffer(st));
    });
    // The in-process service manager starts the service's thread within start().
    const QList<qint64> before = inProcess ? processThreads() : QList<qint64>();
    struct NoteThreads
    {
        BackupService *self;
        const QList<qint64> &before;
        bool inProcess;
        ~NoteThreads()
        {
            if (inProcess)
                for (qint64 id : processThreads())
                    if (!before.contains(id))
                        self->m_threads << id;
        }
    } note{this, before, inProcess};
    api.call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *spb = api.util()->getXpbBuilder(st, IXpbBuilder::SPB_START, nullptr, 0);
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } d{spb};
        spb->insertTag(st, isc_action_svc_backup);
        spb->insertString(st, isc_spb_dbname, s.source.database.toUtf8().constData());
        spb->insertString(st, isc_spb_bkp_file, s.backupFile.toUtf8().constData());
        if (s.verbose)
            spb->insertTag(st, isc_spb_verbose);
        m_service->start(st, spb->getBufferLength(st), spb->getBuffer(st));
    });
}

bool BackupService::readLine(QString &line)
{
    line.clear();
    if (!m_service || m_finished)
        return false;
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buf[8192];
    m_api->call([&](ThrowStatusWrapper *st) {
        m_service->query(st, 0, nullptr, sizeof items, items, sizeof buf, buf);
    });
    const unsigned char *p = buf;
    unsigned len = 0;
    if (*p == isc_info_svc_line) {
        ++p;
        len = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2;
    }
    if (len == 0) {
        // An empty line with nothing more to come: the output has ended. The
        // service is detached only once its work has really ended; an error
        // it reports meanwhile is raised here.
        m_finished = true;
        waitUntilStopped();
        waitForServiceThreads();
        detach();
        return false;
    }
    line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
    return true;
}

QStringList BackupService::runToEnd(const BackupSettings &settings)
{
    start(settings);
    QStringList lines;
    QString line;
    while (readLine(line))
        lines << line;
    return lines;
}

} // namespace fbdb
