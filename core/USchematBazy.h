#pragma once

#include <QList>
#include <QString>

namespace fbdb {
class Connection;
class Transaction;
}

// One table of the database: its creating upgrade step, key, unique column
// and CREATE TABLE text. Every column is NOT NULL with no default, except
// wer_numer_dopuszczalny.
struct TDefinicjaTabeli
{
    QString Nazwa;
    int Krok = 0;
    QString Klucz;
    QString IndeksKlucza;
    QString KolumnaUnikalna;
    QString IndeksUnikalny;
    QString Ddl;

    // TABELA_KLUCZ_GEN and BI_TABELA_KLUCZ.
    QString Generator() const { return (Nazwa + u'_' + Klucz).toUpper() + QStringLiteral("_GEN"); }
    QString Wyzwalacz() const { return QStringLiteral("BI_") + (Nazwa + u'_' + Klucz).toUpper(); }
};

// The tables, in the order the upgrade creates them, and their creation.
class TSchematBazy
{
public:
    static const QList<TDefinicjaTabeli> &Tabele();
    static const TDefinicjaTabeli &Tabela(const QString &nazwa); // throws for an unknown name

    // Creates whatever of the table is missing: the table with its primary
    // key (and unique key), its generator (starting at 0, so the first key
    // is 1) and its before-insert trigger. Each object is committed on its
    // own; an object that is already there is left as it is, so a generator
    // is never reset. A table found without its key (a start cut short
    // between the two by an earlier program) gets it; in `ARezerwacja` when
    // given, the transaction that holds the table reserved (a reserved table
    // takes no key in another transaction): the key stands once it commits.
    // Stations must not run this for one table at once: the engine may then
    // fail one of them ("too many keys defined for index" of the table's
    // key); the upgrade runs it in the station's turn.
    static void UtworzTabele(fbdb::Connection &APolaczenie, const TDefinicjaTabeli &ATabela,
                             fbdb::Transaction *ARezerwacja = nullptr);
    // Creates the table with its keys in one statement when it is missing
    // (nothing else): stations doing so at once leave one whole table, and
    // the others find it made.
    static void UtworzSamaTabele(fbdb::Connection &APolaczenie, const TDefinicjaTabeli &ATabela);
    static void UtworzWszystkieTabele(fbdb::Connection &APolaczenie);

    static bool IstniejeTabela(fbdb::Connection &APolaczenie, const QString &ANazwa);
};
