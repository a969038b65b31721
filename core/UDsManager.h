#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

namespace fbdb {
class Connection;
class DatabaseError;
} // namespace fbdb

// Runs one statement, query or script on the shared connection. Statements
// that change data and scripts run in a transaction of their own that is
// committed at once or rolled back whole; key violations become the
// register's messages. One runner per statement.
class TDsManager
{
public:
    explicit TDsManager(fbdb::Connection &APolaczenie);

    fbdb::Connection &Polaczenie() { return m_polaczenie; }
    fbdb::Query &Kwerenda() { return m_kwerenda; }
    // The statement of Kwerenda, for its parameters and returned values.
    fbdb::Statement &Parametry() { return m_kwerenda.params(); }
    // The register's duplicate text, put into the unique-key message.
    QString KomunikatBledu;

    // Puts `APolecenieSQL` into the target (ANowaKwerenda, else Kwerenda),
    // bound to the connection, and opens it when ACzyAktywny. Any error
    // becomes "Błąd wykonania zapytania.".
    bool ZapytanieSQL(const QString &APolecenieSQL, bool ACzyAktywny = false, fbdb::Query *ANowaKwerenda = nullptr);
    // Runs Kwerenda as a statement without result / with returned values.
    bool ExecSql() { return WykonajZapytanie(0); }
    bool Execute() { return WykonajZapytanie(1); }
    bool WykonajZapytanie(int ARodzaj);
    // Opens Kwerenda. A database error is raised, never read as "no rows".
    bool Open();
    // Runs the lines as one script in a transaction of its own; any error
    // rolls it all back and becomes "Błąd wykonania zapytania.".
    bool WykonajSkryptSQL(const QStringList &ListaSql);

    // The text a database error of a write becomes.
    QString TekstBledu(const fbdb::DatabaseError &e) const;

    static inline const QString BladZapytania = QStringLiteral("Błąd wykonania zapytania.");
    static inline const QString SzablonBleduZapisu =
        QStringLiteral("Wystąpił błąd podczas dodawania/edycji/usuwania wartości : %1.");
    static inline const QString DrugaLiniaKluczObcy =
        QStringLiteral("Wybrany obiekt jest powiązany z innymi elementami w bazie.");
    static inline const QString DrugaLiniaDuplikat =
        QStringLiteral("Wykryto duplikację danych podczas dodawania/edycji obiektu do bazy.");
    static inline const QString DrugaLiniaZaDlugi =
        QStringLiteral("Wprowadzony tekst jest dłuższy, niż pozwala na to pole w bazie danych.");
    static inline const QString DrugaLiniaZnak =
        QStringLiteral("Tekst zawiera znak, którego nie można zapisać w bazie danych (spoza polskiego zestawu znaków Windows-1250).");

private:
    fbdb::Connection &m_polaczenie;
    fbdb::Query m_kwerenda;
};
