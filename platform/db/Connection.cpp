/*
 * Opens Firebird attachments through the FbApi loaded for the settings' client library, with a
 * parameter block that always asks for UTF8 and dialect 3. A Connection owns one attachment, a
 * lazily made default transaction and a cache of prepared statements keyed by their SQL text. open
 * must succeed before api, attachment, defaultTransaction or prepare, which otherwise throw
 * UsageError. close releases cached statements, rolls back an active default transaction, then
 * detaches. The static helpers create a database or read and set forced writes through short
 * attachments of their own, each detached before returning.
 */
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace fbdb {

using namespace Firebird;

namespace {
constexpr unsigned Dialect = 3;

// Fills a DPB with the user, password and the client character set.
IXpbBuilder *buildDpb(FbApi &api, ThrowStatusWrapper *st, const ConnectionSettings &s)
{
    IXpbBuilder *dpb = api.util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    if (!s.user.isEmpty())
        dpb->insertString(st, isc_dpb_user_name, s.user.toUtf8().constData());
    if (!s.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, s.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(st, isc_dpb_sql_dialect, Dialect);
    // The embedded provider is asked for only with an empty host, the case in which
    // connectionString yields a bare path.
    if (s.embedded && s.host.trimmed().isEmpty())
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}
} // namespace

QString ConnectionSettings::connectionString() const
{
    if (host.trimmed().isEmpty())
        return database;
    if (port.trimmed().isEmpty())
        return host + u':' + database;
    // The host is used untrimmed and the port trimmed: host "srv", port " 3051", database
    // "/d/x.fdb" give "srv/3051:/d/x.fdb".
    return host + u'/' + port.trimmed() + u':' + database;
}

Connection::Connection() : m_lockTimeoutSeconds(Transaction::LockTimeoutSeconds) {}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A destructor never throws; the attachment is dropped with the process.
    }
}

FbApi &Connection::api() const
{
    if (!m_api)
        throw UsageError(QStringLiteral("Połączenie z bazą danych nie jest otwarte."));
    return *m_api;
}

IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw UsageError(QStringLiteral("Połączenie z bazą danych nie jest otwarte."));
    return m_attachment;
}

namespace {

// An attachment to the database of `settings`; with `forcedWrites`, one that
// also sets whether the engine syncs every page it writes there.
IAttachment *attach(FbApi &api, const ConnectionSettings &settings, std::optional<bool> forcedWrites = std::nullopt)
{
    const QByteArray target = settings.connectionString().toUtf8();
    return api.call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *dpb = buildDpb(api, st, settings);
        // The builder is disposed on leaving the lambda, whether attachDatabase returns or throws.
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } d{dpb};
        if (forcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, *forcedWrites ? 1 : 0);
        return api.provider()->attachDatabase(st, target.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
    });
}

} // namespace

void Connection::open(const ConnectionSettings &settings)
{
    close();
    FbApi &api = FbApi::forLibrary(settings.clientLibrary);
    // m_api and m_settings are set only after the attach succeeds, so a failed open leaves the
    // connection closed, as close left it.
    m_attachment = attach(api, settings);
    m_api = &api;
    m_settings = settings;
}

void Connection::createDatabase(const ConnectionSettings &settings, const CreateOptions &options)
{
    FbApi &api = FbApi::forLibrary(settings.clientLibrary);
    const QByteArray target = settings.connectionString().toUtf8();
    IAttachment *att = api.call([&](ThrowStatusWrapper *st) {
        IXpbBuilder *dpb = buildDpb(api, st, settings);
        struct Dispose { IXpbBuilder *b; ~Dispose() { b->dispose(); } } d{dpb};
        dpb->insertInt(st, isc_dpb_page_size, options.pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, options.defaultCharset.toUtf8().constData());
        if (!options.forcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, 0);
        return api.provider()->createDatabase(st, target.constData(), dpb->getBufferLength(st),
                                              dpb->getBuffer(st));
    });
    api.call([&](ThrowStatusWrapper *st) { att->detach(st); });
}

