/*
 * Turns each statement on the shared connection into a TBlad on failure. ZapytanieSQL prepares a
 * query and, when asked, opens it. WykonajZapytanie runs the prepared statement in the
 * connection's shared transaction or in one of its own. TekstBledu maps constraint violations to
 * the register's texts. WykonajSkryptSQL runs the joined lines through the script runner. Database
 * errors keep their message and code inside TBlad; other std::exceptions keep only their text.
 */
#include "core/UDsManager.h"
#include "core/UBlad.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace {
// The second line follows a line feed and a carriage return, in that order.
const QString NowaLinia = QStringLiteral("\n\r");
} // namespace

TDsManager::TDsManager(fbdb::Connection &APolaczenie) : m_polaczenie(APolaczenie)
{
    m_kwerenda.setConnection(&m_polaczenie);
}

bool TDsManager::ZapytanieSQL(const QString &APolecenieSQL, bool ACzyAktywny, fbdb::Query *ANowaKwerenda)
{
    // A caller's own query is bound to this runner's connection too, so one runner can prepare
    // several queries.
    fbdb::Query &cel = ANowaKwerenda ? *ANowaKwerenda : m_kwerenda;
    try {
        cel.setConnection(&m_polaczenie);
        cel.setSql(APolecenieSQL);
        if (ACzyAktywny)
            cel.open();
        else
            cel.close();
    } catch (const fbdb::DatabaseError &e) {
        // The generic text is shown, with the database's message and code kept as details.
        throw TBlad(BladZapytania, e.message(), e.code());
    } catch (const std::exception &e) {
        throw TBlad(BladZapytania, QString::fromUtf8(e.what()));
    }
    return true;
}

QString TDsManager::TekstBledu(const fbdb::DatabaseError &e) const
{
    if (e.isForeignKeyViolation())
        return SzablonBleduZapisu.arg(QString()) + NowaLinia + DrugaLiniaKluczObcy;
    if (e.isUniqueViolation())
        return SzablonBleduZapisu.arg(KomunikatBledu) + NowaLinia + DrugaLiniaDuplikat;
    if (e.isStringTruncation())
        return SzablonBleduZapisu.arg(QString()) + NowaLinia + DrugaLiniaZaDlugi;
    if (e.isTransliteration())
        return SzablonBleduZapisu.arg(QString()) + NowaLinia + DrugaLiniaZnak;
    // Any other error gives only the first line, with no second line.
    return SzablonBleduZapisu.arg(QString());
}

bool TDsManager::WykonajZapytanie(int ARodzaj)
{
    // The query's rows are dropped; its parameters, the returned ones too, stay.
    m_kwerenda.close();
    // Part of a larger change, the statement joins its transaction and its
    // owner commits or rolls back; otherwise it has a transaction of its own.
    fbdb::Transaction *wspolna = m_polaczenie.sharedTransaction();
    // The optional creates no transaction at all when a shared one is running.
    std::optional<fbdb::Transaction> wlasna;
    if (!wspolna)
        wlasna.emplace(m_polaczenie);
    fbdb::Transaction &tr = wspolna ? *wspolna : *wlasna;
    try {
        m_kwerenda.execute(tr);
        // Execute (kind 1) demands at least one returned record, so a statement that matched no
        // row fails here, before any commit.
        if (ARodzaj == 1 && m_kwerenda.params().returning().recordCount() == 0)
            throw fbdb::UsageError(QStringLiteral("Polecenie nie zwróciło wartości."));
        if (wlasna)
            wlasna->commit();
    } catch (const fbdb::DatabaseError &e) {
        // Only the own transaction is rolled back; a shared one is left for its owner to end.
        if (wlasna)
            wlasna->rollback();
        throw TBlad(TekstBledu(e), e.message(), e.code());
    }
    return true;
}

bool TDsManager::Open()
{
    // Errors thrown by the open pass through unchanged, not turned into TBlad.
    m_kwerenda.open();
    return true;
}

bool TDsManager::WykonajSkryptSQL(const QStringList &ListaSql)
{
    try {
        // The lines are joined with line feeds and run as one script.
        fbdb::ScriptRunner(m_polaczenie).run(ListaSql.join(u'\n'));
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(BladZapytania, e.message(), e.code());
    } catch (const std::exception &e) {
        throw TBlad(BladZapytania, QString::fromUtf8(e.what()));
    }
    return true;
}
