#include "platform/db/BackupService.h"

#include <cstring>

namespace fbdb {

using namespace Firebird;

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
}

void BackupService::start(const BackupSettings &s)
{
    detach();
    m_finished = false;
    m_api = &FbApi::forLibrary(s.source.clientLibrary);
    FbApi &api = *m_api;
    QString manager = QStringLiteral("service_mgr");
    if (!s.source.host.trimmed().isEmpty())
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
        if (s.source.embedded && s.source.host.trimmed().isEmpty())
            spb->insertString(st, isc_spb_config, "Providers=Engine12");
        return api.provider()->attachServiceManager(st, managerName.constData(), spb->getBufferLength(st),
                                                    spb->getBuffer(st));
    });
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
    if (*p != isc_info_svc_line) {
        m_finished = true;
        return false;
    }
    ++p;
    const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
    p += 2;
    if (len == 0) {
        // An empty line with nothing more to come: the service has ended.
        m_finished = true;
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