bool Connection::forcedWrites(const ConnectionSettings &settings)
{
    FbApi &api = FbApi::forLibrary(settings.clientLibrary);
    IAttachment *att = attach(api, settings);
    const unsigned char items[] = {isc_info_forced_writes, isc_info_end};
    unsigned char info[16] = {};
    // A failed getInfo still detaches the attachment before the original error passes on.
    try {
        api.call([&](ThrowStatusWrapper *st) { att->getInfo(st, sizeof items, items, sizeof info, info); });
    } catch (...) {
        api.call([&](ThrowStatusWrapper *st) { att->detach(st); });
        throw;
    }
    api.call([&](ThrowStatusWrapper *st) { att->detach(st); });
    // The item, a two-byte length, then the value, lowest byte first.
    const int length = info[1] | (info[2] << 8);
    // The value starts at byte 3 of the 16-byte buffer, so at most 13 bytes fit. The reply {item,
    // 4, 0, 1, 0, 0, 0} gives length 4 and on.
    if (info[0] != isc_info_forced_writes || length < 1 || length > int(sizeof info) - 3)
        throw UsageError(QStringLiteral("Baza danych %1 nie podała, czy zapisuje strony synchronicznie.").arg(settings.database));
    bool on = false;
    for (int i = 0; i < length; ++i)
        on = on || info[3 + i] != 0;
    return on;
}

void Connection::setForcedWrites(const ConnectionSettings &settings, bool on)
{
    // Reading takes one attachment; a second, carrying isc_dpb_force_write, is made only when the
    // setting differs.
    if (forcedWrites(settings) == on)
        return;
    FbApi &api = FbApi::forLibrary(settings.clientLibrary);
    IAttachment *att = attach(api, settings, on);
    api.call([&](ThrowStatusWrapper *st) { att->detach(st); });
}

void Connection::clearStatementCache() { releaseStatements(); }

void Connection::releaseStatements()
{
    for (auto &[sql, stmt] : m_statements) {
        (void)sql;
        stmt->release();
    }
    m_statements.clear();
}

void Connection::close()
{
    if (!m_attachment)
        return;
    releaseStatements();
    // Rollback errors are swallowed so that the attachment is still detached.
    if (m_default && m_default->isActive()) {
        try {
            m_default->rollback();
        } catch (...) {
        }
    }
    m_default.reset();
    IAttachment *att = m_attachment;
    // Cleared before detaching, so a detach that throws still leaves the connection closed and a
    // second close does nothing.
    m_attachment = nullptr;
    try {
        m_api->call([&](ThrowStatusWrapper *st) { att->detach(st); });
    } catch (...) {
        att->release(); // the server is gone: drop the handle anyway
        throw;
    }
}

Transaction &Connection::defaultTransaction()
{
    // Called only for its UsageError when no attachment is open.
    attachment();
    if (!m_default)
        m_default = std::make_unique<Transaction>(*this);
    return *m_default;
}

IStatement *Connection::prepare(Transaction &tr, const QString &sql)
{
    std::string key = sql.toStdString();
    // A cached statement is returned whatever transaction is passed; tr is used only when
    // preparing.
    if (auto it = m_statements.find(key); it != m_statements.end())
        return it->second;
    IAttachment *att = attachment();
    IStatement *stmt = api().call([&](ThrowStatusWrapper *st) {
        return att->prepare(st, tr.handle(), 0, key.c_str(), Dialect, IStatement::PREPARE_PREFETCH_METADATA);
    });
    // A prepared statement holds its tables in use: metadata changes must not
    // meet cached statements. Otherwise keep the cache small.
    const unsigned type = api().call([&](ThrowStatusWrapper *st) { return stmt->getType(st); });
    // Clearing when 256 are held, before adding, keeps the cache at no more than 256. The DDL
    // statement itself is still cached after the clear.
    if (type == isc_info_sql_stmt_ddl || m_statements.size() >= 256)
        releaseStatements();
    m_statements.emplace(std::move(key), stmt);
    return stmt;
}

} // namespace fbdb
